// calls.js - #calls, a pause view: the paused pass's drawing calls, each
// an entry (li[data-call]) that steps there when pressed, made when the
// list is first opened in a pause; the call on the slider marked and kept
// in view. The list is one tab stop: the arrows, Page Up and Down, Home and
// End move among its entries, Enter or Space steps. #calls-filter narrows
// it to the calls whose text holds what is typed, and says how many match.
//
// A key in the filter answers within a frame on a pass of 9,801 calls, and
// so does Tab past the list. The list is a row a call, all rows as high as
// one another, in a box that scrolls: row j holds the j-th call the filter
// shows (its data-call), the rows past the last one shown are cut off by a
// clip's height (the box keeps its scroll bar's room, so no row changes
// width), and only the rows in the box's view (and the tab stop, and the
// call on the slider) hold their button and words. So a key renumbers rows
// and sets one height, and the browser styles, lays out and walks a few
// dozen buttons, never thousands.
import { callWords, countWords, entryWords, whereWords } from './words.js';
import { registerPauseView, step, stepBy } from './stepping.js';
import { markCurrent } from './pixel.js';
import { emptyRow, fillRow, rowMoveTarget, rowsInView, scrollToRow } from './rows.js';

const list = document.getElementById('calls');
const filter = document.getElementById('calls-filter');
const allCalls = list.closest('details');
// The box that scrolls, round the list.
const box = document.createElement('div');
box.className = 'calls-box';
// Its rows take the focus, not the box (a browser may make a box that
// scrolls a tab stop of its own).
box.tabIndex = -1;
// Inside it the list, cut off below the rows the filter shows.
const clip = document.createElement('div');
clip.className = 'calls-clip';
list.replaceWith(box);
box.append(clip);
clip.append(list);
// How many match, said beside the filter.
const count = document.createElement('output');
count.id = 'calls-count';
count.htmlFor = 'calls-filter';
filter.after(count);

// The list's state: the pass listed, each call's text as the filter reads
// it (lower case), the calls the filter shows (their indices, in order) and
// each call's row among them (-1 for one it leaves out), the rows filled
// with their button, and the call that Tab reaches (an index).
const listing = { pass: null, texts: [], order: [], rowOf: [], filled: new Set(), stop: -1 };
// Rows filled beyond each end of the box's view, for a quick scroll.
const margin = 8;

const rows = () => list.children;

function listCalls() {
  const { pass } = step;
  if (!allCalls.open || !pass || listing.pass === pass) return;
  listing.pass = pass;
  listing.texts = pass.calls.map((c, i) => entryWords(i + 1, c).toLowerCase());
  listing.order = [];
  listing.filled.clear();
  listing.stop = -1;
  list.replaceChildren(...pass.calls.map(() => {
    const row = document.createElement('li');
    // Unfilled, a row is a blank: nothing to read.
    row.setAttribute('aria-hidden', 'true');
    return row;
  }));
  filterCalls();
}

// Row j with the button of the call it shows: two lines, the call, then
// where it is.
function fill(j) {
  if (listing.filled.has(j)) return;
  const i = listing.order[j];
  const c = listing.pass.calls[i];
  fillRow(rows()[j], `${i + 1} ${callWords(c)}`, whereWords(c), i === listing.stop ? 0 : -1);
  listing.filled.add(j);
}

function empty(j) {
  emptyRow(rows()[j]);
  listing.filled.delete(j);
}

// A row's height, to the fraction of a pixel that adds up down the list:
// every row's, read once the list is laid out.
let row = 0;
const rowHeight = () => (row ||= rows()[0]?.getBoundingClientRect().height) || 1;

