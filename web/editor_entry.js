// editor_entry.js - what the page's editor (static/editor.js) takes of
// CodeMirror 6, bundled once by esbuild into the site's codemirror.js
// (web/bundle_editor.mjs), which the page loads when Edit is first pressed.
export { EditorState, StateEffect, StateField, Compartment } from '@codemirror/state';
export { EditorView, Decoration, keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter,
  highlightSpecialChars, drawSelection } from '@codemirror/view';
export { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
export { search, searchKeymap, highlightSelectionMatches } from '@codemirror/search';
export { bracketMatching, indentOnInput, syntaxHighlighting, defaultHighlightStyle } from '@codemirror/language';
export { lintGutter, setDiagnostics } from '@codemirror/lint';
export { cpp } from '@codemirror/lang-cpp';
