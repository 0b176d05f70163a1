// words.js - a drawing call and a colour in words, as the page says them.
// No DOM.
import { colourNames } from './rules.js';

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
