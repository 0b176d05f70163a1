// editor.js - the code panel as an editor: each of its files in a
// CodeMirror 6 view (codemirror.js, the site's bundle of it, loaded when
// one is first wanted), in the file's tab panel in place of the
// highlighted text, with its line numbers, undo, search (Ctrl+F), C++ mode
// and a label for a screen reader. The texts are edit_state.js's; the
// views show them and write each change back there.
//
// Read-only until edit mode is on (#edit); once made, the views stay, so
// that the panel shows the edited files. Going to a line (code.js's goTo,
// a step, #pixel's FILE:LINE, #build's entries) marks it in the view (.at,
// data-line) and scrolls it there. Ctrl+Enter calls `onRun`.
import { edits, setText, listen } from './edit_state.js';
import { setLineView } from './code.js';

const panel = document.getElementById('code');
const files = panel ? [...panel.querySelectorAll('[role=tabpanel][data-path]')] : [];

let cm = null;                 // the CodeMirror bundle, once loaded
const views = new Map();       // path -> EditorView
let editable = null;           // the Compartment that says whether the views edit
let marking = null;            // the StateEffect that marks a line
let writing = false;           // a text put into a view is no student's change
let runHook = () => {};

export const editorReady = () => cm !== null;

// Loads the bundle and makes the views, read-only: a promise, kept.
let loading = null;
export function openEditor(onRun) {
  if (onRun) runHook = onRun;
  loading ??= import('./codemirror.js').then((bundle) => {
    cm = bundle;
    makeViews();
    setLineView(goToLine);
  });
  return loading;
}

function lineMark() {
  const { StateEffect, StateField, Decoration, EditorView } = cm;
  marking = StateEffect.define();
  return StateField.define({
    create: () => Decoration.none,
    update(marks, tr) {
      marks = marks.map(tr.changes);
      for (const e of tr.effects) {
        if (e.is(marking)) {
          marks = e.value === null ? Decoration.none : Decoration.set([Decoration.line({
            attributes: { class: 'at', 'data-line': String(e.value.number) } }).range(e.value.from)]);
        }
      }
      return marks;
    },
    provide: (f) => EditorView.decorations.from(f),
  });
}

function makeViews() {
  const { EditorState, EditorView, Compartment, keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter,
    highlightSpecialChars, drawSelection, defaultKeymap, history, historyKeymap, search, searchKeymap,
    highlightSelectionMatches, bracketMatching, indentOnInput, syntaxHighlighting, defaultHighlightStyle, lintGutter,
    cpp } = cm;
  editable = new Compartment();
  const mark = lineMark();
  for (const file of files) {
    const path = file.dataset.path;
    const host = document.createElement('div');
    host.className = 'editor';
    file.append(host);
    const view = new EditorView({
      parent: host,
      state: EditorState.create({
        doc: edits.texts.get(path),
        extensions: [
          lineNumbers(), highlightActiveLineGutter(), highlightSpecialChars(), history(), drawSelection(),
          indentOnInput(), syntaxHighlighting(defaultHighlightStyle), bracketMatching(), highlightActiveLine(),
          highlightSelectionMatches(), search({ top: true }), lintGutter(), cpp(), mark,
          EditorState.tabSize.of(4), EditorView.lineWrapping,
          keymap.of([{ key: 'Mod-Enter', run: () => { runHook(); return true; } }, ...defaultKeymap, ...searchKeymap,
            ...historyKeymap]),
          editable.of([EditorView.editable.of(false), EditorState.readOnly.of(true)]),
          // In the tab order read-only too, so that the keys scroll a file that edits nothing.
          EditorView.contentAttributes.of({ 'aria-label': `${path}: the file's code`, tabindex: '0' }),
          EditorView.updateListener.of((u) => {
            if (u.docChanged && !writing) setText(path, u.state.doc.toString());
          }),
        ],
      }),
    });
    views.set(path, view);
  }
  panel.classList.add('editing');
}

// Edit mode on or off: the views edit or are read-only.
export function setEditable(on) {
  if (!cm) return;
  const { EditorView, EditorState } = cm;
  for (const view of views.values()) {
    view.dispatch({ effects: editable.reconfigure([EditorView.editable.of(on), EditorState.readOnly.of(!on)]) });
  }
  const label = (path) => `${path}: the file's code${on ? ', editable (Ctrl+Enter runs it)' : ''}`;
  for (const [path, view] of views) view.contentDOM.setAttribute('aria-label', label(path));
}

// The texts put into the views again (after a reset, or a link's edits).
listen((why) => {
  if (why === 'typed' || !cm) return;
  writing = true;
  for (const [path, view] of views) {
    const text = edits.texts.get(path);
    if (view.state.doc.toString() !== text) view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
  }
  writing = false;
});

// Marks `line` of the file at `path` and scrolls its view there (to the top,
// or with `inView` a third of the way down); false where there is no such
// file or line. code.js has shown the file's tab.
function goToLine(path, line, inView = false) {
  const view = views.get(path);
  if (!view || !Number.isInteger(line) || line < 1 || line > view.state.doc.lines) return false;
  const at = view.state.doc.line(line);
  view.dispatch({
    effects: [marking.of({ number: line, from: at.from }),
      cm.EditorView.scrollIntoView(at.from, { y: inView ? 'center' : 'start' })],
  });
  return true;
}

// The build's diagnostics ({path, line, column, severity, message}) at
// their places in the views; [] clears them.
export function showDiagnostics(list) {
  if (!cm) return;
  for (const [path, view] of views) {
    const doc = view.state.doc;
    const marks = list.filter((d) => d.path === path && d.line >= 1 && d.line <= doc.lines).map((d) => {
      const line = doc.line(d.line);
      const from = Math.min(line.to, line.from + Math.max(0, d.column - 1));
      return { from, to: Math.max(from, line.to), severity: d.severity, message: d.message };
    });
    view.dispatch(cm.setDiagnostics(view.state, marks));
  }
}

// Puts the caret at a line of a file and the keys in its view.
export function focusLine(path, line) {
  const view = views.get(path);
  if (!view || line < 1 || line > view.state.doc.lines) return;
  view.dispatch({ selection: { anchor: view.state.doc.line(line).from } });
  view.focus();
}
