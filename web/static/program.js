// program.js - one instance of a page's program (NAME.wasm, a WASI
// command), with the calls it imports answered by a host: what the worker
// (web/worker.js) holds for it. No DOM: it runs in the worker, and its
// pure parts in node's tests.
//
// The program waits for the page in one import, bgi_wait (the `sleeps` of
// bgi/backends/web_calls.txt), whose host answer is a promise. Two ways to
// wait in it, picked by the page for its browser:
// - 'jspi': the import is WebAssembly.Suspending and _start runs through
//   WebAssembly.promising: the browser sets the program's stack aside
//   while it waits (NAME.wasm);
// - 'asyncify': for a browser without that, NAME.asyncify.wasm, the same
//   program that binaryen's Asyncify has taught to unwind its stack into
//   memory at bgi_wait and to wind it again (the frames of main's way down
//   to kbhit(), in a room of the program's own heap).
// While the program waits, its exports (the questions of web_steps.cpp)
// may be called: none of them waits.

import { tickImport } from './contract.js';
import { ProgramExit, wasiImports } from './wasi.js';

// The wasm functions a trap's stack names, innermost first, from an
// Error's stack text: Chromium's "at NAME (wasm://...)" and Firefox's
// "MODULE.wasm.NAME@...:wasm-function[N]:..." alike; a frame without a name
// is "wasm-function[N]". A C++ name keeps its parentheses.
export function wasmFunctions(stack) {
  const names = [];
  for (const line of String(stack || '').split('\n')) {
    const index = /wasm-function\[(\d+)\]/.exec(line);
    if (!index) continue;
    const chromium = /^\s*at (.+) \(([^()]*)\)\s*$/.exec(line);
    const firefox = /^(.*)@[^@]*$/.exec(line);
    let name = (chromium ? chromium[1] : firefox ? firefox[1] : '').trim().replace(/^[\w.-]+\.wasm\./, '');
    if (name === '' || /^wasm-function\[\d+\]$/.test(name)) name = `wasm-function[${index[1]}]`;
    names.push(name);
  }
  return names;
}

// The UTF-8 text at `at` in memory, up to its 0 (or `length` bytes).
export function textAt(memory, at, length = -1) {
  const bytes = new Uint8Array(memory.buffer);
  const end = length >= 0 ? at + length : bytes.indexOf(0, at);
  return new TextDecoder().decode(bytes.subarray(at, end < 0 ? bytes.length : end));
}

// The size of the room in which an Asyncify program keeps its frames while
// it waits: main's way down to bgi_wait is a few frames deep.
const asyncifyRoom = 64 * 1024;

export class Program {
  // `host`: wait(rest) -> promise, takeMessage() -> {code, x, y, time, px,
  // py, byRule} or null, delivered(code, x, y), script ({text, name} or
  // null), scriptRefused(why), scriptPlayed(), putPicture(top, bottom,
  // bytes), showBegins(), pageShown(put), putMark(bytes), write(text, stream),
  // tick() (a program built in the page, now and then in a pass).
  constructor(module, { sleeps, args, host }) {
    this.module = module;
    this.sleeps = sleeps;
    this.host = host;
    this.args = args;
    this.instance = null;
  }

  get memory() { return this.instance.exports.memory; }

  // The program's calls into the page (env), answered by the host.
  imports() {
    const host = this.host;
    const memory = () => this.memory;
    const view = () => new DataView(memory().buffer);
    const encoder = new TextEncoder();
    const scriptText = (part) => (part === 0 ? host.script.text : host.script.name);
    return {
      bgi_take_message(time, x, y, px, py, byRule) {
        const m = host.takeMessage();
        if (!m) return 0;
        const v = view();
        v.setFloat64(time, m.time || 0, true);
        v.setInt32(x, m.x, true);
        v.setInt32(y, m.y, true);
        v.setInt32(px, m.px || 0, true);
        v.setInt32(py, m.py || 0, true);
        v.setInt32(byRule, m.byRule ? 1 : 0, true);
        return m.code;
      },
      bgi_delivered: (code, x, y) => host.delivered(code, x, y),
      bgi_script_part(part, to, size) {
        if (!host.script) return -1;
        const bytes = encoder.encode(scriptText(part));
        if (to) {
          const room = new Uint8Array(memory().buffer, to, size);
          const n = Math.min(bytes.length, size - 1);
          room.set(bytes.subarray(0, n));
          room[n] = 0;
        }
        return bytes.length;
      },
      bgi_script_refused: (why, length) => host.scriptRefused(textAt(memory(), why, length)),
      bgi_script_played: () => host.scriptPlayed(),
      bgi_put_picture: (rgba, w, h, top, bottom) =>
        host.putPicture(top, bottom, new Uint8Array(memory().buffer, rgba + top * w * 4, (bottom - top) * w * 4)),
      bgi_show_begins: () => host.showBegins(),
      bgi_page_shown: (put) => host.pageShown(put !== 0),
      bgi_put_mark: (rgba, w, h) => host.putMark(new Uint8Array(memory().buffer, rgba, w * h * 4)),
      // A program built in the page ticks now and then in its loops and calls.
      [tickImport]: () => host.tick(),
    };
  }

  // Runs main to its end: the program's exit status. A trap, or any other
  // error of the program's, is thrown on.
  async run() {
    const env = this.imports();
    const wasi = wasiImports({ memory: () => this.memory, write: this.host.write, args: this.args });
    const wait = (rest) => this.host.wait(rest !== 0);
    if (this.sleeps === 'jspi') {
      env.bgi_wait = new WebAssembly.Suspending(wait);
      this.instance = await WebAssembly.instantiate(this.module, { env, wasi_snapshot_preview1: wasi });
      return exitStatus(WebAssembly.promising(this.instance.exports._start)());
    }
    return exitStatus(this.runAsyncify(env, wasi, wait));
  }

  // The Asyncify way: _start returns early each time the program unwinds at
  // bgi_wait; once the host's promise is kept, the stack is wound again
  // and _start called once more, which goes on from bgi_wait.
  async runAsyncify(env, wasi, wait) {
    let waiting = null, rewinding = false, room = 0;
    env.bgi_wait = (rest) => {
      const e = this.instance.exports;
      if (rewinding) {
        e.asyncify_stop_rewind();
        rewinding = false;
        return;
      }
      // The room's header: where the frames go next, and its end.
      const v = new DataView(this.memory.buffer);
      v.setUint32(room, room + 8, true);
      v.setUint32(room + 4, room + 8 + asyncifyRoom, true);
      waiting = wait(rest);
      e.asyncify_start_unwind(room);
    };
    this.instance = await WebAssembly.instantiate(this.module, { env, wasi_snapshot_preview1: wasi });
    const e = this.instance.exports;
    room = e.malloc(8 + asyncifyRoom);
    for (;;) {
      e._start();
      if (!waiting) return;
      e.asyncify_stop_unwind();
      await waiting;
      waiting = null;
      rewinding = true;
      e.asyncify_start_rewind(room);
    }
  }

  // Calls the program's export `name` with `args`, the program waiting:
  // its value, or the text at the address it returns when `text`.
  call(name, args, text) {
    const value = this.instance.exports[name](...args);
    return text ? textAt(this.memory, value) : value;
  }
}

// The status of a run that ends in proc_exit (exit(), or main's return);
// a main that returns without it counts as 0.
async function exitStatus(running) {
  try {
    await running;
    return 0;
  } catch (error) {
    if (error instanceof ProgramExit) return error.status;
    throw error;
  }
}
