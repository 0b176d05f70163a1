// bridge.js - one start of the page's program: its worker (worker.js),
// paced to the display's frames, and what the page knows of it. The bottom
// of the page's modules: it emits events and calls no view. The worker
// posts its pictures to the page's screen (screen_worker.js) on the port it
// is given, never here: this side keeps only the small messages of each pass.
//
// Each kbhit() call of the program waits in the worker until the bridge
// sends `go` and then for the display's next frame (the worker's own, so
// that the page's thread and the worker's need not meet in time for it),
// so that a pass runs a frame and every pass drawn is shown; while the
// picture has settled (the program rests, see bgi/backends/web_backend.cpp),
// the bridge first waits for a message; while the run is paused, until it
// goes on. The worker's messages become events of
// the run (names in `events`, each a CustomEvent with the message's fields
// as detail). A pass that has not ended 2 s after it began is said
// (`slow`); stop() ends the worker, and with it the program, at once.
//
// The run keeps its session as a script (recording.js): every message the
// program got, and the kbhit() calls between them.
import { questions, toPage, toWorker } from './contract.js';
import { Recording } from './recording.js';

export const events = Object.freeze({
  firstPass: 'first-pass',          // the first pass is on the canvas
  mark: 'mark',                     // {rgba}: the mark's layer
  shown: 'shown',                   // {put, pass, show, pictures}: a page shown
  settled: 'settled',               // the picture has settled after a press
  delivered: 'delivered',           // {code, x, y}: a message the program got
  output: 'output',                 // {text, stream}
  scriptRefused: 'script-refused',  // {why}
  scriptPlayed: 'script-played',
  recordingFull: 'recording-full',  // the session is too long to be kept
  momentDue: 'moment-due',          // the pass after the script is shown
  slow: 'slow',                     // a pass has not ended for 2 s
  stuck: 'stuck',                   // {functions}: where a pass of an edited program is
  // {status}; {stopped: true}, {replaced: true}, {failed: {message, functions}}
  // (a trap), {unstarted: why} (the program could not be loaded)
  ended: 'ended',
});

// How long a pass may run before the page says so, ms.
export const slowPass = 2000;

export class ProgramRun extends EventTarget {
  // Starts the program: `module` compiled (or a promise of it), `sleeps`
  // how it waits ('jspi' or 'asyncify'), `script` {text, name, moment,
  // quick} to play first or null; a quick script's passes run as soon as
  // they can, not a display frame each. `screen` is the MessagePort to the
  // page's screen.
  constructor({ name, module, sleeps, screen, script = null }) {
    super();
    this.name = name;
    this.script = script;
    this.playing = script !== null;  // the script is being played
    this.moment = script?.moment ?? null;  // {call, pixel} of the link, opened once the script has played
    this.momentDue = false;
    this.momentCame = false;  // the moment has been opened (a key may end the program before)
    this.notice = null;   // what #status says instead of the mouse line
    this.record = new Recording(name);
    this.fullSaid = false;  // the page has said that the recording is full
    this.sent = 0;        // messages sent since the start
    this.taken = 0;       // of them, taken by the program (as its last kbhit() said)
    this.opened = false;  // the window's opening has shown its black page
    this.passes = 0;      // passes shown since then, each a page put on the canvas or not
    this.pictures = 0;    // pages put on the canvas (one equal to it is not put again)
    this.screened = 0;    // pictures the worker has sent the screen, shows and steps alike (as it last said)
    this.resting = false; // waiting for a message, the picture settled
    this.pressed = true;  // a press since the picture last settled (its start counts as one)
    this.paused = false;
    this.ended = false;
    this.wake = null;     // ends a wait of the bridge's for a message or a resume
    this.answers = new Map();
    this.asked = 0;
    this.slowTimer = null;
    this.stuckIn = null;  // where the pass is that has not ended (an edited program says), or null
    this.worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
    this.worker.onmessage = ({ data }) => this.take(data);
    this.worker.onerror = (e) => this.end({ failed: { message: e.message || 'the worker stopped', functions: [] } });
    Promise.resolve(module).then((compiled) => {
      if (this.ended) return;
      this.worker.postMessage({ type: toWorker.start, module: compiled, name,
        script: script && { text: script.text, name: script.name }, sleeps, screen }, [screen]);
    }, (error) => this.end({ unstarted: error.message || String(error) }));
  }

  get drawn() { return this.passes >= 1; }

  // Messages sent that the program has not taken yet.
  get pending() { return this.sent - this.taken; }

  // Questions asked that have no answer yet.
  get asking() { return this.answers.size; }

  emit(type, detail = {}) { this.dispatchEvent(new CustomEvent(type, { detail })); }

  // A message for the program: {code, x, y} and, for a press, {time, px, py, byRule}.
  send(code, x, y, press = {}) {
    if (this.ended) return;
    this.worker.postMessage({ type: toWorker.input, message: { code, x, y, ...press } });
    ++this.sent;
    this.wakeUp();
  }

