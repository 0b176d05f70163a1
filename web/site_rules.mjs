// site_rules.mjs - the layer's rules that the pages use, read from the C++
// headers that own them, and written out as the site's rules.js and
// palette.css. Used by site.mjs; pure: header texts in, text out.
//
// Read, each from its header (rulesHeaders): the mouse message numbers and
// the page's key and close messages (bgi/backends/messages.h), the script
// language's words (bgi/backends/script_reader.h), the double-click's time and
// distance (bgi/backends/double_click.h), the calls' names, counts of
// arguments and which of them draw (bgi/record/calls.h), the palette's names
// and colours (bgi/raster/colour.h), how much of a word a message quotes and
// which characters it escapes besides the controls (bgi/files/text_lines.h).
// A rule not found throws, naming the header where it was looked for.

export const rulesHeaders = Object.freeze({
  messages: 'bgi/backends/messages.h',
  words: 'bgi/backends/script_reader.h',
  doubleClick: 'bgi/backends/double_click.h',
  calls: 'bgi/record/calls.h',
  colours: 'bgi/raster/colour.h',
  quoting: 'bgi/files/text_lines.h',
});

const mouseMessages = ['WM_MOUSEMOVE', 'WM_LBUTTONDOWN', 'WM_LBUTTONUP', 'WM_LBUTTONDBLCLK'];

function missing(header, what) {
  return new Error(`${header}: ${what} is not where it was looked for`);
}

// The value of each `constexpr int|double NAME = DIGITS;` line of a header.
function constants(text) {
  const found = new Map();
  for (const m of text.matchAll(/^constexpr (?:int|double) ([A-Za-z_]+) = ([0-9]+);/gm)) found.set(m[1], Number(m[2]));
  return found;
}

function need(header, table, name) {
  if (!table.has(name)) throw missing(header, name);
  return table.get(name);
}

