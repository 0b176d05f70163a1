// builder.js - the page's side of the build worker (web/build_worker.js),
// which compiles a student's edit of the program: made when Run is first
// pressed (a page only read loads none of the compiler), kept for the
// page's life. The bottom of the page's modules, as bridge.js is: it emits
// events and calls no view.
import { fromBuilder, toBuilder } from './contract.js';

export const buildEvents = Object.freeze({
  loading: 'loading',      // {done, total, cached}: the compiler's bytes so far
  compiling: 'compiling',  // {units}
  built: 'built',          // {module, diagnostics, ms}: the program, compiled
  failed: 'failed',        // {diagnostics, output} or {why}
});

export class Builder extends EventTarget {
  constructor() {
    super();
    this.worker = null;
    this.asked = 0;
    this.building = false;
  }

  emit(type, detail = {}) { this.dispatchEvent(new CustomEvent(type, { detail })); }

  // Builds `program` with `edits` (a Map of repo path to text) for a
  // program that waits as `sleeps`: a promise of {module, diagnostics, ms}
  // or null when it failed (said by the events). Only the last build asked
  // is answered; an earlier one still going answers null.
  build(program, edits, sleeps) {
    if (!this.worker) {
      this.worker = new Worker(new URL('./build_worker.js', import.meta.url), { type: 'module' });
      this.worker.onmessage = ({ data }) => this.take(data);
      this.worker.onerror = (e) => this.settle(this.asked, null, fromBuilder.failed,
        { why: e.message || 'the compiler stopped' });
    }
    if (this.waiting) this.waiting.resolve(null);
    const id = ++this.asked;
    this.building = true;
    this.worker.postMessage({ type: toBuilder.build, id, program, files: Object.fromEntries(edits), sleeps });
    return new Promise((resolve) => { this.waiting = { id, resolve }; });
  }

  settle(id, value, type, detail) {
    if (id !== this.asked) return;
    this.building = false;
    this.emit(type, detail);
    const { resolve } = this.waiting;
    this.waiting = null;
    resolve(value);
  }

  async take(m) {
    switch (m.type) {
      case fromBuilder.loading:
        this.emit(buildEvents.loading, m);
        break;
      case fromBuilder.compiling:
        if (m.id === this.asked) this.emit(buildEvents.compiling, m);
        break;
      case fromBuilder.built: {
        if (m.id !== this.asked) return;
        let module;
        try {
          module = await WebAssembly.compile(m.wasm);
        } catch (error) {
          this.settle(m.id, null, buildEvents.failed, { why: `the program built is no WebAssembly: ${error.message}` });
          return;
        }
        const built = { module, diagnostics: m.diagnostics, ms: m.ms };
        this.settle(m.id, built, buildEvents.built, built);
        break;
      }
      case fromBuilder.failed:
        this.settle(m.id, null, buildEvents.failed, m);
        break;
      default:
        throw new Error(`builder.js: no message ${m.type}`);
    }
  }
}
