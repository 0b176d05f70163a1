// stepping.js - "Pause" and the walk through the paused pass: the slider
// #step, the keys at the canvas, "Play", #call and #parts. The pass and the
// step are held in one state object, `step`; the pause views (pixel, mark,
// overdraw, calls) register what they do on pause, on each step and on
// leaving (registerPauseView), and this module calls them in that order;
// and what a link carries of them (viewNow, openView).
//
// Paused, the program waits in kbhit() (the bridge holds its next frame
// back), its state untouched; at k the canvas shows the page after the
// pass's first k drawing calls, which the layer draws again.
import { goTo } from './code.js';
import { partOf, partsOf, playStep, stepKeyTarget } from './parts.js';
import { callLine, colourWords, partWords } from './words.js';
import { events } from './bridge.js';
import { emptyView } from './share_link.js';
import { say, sayRunning } from './status.js';

const stepping = document.getElementById('stepping');
const slider = document.getElementById('step');
const stepCount = document.getElementById('step-count');
const callText = document.getElementById('call');
const partsStrip = document.getElementById('parts');
const playButton = document.getElementById('play');
const pauseButton = document.getElementById('pause');

// The paused pass and where the walk is: `pass` {calls, parts} (null when
// not paused; calls as the layer keeps them, {name, args, colour, fill,
// file, line, function, helper}; parts as parts.js makes them), `k` the
// call on the slider, `picked` the pixel picked ({x, y} or null, kept from
// pause to pause), `run` the run paused.
export const step = { run: null, pass: null, k: 0, picked: null };

const views = [];

// A pause view: {pause(), step(k), leave()}, any of them left out;
// `covers()` true while the view, not the step's picture, is on the canvas;
// `save(view)` writes what a link carries of it into a link's view
// (share_link.js), `open(view)` sets it from one.
export function registerPauseView(view) {
  views.push(view);
}

const each = (hook, ...args) => {
  for (const v of views) if (v[hook]) v[hook](...args);
};

// What a link of the page now carries of the stepping: while paused, the
// moment (the call on the slider, the pixel picked); and each view's words.
export function viewNow() {
  const view = emptyView();
  if (step.pass && step.run?.paused) {
    view.call = { k: step.k, text: String(step.k) };
    if (step.picked) view.pixel = { ...step.picked, text: `${step.picked.x},${step.picked.y}` };
  }
  each('save', view);
  return view;
}

// The views set from a link's view; its moment opens once its script has played.
export function openView(view) {
  each('open', view);
}

let walking = null;  // the timer of "Play"

export async function pause(run) {
  if (run.paused || run.ended) return;
  run.pause();
  pauseButton.textContent = 'Go on';
  pauseButton.setAttribute('aria-pressed', 'true');
  const text = await run.ask('pass');
  if (text === null || !run.paused) return;
  const calls = JSON.parse(text);
  Object.assign(step, { run, pass: { calls, parts: partsOf(calls) } });
  partsStrip.replaceChildren(...step.pass.parts.map((part, i) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = partWords(part);
    button.title = `${part.call.file}:${part.call.line}, calls ${part.from + 1} to ${part.to}` +
      (part.segment ? `, in ${colourWords(part.call.colour)}` : '');
    button.dataset.part = String(i);
    return button;
  }));
  slider.max = String(calls.length);
  stepping.hidden = false;
  // The page's layout while paused (site.css).
  stepping.parentElement.classList.add('paused');
  each('pause');
  stepTo(calls.length);
  say(pausedWords(touchScreen()));
}

// A touch screen (its pointer a finger) has no arrows or Page Up: the page
// says what a touch does there.
export const touchScreen = () => matchMedia('(pointer: coarse)').matches;

const pausedWords = (touch) => (touch
  ? 'Paused on the last pass. The slider walks it call by call, a part\'s button jumps to its first call; a touch ' +
    'on the canvas picks a pixel and shows which calls wrote it. Go on runs the program on.'
  : 'Paused on the last pass. The slider, or the arrows at the canvas, walk it call by call (Page Up and Down a ' +
    'part); a press on the canvas picks a pixel and shows which calls wrote it. Go on runs the program on.');

function leave() {
  stopWalking();
  each('leave');
  step.pass = null;
  pauseButton.textContent = 'Pause';
  pauseButton.setAttribute('aria-pressed', 'false');
  stepping.hidden = true;
  stepping.parentElement.classList.remove('paused');
}

