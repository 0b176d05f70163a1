// pixel.js - #pixel, a pause view: the pixel picked on the paused canvas
// and every drawing call of the pass that wrote it, in order, with the
// colour before and after; an entry steps there, its FILE:LINE opens the
// code. A press or a touch on the paused canvas picks, and so do Shift and
// the arrows (a pixel at a time) and Enter at the focused canvas.
import { colourNames } from './rules.js';
import { goTo } from './code.js';
import { callWords, rgbWords } from './words.js';
import { partingWrite } from './comparison.js';
import { canvas, canvasPixel } from './screen.js';
import { registerPauseView, step, stepBy, touchScreen } from './stepping.js';
import { drawMarks } from './mark.js';

const pixelBox = document.getElementById('pixel');
const head = pixelBox.querySelector('.pixel-head');
const history = pixelBox.querySelector('.history');
// While comparing, the history in the other pass, beside this one's.
const otherHistory = document.createElement('ol');
otherHistory.className = 'history other';
otherHistory.hidden = true;
history.after(otherHistory);
// The comparison (compare.js) or null: {others, history(x, y), name,
// stepOfOther(k)}, the other pass's calls, a promise of a pixel's history
// there, its name, and the call of this pass that its call k steps to.
let comparison = null;
export function setComparison(c) {
  comparison = c;
  showPixel();
}
// Where Shift and the arrows move from when no pixel is picked.
const keyStart = { x: 400, y: 300 };

// The palette's colours as the layer shows them (0xRRGGBB to name), asked once.
let palette = null;
async function paletteOf(run) {
  if (!palette) {
    const rgb = await Promise.all(colourNames.map((_, i) => run.ask('colourRgb', i)));
    palette = new Map(colourNames.map((n, i) => [rgb[i], n]));
  }
  return palette;
}

function swatch(hex) {
  const box = document.createElement('span');
  box.className = 'swatch';
  box.style.backgroundColor = hex;
  const words = document.createElement('span');
  words.textContent = rgbWords(hex, palette);
  const both = document.createElement('span');
  both.className = 'colour';
  both.title = hex;
  both.append(box, words);
  return both;
}

// A FILE:LINE link that opens the code panel there. Cut only after a
// folder's slash, never inside a name (site.css).
function codeLink(c) {
  const link = document.createElement('a');
  link.href = `#${c.file}:${c.line}`;
  link.className = 'site';
  const folders = c.file.split('/');
  const name = folders.pop();
  for (const folder of folders) link.append(`${folder}/`, document.createElement('wbr'));
  link.append(`${name}:${c.line}`);
  link.dataset.file = c.file;
  link.dataset.line = String(c.line);
  return link;
}

// The entry of call k gets aria-current, the others lose it; the one
// marked is returned.
export function markCurrent(list, k) {
  let current = null;
  for (const item of list.querySelectorAll('[aria-current]')) item.removeAttribute('aria-current');
  for (const item of list.querySelectorAll(`[data-call="${k}"]`)) {
    item.setAttribute('aria-current', 'step');
    current = item;
  }
  return current;
}

// Write w of a history as an entry: its call (of `calls`), the colours
// before and after, and its FILE:LINE.
function writeEntry(w, calls) {
  const c = calls[w.call - 1];
  const item = document.createElement('li');
  item.dataset.call = String(w.call);
  item.dataset.before = w.before;
  item.dataset.after = w.after;
  const to = document.createElement('button');
  to.type = 'button';
  to.className = 'to-call';
  // A fillpoly's part first: the arguments may be cut short.
  to.textContent = `${w.call} ${w.part === 'whole' ? '' : `${w.part} of `}${callWords(c)}`;
  to.title = `Step to call ${w.call}: ${to.textContent}`;
  item.append(to, ' ', swatch(w.before), ' → ', swatch(w.after), ' ', codeLink(c));
  return item;
}

