// recording.js - a run of the page's program kept as a script of the
// scripted run's language, and how large a script a page may play. No DOM.
//
// The module's memory is fixed (bgi/backends/CMakeLists.txt), and the
// script reader keeps every line of a script as it plays it, so a larger
// script would stop the program: a script from a link or a file is bounded
// (scriptLimit), and so is a recording, so that every session the page
// saved reopens.
import { CLOSE, KEY, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, mouseWords, words } from './rules.js';

export const scriptLimit = Object.freeze({ lines: 100000, bytes: 2 * 1024 * 1024, words: '100,000 lines or 2 MB' });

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
  // up to there (`full`): what the page saves always reopens. The room
  // kept is for the heading and the last `pass` line.
  flush() {
    if (this.current.length === 0 || this.full) return;
    const added = [...this.passLines(), ...this.current];
    const bytes = added.reduce((sum, line) => sum + line.length + 1, 0);
    this.current = [];
    if (this.lines.length + added.length + 3 > scriptLimit.lines || this.bytes + bytes + 200 > scriptLimit.bytes) {
      this.full = true;
      return;
    }
    this.lines.push(...added);
    this.bytes += bytes;
    this.lastAt = this.polls;
  }

  // The script so far. While the program runs it sleeps in a call that
  // has delivered nothing yet: the passes up to it are written, so that
  // the next call, natively, is the one after the picture now shown.
  text() {
    this.flush();
    const lines = this.ended ? this.lines : [...this.lines, ...this.passLines()];
    return `# ${this.name}, a session in its page\n${lines.join('\n')}\n`;
  }
}
