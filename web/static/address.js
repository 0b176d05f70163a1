// address.js - what a page's address asks for, read in one place, and the
// script to play from a link or a file, with its moment and view and what
// the page says of them. No DOM: each function takes the hash ("#...") or
// a script's text.
//
//   NAME.html#FILE:LINE                the code panel open on that line
//   NAME.html#script=PACKED&WORDS      the packed script played, then its
//                                      moment and view (share_link.js), on the
//                                      program built from the link's edits
//
// What a link holds is only ever read as numbers and written as text, and
// a word of it said in #status is quoted (words.js).
import { readWords, scriptViewWords, unpack } from './share_link.js';
import { playLength, scriptLimit, tooLarge } from './recording.js';
import { quoted } from './words.js';

// "#FILE:LINE" as {file, line}, or null (a malformed escape too: an
// address typed by hand may hold one).
export function placeOf(hash) {
  let text;
  try {
    text = decodeURIComponent(hash);
  } catch {
    return null;
  }
  const m = /^#(.+):(\d+)$/.exec(text);
  return m ? { file: m[1], line: Number(m[2]) } : null;
}

// Whether the address carries a script.
export const hasScript = (hash) => hash.startsWith('#script=');

// The most dropped words #status names; the others are counted.
const mostNamed = 3;

// What the page says of the words it dropped or cut (readWords), `of`
// 'link' or 'view line'; null when there is nothing to say.
function wordsSaid(of, { dropped, cut }) {
  const said = [];
  if (dropped.length) {
    const named = dropped.slice(0, mostNamed).map(({ word, why }) => `${quoted(word)} (${why})`);
    const rest = dropped.length - named.length;
    const list = rest > 0 ? `${named.join(', ')} and ${rest} more` : named.length > 1
      ? `${named.slice(0, -1).join(', ')} and ${named.at(-1)}` : named[0];
    said.push(dropped.length === 1
      ? `The ${of}'s word ${list} cannot be read and is dropped; the rest of the ${of} holds.`
      : `The ${of}'s words ${list} cannot be read and are dropped; the rest of the ${of} holds.`);
  }
  for (const { why } of cut) said.push(`${why[0].toUpperCase()}${why.slice(1)}.`);
  return said.length ? said.join(' ') : null;
}

// A script to play with the words of its view (null: it carries none):
// {text, name, moment, view, said, length}. `moment` {call, pixel} when the
// view has either (the run then pauses on the pass after the script), else
// null; `said` what #status says of the words, or null; `length` how it
// plays (recording.js's playLength).
export function toPlay(text, name, words, of = 'link') {
  const read = readWords(words ?? []);
  const view = words === null ? null : read.view;
  const moment = view && (view.call !== null || view.pixel !== null) ? { call: view.call, pixel: view.pixel } : null;
  return { text, name, moment, view, said: wordsSaid(of, read), length: playLength(text) };
}

// A script file's text to play, with the view of its view line.
export const fileToPlay = (text, name) => toPlay(text, name, scriptViewWords(text), 'view line');

// The script an address carries: null when it carries none; else what
// toPlay gives, or {refused} alone when the link holds no script that can
// be read.
export async function scriptOf(hash) {
  const m = /^#script=([^&]*)(?:&(.*))?$/s.exec(hash);
  if (!m) return null;
  let text;
  try {
    text = await unpack(m[1], scriptLimit);
    const why = tooLarge(text);
    if (why) throw new Error(`${why}, more than a page can play`);
  } catch (error) {
    return { refused: `This page's link holds no script that can be read (${error.message || error}).` };
  }
  return toPlay(text, 'the link', m[2] === undefined ? [] : m[2].split('&'));
}
