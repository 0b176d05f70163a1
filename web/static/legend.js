// legend.js - the legend's buttons pressed as the program's menu stands.
// Where the program marks its menu's box as on (a white square inside it: a
// switch, or the mode a drag is in), that is read from the program's own
// drawing calls once the picture after a press has settled. A menu of modes
// that marks nothing (bspline_edit's: add, remove, move) has each box's
// outline on its button (data-outline) and the mode of the start pressed;
// every press the program gets strictly inside an outline chooses that box,
// by the program's own rule. The presses themselves are input.js's.
import { WM_LBUTTONDOWN, colourNames } from './rules.js';
import { events } from './bridge.js';

// Which of the boxes centred at `centres` ([x, y] each) the pass's calls
// mark: a white rectangle centred on the box's centre.
export function markedBoxes(calls, centres) {
  const marks = calls.filter((c) => c.name === 'rectangle' && c.colour === colourNames.indexOf('WHITE'));
  const centred = (c, x, y) => (c.args[0] + c.args[2]) >> 1 === x && (c.args[1] + c.args[3]) >> 1 === y;
  return centres.map(([x, y]) => marks.some((c) => centred(c, x, y)));
}

// Which of the boxes with these outlines ([left, top, right, bottom] each)
// a press at (x, y) chooses: the one it is strictly inside, or -1.
export const chosenBox = (outlines, x, y) =>
  outlines.findIndex(([left, top, right, bottom]) => left < x && x < right && top < y && y < bottom);

// The box of a menu of modes chosen at the start, read from the page once.
let startMode = null;

export function showMenuState(run) {
  const buttons = [...document.querySelectorAll('#legend button[data-x]')];
  if (buttons.length === 0) return;
  const press = (on) => {
    for (const [i, b] of buttons.entries()) b.setAttribute('aria-pressed', String(on[i]));
  };
  const outlines = buttons.map((b) => b.dataset.outline?.split(' ').map(Number));
  if (outlines.every(Boolean)) {
    // A new run starts in the mode of the start, as the page was written.
    startMode ??= buttons.findIndex((b) => b.getAttribute('aria-pressed') === 'true');
    press(buttons.map((_, i) => i === startMode));
    run.addEventListener(events.delivered, ({ detail: { code, x, y } }) => {
      const chosen = code === WM_LBUTTONDOWN ? chosenBox(outlines, x, y) : -1;
      if (chosen >= 0) press(buttons.map((_, i) => i === chosen));
    });
    return;
  }
  run.addEventListener(events.settled, async () => {
    const text = await run.ask('pass');
    if (text === null) return;
    const on = markedBoxes(JSON.parse(text), buttons.map((b) => [Number(b.dataset.x), Number(b.dataset.y)]));
    if (!on.some(Boolean) && !buttons[0].hasAttribute('aria-pressed')) return;
    press(on);
  });
}