export function goOn(run) {
  const shown = step.pass !== null;
  leave();
  if (run.ended) return;
  // The canvas shows the pass's whole picture again, as it did.
  if (shown) run.ask('show', Number(slider.max));
  run.goOn();
  if (run.drawn) sayRunning(run);
}

export function stepTo(k) {
  const { pass, run } = step;
  k = Math.max(0, Math.min(pass.calls.length, k));
  step.k = k;
  slider.value = String(k);
  stepCount.value = `${k} of ${pass.calls.length}`;
  // The page after the first k drawing calls, on the canvas (or a view
  // that no step changes).
  if (!views.some((v) => v.covers && v.covers())) run.ask('show', k);
  showPart(partOf(pass.parts, k));
  each('step', k);
  if (k === 0) {
    callText.textContent = 'Before the first call: the page as the pass found it, the picture shown two ' +
      'passes before (the page not shown is drawn on; its clearviewport makes it black).';
    return;
  }
  const c = pass.calls[k - 1];
  callText.textContent = callLine(c);
  goTo(c.file, c.line, true);
}

// The part on the slider marked in the strip, which scrolls (never the
// page) to show it; the strip is the buttons' offset parent (site.css). Its
// place is read before the views change the page, so that reading it lays
// out little.
function showPart(current) {
  for (const button of partsStrip.children) {
    if (Number(button.dataset.part) !== current) {
      button.removeAttribute('aria-current');
      continue;
    }
    const top = button.offsetTop, height = button.offsetHeight;
    if (top < partsStrip.scrollTop || top + height > partsStrip.scrollTop + partsStrip.clientHeight)
      partsStrip.scrollTop = top - ((partsStrip.clientHeight - height) >> 1);
    button.setAttribute('aria-current', 'step');
  }
}

// Steps to k, stopping Play: what a reader's step does.
export function stepBy(k) {
  stopWalking();
  stepTo(k);
}

function stopWalking() {
  if (walking === null) return;
  clearInterval(walking);
  walking = null;
  playButton.textContent = 'Play';
}

// Paused, the keys at the canvas walk the pass (parts.js's stepKeyTarget),
// after the views' own keys (`key(e)` true when a view took it). No key
// ends the program, and Space, which would scroll the page from under the
// canvas, does nothing.
export function pausedKey(e) {
  if (!step.pass) return;
  if (views.some((v) => v.key && v.key(e))) return;
  if (e.ctrlKey || e.metaKey || e.altKey) return;
  if (e.key === ' ') {
    e.preventDefault();
    return;
  }
  const to = stepKeyTarget(e.key, step.k, step.pass.parts, step.pass.calls.length);
  // Any other key (Tab among them) is the browser's.
  if (to === null) return;
  e.preventDefault();
  stepBy(to);
}

export function listen(app) {
  pauseButton.addEventListener('click', () => {
    const run = app.run;
    if (run === null || run.ended) return;
    if (run.paused) goOn(run);
    else pause(run);
  });
  slider.addEventListener('input', () => {
    if (step.pass) stepBy(Number(slider.value));
  });
  // Page Up and Down on the slider step a part, as at the canvas; its
  // arrows, Home and End are the slider's own.
  slider.addEventListener('keydown', (e) => {
    if (!step.pass || e.ctrlKey || e.metaKey || e.altKey || (e.key !== 'PageUp' && e.key !== 'PageDown')) return;
    e.preventDefault();
    stepBy(stepKeyTarget(e.key, step.k, step.pass.parts, step.pass.calls.length));
  });
  partsStrip.addEventListener('click', (e) => {
    const button = e.target.closest('button[data-part]');
    if (button && step.pass) stepBy(step.pass.parts[Number(button.dataset.part)].from + 1);
  });
  // "Play" walks the calls from where the slider is to the end, a part in
  // one to two seconds; with reduced motion asked for, a part at a time.
  playButton.addEventListener('click', () => {
    if (!step.pass) return;
    if (walking !== null) {
      stopWalking();
      return;
    }
    if (step.k >= step.pass.calls.length) stepTo(0);
    const still = matchMedia('(prefers-reduced-motion: reduce)').matches;
    const tick = still ? 1500 : 50;
    playButton.textContent = 'Stop';
    walking = setInterval(() => {
      if (step.k >= step.pass.calls.length) stopWalking();
      else stepTo(playStep(step.pass.parts, step.k, tick, still));
    }, tick);
  });
}

// A run that ends while paused leaves the pause.
export function followRun(run) {
  run.addEventListener(events.ended, () => {
    if (step.run === run || run.paused) leave();
  });
}
