// contract.js - the messages between a program's page, the worker that
// runs the program (worker.js), the page's screen (screen_worker.js) and
// the worker that builds an edited program (build_worker.js), written once:
// every side takes every message's name from here, and its fields are the
// ones listed beside it. Each message is an object {type, ...fields}, sent
// with postMessage.
//
// The C++ side's calls (what the program imports from the worker and
// exports to it) are listed in bgi/backends/web_calls.txt.

// The page to the worker.
export const toWorker = Object.freeze({
  // Runs the program once: `module` its compiled WebAssembly.Module,
  // `name` its name (argv[0]), `script` {text, name} to play first or null,
  // `sleeps` 'jspi' or 'asyncify': how the module waits in kbhit(),
  // `screen` the MessagePort on which its pictures go to the screen.
  start: 'start',
  // A message for the program's queue: {code, x, y} and, for a press,
  // {time, px, py, byRule} (bgi/backends/web_backend.cpp reads them).
  input: 'input',
  // Lets the kbhit() call that waits go on, at the display's next frame
  // (the worker's requestAnimationFrame); {now: true}, at once (a session
  // played again to just before its end).
  go: 'go',
  // A question about the pass now shown, answered by `answer` with the
  // same `id`: {id, question, args, words}; the questions are `questions`
  // below, `words` an ArrayBuffer of int32s for the one that takes them.
  ask: 'ask',
});

// The questions of `ask`, each the program's export of that name
// (bgi/backends/web_steps.cpp): the answer is its value, a string read
// from the program's memory where the export returns one.
export const questions = Object.freeze({
  calls: 'bgi_pass_calls',        // () -> count of drawing calls
  pass: 'bgi_pass_json',          // () -> the calls as JSON text
  show: 'bgi_pass_show',          // (k) -> nothing; a `picture` follows
  pixel: 'bgi_pass_pixel',        // (x, y) -> the history as JSON text
  overdraw: 'bgi_pass_overdraw',  // (k) -> the most writes by calls 1..k; a `picture` follows
  mark: 'bgi_pass_mark',          // (k) -> pixels written; a `mark` follows
  heatRgb: 'bgi_heat_rgb',        // (n) -> 0xRRGGBB
  heatSteps: 'bgi_heat_steps',    // () -> count of the heat's colours
  colourRgb: 'bgi_colour_rgb',    // (c) -> 0xRRGGBB
  // The pass now shown against the pass before it, by the layer's own
  // alignment (bgi/record/diff.h): the JSON of comparison_json; a
  // `picture` of the difference follows.
  comparePass: 'bgi_before_compare',
  beforePass: 'bgi_before_json',    // () -> the pass before's calls as JSON text
  beforePixel: 'bgi_before_pixel',  // (x, y) -> a history in the pass before, JSON text
  // The kept pass handed to another program's worker: its words (an
  // ArrayBuffer of int32s; bgi/record/pass.h's pass_words).
  passWords: 'bgi_pass_words',
  // Another program's pass compared with this one's, as comparePass: `ask`
  // carries the words as `words`, put in the program's room for them
  // (bgi_other_room) first; "" when they are not a pass.
  compareOther: 'bgi_other_compare',
  otherPixel: 'bgi_other_pixel',    // (x, y) -> a history in the other pass, JSON text
});

// Where the worker puts an ask's `words` before the question: (n) -> the
// address of room for n int32s.
export const wordsRoom = 'bgi_other_room';

// Which questions answer with words: the address of a count n and n int32s
// after it, copied out as an ArrayBuffer.
export const wordAnswers = Object.freeze(new Set([questions.passWords]));

// Which questions answer with a string (the address of UTF-8 text ending in 0).
export const textAnswers = Object.freeze(new Set([questions.pass, questions.pixel, questions.comparePass,
  questions.beforePass, questions.beforePixel, questions.compareOther, questions.otherPixel]));