async function showPixel() {
  const { run, pass, picked } = step;
  if (!picked || !pass) return;
  const against = comparison;
  const [text, otherText] = await Promise.all([run.ask('pixel', picked.x, picked.y),
    against ? against.history(picked.x, picked.y) : null, paletteOf(run)]);
  if (text === null || step.pass !== pass || against !== comparison) return;
  const h = JSON.parse(text);
  pixelBox.dataset.x = String(h.x);
  pixelBox.dataset.y = String(h.y);
  pixelBox.dataset.found = h.found;
  const writes = h.writes.length === 1 ? '1 call wrote it' : `${h.writes.length} calls wrote it`;
  head.replaceChildren(`Pixel ${h.x}, ${h.y}: found `, swatch(h.found), `; ${writes}.`);
  history.replaceChildren(...h.writes.map((w) => writeEntry(w, pass.calls)));
  otherHistory.hidden = !against || otherText === null;
  pixelBox.classList.toggle('comparing', !otherHistory.hidden);
  if (otherHistory.hidden) {
    otherHistory.replaceChildren();
  } else {
    const o = JSON.parse(otherText);
    otherHistory.replaceChildren(...o.writes.map((w) => writeEntry(w, against.others)));
    for (const item of history.children) item.dataset.run = 'this';
    for (const item of otherHistory.children) item.dataset.run = 'other';
    const words = (w, side) => callWords((side === 'this' ? pass.calls : against.others)[w.call - 1]);
    const at = partingWrite(h.writes, o.writes, words);
    for (const item of [history.children[at], otherHistory.children[at]]) item?.setAttribute('data-first-difference', '');
    const parting = at < 0 ? 'and the same in both' : `and ${against.name} ${o.writes.length === 1 ? '1 call' :
      `${o.writes.length} calls`}; they part at write ${at + 1}`;
    head.replaceChildren(`Pixel ${h.x}, ${h.y}: found `, swatch(h.found), `; ${writes} in this pass, `,
      `${parting}.`);
  }
  markCurrent(history, step.k);
  drawMarks();
}

// Picks page pixel (x, y), clamped to the page; true when it had to be.
export function pick(x, y) {
  const at = { x: Math.max(0, Math.min(canvas.width - 1, x)), y: Math.max(0, Math.min(canvas.height - 1, y)) };
  step.picked = at;
  showPixel();
  return at.x !== x || at.y !== y;
}

// A press on an entry steps to its call; on its FILE:LINE, the code panel
// opens there.
function stepToEntry(e) {
  const link = e.target.closest('a[data-file]');
  if (link) {
    e.preventDefault();
    goTo(link.dataset.file, Number(link.dataset.line), true);
    return;
  }
  const item = e.target.closest('li[data-call]');
  if (!item || !step.pass) return;
  const k = Number(item.dataset.call);
  stepBy(item.dataset.run === 'other' ? comparison.stepOfOther(k) : k);
}
pixelBox.addEventListener('click', stepToEntry);

canvas.addEventListener('pointerdown', (e) => {
  const run = step.run;
  if (!run || !run.paused || !step.pass || !e.isPrimary || e.button !== 0) return;
  const at = canvasPixel(e.clientX, e.clientY);
  if (!at) return;
  e.preventDefault();
  canvas.focus({ preventScroll: true });
  pick(at.x, at.y);
});

registerPauseView({
  pause() {
    const { run } = step;
    if (step.picked) {
      showPixel();
      return;
    }
    // With none picked, what picks one (a touch screen has no arrows), and
    // a first question asked while the browser idles: it makes the layer's
    // buffers for them (a few times a question's cost), so the reader's
    // first press shows its history within the frame.
    head.textContent = touchScreen()
      ? 'Touch the canvas to pick a pixel: every call that wrote it, with its colour before and after.'
      : 'Press the canvas to pick a pixel (at the canvas Shift and the arrows move it, with Ctrl by ten; Enter ' +
        'picks): every call that wrote it, with its colour before and after.';
    (window.requestIdleCallback || setTimeout)(() => {
      if (step.pass && run.paused) run.ask('pixel', 0, 0);
    });
  },
  step(k) { markCurrent(history, k); },
  // Shift and an arrow move the picked pixel by one (and pick it), with
  // Ctrl too by ten; Enter picks it where it is.
  key(e) {
    const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    const move = e.shiftKey && !e.altKey && !e.metaKey ? moves[e.key] : undefined;
    const enter = e.key === 'Enter' && !e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey;
    if (!move && !enter) return false;
    e.preventDefault();
    const from = step.picked ?? keyStart;
    const by = e.ctrlKey ? 10 : 1;
    if (move) pick(from.x + by * move[0], from.y + by * move[1]);
    else pick(from.x, from.y);
    return true;
  },
});
