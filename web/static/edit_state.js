// edit_state.js - the student's edits of the page's program, in one state
// object, `edits`, kept in the browser (localStorage, one record a program,
// written a moment after each change and when the page is left), so that a
// reload, a crash of the program or a closed tab loses none of them.
//
// The shipped files are the code panel's (the program's folder and the
// files of common/ it uses: the layer is not there, and stays read-only);
// `texts` holds each file as it now reads. Changes are said to `listen`ers.
import { changedFiles, editsRecord, readRecord } from './edits.js';

const panel = document.getElementById('code');
const name = document.body.dataset.program;
const storeKey = `bgi-edits/${name}`;

export const edits = {
  // The hash of the shipped files (a link's edits say which files they were made against).
  sources: panel?.dataset.sources ?? '',
  shipped: new Map([...(panel?.querySelectorAll('[role=tabpanel][data-path]') ?? [])].map((f) =>
    [f.dataset.path, f.querySelector('code').textContent])),
  texts: new Map(),
  // Where the edits now shown came from: 'kept' (the browser's record),
  // 'link', or null (typed here, or none).
  from: null,
  // The files of the edited program that now runs (null: the shipped one runs).
  running: null,
};
edits.texts = new Map(edits.shipped);

const listeners = [];
// `f(why)` after every change of the texts: why 'typed', 'reset', 'kept', 'link'.
export const listen = (f) => listeners.push(f);
const said = (why) => { for (const f of listeners) f(why); };

// The files that differ from the shipped ones.
export const changed = () => changedFiles(edits.shipped, edits.texts);

// ---- the browser's record ---------------------------------------------------

let saveTimer = null;
function save() {
  clearTimeout(saveTimer);
  saveTimer = null;
  try {
    const now = changed();
    if (now.size) localStorage.setItem(storeKey, JSON.stringify(editsRecord(edits.sources, now)));
    else localStorage.removeItem(storeKey);
  } catch {
    // A browser that keeps nothing (storage off or full): the edits live
    // as long as the page, and Download edits still saves them.
  }
}
addEventListener('pagehide', () => { if (saveTimer !== null) save(); });

// A file's text as typed.
export function setText(path, text) {
  if (!edits.texts.has(path) || edits.texts.get(path) === text) return;
  edits.texts.set(path, text);
  // A link's edits become the browser's own once they are edited.
  if (edits.from === 'link') edits.from = null;
  clearTimeout(saveTimer);
  saveTimer = setTimeout(save, 300);
  said('typed');
}

// Edits ({path: text} as readRecord gives them) shown in place of the texts.
function apply(files, from) {
  edits.texts = new Map(edits.shipped);
  for (const [path, text] of files) edits.texts.set(path, text);
  edits.from = from;
  said(from);
}

// The browser's record of this program's edits, applied: what it says of
// them ({files, foreign, dropped}), or null when it keeps none.
export function loadKept() {
  let record;
  try {
    record = JSON.parse(localStorage.getItem(storeKey) ?? 'null');
  } catch {
    return null;
  }
  if (!record) return null;
  let read;
  try {
    read = readRecord(record, edits.sources, edits.shipped);
  } catch {
    return null;
  }
  if (read.edits.size === 0) return null;
  apply(read.edits, 'kept');
  return { files: [...read.edits.keys()], foreign: read.foreign, dropped: read.dropped };
}

// A link's record of edits (readRecord's), shown and run; the browser's own
// record stays until these are edited.
export function applyLinked(read) {
  apply(read.edits, 'link');
}

// The shipped files back, and the browser's record of edits gone.
export function reset() {
  apply(new Map(), null);
  save();
}
