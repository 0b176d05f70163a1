// legend.js - the legend's buttons pressed where the program marks its
// menu's box as on (a white square inside it: a switch, or the mode a drag
// is in), read from the program's own drawing calls once the picture after
// a press has settled. A menu that marks nothing (bspline_edit's) leaves
// its buttons plain. The presses themselves are input.js's.
import { colourNames } from './rules.js';
import { events } from './bridge.js';


// Which of the boxes centred at `centres` ([x, y] each) the pass's calls
// mark: a white rectangle centred on the box's centre.
export function markedBoxes(calls, centres) {
  const marks = calls.filter((c) => c.name === 'rectangle' && c.colour === colourNames.indexOf('WHITE'));
  const centred = (c, x, y) => (c.args[0] + c.args[2]) >> 1 === x && (c.args[1] + c.args[3]) >> 1 === y;
  return centres.map(([x, y]) => marks.some((c) => centred(c, x, y)));
}

export function showMenuState(run) {
  const buttons = [...document.querySelectorAll('#legend button[data-x]')];
  if (buttons.length === 0) return;
  run.addEventListener(events.settled, async () => {
    const text = await run.ask('pass');
    if (text === null) return;
    const on = markedBoxes(JSON.parse(text), buttons.map((b) => [Number(b.dataset.x), Number(b.dataset.y)]));
    if (!on.some(Boolean) && !buttons[0].hasAttribute('aria-pressed')) return;
    for (const [i, b] of buttons.entries()) b.setAttribute('aria-pressed', String(on[i]));
  });
}