// The worker to the page.
export const toPage = Object.freeze({
  // A kbhit() call waits for `go`: {rest, taken}. `rest`: the picture has
  // settled, so only a message can change it; `taken`: the messages the
  // program has taken from its queue since the start.
  poll: 'poll',
  // kbhit() has woken: a pass begins.
  begins: 'begins',
  // The program got a message: {code, x, y} (a key and a close too).
  delivered: 'delivered',
  // The program showed a page: {put, pass, show, pictures}; `put` whether
  // that put a picture on the canvas, `pass` the ms from kbhit()'s wake to
  // the show, `show` the ms of the show, `pictures` how many the worker has
  // sent the screen since the start (a step's among them).
  shown: 'shown',
  // The mark's layer: {rgba}, a whole 800 x 600 picture.
  mark: 'mark',
  // The script could not be read: {why}; or has been played: {}.
  scriptRefused: 'script-refused',
  scriptPlayed: 'script-played',
  // A line the program wrote: {text, stream}, stream 'stdout' or 'stderr'.
  output: 'output',
  // The program has ended: {status}.
  ended: 'ended',
  // The program has stopped on a trap or an error: {message, functions},
  // functions the wasm names of its stack, innermost first.
  failed: 'failed',
  // The answer to an `ask`: {id, value, pictures}, `pictures` as in `shown`.
  answer: 'answer',
  // A pass of a program built in the page has run for `stuckAfter` ms:
  // {functions}, the wasm names of its stack there, innermost first.
  stuck: 'stuck',
});

// How long a pass runs before a program built in the page says where it is, ms.
export const stuckAfter = 1500;

// The import through which a program built in the page ticks, once every
// `ticksApart` turns of its loops and calls (binaryen's log-execution, the
// count kept in the program: web/build_worker.js), so that a pass that does
// not end can say where it is.
export const tickImport = 'log_execution';
export const ticksApart = 4096;

// The page to its screen, the one worker that owns #canvas for the life of
// the page, and a program's worker to the screen on its run's port.
export const toScreen = Object.freeze({
  // The canvas, handed over once: {canvas}, its OffscreenCanvas.
  canvas: 'canvas',
  // A start of the program: {port}, the port on which its worker posts its
  // pictures; an older run's pictures are not put from now on.
  run: 'run',
  // On a run's port: rows top .. bottom - 1 of the canvas's picture,
  // {top, bottom, rgba}, rgba an ArrayBuffer of 800 pixels a row, bytes
  // R, G, B, A.
  picture: 'picture',
  // The canvas's picture, once `pictures` of the newest run's pictures are
  // on it: {id, pictures}, answered by `read` with the same `id`.
  read: 'read',
});

// The screen to the page.
export const fromScreen = Object.freeze({
  // The answer to a `read`: {id, rgba, puts, putMs, first}: the canvas's
  // picture (an ArrayBuffer, bytes R, G, B, A), the pictures put in the
  // page's life and their putImageData's ms in all, and when the first two
  // went on (epoch ms), for make bench-web.
  read: 'read',
});

// The canvas's size, which every picture has.
export const canvasSize = Object.freeze({ width: 800, height: 600 });

// The page and the build worker (web/build_worker.js), which compiles a
// student's edit of a program with the site's compiler and kit.
// The page to the build worker: build {id, program, files, sleeps}: the
// program's edits (repo path to text), built for `sleeps` ('jspi' or
// 'asyncify', as the program will wait).
export const toBuilder = Object.freeze({ build: 'build' });

// The build worker to the page, each of a build's `id`:
export const fromBuilder = Object.freeze({
  // The compiler and the kit are coming: {done, total} bytes on the wire,
  // `cached` of them from the browser's cache.
  loading: 'loading',
  // The files are being compiled: {id, units}, the sources compiled.
  compiling: 'compiling',
  // Built: {id, wasm, diagnostics, ms}, `wasm` the program's bytes (an
  // ArrayBuffer), diagnostics the warnings, ms {load, compile, archive,
  // link, instrument} the time of each step (instrument: binaryen's).
  built: 'built',
  // Not built: {id, diagnostics, output}: the errors at their lines, and
  // the tools' own words; or {id, why} when the compiler could not be had.
  failed: 'failed',
});
