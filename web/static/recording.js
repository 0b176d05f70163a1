// recording.js - a run of the page's program kept as a script of the
// scripted run's language, how large a script a page may play, and how
// long it plays. No DOM.
//
// The module's memory is fixed (bgi/backends/CMakeLists.txt), and the
// script reader keeps every line of a script as it plays it, so a larger
// script would stop the program: a script from a link or a file is bounded
// (scriptLimit), and so is a recording, so that every session the page
// saved reopens.
import { CLOSE, KEY, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, mouseWords, words } from './rules.js';

export const scriptLimit = Object.freeze({ lines: 100000, bytes: 2 * 1024 * 1024, words: '100,000 lines or 2 MB' });

// The room a recording keeps for its heading, its last `pass` line and its
// view's line (share_link.js: a note and a filter, percent-encoded).
const roomKept = 8192;

// Why the text is too large to be a script, or null.
export function tooLarge(text) {
  if (text.length > scriptLimit.bytes || new Blob([text]).size > scriptLimit.bytes)
    return `it is larger than ${scriptLimit.words}`;
  let lines = 1;
  for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) {
    if (++lines > scriptLimit.lines + 1) return `it has more than ${scriptLimit.words}`;
  }
  return null;
}

// A run kept as a script: the lines of the messages each kbhit() call
// delivered and, between them, `pass N` for the calls that ran (a call,
// then the pass it lets run), so that the script, run natively, delivers
// every message in the same pass as the page did.
export class Recording {
  constructor(name) {
    this.name = name;
    this.lines = [];
    this.polls = 0;     // kbhit() calls so far, the one in progress among them
    this.current = [];  // the messages of the call in progress
    this.lastAt = 1;    // the call whose messages were written last (1 before any)
    this.ended = false;
    this.bytes = 0;     // of the lines, each with its newline
    this.full = false;  // too long to be kept as a script any more
  }

  // Whether message `code` is a press (which may change what a menu marks).
  isPress(code) { return code === WM_LBUTTONDOWN || code === WM_LBUTTONDBLCLK; }

  poll() {
    this.flush();
    ++this.polls;
  }

  message(code, x, y) {
    if (code === KEY || code === CLOSE) this.ended = true;
    this.current.push(code === KEY ? words.key : code === CLOSE ? words.close : `${mouseWords[code]} ${x} ${y}`);
  }

  // `pass N` for the calls since the one whose messages were written
  // last: that call and the N - 1 after it carry out nothing more.
  passLines() {
    const n = this.polls - this.lastAt;
    return n === 0 ? [] : [n === 1 ? words.pass : `${words.pass} ${n}`];
  }

  // The messages of the call in progress, after the passes before them.
  // A recording that would grow past what a script may be stops, whole
  // up to there (`full`): what the page saves always reopens, with the
  // room kept for the rest of its lines (roomKept).
  flush() {
    if (this.current.length === 0 || this.full) return;
    const added = [...this.passLines(), ...this.current];
    const bytes = added.reduce((sum, line) => sum + line.length + 1, 0);
    this.current = [];
    if (this.lines.length + added.length + 3 > scriptLimit.lines || this.bytes + bytes + roomKept > scriptLimit.bytes) {
      this.full = true;
      return;
    }
    this.lines.push(...added);
    this.bytes += bytes;
    this.lastAt = this.polls;
  }

  // Where the key (or a script's close) that ended the session stands
  // among the lines, or -1: not ended, or ended past what is kept.
  endAt() {
    this.flush();
    if (!this.ended) return -1;
    return this.lines.findLastIndex((line) => line === words.key || line === words.close);
  }

  // The script so far. While the program runs it sleeps in a call that
  // has delivered nothing yet: the passes up to it are written, so that
  // the next call, natively, is the one after the picture now shown. An
  // ended session without its end (`end` false) is the session up to just
  // before its last key: played, it stops on the picture that key ended.
  // `view` is the line of its view (share_link.js), or null.
  text({ end = true, view = null } = {}) {
    this.flush();
    let lines = this.ended ? this.lines : [...this.lines, ...this.passLines()];
    const at = end ? -1 : this.endAt();
    if (at >= 0) lines = lines.toSpliced(at, 1);
    if (view !== null) lines = [...lines, view];
    return `# ${this.name}, a session in its page\n${lines.join('\n')}\n`;
  }
}

// How a script plays, from its lines (the layer's reader has the last word
// on whether they can be read): `passes` the passes it lets run before its
// end; `endLine` and `endWord` the line and word of the `key` or `close`
// that ends the program, both null when it hands over to the mouse at its
// end.
export function playLength(text) {
  let passes = 0, lineNumber = 0;
  for (const line of text.split('\n')) {
    ++lineNumber;
    // Its first two words only: a line may be a long comment.
    const [, verb, count] = /^[ \t]*([^ \t\r]*)[ \t]*([^ \t\r]*)/.exec(line);
    if (verb === words.pass) passes += count === '' ? 1 : Number(count);
    else if (verb === words.key || verb === words.close) return { passes, endLine: lineNumber, endWord: verb };
  }
  return { passes, endLine: null, endWord: null };
}

// The passes a page plays in a minute: one a frame of a 60 Hz display.
const passesAMinute = 3600;

// How long `passes` take at one a display frame, in words, or null for
// less than a minute.
export function playTime(passes) {
  const minutes = passes / passesAMinute;
  if (minutes < 1) return null;
  const [n, unit] = minutes < 120 ? [minutes, 'minute'] : minutes < 48 * 60 ? [minutes / 60, 'hour'] : [minutes / 1440, 'day'];
  const whole = Math.round(n);
  return `about ${whole.toLocaleString('en')} ${unit}${whole === 1 ? '' : 's'}`;
}

// What #status says while a script plays: `name` its name, `length` as
// playLength gives it, `moment` whether a moment opens after it, `quick`
// whether its passes run without waiting for the display. A long play
// says how long, and a moment that a key will keep from opening says so.
export function playWords({ name, length, moment, quick }) {
  let said = `Playing ${name} ...`;
  const time = quick ? null : playTime(length.passes);
  if (time) {
    said += ` It lets ${length.passes.toLocaleString('en')} passes run, one a display frame: ${time} at 60 a ` +
      `second${moment && length.endLine === null ? ' before its moment opens' : ''}; Pause holds it where it is.`;
  }
  if (moment && length.endLine !== null)
    said += ` Its ${length.endWord} at line ${length.endLine} ends the program, so its moment cannot open there.`;
  return said;
}
