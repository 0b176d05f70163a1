// status.js - #status, the page's one line on its program: loading, what
// the mouse does while it runs, what ended it (with "Start again"), a pass
// that does not end (with Stop and Wait), errors of a script or a link;
// and the run's buttons, on while the program runs.
import { events, slowPass } from './bridge.js';
import { scriptLimit } from './recording.js';
import { canvas } from './screen.js';

const status = document.getElementById('status');
const endButton = document.getElementById('end');
const pauseButton = document.getElementById('pause');
const saveButton = document.getElementById('save-script');
const linkButton = document.getElementById('copy-link');
const name = document.body.dataset.program;

export function say(...parts) {
  status.replaceChildren(...parts);
}

const button = (text, act) => {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = text;
  b.addEventListener('click', act);
  return b;
};

// The line while the program runs: the run's notice (a script's error),
// the script it plays, or what the mouse does.
export function sayRunning(run) {
  if (run.notice) say(run.notice);
  else if (run.playing) say(`Playing ${run.script.name} ...`);
  else say(status.dataset.mouse);
}

// What ended a run, said with a button that starts the program again.
function endWords(how) {
  if (how.unstarted) return `${name} could not start: ${how.unstarted} `;
  if (how.stopped) return `${name} was stopped: its pass did not end. `;
  if (how.failed) {
    const where = how.failed.functions.length ? ` in ${how.failed.functions.slice(0, 4).join(' < ')}` : '';
    return `${name} has stopped: ${how.failed.message}${where}. `;
  }
  return how.status === 1 ? `${name} has ended. ` : `${name} has ended with status ${how.status}. `;
}

// Says what the run does, as it goes; `startAgain()` starts the program afresh.
export function sayOfRun(run, startAgain) {
  endButton.disabled = true;
  say(`Loading ${name} ...`);
  const running = () => {
    endButton.disabled = false;
    pauseButton.disabled = false;
    saveButton.disabled = run.record.full;
    linkButton.disabled = run.record.full;
    sayRunning(run);
  };
  run.addEventListener(events.firstPass, running);
  run.addEventListener(events.scriptPlayed, () => run.drawn && running());
  run.addEventListener(events.scriptRefused, () => say(run.notice));
  // The session has grown past what a script may be: it is no longer kept.
  run.addEventListener(events.recordingFull, () => {
    saveButton.disabled = true;
    linkButton.disabled = true;
    run.notice = `This session has grown past ${scriptLimit.words}, more than a page can play: it is no longer ` +
      'kept, and Save script and Copy link are off until the program starts again.';
    say(run.notice);
  });
  // A pass that does not end: the page stays; Stop ends the program, Wait
  // gives it longer.
  let before = null, slowShown = false;
  const saySlow = () => {
    const stop = button('Stop', () => run.stop());
    stop.id = 'stop';
    // An edited program says where its pass is (worker.js).
    const where = run.stuckIn?.length ? ` It is in ${run.stuckIn.slice(0, 4).join(' < ')}.` : '';
    say(`${name}'s pass has not ended for ${slowPass / 1000} s.${where} `, stop, ' ',
      button('Wait', () => {
        slowShown = false;
        say(...before);
        run.waitMore();
      }));
  };
  run.addEventListener(events.slow, () => {
    if (!slowShown) before = [...status.childNodes];
    slowShown = true;
    saySlow();
  });
  run.addEventListener(events.stuck, () => {
    if (slowShown) saySlow();
  });
  run.addEventListener(events.ended, ({ detail }) => {
    // A run that a new one replaced says nothing: the new one speaks.
    if (detail.replaced) return;
    endButton.disabled = true;
    pauseButton.disabled = true;
    // The focus leaves no disabled button behind: it goes back to the canvas.
    if (document.activeElement === endButton || document.activeElement?.id === 'stop') canvas.focus({ preventScroll: true });
    say(endWords(detail), button('Start again', () => startAgain()));
  });
}

// A line of the page's own, in place of the program's.
export function sayNotice(run, text) {
  run.notice = text;
  say(text);
}
