// mark.js - #mark, a pause view: while set, the mark's layer over the
// canvas shows the pixels that the call on the slider wrote, tinted and
// outlined (the layer draws the mark), with the picked pixel's frame; the
// canvas under it keeps the step's picture.
import { clearMarks, framePixel } from './screen.js';
import { registerPauseView, step } from './stepping.js';

const markBox = document.getElementById('mark');
const markCount = document.getElementById('mark-count');

export async function drawMarks() {
  const { run, pass, k } = step;
  if (!pass) return;
  let said = '';
  if (markBox.checked && k > 0) {
    // The mark comes to the layer before the answer.
    const count = await run.ask('mark', k);
    if (count === null || step.pass !== pass) return;
    said = count === 1 ? `call ${k} wrote 1 pixel` : `call ${k} wrote ${count} pixels`;
  } else {
    clearMarks();
    said = markBox.checked ? 'no call before the first' : '';
  }
  markCount.value = said;
  if (step.picked) framePixel(step.picked);
}

markBox.addEventListener('change', () => drawMarks());

registerPauseView({
  step: () => drawMarks(),
  leave: () => clearMarks(),
  save(view) { view.mark = markBox.checked; },
  open(view) { markBox.checked = view.mark; },
});
