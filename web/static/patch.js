// patch.js - edits as a unified diff against the shipped files, in the form
// `git apply` takes in a checkout (a "diff --git" header a file, hunks with
// three lines of context, "\ No newline at end of file" where a side lacks
// its last newline). No DOM.

const context = 3;

// A text as its lines, and whether its last one ends in a newline.
function linesOf(text) {
  const lines = text.split('\n');
  const ended = lines.at(-1) === '';
  if (ended) lines.pop();
  return { lines, ended };
}

// The shortest edit script from a to b (lines), as [op, line] pairs: ' '
// same, '-' only in a, '+' only in b; by the longest common subsequence,
// the lines both ends share first taken out.
function script(a, b) {
  let start = 0;
  while (start < a.length && start < b.length && a[start] === b[start]) ++start;
  let endA = a.length, endB = b.length;
  while (endA > start && endB > start && a[endA - 1] === b[endB - 1]) --endA, --endB;
  const n = endA - start, m = endB - start;
  // lcs[i][j]: the common subsequence's length of a[start + i ..] and b[start + j ..].
  const lcs = Array.from({ length: n + 1 }, () => new Uint32Array(m + 1));
  for (let i = n - 1; i >= 0; --i) {
    for (let j = m - 1; j >= 0; --j) {
      lcs[i][j] = a[start + i] === b[start + j] ? lcs[i + 1][j + 1] + 1 : Math.max(lcs[i + 1][j], lcs[i][j + 1]);
    }
  }
  const ops = a.slice(0, start).map((l) => [' ', l]);
  let i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[start + i] === b[start + j]) ops.push([' ', a[start + i++]]), ++j;
    else if (j < m && (i === n || lcs[i][j + 1] >= lcs[i + 1][j])) ops.push(['+', b[start + j++]]);
    else ops.push(['-', a[start + i++]]);
  }
  return ops.concat(a.slice(endA).map((l) => [' ', l]));
}

// A hunk's range: "start,count", start the line before when it is empty.
const range = (start, count) => `${count === 0 ? start - 1 : start},${count}`;

// The diff of one file, `before` to `after`, at `path` ('' when the same).
export function fileDiff(path, before, after) {
  if (before === after) return '';
  const a = linesOf(before), b = linesOf(after);
  const ops = script(a.lines, b.lines);
  // The last line of a side that lacks its newline is marked so.
  const lastA = a.lines.length - 1, lastB = b.lines.length - 1;
  // Each op with its line numbers in a and b (from 1).
  let la = 0, lb = 0;
  const numbered = ops.map(([op, line]) => {
    const entry = { op, line, a: op !== '+' ? ++la : la, b: op !== '-' ? ++lb : lb };
    // A last line whose newline only one side has is a change of that line.
    if (op === ' ' && a.ended !== b.ended && entry.a - 1 === lastA && entry.b - 1 === lastB) entry.split = true;
    return entry;
  });
  const changes = numbered.map((e, i) => (e.op !== ' ' || e.split ? i : -1)).filter((i) => i >= 0);
  const hunks = [];
  for (const at of changes) {
    const from = Math.max(0, at - context), to = Math.min(numbered.length, at + context + 1);
    const last = hunks.at(-1);
    if (last && from <= last.to) last.to = Math.max(last.to, to);
    else hunks.push({ from, to });
  }
  const out = [`diff --git a/${path} b/${path}`, `--- a/${path}`, `+++ b/${path}`];
  for (const { from, to } of hunks) {
    const body = [];
    let countA = 0, countB = 0;
    const first = numbered[from];
    const startA = first.op === '+' ? first.a + 1 : first.a, startB = first.op === '-' ? first.b + 1 : first.b;
    for (const e of numbered.slice(from, to)) {
      const noNewlineA = !a.ended && e.a - 1 === lastA, noNewlineB = !b.ended && e.b - 1 === lastB;
      if (e.split) {
        body.push(`-${e.line}`, ...(noNewlineA ? ['\\ No newline at end of file'] : []));
        body.push(`+${e.line}`, ...(noNewlineB ? ['\\ No newline at end of file'] : []));
        ++countA, ++countB;
        continue;
      }
      body.push(`${e.op}${e.line}`);
      if (e.op !== '+') ++countA;
      if (e.op !== '-') ++countB;
      if ((e.op === '-' && noNewlineA) || (e.op === '+' && noNewlineB) || (e.op === ' ' && noNewlineA && noNewlineB))
        body.push('\\ No newline at end of file');
    }
    out.push(`@@ -${range(startA, countA)} +${range(startB, countB)} @@`, ...body);
  }
  return `${out.join('\n')}\n`;
}

// The diff of every edited file (`edits`, path to text) against `shipped`.
export function patchOf(shipped, edits) {
  return [...edits].map(([path, text]) => fileDiff(path, shipped.get(path), text)).join('');
}
