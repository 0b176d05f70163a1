// overdraw.js - #overdraw, a pause view: while set, the canvas shows how
// many drawing calls of the pass wrote each pixel (the layer's heat
// picture, which no step changes), with its scale; unset, the step's
// picture again.
import { hexOf } from './words.js';
import { registerPauseView, step } from './stepping.js';

const overdrawBox = document.getElementById('overdraw');
const scale = document.getElementById('overdraw-scale');

async function showOverdraw() {
  const { run, pass } = step;
  if (!pass) return;
  if (!overdrawBox.checked) {
    scale.hidden = true;
    run.ask('show', step.k);
    return;
  }
  const [most, steps] = await Promise.all([run.ask('overdraw'), run.ask('heatSteps')]);
  if (most === null || step.pass !== pass) return;
  const colours = await Promise.all(Array.from({ length: steps }, (_, n) => run.ask('heatRgb', n)));
  scale.replaceChildren(...colours.map((rgb, n) => {
    const item = document.createElement('span');
    item.className = 'heat';
    const box = document.createElement('span');
    box.className = 'swatch';
    box.style.backgroundColor = hexOf(rgb);
    item.append(box, n === steps - 1 ? `${n}+` : String(n));
    return item;
  }), most === 1 ? ' writes; at most 1 on a pixel' : ` writes; at most ${most} on a pixel`);
  scale.hidden = false;
}

overdrawBox.addEventListener('change', () => showOverdraw());

registerPauseView({
  pause() {
    if (overdrawBox.checked) showOverdraw();
  },
  leave() { scale.hidden = true; },
  covers: () => overdrawBox.checked,
  save(view) { view.overdraw = overdrawBox.checked; },
  open(view) { overdrawBox.checked = view.overdraw; },
});
