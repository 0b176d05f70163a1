// address.js - what a page's address asks for, read in one place. No DOM:
// each function takes the hash ("#...") as text.
//
//   NAME.html#FILE:LINE                the code panel open on that line
//   NAME.html#script=PACKED            the packed script (share_link.js) played,
//   ...&call=K&pixel=X,Y               then paused at that moment
//   ...&edits=PACKED                   on the program built from these edits (edits.js)
//
// What a link holds is only ever read as numbers and written as text.
import { unpack } from './share_link.js';
import { scriptLimit, tooLarge } from './recording.js';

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

// The moment of the address's words after the script (call=K, pixel=X,Y,
// in any order, each at most once): {call, pixel}, or a throw saying what
// cannot be read. Numbers are plain digits; a clamp makes them fit.
export function momentOf(words) {
  const moment = { call: null, pixel: null };
  for (const word of words) {
    let text = word;
    try {
      text = decodeURIComponent(word);
    } catch { /* said as it stands */ }
    const [key, value = ''] = text.split(/=(.*)/s);
    if (key === 'call' && moment.call === null) {
      if (!/^\d+$/.test(value)) throw new Error(`call=${value} is not a call number`);
      moment.call = Number(value);
      moment.callText = value;
    } else if (key === 'pixel' && moment.pixel === null) {
      const m = /^(\d+),(\d+)$/.exec(value);
      if (!m) throw new Error(`pixel=${value} is not X,Y, two whole numbers`);
      moment.pixel = { x: Number(m[1]), y: Number(m[2]), text: value };
    } else {
      throw new Error(key === 'call' || key === 'pixel' ? `${key} is given twice` : `'${key}' is not call or pixel`);
    }
  }
  return moment;
}

// The moment's words of a page paused at call k with `picked` ({x, y} or
// null), for its link.
export const momentWords = (k, picked) => `&call=${k}` + (picked ? `&pixel=${picked.x},${picked.y}` : '');

// The script an address carries: null when it carries none; else {text,
// name, moment, edits} to play (edits the packed word, if any), with
// `refused` set when its moment cannot be read
// (the script plays without it), or {refused} alone when the link holds
// no script that can be read.
export async function scriptOf(hash) {
  const m = /^#script=([^&]*)(?:&(.*))?$/s.exec(hash);
  if (!m) return null;
  let script;
  try {
    const text = await unpack(m[1], scriptLimit);
    const why = tooLarge(text);
    if (why) throw new Error(`${why}, more than a page can play`);
    script = { text, name: 'the link', moment: null };
  } catch (error) {
    return { refused: `This page's link holds no script that can be read (${error.message || error}).` };
  }
  // The edits' word, wherever it stands, is the page's to unpack (edits.js).
  const words = m[2] === undefined ? [] : m[2].split('&');
  const editsWord = words.find((w) => w.startsWith('edits='));
  if (editsWord) script.edits = editsWord.slice('edits='.length);
  const momentWordsGiven = words.filter((w) => w !== editsWord);
  try {
    script.moment = momentWordsGiven.length === 0 ? null : momentOf(momentWordsGiven);
  } catch (error) {
    script.refused = `This page's link holds a moment that cannot be read (${error.message}); the session plays without it.`;
  }
  return script;
}
