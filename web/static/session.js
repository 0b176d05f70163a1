// session.js - the session as a script: "Save script" downloads the run's
// recording as NAME.script, "Open script" plays a script file into a new
// run, "Copy link" packs the recording (and, paused, the moment; and the
// edits of an edited program that runs) into an address that plays it
// (share_link.js), shown in #share-link and put on the clipboard where the
// browser allows.
import { momentWords } from './address.js';
import { pack } from './share_link.js';
import { scriptLimit, tooLarge } from './recording.js';
import { say } from './status.js';
import { step } from './stepping.js';
import { edits } from './edit_state.js';
import { editsRecord } from './edits.js';

const name = document.body.dataset.program;
const saveButton = document.getElementById('save-script');
const openInput = document.getElementById('open-script');
const linkButton = document.getElementById('copy-link');
const shareLink = document.getElementById('share-link');
const linkSaid = document.getElementById('link-said');

// `app.run` the run in progress, `app.start(script)` a new run playing a script.
export function listen(app) {
  saveButton.addEventListener('click', () => {
    const file = new Blob([app.run.record.text()], { type: 'text/plain' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = `${name}.script`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });

  // A script file plays into a new run; the reader's verdict on it comes
  // from the program's own layer.
  openInput.addEventListener('change', async () => {
    const file = openInput.files[0];
    if (!file) return;
    openInput.value = '';
    const text = file.size > scriptLimit.bytes ? null : await file.text();
    const why = text === null ? `it is larger than ${scriptLimit.words}` : tooLarge(text);
    if (why) {
      // The run goes on as it was; only the line says what was refused.
      say(`${file.name} cannot be played: ${why}, more than a page can play.`);
      return;
    }
    app.start({ text, name: file.name, moment: null });
  });

  let saidTimer = null;
  const sayOfLink = (text) => {
    linkSaid.textContent = text;
    clearTimeout(saidTimer);
    saidTimer = setTimeout(() => { linkSaid.textContent = ''; }, 4000);
  };

  linkButton.addEventListener('click', async () => {
    const run = app.run;
    const moment = run.paused && step.pass ? momentWords(step.k, step.picked) : '';
    // The edits of the program that runs, which the session was played on.
    const running = run.edited && edits.running?.size ? edits.running : null;
    const record = running && JSON.stringify(editsRecord(edits.sources, running));
    if (record && tooLarge(record)) {
      sayOfLink(`The edits are ${tooLarge(record).replace(/^it is /, '')}: too large for a link; Download edits saves them.`);
      return;
    }
    const editsWord = record ? `&edits=${await pack(record)}` : '';
    const address = `${location.origin}${location.pathname}#script=${await pack(run.record.text())}${moment}${editsWord}`;
    shareLink.value = address;
    shareLink.hidden = false;
    shareLink.focus();
    shareLink.select();
    // Where the browser allows it, the link is on the clipboard too; where
    // not, the field holds it, selected, for copying by hand.
    try {
      await navigator.clipboard.writeText(address);
      sayOfLink('Link copied: pasting it into the address bar plays this session.');
    } catch {
      sayOfLink('The browser kept the clipboard: the link is selected in the field, to copy by hand.');
    }
  });

  // The field closes when it is left or on Escape, and so covers nothing.
  shareLink.addEventListener('blur', () => { shareLink.hidden = true; });
  shareLink.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape') return;
    shareLink.hidden = true;
    linkButton.focus();
  });
}
