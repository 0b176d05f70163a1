// words.js - a drawing call and a colour in words, as the page says them,
// and a word from outside quoted. No DOM.
import { colourNames, quoting } from './rules.js';

// A colour value: its palette name and number, or its RGB.
export function colourWords(c) {
  if (c & 0x4000000) return `RGB ${c & 255}, ${c >> 8 & 255}, ${c >> 16 & 255}`;
  return `${colourNames[c & 15]} (${c})`;
}

// A call as its line of code made it: name(arguments).
export function callWords(c) {
  const args = c.name === 'fillpoly' ? `${c.args[0]}, {${c.args.slice(1).join(', ')}}` : c.args.join(', ');
  return `${c.name}(${args})`;
}

// The function a call was made in, and the helper it went through.
export const functionWords = (c) => c.function + (c.helper ? ` (${c.helper})` : '');

// A part of a pass on its button: its function, its segment, its calls.
export const partWords = (part) =>
  `${functionWords(part.call)}${part.segment ? ` segment ${part.segment}` : ''} ×${part.to - part.from}`;

// Where a call is: its file and line, its function.
export const whereWords = (c) => `${c.file}:${c.line} ${functionWords(c)}`;

// Call k's entry in the list of a pass's calls, as the filter reads it:
// its number and words, then where it is.
export const entryWords = (k, c) => `${k} ${callWords(c)} ${whereWords(c)}`;

// How many of a pass's `total` calls the filter shows: `matching` of
// them while it holds a text (`filtering`), else all.
export function countWords(matching, total, filtering) {
  if (!filtering) return total === 1 ? '1 call' : `${total} calls`;
  if (matching === 0) return 'no call matches';
  return `${matching} of ${total} ${total === 1 ? 'call' : 'calls'} ${matching === 1 ? 'matches' : 'match'}`;
}

// Call k of a pass in words: the call, its colours, its place.
export function callLine(c) {
  const fill = c.fill[0] === 0 ? 'empty' : colourWords(c.fill[1]);
  return `${callWords(c)}, line colour ${colourWords(c.colour)}` + (c.name === 'fillpoly' ? `, fill ${fill}` : '') +
    ` - ${c.file}:${c.line}, in ${c.function}` + (c.helper ? `, through ${c.helper}` : '');
}

export const hexOf = (rgb) => `#${rgb.toString(16).padStart(6, '0')}`;

// "#rrggbb" as its palette name where `palette` (a Map of 0xRRGGBB to
// name) has it, else its RGB.
export function rgbWords(hex, palette) {
  const rgb = parseInt(hex.slice(1), 16);
  return palette.get(rgb) ?? `RGB ${rgb >> 16 & 255}, ${rgb >> 8 & 255}, ${rgb & 255}`;
}

// What the overdraw's scale says beside its colours at call k of a pass,
// `most` the most writes on a pixel by then, `cleared` whether the pass's
// first call is its clear (which writes every pixel).
export function heatWords(k, most, cleared) {
  if (k === 0) return 'writes: none before the first call';
  const upTo = k === 1 ? 'by call 1' : `by calls 1 to ${k}`;
  const clear = cleared ? " (the clear, call 1, is each pixel's first)" : '';
  return `writes ${upTo}${clear}; at most ${most} on a pixel`;
}

// Whether code point cp is shown as it is when quoted: printable ASCII but
// the backslash, and past the C1 controls every code point but a
// surrogate and those that turn or break the line.
function printable(cp) {
  if (cp < 0x80) return cp >= 0x20 && cp < 0x7F && cp !== 0x5C;
  if (cp < 0xA0 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  return !quoting.turning.some(([first, last]) => cp >= first && cp <= last);
}

const utf8 = new TextEncoder();

// A word from outside (a link's) as the layer's messages quote one
// (bgi/files/text_lines.h): in single quotes, at most quoting.most
// characters, then '...' when cut short; a control, a backslash or a code
// point that turns or breaks the line is shown as its UTF-8 bytes escaped
// (\x1b, \xe2\x80\xae, \0, \\), each byte counted as a character. So a
// word can neither turn the line it is said in round nor stretch it.
export function quoted(word) {
  const shown = escapedUpTo(word, quoting.most);
  return shown.cut ? `'${shown.text}'...` : `'${shown.text}'`;
}

// A name from outside (a script file's) escaped as quoted() escapes, whole
// and without quotes: how the layer's messages name a file.
export const escaped = (text) => escapedUpTo(text, Infinity).text;

// The text escaped, its first `most` characters: {text, cut}.
function escapedUpTo(word, most) {
  let out = '', shown = 0;
  for (const ch of word) {
    if (shown === most) return { text: out, cut: true };
    if (printable(ch.codePointAt(0))) {
      out += ch;
      ++shown;
      continue;
    }
    for (const b of utf8.encode(ch)) {
      if (shown === most) return { text: out, cut: true };
      out += b === 0 ? '\\0' : b === 0x5C ? '\\\\' : `\\x${b.toString(16).padStart(2, '0')}`;
      ++shown;
    }
  }
  return { text: out, cut: false };
}
