// overdraw.js - #overdraw, a pause view: while set, the canvas shows how
// many of the pass's drawing calls 1..k (k the call on the slider) wrote
// each pixel, the layer's heat picture, with its scale: moved along, the
// slider shows the heat build up as the pass draws, the back faces and then
// the front ones. Unset, the step's picture again.
import { heatWords, hexOf } from './words.js';
import { registerPauseView, step } from './stepping.js';

const overdrawBox = document.getElementById('overdraw');
const scale = document.getElementById('overdraw-scale');

// The heat's colours (0xRRGGBB, the last for that count and more), asked
// of the layer once; null from a run that ended before it answered.
let heat = null;
async function heatColours(run) {
  if (heat) return heat;
  const steps = await run.ask('heatSteps');
  const colours = await Promise.all(Array.from({ length: steps ?? 0 }, (_, n) => run.ask('heatRgb', n)));
  if (steps === null || colours.includes(null)) return null;
  heat = colours;
  return heat;
}

async function showOverdraw(k) {
  const { run, pass } = step;
  if (!pass) return;
  if (!overdrawBox.checked) {
    scale.hidden = true;
    run.ask('show', step.k);
    return;
  }
  const [most, colours] = await Promise.all([run.ask('overdraw', k), heatColours(run)]);
  // A later step's answer says the newer count.
  if (most === null || colours === null || step.pass !== pass || step.k !== k) return;
  const words = document.createElement('span');
  words.className = 'heat-words';
  words.textContent = heatWords(k, most, pass.calls[0]?.name === 'clearviewport');
  scale.replaceChildren(...colours.map((rgb, n) => {
    const item = document.createElement('span');
    item.className = 'heat';
    const box = document.createElement('span');
    box.className = 'swatch';
    box.style.backgroundColor = hexOf(rgb);
    item.append(box, n === colours.length - 1 ? `${n}+` : String(n));
    return item;
  }), words);
  scale.hidden = false;
}

overdrawBox.addEventListener('change', () => showOverdraw(step.k));

registerPauseView({
  step: (k) => {
    if (overdrawBox.checked) showOverdraw(k);
  },
  leave() { scale.hidden = true; },
  covers: () => overdrawBox.checked,
  save(view) { view.overdraw = overdrawBox.checked; },
  open(view) { overdrawBox.checked = view.overdraw; },
});
