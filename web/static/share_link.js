// share_link.js - a session as a link: its script packed into the address
// (deflate, raw, no zlib header, then base64url, with the platform's own
// CompressionStream, no library), and the link's words after it, which
// carry the moment and the view. No DOM. The page's "Copy link" and the
// build's demo links on the index (web/site.mjs, under node) both pack here.
//
//   NAME.html#script=PACKED&call=K&pixel=X,Y&mark&overdraw&compare&compare-pass&filter=TEXT&note=TEXT&edits=PACKED
//
// The words are the entries of linkWords, in any order, each at most once;
// a word is NAME (a switch) or NAME=VALUE, its value percent-encoded. A
// saved script carries the same words in a comment line of its own, which
// the native reader skips (viewLine). A new word is one entry of the table.

// Text to bytes to deflate to base64url.
export async function pack(text) {
  const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

// And back, inflated a piece at a time and given up as soon as it grows past
// limit.bytes (a small link can inflate to gigabytes); throws, saying why, on
// what is not base64url, deflate or UTF-8, or is too large.
export async function unpack(packed, limit) {
  if (!/^[A-Za-z0-9_-]+$/.test(packed)) throw new Error('it is not base64url');
  let binary;
  try {
    binary = atob(packed.replaceAll('-', '+').replaceAll('_', '/'));
  } catch {
    throw new Error('it is not base64url');
  }
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const pieces = [];
  let size = 0;
  for (;;) {
    let piece;
    try {
      piece = await reader.read();
    } catch {
      throw new Error('its bytes are not deflate data');
    }
    if (piece.done) break;
    size += piece.value.length;
    if (size > limit.bytes) {
      reader.cancel().catch(() => {});
      throw new Error(`it inflates to more than ${limit.words}`);
    }
    pieces.push(piece.value);
  }
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(await new Blob(pieces).arrayBuffer());
  } catch {
    throw new Error('it is not UTF-8 text');
  }
}

// How long the texts of the view may be, in characters: a note a few
// lines above the canvas, a filter a few words.
export const viewBounds = Object.freeze({ note: 300, filter: 100 });

// What a link holds besides its script: the moment (`call` {k, text} and
// `pixel` {x, y, text}, either null: the session paused on the pass after
// the script, at call k, pixel x, y picked) and the view (#mark, #overdraw,
// #compare, #compare-pass, the calls' filter, the teacher's note).
export const emptyView = () => ({ call: null, pixel: null, mark: false, overdraw: false, compare: false,
  comparePass: false, filter: '', note: '', edits: null });

const characters = (text) => [...text].length;

// A word that is a switch of the view, on when present: its name and the
// view's field.
const switchWord = (name, field) => ({
  name,
  read: (value, view) => (value === null ? (view[field] = true, null) : `${name} takes no value`),
  write: (view) => view[field] || null,
});

