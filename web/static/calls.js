// calls.js - #calls, a pause view: the paused pass's drawing calls, made
// when the list is first opened in a pause and narrowed by #calls-filter;
// the call on the slider marked and kept in view, and a press on one
// steps there.
import { callWords, functionWords } from './words.js';
import { registerPauseView, step } from './stepping.js';
import { codeLink, markCurrent, stepToEntry } from './pixel.js';

const list = document.getElementById('calls');
const filter = document.getElementById('calls-filter');
const allCalls = list.closest('details');
let listed = null;  // the pass listed

function listCalls() {
  const { pass } = step;
  if (!allCalls.open || !pass || listed === pass) return;
  listed = pass;
  list.replaceChildren(...pass.calls.map((c, i) => {
    const item = document.createElement('li');
    item.dataset.call = String(i + 1);
    // Two lines: the call, then where it is.
    const words = document.createElement('span');
    words.className = 'words';
    words.textContent = `${i + 1} ${callWords(c)}`;
    const where = document.createElement('span');
    where.className = 'where';
    where.append(codeLink(c), ` ${functionWords(c)}`);
    item.append(words, ' ', where);
    item.dataset.text = `${c.name} ${functionWords(c)} ${c.file}`.toLowerCase();
    return item;
  }));
  filterCalls();
  current(step.k);
}

function filterCalls() {
  const words = filter.value.trim().toLowerCase();
  for (const item of list.children) item.hidden = words !== '' && !item.dataset.text.includes(words);
}

function current(k) {
  if (listed !== step.pass || !allCalls.open) return;
  const item = markCurrent(list, k);
  if (!item || item.hidden) return;
  const top = item.offsetTop, bottom = top + item.offsetHeight;
  if (top < list.scrollTop || bottom > list.scrollTop + list.clientHeight)
    list.scrollTop = top - ((list.clientHeight - item.offsetHeight) >> 1);
}

allCalls.addEventListener('toggle', () => {
  listCalls();
  current(step.k);
});
filter.addEventListener('input', () => {
  filterCalls();
  current(step.k);
});
list.addEventListener('click', stepToEntry);

registerPauseView({
  pause() {
    listed = null;
    listCalls();
  },
  step: (k) => current(k),
  save(view) { view.filter = filter.value.trim(); },
  // A link's filter opens the list it narrows.
  open(view) {
    filter.value = view.filter;
    if (view.filter) allCalls.open = true;
    filterCalls();
  },
});
