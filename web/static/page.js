// page.js - a program's page: starts its program (<body data-program="NAME">)
// in a worker and joins the page's modules to the run in progress.
//
// The modules, each a concern, the lower never calling the higher:
//   bridge.js     the run: the program's worker, paced to the display's frames
//   screen.js     the canvas, handed to the page's screen (screen_worker.js),
//                 and the mark's layer; input.js the mouse, touch, keys and
//                 legend's presses; legend.js the menu's state; output.js
//                 #output; status.js #status and the run's buttons
//   stepping.js   Pause and the walk through the paused pass, and its views:
//                 pixel.js, mark.js, overdraw.js, compare.js (#compare-pass),
//                 calls.js
//   session.js    the session as a script: save, open, link
//   address.js    what the address asks for; code.js the code panel,
//                 names.js a name's meaning in it on a press or a touch
//   edit_run.js   editing the code and running the edit: editor.js the
//                 editor, edit_state.js the edits, builder.js the build
//                 worker, build_view.js #build
// and the pure logic beside them: recording.js, parts.js, keys.js,
// words.js, comparison.js, rows.js (a long list's rows), share_link.js,
// pictures.js (what the screen puts), edits.js, diagnostics.js, patch.js,
// definitions.js, rules.js (the layer's rules, written by the build),
// contract.js (the messages between the page and its workers: the
// program's, the screen's and the build's).
//
// Each start is a new worker and a new instance of the program, with its
// globals as they are at its start, drawing through the same screen; the
// canvas keeps the last picture until the new run opens its window, which
// shows a black page as a window does.
import { hasScript, scriptOf } from './address.js';
import { playLength, scriptLimit } from './recording.js';
import { ProgramRun, events } from './bridge.js';
import { canvas, readScreen, screenPort, showMarks } from './screen.js';
import * as input from './input.js';
import { showMenuState } from './legend.js';
import { showOutput } from './output.js';
import { say, sayNotice, sayOfRun } from './status.js';
import { quoted } from './words.js';
import * as stepping from './stepping.js';
import { pick } from './pixel.js';
import './overdraw.js';
import * as comparing from './compare.js';
import './calls.js';
import './names.js';
import * as session from './session.js';
import { applyLinked, edits, loadKept } from './edit_state.js';
import { readRecord, unpackEdits } from './edits.js';
import * as editRun from './edit_run.js';

const name = document.body.dataset.program;

// How the program waits in kbhit(): where the browser can set a wasm stack
// aside (JSPI), NAME.wasm; elsewhere NAME.asyncify.wasm, the same program
// taught to unwind itself (web/program.js).
const sleeps = typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function'
  ? 'jspi' : 'asyncify';
const wasmFile = sleeps === 'jspi' ? `${name}.wasm` : `${name}.asyncify.wasm`;

// The program's code, compiled once for all its starts. Compiled from the
// bytes, so that any static server will do, whatever type it gives .wasm.
let compiled = null;
async function compile() {
  const response = await fetch(wasmFile);
  if (!response.ok) throw new Error(`cannot load ${wasmFile} (${response.status} ${response.statusText})`);
  return WebAssembly.compile(await response.arrayBuffer());
}

// The shipped program's module, a promise; one that could not be loaded
// is tried again at the next start.
function shippedModule() {
  compiled = compiled || compile().catch((error) => {
    compiled = null;
    throw error;
  });
  return compiled;
}

// `module`: the program that runs, an edit's once one is built (null: the shipped one).
const app = { run: null, start, module: null };

// Starts the program afresh, playing `script` first ({text, name, moment,
// view, said, length, quick}, as address.js's toPlay makes it, or null):
// the edited program built as `module` when one is given (null: the shipped
// one), else the one that ran last.
function start(script = null, module = undefined) {
  if (module !== undefined) app.module = module;
  // A run still going (a script opened meanwhile) stops where it is.
  if (app.run !== null) {
    if (app.run.paused) stepping.goOn(app.run);
    app.run.end({ replaced: true });
  }
  const run = new ProgramRun({ name, module: app.module ?? shippedModule(), sleeps, script, screen: screenPort() });
  run.edited = app.module !== null;
  app.run = run;
  showMarks(run);
  showOutput(run);
  sayOfRun(run, { startAgain: () => start(), undoEnd: () => undoEnd(run) });
  session.followRun(run);
  if (script?.view) session.openView(script.view);
  if (script?.said) sayNotice(run, script.said);
  // The keys go to the program from the start, unless the reader has
  // already put the focus somewhere else on the page (not on the button
  // that started it, which the line above has taken away).
  const focused = document.activeElement;
  if (!focused || focused === document.body || !document.contains(focused)) canvas.focus({ preventScroll: true });
  showMenuState(run);
  stepping.followRun(run);
  run.addEventListener(events.momentDue, () => openMoment(run));
  return run;
}

