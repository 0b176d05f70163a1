// status.js - #status, the page's one line on its program: loading, what
// the mouse does while it runs, what ended it (with "Start again", and for
// a key's end #undo-end), a pass that does not end (with Stop and Wait),
// errors of a script or a link; and the run's buttons, on while the
// program runs.
import { events, slowPass } from './bridge.js';
import { playWords, scriptLimit } from './recording.js';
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

// The line while the program runs: the script it plays and the run's
// notice (a script's error, what a link's words lost), or what the mouse
// does.
export function sayRunning(run) {
  const said = [];
  if (run.playing) said.push(playWords({ ...run.script, moment: run.moment !== null }));
  if (run.notice) said.push(run.notice);
  say(said.length ? said.join(' ') : status.dataset.mouse);
}

// What ended a run, said with a button that starts the program again.
function endWords(how, run) {
  if (how.unstarted) return `${name} could not start: ${how.unstarted} `;
  if (how.stopped) return `${name} was stopped: its pass did not end. `;
  if (how.failed) {
    const where = how.failed.functions.length ? ` in ${how.failed.functions.slice(0, 4).join(' < ')}` : '';
    return `${name} has stopped: ${how.failed.message}${where}. `;
  }
  const ended = how.status === 1 ? `${name} has ended` : `${name} has ended with status ${how.status}`;
  // A moment that a key kept from opening.
  if (run.moment !== null && !run.momentCame) {
    const { endLine, endWord } = run.script.length;
    const by = endLine === null ? 'it ended' : `the ${endWord} at line ${endLine} of ${run.script.name} ended it`;
    return `${ended}: ${by} before ${run.script.name}'s moment could open. `;
  }
  return `${ended}. `;
}

// Says what the run does, as it goes; `startAgain()` starts the program
// afresh, `undoEnd()` plays its session again up to just before its end.
export function sayOfRun(run, { startAgain, undoEnd }) {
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
    const said = [endWords(detail, run), button('Start again', () => startAgain())];
    // A key that ended the session (kept in its recording) can be undone.
    const at = detail.status === undefined ? -1 : run.record.endAt();
    if (at >= 0) {
      const undo = button(`Back to before the ${run.record.lines[at]}`, () => undoEnd());
      undo.id = 'undo-end';
      said.push(' ', undo);
    }
    say(...said);
  });
}

// A line of the page's own, in place of the program's.
export function sayNotice(run, text) {
  run.notice = text;
  say(text);
}