// The link's words. Each: its name; `read(value)` sets its part of a view
// from the value (null for a switch) and returns null, or returns why it
// cannot; `write(view)` gives its value (true for a switch that is on), or
// null when the view leaves it out. `cut`, when a read cut its value short,
// says how.
export const linkWords = Object.freeze([
  {
    name: 'call',
    read: (value, view) => {
      if (value === null || !/^\d+$/.test(value)) return 'not a call number';
      view.call = { k: Number(value), text: value };
      return null;
    },
    write: (view) => (view.call === null ? null : String(view.call.k)),
  },
  {
    name: 'pixel',
    read: (value, view) => {
      const m = /^(\d+),(\d+)$/.exec(value ?? '');
      if (!m) return 'not X,Y, two whole numbers';
      view.pixel = { x: Number(m[1]), y: Number(m[2]), text: value };
      return null;
    },
    write: (view) => (view.pixel === null ? null : `${view.pixel.x},${view.pixel.y}`),
  },
  switchWord('mark', 'mark'),
  switchWord('overdraw', 'overdraw'),
  switchWord('compare', 'compare'),
  switchWord('compare-pass', 'comparePass'),
  {
    name: 'filter',
    read: (value, view) => {
      if (value === null) return 'filter takes the text to narrow the calls by';
      if (characters(value) > viewBounds.filter) return `longer than ${viewBounds.filter} characters`;
      view.filter = value;
      return null;
    },
    write: (view) => view.filter || null,
  },
  {
    name: 'note',
    // A longer note is cut to the bound (and said), not dropped: its
    // beginning is what the teacher wrote first.
    read: (value, view, cut) => {
      if (value === null) return 'note takes the note\'s text';
      view.note = [...value].slice(0, viewBounds.note).join('');
      if (view.note !== value) cut(`the note is cut to its first ${viewBounds.note} characters`);
      return null;
    },
    write: (view) => view.note || null,
  },
  {
    // The edits of an edited program that runs (edits.js): a record packed
    // as the script is, which the page unpacks, bounded as a script is;
    // only ever text until the student's browser compiles it. A link's
    // alone: a saved script has no edits in its view line.
    name: 'edits',
    read: (value, view) => {
      if (value === null || !/^[A-Za-z0-9_-]+$/.test(value)) return 'not edits packed as a link packs them';
      view.edits = value;
      return null;
    },
    write: (view) => view.edits || null,
  },
]);

// A word's value as the link writes it: percent-encoded, but for the
// marks an address's fragment holds as they are (a pixel's comma, a
// note's colon), so that the link stays readable.
const encoded = (value) => encodeURIComponent(value).replace(/%(2C|3A|2F|40|3F|3B)/g, (e) => decodeURIComponent(e));

// The view's words, in the table's order: 'call=12', 'mark', ...
export function viewWords(view) {
  const out = [];
  for (const word of linkWords) {
    const value = word.write(view);
    if (value === true) out.push(word.name);
    else if (value !== null && value !== false) out.push(`${word.name}=${encoded(value)}`);
  }
  return out;
}

// The words after a link's script, as its address ends: '&call=12&mark', or ''.
export const linkEnd = (view) => viewWords(view).map((w) => `&${w}`).join('');

// A view read from the link's words (each as the address holds it): {view,
// dropped, cut}. A word that cannot be read is dropped and the rest kept:
// dropped lists each {word, why}, cut the words read but cut short, {word,
// why}. Values are only ever read as numbers and written as text.
export function readWords(words) {
  const view = emptyView();
  const dropped = [], cut = [];
  const seen = new Set();
  for (const word of words) {
    if (word === '') continue;
    let text = word;
    try {
      text = decodeURIComponent(word);
    } catch { /* read as it stands */ }
    const at = text.indexOf('=');
    const name = at < 0 ? text : text.slice(0, at);
    const value = at < 0 ? null : text.slice(at + 1);
    const entry = linkWords.find((w) => w.name === name);
    let why;
    if (!entry) why = `none of ${linkWords.map((w) => w.name).join(', ')}`;
    else if (seen.has(name)) why = `${name} is given twice`;
    else why = entry.read(value, view, (how) => cut.push({ word: text, why: how }));
    if (why) dropped.push({ word: text, why });
    else seen.add(name);
  }
  return { view, dropped, cut };
}

// A saved script's view: a comment line of its own, `# view: WORD WORD ...`,
// the link's words apart by blanks (their values have none).
const viewPrefix = '# view:';
export const viewLine = (view) => {
  const words = viewWords({ ...view, edits: null });
  return words.length ? `${viewPrefix} ${words.join(' ')}` : null;
};

// The words of a script's view line (its last, if it holds several), or
// null when it has none.
export function scriptViewWords(text) {
  let line = null;
  for (const m of text.matchAll(new RegExp(`^${viewPrefix}(.*?)\\r?$`, 'gm'))) line = m[1];
  return line === null ? null : line.split(/[ \t]+/).filter((w) => w !== '');
}
