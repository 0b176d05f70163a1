// worker.js - runs one start of a page's program, off the page's thread,
// so that a pass that never ends cannot freeze the page: the page ends the
// worker instead ("Start again" is a new worker, with fresh globals).
//
// The page sends the program (`start`, with a port to the page's screen),
// its input and `go` for each kbhit() that waits; the worker answers the
// program's calls (bgi/backends/web_calls.txt), posts the pictures straight
// to the screen (screen_worker.js), never through the page's thread, and
// tells the page what the program did, by the messages of contract.js.
// While the program waits, the page's questions about the pass now shown
// are asked of it straight.
import { questions, stuckAfter, textAnswers, toPage, toScreen, toWorker, wordAnswers, wordsRoom } from './contract.js';
import { Program, wasmFunctions } from './program.js';

const post = (type, fields = {}, transfer = []) => self.postMessage({ type, ...fields }, transfer);

const queue = [];     // the page's messages, oldest first
let taken = 0;        // messages the program has taken from the queue
let go = null;        // lets the waiting kbhit() call go on
let program = null;
let screen = null;    // the port to the page's screen
let pictures = 0;     // pictures sent there since the start
let woke = 0;         // when the pass began (kbhit()'s wake)
let showing = 0;      // when its show began
let stuckSaid = false; // the pass has said where it is

// A copy of bytes of the program's memory, to be handed to the page.
const copied = (bytes) => bytes.slice().buffer;

const host = {
  script: null,
  wait(rest) {
    post(toPage.poll, { rest, taken });
    return new Promise((resolve) => {
      go = () => {
        go = null;
        woke = performance.now();
        stuckSaid = false;
        post(toPage.begins);
        resolve();
      };
    });
  },
  takeMessage() {
    const m = queue.shift();
    if (m) ++taken;
    return m ?? null;
  },
  delivered: (code, x, y) => post(toPage.delivered, { code, x, y }),
  scriptRefused: (why) => post(toPage.scriptRefused, { why }),
  scriptPlayed: () => post(toPage.scriptPlayed),
  putPicture(top, bottom, bytes) {
    const rgba = copied(bytes);
    screen.postMessage({ type: toScreen.picture, top, bottom, rgba }, [rgba]);
    ++pictures;
  },
  showBegins() { showing = performance.now(); },
  pageShown(put) {
    const now = performance.now();
    post(toPage.shown, { put, pass: showing - woke, show: now - showing, pictures });
  },
  putMark(bytes) {
    const rgba = copied(bytes);
    post(toPage.mark, { rgba }, [rgba]);
  },
  write: (text, stream) => post(toPage.output, { text, stream }),
  // A pass that has run for stuckAfter says where it is, once: the stack
  // of this very call, which the program's loop made.
  tick() {
    if (stuckSaid || performance.now() - woke < stuckAfter) return;
    stuckSaid = true;
    post(toPage.stuck, { functions: wasmFunctions(new Error().stack) });
  },
};

const questionNames = new Set(Object.values(questions));

self.onmessage = async ({ data }) => {
  switch (data.type) {
    case toWorker.start: {
      host.script = data.script;
      screen = data.screen;
      program = new Program(data.module, { sleeps: data.sleeps, args: [data.name], host });
      try {
        post(toPage.begins);
        woke = performance.now();
        const status = await program.run();
        post(toPage.ended, { status });
      } catch (error) {
        post(toPage.failed, { message: error.message || String(error), functions: wasmFunctions(error.stack) });
      }
      break;
    }
    case toWorker.input:
      queue.push(data.message);
      break;
    case toWorker.go:
      // The pass runs at the display's next frame, or at once.
      if (go && data.now) go();
      else if (go) requestAnimationFrame(() => go && go());
      break;
    case toWorker.ask: {
      if (!questionNames.has(data.question)) throw new Error(`no question ${data.question}`);
      if (data.words) {
        const given = new Int32Array(data.words);
        const room = program.call(wordsRoom, [given.length], false);
        new Int32Array(program.memory.buffer, room, given.length).set(given);
      }
      let value = program.call(data.question, data.args, textAnswers.has(data.question));
      if (wordAnswers.has(data.question)) {
        const count = new Int32Array(program.memory.buffer, value, 1)[0];
        value = new Int32Array(program.memory.buffer, value + 4, count).slice().buffer;
        post(toPage.answer, { id: data.id, value, pictures }, [value]);
        break;
      }
      post(toPage.answer, { id: data.id, value, pictures });
      break;
    }
    default:
      throw new Error(`worker.js: no message ${data.type}`);
  }
};
