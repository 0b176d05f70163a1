// input.js - the browser's mouse, touch and keys at the canvas as the
// window's messages to the program, and the legend's buttons as presses of
// the menu's boxes.
//
// Pointer events serve the mouse and a touch alike: a finger on the canvas
// is the left button held down; only the first finger counts. Moves and
// releases are listened for on the whole page and reported only over the
// canvas: a release elsewhere is lost, as in the window. While a script
// plays the program is the script's, and paused it is the reader's: presses
// and keys do not reach it then (paused, the keys step instead). Only keys
// typed at the canvas reach the program, and none before its first picture.
import { KEY, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE } from './rules.js';
import { isProgramKey } from './keys.js';
import { canvas, canvasPixel } from './screen.js';

// `app.run` is the run in progress (or null); `pausedKey(e)` takes the
// keys at the canvas while it is paused, `goOn()` ends a pause.
export function listen(app, { pausedKey, goOn }) {
  const taken = (e) => {
    const run = app.run;
    return run !== null && !run.ended && !run.playing && !run.paused && e.isPrimary;
  };

  canvas.addEventListener('pointerdown', (e) => {
    if (!taken(e) || e.button !== 0) return;
    const at = canvasPixel(e.clientX, e.clientY);
    if (!at) return;
    // No text selection or scrolling starts from a press on the picture;
    // the press gives the canvas the keys, as a click gives a window them.
    e.preventDefault();
    canvas.focus({ preventScroll: true });
    // The layer decides whether it is the second press of a double-click,
    // by the window's rule, from the pointer's own pixels and time.
    app.run.send(WM_LBUTTONDOWN, at.x, at.y, { time: e.timeStamp, px: Math.round(e.clientX), py: Math.round(e.clientY),
      byRule: true });
  });

  window.addEventListener('pointermove', (e) => {
    if (!taken(e)) return;
    // Every position the pointer passed, not only the last of the frame.
    const moves = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    for (const m of moves.length ? moves : [e]) {
      const at = canvasPixel(m.clientX, m.clientY);
      if (at) app.run.send(WM_MOUSEMOVE, at.x, at.y);
    }
  });

  window.addEventListener('pointerup', (e) => {
    if (!taken(e) || e.button !== 0) return;
    const at = canvasPixel(e.clientX, e.clientY);
    if (at) app.run.send(WM_LBUTTONUP, at.x, at.y);
  });

  canvas.addEventListener('keydown', (e) => {
    const run = app.run;
    if (run !== null && run.paused) {
      pausedKey(e);
      return;
    }
    if (run === null || run.ended || !run.drawn || run.playing || !isProgramKey(e)) return;
    // The key is the program's: no scrolling, no focus move, no F5 reload.
    e.preventDefault();
    run.send(KEY, 0, 0);
  });

  // A touch screen has no keyboard: End ends the program as a key does.
  document.getElementById('end').addEventListener('click', () => {
    const run = app.run;
    if (run === null || run.ended) return;
    if (run.paused) goOn();
    run.send(KEY, 0, 0);
  });

  // A menu box's button sends what a click at the box's centre sends: the
  // press and the release there. Each press of the button is a click of
  // its own, never the second half of a double-click.
  document.getElementById('legend')?.addEventListener('click', (e) => {
    const button = e.target.closest('button[data-x]');
    const run = app.run;
    if (!button || run === null || run.ended || run.playing || run.paused) return;
    const x = Number(button.dataset.x), y = Number(button.dataset.y);
    run.send(WM_LBUTTONDOWN, x, y, { byRule: false });
    run.send(WM_LBUTTONUP, x, y);
  });
}