// The moment of a link or a script ({call, pixel}, either null, both for
// the end of the pass): paused there, clamped to the pass and the page,
// and #status says where it was clamped.
async function openMoment(run) {
  const moment = run.moment;
  if (run.ended || run.paused) return;
  await stepping.pause(run);
  const pass = stepping.step.pass;
  if (!pass || stepping.step.run !== run) return;
  const clamped = [];
  if (moment.call !== null) {
    const k = Math.min(moment.call.k, pass.calls.length);
    if (k !== moment.call.k) clamped.push(`call ${quoted(moment.call.text)} is past the pass's ${pass.calls.length} calls: at ${k}`);
    stepping.stepTo(k);
  }
  if (moment.pixel !== null && pick(moment.pixel.x, moment.pixel.y)) {
    const at = stepping.step.picked;
    clamped.push(`pixel ${quoted(moment.pixel.text)} is off the 800 x 600 page: at ${at.x},${at.y}`);
  }
  // What was said of the link's words stays said, in place of the pause's help.
  const said = run.notice ? [run.notice] : [];
  if (clamped.length) said.push(`The moment of ${run.script.name} is clamped: ${clamped.join('; ')}.`);
  if (said.length) say(said.join(' '));
}

// The session of a run that a key ended, played again without that key as
// fast as it plays, and paused on its last pass: the picture the key
// ended. A moment that the key kept from opening opens there instead.
function undoEnd(ended) {
  const moment = ended.moment !== null && !ended.momentCame ? ended.moment : { call: null, pixel: null };
  const text = ended.record.text({ end: false });
  const played = `the session up to the ${ended.record.lines[ended.record.endAt()]}`;
  start({ text, name: played, moment, view: null, said: null, length: playLength(text), quick: true });
}

// The address's script, played; one that cannot be read is said, and the
// program starts as usual. A link's edits are shown and built, and the
// script plays on the program built; edits that do not build leave the
// shipped program to play it. Else the edits this browser keeps of the
// program are shown, said, and wait for Run.
async function startFromAddress() {
  const script = await scriptOf(location.hash);
  const playable = script && script.text !== undefined ? script : null;
  const packed = playable?.view?.edits;
  const linked = packed ? await editsOfLink(packed) : null;
  // Said after what the start says of the link's words.
  const alsoSay = (run, text) => sayNotice(run, [run.notice, text].filter(Boolean).join(' '));
  if (linked?.read) {
    applyLinked(linked.read);
    await editRun.showEditor();
    say(linked.said);
    if (await editRun.runEdits(playable)) {
      alsoSay(app.run, linked.said);
      return;
    }
    linked.said = 'This link\'s edits do not build (the build says why, at their lines): the shipped program plays its session.';
  }
  const kept = linked ? null : loadKept();
  if (kept) await editRun.showEditor();
  const run = start(playable);
  if (script && script.refused) sayNotice(run, script.refused);
  else if (linked) alsoSay(run, linked.said);
  else if (kept) alsoSay(run, keptWords(kept));
}

// A link's packed edits: {read (readRecord's), said}, or {said} alone when
// they cannot be read.
async function editsOfLink(packed) {
  try {
    const read = readRecord(await unpackEdits(packed, scriptLimit), edits.sources, edits.shipped);
    const files = [...read.edits.keys()].join(', ') || 'no file of this page';
    const other = read.foreign ? ' They were made for other sources than this site\'s: opened all the same, as edits.' : '';
    const dropped = read.dropped.length ? ` ${read.dropped.join(', ')}: not a file of this program, left out.` : '';
    return { read, said: `This link's edits of ${files} are shown in the code and run.${other}${dropped}` };
  } catch (error) {
    return { said: `This page's link holds edits that cannot be read (${error.message || error}): the shipped program runs.` };
  }
}

const keptWords = (kept) => `Your edits of ${kept.files.join(', ')} are kept from before: the code shows them, Run builds ` +
  `and runs them, Reset gives back the shipped files.${kept.foreign ? ' They were made for other sources than this site\'s.' : ''}`;

input.listen(app, { pausedKey: stepping.pausedKey, goOn: () => stepping.goOn(app.run) });
stepping.listen(app);
session.listen(app);
editRun.listen(app, { sleeps });
comparing.listen({ name, sleeps, module: shippedModule });

// For the page's tests and measurements: the run in progress, the step,
// the edits, and the canvas's picture as the screen holds it (the page's
// thread has none of the canvas's pixels).
Object.defineProperty(window, 'bgiRun', { get: () => app.run });
window.bgiStep = stepping.step;
window.bgiEdits = edits;
window.bgiScreen = { read: () => readScreen(app.run) };

// A new #script= typed into the address of the open page plays it, as
// opening that address would.
window.addEventListener('hashchange', () => {
  if (hasScript(location.hash)) startFromAddress();
});

if (location.protocol === 'file:') {
  const command = document.createElement('code');
  command.textContent = 'make serve-web';
  say('This page needs a web server: a browser loads no program for a page opened as a file. ',
    command, ' serves the site.');
} else {
  startFromAddress();
}
