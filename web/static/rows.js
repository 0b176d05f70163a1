// rows.js - a long list kept quick: its entries rows of one height in a
// box that scrolls, only those in view filled (calls.js, compare.js). What
// both ask of the box and the keys, with the row's height given, and how a
// row is filled and emptied.

// Row `row` filled with its button of two lines, a call in words and where
// it is; the button.
export function fillRow(row, words, where, tabIndex) {
  const button = document.createElement('button');
  button.type = 'button';
  button.tabIndex = tabIndex;
  const wordsLine = document.createElement('span');
  wordsLine.className = 'words';
  wordsLine.textContent = words;
  const whereLine = document.createElement('span');
  whereLine.className = 'where';
  whereLine.textContent = where;
  button.append(wordsLine, ' ', whereLine);
  row.append(button);
  row.removeAttribute('aria-hidden');
  return button;
}

// Row `row` emptied: a blank, nothing to read.
export function emptyRow(row) {
  row.replaceChildren();
  row.setAttribute('aria-hidden', 'true');
}

// The rows in the box's view, with `margin` more at each end: [from, to).
export function rowsInView(box, height, count, margin) {
  const from = Math.max(0, Math.floor(box.scrollTop / height) - margin);
  const to = Math.min(count, Math.ceil((box.scrollTop + box.clientHeight) / height) + margin);
  return [from, to];
}

// Scrolls the box alone (never the page) so that row j is in view, in its
// middle when it was out of it.
export function scrollToRow(box, j, height) {
  const top = j * height;
  if (top < box.scrollTop || top + height > box.scrollTop + box.clientHeight)
    box.scrollTop = top - ((box.clientHeight - height) / 2);
}

// The row of `count` that a key moves to from row j (the arrows, Page Up
// and Down by a box's height, Home and End), or null for another key.
export function rowMoveTarget(key, j, count, box, height) {
  const page = Math.max(1, Math.floor(box.clientHeight / height) - 1);
  const by = { ArrowDown: 1, ArrowUp: -1, PageDown: page, PageUp: -page, Home: -j, End: count }[key];
  return by === undefined ? null : Math.max(0, Math.min(count - 1, j + by));
}