  wakeUp() {
    if (this.wake) this.wake();
  }

  // What the program got, into the session's script.
  delivered(code, x, y) {
    if (this.record.isPress(code)) this.pressed = true;
    this.record.message(code, x, y);
    this.emit(events.delivered, { code, x, y });
  }

  pause() { this.paused = true; }

  goOn() {
    this.paused = false;
    this.wakeUp();
  }

  // Asks the program, while it waits, a question of contract.js (by its
  // key in `questions`): a promise of the answer.
  ask(question, ...args) {
    return this.askWith(null, question, ...args);
  }

  // The same, handing the program `words` (an ArrayBuffer of int32s, given
  // over) for the question that takes them.
  askWith(words, question, ...args) {
    const id = ++this.asked;
    return new Promise((resolve, reject) => {
      if (this.ended) {
        reject(new Error('the program has ended'));
        return;
      }
      this.answers.set(id, resolve);
      this.worker.postMessage({ type: toWorker.ask, id, question: questions[question], args, words },
        words ? [words] : []);
    });
  }

  // Ends the program where it is: the worker goes, the canvas keeps its picture.
  stop() {
    this.end({ stopped: true });
  }

  end(how) {
    if (this.ended) return;
    this.ended = true;
    clearTimeout(this.slowTimer);
    this.worker.terminate();
    for (const resolve of this.answers.values()) resolve(null);
    this.answers.clear();
    this.wakeUp();
    this.emit(events.ended, how);
  }

  // A pass began: said if it has not ended within slowPass, and again each
  // slowPass after the reader chose to wait.
  passBegins() {
    clearTimeout(this.slowTimer);
    this.slowTimer = setTimeout(() => this.emit(events.slow), slowPass);
  }

  waitMore() {
    if (!this.ended) this.passBegins();
  }

  take(m) {
    if (this.ended) return;
    switch (m.type) {
      case toPage.begins:
        this.stuckIn = null;
        this.passBegins();
        break;
      case toPage.poll:
        clearTimeout(this.slowTimer);
        this.taken = m.taken;
        this.nextPoll(m.rest);
        break;
      case toPage.delivered:
        this.delivered(m.code, m.x, m.y);
        break;
      case toPage.mark:
        this.emit(events.mark, m);
        break;
      case toPage.shown:
        this.pageShown(m);
        break;
      case toPage.scriptRefused:
        this.playing = false;
        this.notice = `${m.why} (nothing of it was played)`;
        this.emit(events.scriptRefused, m);
        break;
      case toPage.scriptPlayed:
        this.playing = false;
        if (this.moment) this.momentDue = true;
        this.emit(events.scriptPlayed);
        break;
      case toPage.output:
        this.emit(events.output, m);
        break;
      case toPage.stuck:
        this.stuckIn = m.functions;
        this.emit(events.stuck, m);
        break;
      case toPage.answer: {
        this.screened = m.pictures;
        const resolve = this.answers.get(m.id);
        this.answers.delete(m.id);
        if (resolve) resolve(m.value);
        break;
      }
      case toPage.ended:
        this.end({ status: m.status });
        break;
      case toPage.failed:
        this.end({ failed: { message: m.message, functions: m.functions } });
        break;
      default:
        throw new Error(`bridge.js: no message ${m.type}`);
    }
  }

  // The first page shown is the black one that opening the window shows;
  // from the first pass's on, the program runs.
  pageShown(m) {
    if (m.put) ++this.pictures;
    this.screened = m.pictures;
    if (!this.opened) {
      this.opened = true;
    } else if (++this.passes === 1) {
      this.emit(events.firstPass);
    }
    this.emit(events.shown, m);
  }

  // A kbhit() call waits: when the program rests (`rest`: its picture has
  // settled), for a message; while the run is paused, until it goes on;
  // then `go` lets it on at the display's next frame.
  async nextPoll(rest) {
    this.record.poll();
    if (this.record.full && !this.fullSaid) {
      this.fullSaid = true;
      this.emit(events.recordingFull);
    }
    // The pass after the script is on the canvas: the link's moment opens
    // on it, while the program waits.
    if (this.momentDue) {
      this.momentDue = false;
      this.momentCame = true;
      this.emit(events.momentDue);
    }
    if (rest) {
      if (this.pressed) {
        this.pressed = false;
        this.emit(events.settled);
      }
      this.resting = true;
      while (this.pending === 0 && !this.ended) await new Promise((resolve) => { this.wake = resolve; });
      this.resting = false;
    }
    while (this.paused && !this.ended) await new Promise((resolve) => { this.wake = resolve; });
    this.wake = null;
    if (!this.ended) this.worker.postMessage({ type: toWorker.go, now: this.playing && this.script.quick === true });
  }
}
