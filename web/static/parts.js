// parts.js - a paused pass's drawing calls as its parts: each a run of
// calls from one line of code, so that the strip stays a strip. No DOM.

// The parts of `calls` ({file, line, function, colour, fill, ...} each), as
// {from, to, call, single, segment}: calls from .. to - 1, `call` the first.
// A part is a run of calls from one line of code, with two readings of the
// program's loops:
// - a run cut where the colour it draws in changes, into pieces of more
//   than one call each, is a part a piece, numbered from 1 as `segment`: a
//   curve drawn segment by segment, each in its colour (bspline_edit's
//   B-spline, a hundred lines a segment in light red or yellow), and not a
//   fill whose quads each have their shade;
// - single calls of one function (lines taking turns, as a curve and its
//   mirror image do, or the two axes) are one part.
export function partsOf(calls) {
  const runs = [];
  for (let i = 0; i < calls.length; ++i) {
    const last = runs.at(-1), c = calls[i];
    if (last && last.call.file === c.file && last.call.line === c.line) last.to = i + 1;
    else runs.push({ from: i, to: i + 1, call: c });
  }
  const parts = [];
  for (const r of runs.flatMap((run) => segmentsOf(calls, run))) {
    const last = parts.at(-1);
    if (last && last.single && r.to - r.from === 1 && last.call.function === r.call.function && last.call.file === r.call.file)
      last.to = r.to;
    else parts.push({ ...r, single: r.to - r.from === 1 });
  }
  return parts;
}

// What a call draws with: its line colour, and its fill.
const inks = (c) => `${c.colour} ${c.fill}`;

// A run of calls from one line as its segments of one colour each, when
// it has two or more and each is more than one call; else the run whole.
function segmentsOf(calls, run) {
  const pieces = [];
  for (let i = run.from; i < run.to; ++i) {
    const last = pieces.at(-1);
    if (last && inks(calls[i]) === inks(last.call)) last.to = i + 1;
    else pieces.push({ from: i, to: i + 1, call: calls[i] });
  }
  if (pieces.length < 2 || pieces.some((p) => p.to - p.from < 2)) return [run];
  return pieces.map((p, i) => ({ ...p, segment: i + 1 }));
}

// Index of the part holding call k (from 1), or -1 for k = 0.
export const partOf = (parts, k) => parts.findIndex((p) => k > p.from && k <= p.to);

// Where a key at the paused canvas steps to from call k of a pass of
// `count` calls and these parts, or null for a key that does not step: the
// arrows a call, Page Down and Page Up a part, Home and End to either end.
// At the end the right arrow starts the pass over, as Play does.
export function stepKeyTarget(key, k, parts, count) {
  const part = partOf(parts, k);
  switch (key) {
    case 'PageDown': return part + 1 < parts.length ? parts[part + 1].from + 1 : count;
    case 'PageUp': return part > 0 ? parts[part - 1].from + 1 : 0;
    case 'ArrowRight': return k === count ? 1 : k + 1;
    case 'ArrowLeft': return k - 1;
    case 'Home': return 0;
    case 'End': return count;
    default: return null;
  }
}

// Play's next step from call k: the part of the next call in 0.6 s for a
// single call up to 1.5 s for a long run, at `tick` ms a step; with
// `still` (reduced motion), the part at once.
export function playStep(parts, k, tick, still) {
  const part = parts[partOf(parts, k + 1)];
  const length = part.to - part.from;
  const next = still ? part.to : k + Math.max(1, Math.round(length * tick / Math.min(1500, 600 + 60 * length)));
  return Math.min(next, part.to);
}