// The rows in the box's view filled, the others emptied but for the tab
// stop's, the slider's call's and the one with the focus.
function fillView() {
  if (listing.order.length === 0) return;
  const [from, to] = rowsInView(box, rowHeight(), listing.order.length, margin);
  const keep = new Set();
  for (let j = from; j < to; ++j) keep.add(j);
  for (const i of [listing.stop, step.k - 1]) if (listing.rowOf[i] >= 0) keep.add(listing.rowOf[i]);
  const focused = document.activeElement?.closest('#calls li');
  if (focused) keep.add([...rows()].indexOf(focused));
  for (const j of listing.filled) if (!keep.has(j)) empty(j);
  for (const j of keep) fill(j);
}

function filterCalls() {
  const words = filter.value.trim().toLowerCase();
  listing.order = [];
  listing.rowOf = listing.texts.map((text, i) => {
    if (words !== '' && !text.includes(words)) return -1;
    listing.order.push(i);
    return listing.order.length - 1;
  });
  // Each row the number of the call it now shows; those past the last cut
  // off, and without a number.
  for (const j of [...listing.filled]) empty(j);
  const all = rows();
  for (let j = 0; j < all.length; ++j) {
    const call = j < listing.order.length ? String(listing.order[j] + 1) : null;
    if (all[j].getAttribute('data-call') === call) continue;
    if (call === null) all[j].removeAttribute('data-call');
    else all[j].setAttribute('data-call', call);
  }
  // (Its height, not a property its rows would inherit and restyle for.)
  clip.style.height = `calc(${listing.order.length} * var(--row))`;
  count.value = countWords(listing.order.length, listing.texts.length, words !== '');
  // The tab stop on a call shown: the slider's, else the first.
  if (listing.rowOf[listing.stop] === undefined || listing.rowOf[listing.stop] < 0)
    listing.stop = listing.rowOf[step.k - 1] >= 0 ? step.k - 1 : (listing.order[0] ?? -1);
  current(step.k);
}

// The call that Tab reaches: its row's button.
function tabStop(i) {
  list.querySelector('button[tabindex="0"]')?.setAttribute('tabindex', '-1');
  listing.stop = i;
  const j = listing.rowOf[i];
  if (j === undefined || j < 0) return;
  fill(j);
  rows()[j].firstElementChild.tabIndex = 0;
}

// Scrolls the box alone (never the page) so that row j is in view.
function reveal(j) {
  scrollToRow(box, j, rowHeight());
  fillView();
}

function current(k) {
  if (listing.pass !== step.pass || !allCalls.open) return;
  markCurrent(list, k);
  const j = listing.rowOf[k - 1];
  if (j === undefined || j < 0) {
    fillView();
    return;
  }
  // While the reader moves about the list, its tab stop is theirs.
  if (!list.contains(document.activeElement)) tabStop(k - 1);
  reveal(j);
}

list.addEventListener('keydown', (e) => {
  const row = e.target.closest('li[data-call]');
  if (!row || e.ctrlKey || e.metaKey || e.altKey) return;
  const to = rowMoveTarget(e.key, [...rows()].indexOf(row), listing.order.length, box, rowHeight());
  if (to === null) return;
  e.preventDefault();
  tabStop(listing.order[to]);
  rows()[to].firstElementChild.focus({ preventScroll: true });
  reveal(to);
});
box.addEventListener('scroll', fillView, { passive: true });

allCalls.addEventListener('toggle', () => {
  listCalls();
  current(step.k);
});
filter.addEventListener('input', () => {
  if (listing.pass === step.pass) filterCalls();
});
list.addEventListener('click', (e) => {
  const row = e.target.closest('li[data-call]');
  if (!row || !step.pass) return;
  const k = Number(row.dataset.call);
  tabStop(k - 1);
  stepBy(k);
});

registerPauseView({
  pause() {
    listing.pass = null;
    listCalls();
  },
  step: (k) => current(k),
  save(view) { view.filter = filter.value.trim(); },
  // A link's filter opens the list it narrows (made as it opens).
  open(view) {
    filter.value = view.filter;
    if (view.filter) allCalls.open = true;
    if (listing.pass === step.pass) filterCalls();
  },
});
