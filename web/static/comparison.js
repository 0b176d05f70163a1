// comparison.js - a comparison of two passes as the page says it: the
// layer's answer (bgi/record/diff.h's comparison_json) read into entries,
// the counts in words, and where two histories of one pixel part. No DOM.

// The changes, as DiffEntry::Change numbers them.
export const changeNames = Object.freeze(['same', 'added', 'removed', 'changed']);

// The layer's JSON into {pixels, box, first, counts, entries}: each entry
// {change, call, other}, `call` k in the newer (this) pass, `other` k in the
// older (or shipped) one, null where that pass has none.
export function readComparison(text) {
  const c = JSON.parse(text);
  const entries = [];
  for (let i = 0; i < c.entries.length; i += 3) {
    const [change, a, b] = c.entries.slice(i, i + 3);
    entries.push({ change: changeNames[change], call: b || null, other: a || null });
  }
  const { same, added, removed, changed } = c;
  return { pixels: c.pixels, box: c.box, first: c.first, counts: { same, added, removed, changed }, entries };
}

const counted = (n, one, many) => `${n.toLocaleString('en')} ${n === 1 ? one : many}`;

// The comparison in words, for the count beside the box.
export function comparisonWords(c, what) {
  const [left, top, right, bottom] = c.box;
  const pixels = c.pixels === 0 ? 'the pictures are equal'
    : `${counted(c.pixels, 'pixel differs', 'pixels differ')}, from ${left},${top} to ${right},${bottom}`;
  const { same, added, removed, changed } = c.counts;
  const calls = added + removed + changed === 0 ? 'the calls are the same'
    : `calls: ${same} same, ${added} added, ${removed} removed, ${changed} changed`;
  return `Against ${what}: ${pixels}; ${calls}.`;
}

// The index of the first entry that is not the same, or -1.
export const firstDifference = (entries) => entries.findIndex((e) => e.change !== 'same');

// The call of this pass that an entry steps to: its own, or for a call only
// the other pass makes, the last call of this pass before it (0 for none).
export function stepsOf(entries) {
  let k = 0;
  return entries.map((e) => (k = e.call ?? k));
}

// Where two histories of one pixel part: the first write at which they
// differ (the call in words, which part of it, the colour it left), or
// where one has no more writes; -1 when they are the same throughout.
// `words(w, side)` gives write w's call in words.
export function partingWrite(these, others, words) {
  const n = Math.max(these.length, others.length);
  for (let i = 0; i < n; ++i) {
    const a = these[i], b = others[i];
    if (!a || !b || a.after !== b.after || a.part !== b.part || words(a, 'this') !== words(b, 'other')) return i;
  }
  return -1;
}