// The rules, from `text(header)`, the text of each header of rulesHeaders.
export function readRules(text) {
  const h = rulesHeaders;
  const messages = constants(text(h.messages));
  const wm = Object.fromEntries(mouseMessages.map((name) => [name, need(h.messages, messages, name)]));
  const key = need(h.messages, messages, 'kKeyMessage');
  const close = need(h.messages, messages, 'kCloseMessage');

  const timing = constants(text(h.doubleClick));
  const doubleClick = { ms: need(h.doubleClick, timing, 'kDoubleClickMs'),
                        pixels: need(h.doubleClick, timing, 'kDoubleClickPixels') };

  // {"WORD", WM_NAME} for each mouse message, kNAMEWord[] = "WORD" for the others.
  const reader = text(h.words);
  const mouseWords = [...reader.matchAll(/\{"([a-z]+)", (WM_[A-Z]+)\}/g)].map(([, word, name]) => {
    if (!(name in wm)) throw new Error(`${h.words}: the word "${word}" stands for ${name}, which ${h.messages} does not define`);
    return { code: wm[name], word };
  });
  for (const name of mouseMessages) {
    if (!mouseWords.some((w) => w.code === wm[name])) throw missing(h.words, `the mouse word of ${name}`);
  }
  const words = {};
  for (const word of ['Key', 'Close', 'Pass', 'Shot']) {
    const m = reader.match(new RegExp(`k${word}Word\\[\\] = "([a-z]+)";`));
    if (!m) throw missing(h.words, `k${word}Word`);
    words[word.toLowerCase()] = m[1];
  }

  // The calls' table, one entry for each kind of Call, its first line
  // {.kind = Call::KIND, .name = "NAME", .args = ARGS[, .corners = true], .does = Does::WHAT,
  // rules.js has those that change the drawing state or a page, a call with
  // corners as ARGS -1.
  const callsHeader = text(h.calls);
  const entries = [...callsHeader.matchAll(/\{\.kind = Call::[A-Za-z]+, \.name = "([a-z]+)", \.args = ([0-9]+)(, \.corners = true)?, \.does = Does::([A-Za-z]+)/g)];
  const calls = entries.filter(([, , , , does]) => does !== 'Nothing')
    .map(([, name, args, corners, does]) => ({ name, args: corners ? -1 : Number(args), drawing: does === 'Draws' }));
  const kinds = callsHeader.match(/enum Kind\b[^{]*\{([^}]*)\}/);
  if (!kinds) throw missing(h.calls, 'enum Kind');
  const kindCount = kinds[1].split(',').filter((k) => k.trim()).length;
  if (entries.length !== kindCount) {
    throw new Error(`${h.calls}: ${entries.length} entries of kCalls read, not one for each of the ${kindCount} kinds`);
  }

  // The palette: BGI_PALETTE's COLOUR(NAME, 0xRRGGBB) lines, palette numbers
  // 0 to 15 in order.
  const colourHeader = text(h.colours);
  const table = colourHeader.match(/#define BGI_PALETTE\(COLOUR\)((?:.*\\\n)*.*)/);
  if (!table) throw missing(h.colours, 'BGI_PALETTE');
  const palette = [...table[1].matchAll(/COLOUR\(([A-Z]+), 0x([0-9A-Fa-f]{6})\)/g)].map(([, name, hex]) => {
    const rgb = parseInt(hex, 16);
    return { name, rgb: [rgb >> 16, rgb >> 8 & 255, rgb & 255] };
  });
  if (palette.length !== 16) throw new Error(`${h.colours}: BGI_PALETTE holds ${palette.length} colours, not 16`);

  // How a message quotes a word: kMostShown, and kLineTurning's
  // {0xFIRST, 0xLAST} ranges of code points shown escaped.
  const quotingHeader = text(h.quoting);
  const most = need(h.quoting, constants(quotingHeader), 'kMostShown');
  const ranges = quotingHeader.match(/kLineTurning\[\] = \{(.*)\};/);
  if (!ranges) throw missing(h.quoting, 'kLineTurning');
  const turning = [...ranges[1].matchAll(/\{0x([0-9A-Fa-f]+), 0x([0-9A-Fa-f]+)\}/g)]
    .map(([, first, last]) => [parseInt(first, 16), parseInt(last, 16)]);
  if (turning.length === 0) throw missing(h.quoting, 'the ranges of kLineTurning');
  const quoting = { most, turning };

  return { wm, key, close, mouseWords, words, doubleClick, calls, palette, quoting };
}

// rules.js: the rules as the page's modules and the browser tests import them.
export function rulesJs(rules) {
  const headers = Object.values(rulesHeaders);
  const mouse = rules.mouseWords.map((w) => `[${w.code}]: '${w.word}'`).join(', ');
  const words = Object.entries(rules.words).map(([key, word]) => `${key}: '${word}'`).join(', ');
  const calls = rules.calls.map((c) => `\n  { name: '${c.name}', args: ${c.args}, drawing: ${c.drawing} },`).join('');
  const names = rules.palette.map((c) => `'${c.name}'`).join(', ');
  return `// rules.js - the layer's rules as the page's scripts and the browser tests
// use them, written by the build (web/site.mjs) from the headers that own
// them; change them there:
${headers.map((header) => `//   ${header}\n`).join('')}
// Windows mouse message numbers.
${Object.entries(rules.wm).map(([name, code]) => `export const ${name} = ${code};\n`).join('')}\
// The page's queue's messages beside them: a key that ends the program, a script's \`close\`.
export const KEY = ${rules.key}, CLOSE = ${rules.close};

// The script language's word of each mouse message, and its other words.
export const mouseWords = Object.freeze({ ${mouse} });
export const words = Object.freeze({ ${words} });

// A press within this time (ms) and distance (pixels, in x and in y) of the
// press before it is the second of a double-click.
export const doubleClick = Object.freeze({ ms: ${rules.doubleClick.ms}, pixels: ${rules.doubleClick.pixels} });

// The calls that change the drawing state or a page: the BGI name, the count of
// arguments in the trace (-1: fillpoly's count, then that many x y pairs), and
// whether it changes pixels.
export const calls = Object.freeze([${calls}
]);

// The palette's BGI names, palette number 0 to 15.
export const colourNames = Object.freeze([${names}]);

// How a message quotes a word from outside: at most \`most\` characters
// shown (an escaped byte counts as one), and besides the controls, the
// code points of the \`turning\` ranges [first, last] shown escaped.
export const quoting = Object.freeze({ most: ${rules.quoting.most}, turning: Object.freeze([${
  rules.quoting.turning.map(([first, last]) => `[0x${first.toString(16)}, 0x${last.toString(16)}]`).join(', ')}]) });
`;
}

// palette.css: one rule a palette colour, for the legend's boxes (a page
// allows no style attribute).
export function paletteCss(palette) {
  return '/* palette.css - the layer\'s palette (bgi/raster/colour.h), written when the site is built. */\n' +
    palette.map(({ name, rgb }) => `.colour-${name} { border-color: rgb(${rgb.join(', ')}); }\n`).join('');
}
