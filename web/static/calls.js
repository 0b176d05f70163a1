// calls.js - #calls, a pause view: the paused pass's drawing calls, one
// entry each (li[data-call]), made when the list is first opened in a
// pause; each a button that steps there, the call on the slider marked and
// kept in view. The list is one tab stop: the arrows, Page Up and Down, Home
// and End move among the entries shown, Enter or Space steps.
// #calls-filter narrows it to the calls whose text holds what is typed, and
// says how many match.
//
// A key in the filter answers within a frame on a pass of 7,412 calls, and
// so does Tab past the list: every call has its entry, all as high as one
// another, but only those in the list's view (and the tab stop, and the
// call on the slider) hold their button and words. The browser then lays
// out, styles and walks a few dozen buttons, not thousands; the entries
// filled follow the list's scrolling.
import { callWords, countWords, entryWords, whereWords } from './words.js';
import { registerPauseView, step, stepBy } from './stepping.js';
import { markCurrent } from './pixel.js';

const list = document.getElementById('calls');
const filter = document.getElementById('calls-filter');
const allCalls = list.closest('details');
// How many match, said beside the filter.
const count = document.createElement('output');
count.id = 'calls-count';
count.htmlFor = 'calls-filter';
filter.after(count);

// The list's state: the pass listed, each call's entry and its text as the
// filter reads it (lower case), whether the filter shows it, the indices of
// those it shows in order, and the entries filled with their button.
const listing = { pass: null, items: [], texts: [], shown: [], order: [], filled: new Set() };
// Entries filled beyond each end of the list's view, for a quick scroll.
const margin = 8;

function listCalls() {
  const { pass } = step;
  if (!allCalls.open || !pass || listing.pass === pass) return;
  listing.pass = pass;
  listing.texts = pass.calls.map((c, i) => entryWords(i + 1, c).toLowerCase());
  listing.shown = pass.calls.map(() => true);
  listing.filled.clear();
  listing.items = pass.calls.map((_, i) => {
    const item = document.createElement('li');
    item.dataset.call = String(i + 1);
    // Unfilled, an entry is a blank of a row: nothing to read.
    item.setAttribute('aria-hidden', 'true');
    return item;
  });
  list.replaceChildren(...listing.items);
  filterCalls();
  current(step.k);
}

// Entry i with its button: two lines, the call, then where it is.
function fill(i) {
  if (listing.filled.has(i)) return;
  const c = listing.pass.calls[i];
  const button = document.createElement('button');
  button.type = 'button';
  button.tabIndex = -1;
  const words = document.createElement('span');
  words.className = 'words';
  words.textContent = `${i + 1} ${callWords(c)}`;
  const where = document.createElement('span');
  where.className = 'where';
  where.textContent = whereWords(c);
  button.append(words, ' ', where);
  listing.items[i].append(button);
  listing.items[i].removeAttribute('aria-hidden');
  listing.filled.add(i);
}

const indexOf = (item) => Number(item.dataset.call) - 1;
const shown = (item) => item && listing.shown[indexOf(item)];

// The entries in the list's view filled, the others emptied but for the
// tab stop, the call on the slider and the entry with the focus.
function fillView() {
  if (listing.items.length === 0) return;
  // An entry's height, to the fraction of a pixel that adds up down the list.
  const row = listing.items.find((_, i) => listing.shown[i])?.getBoundingClientRect().height || 1;
  const from = Math.max(0, Math.floor(list.scrollTop / row) - margin);
  const to = Math.min(listing.order.length, Math.ceil((list.scrollTop + list.clientHeight) / row) + margin);
  const keep = new Set(listing.order.slice(from, to));
  for (const item of list.querySelectorAll('li:is([aria-current], :has(> button[tabindex="0"]), :focus-within)'))
    keep.add(indexOf(item));
  for (const i of listing.filled) {
    if (keep.has(i)) continue;
    listing.items[i].replaceChildren();
    listing.items[i].setAttribute('aria-hidden', 'true');
    listing.filled.delete(i);
  }
  for (const i of keep) fill(i);
}

function filterCalls() {
  const words = filter.value.trim().toLowerCase();
  listing.order = [];
  // Only the entries whose state changes are touched; one the filter leaves
  // out has the class `out` (site.css).
  for (const [i, text] of listing.texts.entries()) {
    const matches = words === '' || text.includes(words);
    if (matches) listing.order.push(i);
    if (listing.shown[i] === matches) continue;
    listing.shown[i] = matches;
    listing.items[i].classList.toggle('out', !matches);
  }
  count.value = countWords(listing.order.length, listing.items.length, words !== '');
  // The tab stop stays on an entry shown.
  const stop = list.querySelector('button[tabindex="0"]')?.parentElement;
  if (!shown(stop)) {
    const current = list.querySelector('li[aria-current]');
    tabStop(shown(current) ? current : listing.items[listing.order[0]]);
  }
  fillView();
}

// The one entry of the list that Tab reaches.
function tabStop(item) {
  for (const b of list.querySelectorAll('button[tabindex="0"]')) b.tabIndex = -1;
  if (!item) return;
  fill(indexOf(item));
  item.firstElementChild.tabIndex = 0;
}

// Scrolls the list alone (never the page) so that `item` is in view.
function reveal(item) {
  const top = item.offsetTop, bottom = top + item.offsetHeight;
  if (top < list.scrollTop || bottom > list.scrollTop + list.clientHeight)
    list.scrollTop = top - ((list.clientHeight - item.offsetHeight) >> 1);
  fillView();
}

function current(k) {
  if (listing.pass !== step.pass || !allCalls.open) return;
  const item = markCurrent(list, k);
  if (!shown(item)) return;
  fill(indexOf(item));
  // While the reader moves about the list, its tab stop is theirs.
  if (!list.contains(document.activeElement)) tabStop(item);
  reveal(item);
}

// The entry that a key in the list moves to from `item`, among those shown.
function moveTarget(key, item) {
  const at = listing.order.indexOf(indexOf(item));
  const page = Math.max(1, Math.floor(list.clientHeight / item.offsetHeight) - 1);
  const by = { ArrowDown: 1, ArrowUp: -1, PageDown: page, PageUp: -page, Home: -at, End: listing.order.length }[key];
  if (by === undefined) return null;
  return listing.items[listing.order[Math.max(0, Math.min(listing.order.length - 1, at + by))]];
}

list.addEventListener('keydown', (e) => {
  const item = e.target.closest('li[data-call]');
  if (!item || e.ctrlKey || e.metaKey || e.altKey) return;
  const to = moveTarget(e.key, item);
  if (!to) return;
  e.preventDefault();
  tabStop(to);
  to.firstElementChild.focus({ preventScroll: true });
  reveal(to);
});
list.addEventListener('scroll', fillView, { passive: true });

allCalls.addEventListener('toggle', () => {
  listCalls();
  current(step.k);
});
filter.addEventListener('input', () => {
  if (listing.pass !== step.pass) return;
  filterCalls();
  current(step.k);
});
list.addEventListener('click', (e) => {
  const item = e.target.closest('li[data-call]');
  if (!item || !step.pass) return;
  tabStop(item);
  stepBy(Number(item.dataset.call));
});

registerPauseView({
  pause() {
    listing.pass = null;
    listCalls();
  },
  step: (k) => current(k),
});
