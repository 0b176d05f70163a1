// edits.js - a student's edits of a program's files, as data: which files
// differ from the shipped ones, which translation units a Run compiles
// again, the edits as a link carries them, and the record a browser keeps.
// No DOM: the page, the build worker, the site's build and node's tests
// use it alike.
//
// Edits are a Map of a file's path in the repo ("beziercurve/editor.cpp")
// to its whole text; a file equal to the shipped one is no edit.
import { unpack } from './share_link.js';

// ---- includes ---------------------------------------------------------------

// The files that `text` (the file at `file`, a path under `root`) includes
// with quotes, each as the compiler finds it: beside the file first, then
// under `root` (the build's only include folder, /src in the compiler's
// tree); one found in neither is the compiler's to report. `exists(path)`
// says whether a file is there.
export function includesOf(file, text, exists, root = '/src') {
  const dir = file.slice(0, file.lastIndexOf('/'));
  const found = [];
  for (const m of text.matchAll(/^\s*#\s*include\s*"([^"]+)"/gm)) {
    const at = [`${dir}/${m[1]}`, `${root}/${m[1]}`].map(normal).find(exists);
    if (at) found.push(at);
  }
  return found;
}

// A path without its "." and ".." steps.
function normal(p) {
  const out = [];
  for (const part of p.split('/')) {
    if (part === '..') out.pop();
    else if (part !== '.' && part !== '') out.push(part);
  }
  return `/${out.join('/')}`;
}

// Every file that `file` includes, directly or through another, with
// `textOf(path)` the text of a file (null where there is none), under `root`.
export function includedBy(file, textOf, root = '/src') {
  const seen = new Set();
  const queue = [file];
  while (queue.length) {
    const at = queue.shift();
    for (const next of includesOf(at, textOf(at) ?? '', (p) => textOf(p) !== null, root)) {
      if (seen.has(next) || next === file) continue;
      seen.add(next);
      queue.push(next);
    }
  }
  return seen;
}

// The units ({source, object, ...} of the page's kit) among `units` that
// a Run compiles again: those whose file, or a file it includes, is edited
// (`edited` a Set of /src paths; `textOf` reads the files as edited).
export function unitsToCompile(units, edited, textOf) {
  return units.filter((u) => edited.has(u.source) || [...includedBy(u.source, textOf)].some((f) => edited.has(f)));
}

// ---- edits ------------------------------------------------------------------

// The edits of `current` (path to text) against `shipped`: the files whose
// text differs, in the shipped order.
export function changedFiles(shipped, current) {
  const edits = new Map();
  for (const [file, text] of shipped) {
    if (current.has(file) && current.get(file) !== text) edits.set(file, current.get(file));
  }
  return edits;
}

// What a link, or the browser's record, holds of edits: {sources, files},
// `sources` the hash of the shipped files they were made against.
export const editsRecord = (sources, edits) => ({ sources, files: Object.fromEntries(edits) });

// A record read back (from a link or the browser's store): {sources,
// edits, foreign}; `foreign` when it was made against other sources than
// `sources`, or names files the program does not have (`shipped`, path to
// text): those are left out, said in `dropped`. Throws, saying why, on
// what is not such a record.
export function readRecord(record, sources, shipped) {
  if (typeof record !== 'object' || record === null || typeof record.files !== 'object' || record.files === null)
    throw new Error('it holds no files');
  const edits = new Map(), dropped = [];
  for (const [file, text] of Object.entries(record.files)) {
    if (typeof text !== 'string') throw new Error(`its ${file} is not text`);
    if (shipped.has(file)) edits.set(file, text);
    else dropped.push(file);
  }
  return { sources: record.sources, edits, foreign: record.sources !== sources, dropped };
}

// A link's word of edits (`edits=PACKED`: the record as JSON, packed as a
// script is, share_link.js) read back, bounded by `limit` as a script is.
export async function unpackEdits(packed, limit) {
  const text = await unpack(packed, limit);
  try {
    return JSON.parse(text);
  } catch {
    throw new Error('it is not a record of edits');
  }
}
