// session.js - the session as a script: "Save script" downloads the run's
// recording as NAME.script, "Open script" plays a script file into a new
// run, "Copy link" packs the recording into an address that plays it
// (share_link.js), shown in #share-link and put on the clipboard where the
// browser allows. Both carry the view (the moment while paused, the pause
// views' words, the note): the link in its words, the file in its view line;
// the link also the edits of an edited program that runs (its `edits` word).
// Of a session that a key ended, both leave that key out unless "with the
// key that ended it" is ticked, and say which they did. The teacher's note,
// typed in the field that "Note" opens, is shown in #note above the canvas,
// as a link's is.
import { fileToPlay } from './address.js';
import { events } from './bridge.js';
import { linkEnd, pack, viewBounds, viewLine } from './share_link.js';
import { scriptLimit, tooLarge } from './recording.js';
import { say } from './status.js';
import { escaped } from './words.js';
import { openView as openPauseViews, viewNow as pauseViewNow } from './stepping.js';
import { edits } from './edit_state.js';
import { editsRecord } from './edits.js';

const name = document.body.dataset.program;
const saveButton = document.getElementById('save-script');
const openInput = document.getElementById('open-script');
const linkButton = document.getElementById('copy-link');
const shareLink = document.getElementById('share-link');
const linkSaid = document.getElementById('link-said');
const endChoice = document.getElementById('end-choice');
const withEnd = document.getElementById('with-end');
const noteButton = document.getElementById('note-edit');
const noteInput = document.getElementById('note-text');
const noteShown = document.getElementById('note');

// The session's own state: the note it carries.
const session = { note: '' };

noteInput.maxLength = viewBounds.note;

function showNote(text) {
  session.note = text;
  noteShown.textContent = text;
  noteShown.hidden = text.trim() === '';
}

// The view a link or a saved script of the page now carries.
export function viewNow() {
  return { ...pauseViewNow(), note: session.note.trim() };
}

// Sets the page's view from a link's or a script's.
export function openView(view) {
  openPauseViews(view);
  noteInput.value = view.note;
  showNote(view.note);
}

// An ended session's choice comes with it: shown once a key has ended
// it (and is kept in its recording), off again at the next start.
export function followRun(run) {
  endChoice.hidden = true;
  withEnd.checked = false;
  run.addEventListener(events.ended, ({ detail }) => {
    if (!detail.replaced && run.record.endAt() >= 0) endChoice.hidden = false;
  });
}

// The session's script as it is saved or linked: without its end unless
// asked for, with the view's line when `view` is given; and `tail`, what
// the page says of its end ('' for a session not ended by a key).
function scriptNow(run, view = null) {
  const ended = run.ended && run.record.endAt() >= 0;
  const end = ended && withEnd.checked;
  const tail = !ended ? '' : end ? ', the key that ended it too' : ' up to just before the key that ended it';
  return { text: run.record.text({ end, view }), tail };
}

// `app.run` the run in progress, `app.start(script)` a new run playing a script.
export function listen(app) {
  // A word under the buttons on what was saved or linked, for a while.
  let saidTimer = null;
  const sayOfLink = (text) => {
    linkSaid.textContent = text;
    clearTimeout(saidTimer);
    saidTimer = setTimeout(() => { linkSaid.textContent = ''; }, 6000);
  };

  saveButton.addEventListener('click', () => {
    const { text, tail } = scriptNow(app.run, viewLine(viewNow()));
    const file = new Blob([text], { type: 'text/plain' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = `${name}.script`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    if (tail) sayOfLink(`Saved ${name}.script: it plays this session${tail}.`);
  });

  // A script file plays into a new run; the reader's verdict on it comes
  // from the program's own layer.
  openInput.addEventListener('change', async () => {
    const file = openInput.files[0];
    if (!file) return;
    openInput.value = '';
    const text = file.size > scriptLimit.bytes ? null : await file.text();
    const why = text === null ? `it is larger than ${scriptLimit.words}` : tooLarge(text);
    // The file's name is outside input: named escaped, as the scripted run
    // names its script, so that no character of it turns the line round.
    const shownName = escaped(file.name);
    if (why) {
      // The run goes on as it was; only the line says what was refused.
      say(`${shownName} cannot be played: ${why}, more than a page can play.`);
      return;
    }
    app.start(fileToPlay(text, shownName));
  });

  linkButton.addEventListener('click', async () => {
    const run = app.run;
    const { text, tail } = scriptNow(run);
    // The edits of the program that runs, which the session was played on.
    const running = run.edited && edits.running?.size ? edits.running : null;
    const record = running && JSON.stringify(editsRecord(edits.sources, running));
    if (record && tooLarge(record)) {
      sayOfLink(`The edits are ${tooLarge(record).replace(/^it is /, '')}: too large for a link; Download edits saves them.`);
      return;
    }
    const view = { ...viewNow(), edits: record ? await pack(record) : null };
    const address = `${location.origin}${location.pathname}#script=${await pack(text)}${linkEnd(view)}`;
    shareLink.value = address;
    shareLink.hidden = false;
    shareLink.focus();
    shareLink.select();
    // Where the browser allows it, the link is on the clipboard too; where
    // not, the field holds it, selected, for copying by hand.
    try {
      await navigator.clipboard.writeText(address);
      sayOfLink(`Link copied: pasting it into the address bar plays this session${tail}.`);
    } catch {
      sayOfLink(`The browser kept the clipboard: the link is selected in the field, to copy by hand; it plays this session${tail}.`);
    }
  });

  // The field closes when it is left or on Escape, and so covers nothing.
  shareLink.addEventListener('blur', () => { shareLink.hidden = true; });
  shareLink.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape') return;
    shareLink.hidden = true;
    linkButton.focus();
  });

  // "Note" opens the note's field over the page, as the link's opens; the
  // note shows above the canvas as it is typed, as the link will show it.
  // Enter, Escape or leaving the field closes it.
  const closeNote = (back) => {
    noteInput.hidden = true;
    noteButton.setAttribute('aria-expanded', 'false');
    if (back) noteButton.focus();
  };
  noteButton.addEventListener('click', () => {
    noteInput.hidden = false;
    noteButton.setAttribute('aria-expanded', 'true');
    noteInput.focus();
  });
  noteInput.addEventListener('input', () => showNote(noteInput.value));
  noteInput.addEventListener('blur', () => closeNote(false));
  noteInput.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape' && e.key !== 'Enter') return;
    // Not a press of the button the focus goes back to.
    e.preventDefault();
    closeNote(true);
  });
}
