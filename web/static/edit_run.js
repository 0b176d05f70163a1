// edit_run.js - editing the page's program and running the edit: #edit
// turns the code panel into an editor (editor.js, loaded then), #run (and
// Ctrl+Enter in it) builds the edited files in the build worker
// (builder.js, made at the first Run: a page only read loads no compiler)
// and starts the program built, through the same bridge as the shipped one;
// the program that ran before goes on until a build succeeds. #reset gives
// the shipped files back (asked first), #download-edits the edits as a
// patch for `git apply`. The parts of the scene in the panel follow the
// edited files: a part whose function is gone is said so.
//
// What a link or the browser's record of edits brings (page.js asks) is
// only ever text until the build worker compiles it: the program built
// gets the layer's calls and the WASI shim's, nothing else (program.js).
import { Builder } from './builder.js';
import { sayAsked, showBuilds } from './build_view.js';
import { definitions } from './definitions.js';
import { changed, edits, listen as listenToEdits, reset } from './edit_state.js';
import { openEditor, setEditable } from './editor.js';
import { patchOf } from './patch.js';

const name = document.body.dataset.program;
const editButton = document.getElementById('edit');
const runButton = document.getElementById('run');
const resetButton = document.getElementById('reset');
const downloadButton = document.getElementById('download-edits');
const resetAsk = document.getElementById('reset-ask');
const panel = document.getElementById('code');

let builder = null;
export const editing = { on: false, app: null, sleeps: 'jspi' };

// The editor, read-only until edit mode: loaded once.
export const showEditor = () => openEditor(() => runEdits()).then(() => { runButton.disabled = false; });

async function setEditing(on) {
  await showEditor();
  editing.on = on;
  setEditable(on);
  editButton.setAttribute('aria-pressed', String(on));
}

// Builds the edited files and, built, starts them playing `script` (or
// none): true when the edited program started.
export async function runEdits(script = null) {
  if (!builder) {
    builder = new Builder();
    showBuilds(builder);
  }
  sayAsked();
  const files = changed();
  const built = await builder.build(name, files, editing.sleeps);
  if (!built) return false;
  edits.running = files;
  editing.app.start(script, built.module);
  return true;
}

// The controls that need edits on when there are some.
function followEdits() {
  const any = changed().size > 0;
  resetButton.disabled = !any;
  downloadButton.disabled = !any;
}

// ---- the scene's parts ----------------------------------------------------------

// Each link of the panel to a function's definition, found again in the
// edited text; one that is no longer there is said, and leads nowhere.
function followParts() {
  for (const link of panel.querySelectorAll('a[data-function]')) {
    const lines = definitions(edits.texts.get(link.dataset.file) ?? '', link.dataset.function);
    const gone = link.nextElementSibling?.classList.contains('gone') ? link.nextElementSibling : null;
    if (lines.length >= 1) {
      link.dataset.line = String(lines[0]);
      link.setAttribute('href', `#${link.dataset.file}:${lines[0]}`);
      link.removeAttribute('aria-disabled');
      gone?.remove();
    } else if (!gone) {
      link.dataset.line = '0';
      link.setAttribute('aria-disabled', 'true');
      const said = document.createElement('span');
      said.className = 'gone';
      said.textContent = ` (${link.dataset.function} is not in the edited ${link.dataset.file})`;
      link.after(said);
    }
  }
}

let partsTimer = null;

// `app` the page's (app.start(script, module) starts a run), `sleeps` how
// the page's programs wait.
export function listen(app, { sleeps }) {
  editing.app = app;
  editing.sleeps = sleeps;
  if (!editButton) return;
  editButton.addEventListener('click', () => setEditing(!editing.on));
  runButton.addEventListener('click', () => runEdits());
  listenToEdits(() => {
    followEdits();
    clearTimeout(partsTimer);
    partsTimer = setTimeout(followParts, 200);
  });

  resetButton.addEventListener('click', () => resetAsk.showModal());
  resetAsk.addEventListener('close', () => {
    if (resetAsk.returnValue !== 'reset') return;
    reset();
    edits.running = null;
    // The shipped program, on the canvas as in the panel.
    app.start(null, null);
  });

  downloadButton.addEventListener('click', () => {
    const file = new Blob([patchOf(edits.shipped, changed())], { type: 'text/x-diff' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = `${name}.patch`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });
}
