// code.js - the code panel of a program's page: a tab for each source file,
// highlighted by Prism, links to lines, and the meaning of each Turkish name.
//
// The page opens on the function that draws the scene, its first line at
// the top of the file's view; an address NAME.html#FILE:LINE (FILE as the
// tab names it) opens on that line instead, where the file has it. A link
// (the scene's and each of its parts') carries the file and line it points
// at (data-file, data-line; written when the site is built). Every line
// number is a link to its line: pressing one marks the line and puts its
// address in the location bar. Going to a line shows that file's tab,
// scrolls the file so that the line is at the top, and marks the line (.at,
// with data-line). The panel takes no key and no mouse event from the
// canvas: input.js sees them all as before. A page without a panel (the
// bare page) has no lines to go to.
//
// Sections: tabs - lines - names - start. Each file is made ready (highlighted,
// its numbers linked, its names marked) when it is first shown.
import { placeOf } from './address.js';

const panel = document.getElementById('code');
const tabs = panel ? [...panel.querySelectorAll('[role=tab]')] : [];
const files = panel ? [...panel.querySelectorAll('[role=tabpanel]')] : [];

// ---- tabs ----------------------------------------------------------------

function show(file) {
  prepare(file);
  for (const [i, f] of files.entries()) {
    const shown = f === file;
    f.hidden = !shown;
    tabs[i].setAttribute('aria-selected', String(shown));
    tabs[i].tabIndex = shown ? 0 : -1;
  }
}

// A file is highlighted, its line numbers made links and its names
// marked when it is first shown: the page opens with its scene's file
// ready, and the program's first picture does not wait for the others.
const prepared = new Set();

function prepare(file) {
  if (prepared.has(file)) return;
  prepared.add(file);
  const code = file.querySelector('code');
  Prism.highlightElement(code);
  splitLines(code);
  linkLines(file);
  if (meanings.size) markNames(code);
}

for (const [i, tab] of tabs.entries()) {
  tab.addEventListener('click', () => show(files[i]));
  // The tab list's own keys: the arrows, Home and End move between tabs.
  tab.addEventListener('keydown', (e) => {
    const to = { ArrowRight: i + 1, ArrowLeft: i - 1, Home: 0, End: tabs.length - 1 }[e.key];
    if (to === undefined) return;
    e.preventDefault();
    const next = (to + tabs.length) % tabs.length;
    show(files[next]);
    tabs[next].focus();
  });
}

// ---- lines ---------------------------------------------------------------

const lineCount = (file) => file.querySelector('.lines').textContent.split('\n').length;

// The line numbers as links, one a line: the gutter comes from the build
// as the numbers alone, one a line.
function linkLines(file) {
  const gutter = file.querySelector('.lines');
  const count = lineCount(file);
  const links = [];
  for (let n = 1; n <= count; ++n) {
    const a = document.createElement('a');
    a.href = `#${file.dataset.path}:${n}`;
    // Out of the keyboard's way: a file has hundreds; the tabs and the
    // parts' links serve the keyboard.
    a.tabIndex = -1;
    a.textContent = String(n);
    links.push(a, '\n');
  }
  links.pop();
  gutter.replaceChildren(...links);
}

// The highlighted code as one element a line (.line, its newline kept at
// its end, so that the text is the file's), each token cut at the line
// ends it spans: a long line wraps in its own row, beside its number
// (code.css), and the panel needs no sideways scroll.
function splitLines(code) {
  const lines = [];
  let line = null;
  const walk = document.createTreeWalker(code, NodeFilter.SHOW_TEXT);
  for (let text = walk.nextNode(); text; text = walk.nextNode()) {
    const tokens = [];
    for (let e = text.parentElement; e !== code; e = e.parentElement) tokens.unshift(e);
    for (const [i, piece] of text.data.split('\n').entries()) {
      if (i > 0) line.append('\n');
      if (line === null || i > 0) {
        line = document.createElement('span');
        line.className = 'line';
        lines.push(line);
      }
      if (piece === '') continue;
      let inner = document.createTextNode(piece);
      for (const token of tokens.toReversed()) {
        const copy = token.cloneNode(false);
        copy.append(inner);
        inner = copy;
      }
      line.append(inner);
    }
  }
  // The file's last newline opens no line of its own.
  if (lines.length > 1 && lines.at(-1).childNodes.length === 0) lines.pop();
  code.replaceChildren(...lines);
}

// Shows `line` of the file at `path` at the top of its view (or, with
// `inView`, a third of the way down, with the lines that lead to it) and
// marks it; false when there is no such file or line. Near the file's
// end, its last line stays at the bottom of the view: no blank below it.
export function goTo(path, line, inView = false) {
  const file = files.find((f) => f.dataset.path === path);
  // The files in an editor (editor.js): it marks and scrolls its own lines.
  if (lineView) {
    if (!file) return false;
    show(file);
    return lineView(path, line, inView);
  }
  const count = file ? lineCount(file) : 0;
  if (!Number.isInteger(line) || line < 1 || line > count) return false;
  show(file);
  const pre = file.querySelector('pre');
  let at = pre.querySelector('.at');
  if (!at) {
    at = document.createElement('span');
    at.className = 'at';
    at.setAttribute('aria-hidden', 'true');
    pre.prepend(at);
  }
  at.dataset.line = String(line);
  const numbers = placeMark(pre);
  // Scroll the file only, never the page around it.
  pre.scrollTop = numbers[line - 1].offsetTop - numbers[0].offsetTop - (inView ? Math.floor(pre.clientHeight / 3) : 0);
  return true;
}

// The mark on its line's row, which is as high as its number's link (a
// long line wraps); the line numbers' links.
function placeMark(pre) {
  const numbers = pre.querySelectorAll('.lines a');
  const at = pre.querySelector('.at');
  const number = at && numbers[Number(at.dataset.line) - 1];
  // (A file on a hidden tab has no layout: its mark stays where it was.)
  if (number && number.offsetHeight > 0) {
    at.style.top = `${number.offsetTop}px`;
    at.style.height = `${number.offsetHeight}px`;
  }
  return numbers;
}

// A panel made wider or narrower (a layout of the page's own, a view that
// takes room beside it, the window resized) wraps long lines anew: the
// mark follows its line.
if (panel) new ResizeObserver(() => panel.querySelectorAll('pre:has(> .at)').forEach(placeMark)).observe(panel);

panel?.addEventListener('click', (e) => {
  const link = e.target.closest('a[href^="#"]');
  if (!link) return;
  const to = link.dataset.file ? { file: link.dataset.file, line: Number(link.dataset.line) }
    : placeOf(link.getAttribute('href'));
  if (!to) return;
  e.preventDefault();
  // A line number's address goes to the location bar, for sending; the
  // page is not loaded again.
  if (!link.dataset.file) history.replaceState(null, '', link.getAttribute('href'));
  goTo(to.file, to.line);
});
window.addEventListener('hashchange', () => {
  const to = placeOf(location.hash);
  if (to) goTo(to.file, to.line);
});

// Once the files are in an editor, it goes to their lines: `view(path,
// line, inView)`, false where there is no such line.
let lineView = null;
export function setLineView(view) {
  lineView = view;
}

// ---- names ---------------------------------------------------------------

// Each Turkish name of the glossary, where the code has it, says what it
// means on hover.
const meanings = new Map([...(panel?.querySelectorAll('.glossary dt') ?? [])].map((dt) =>
  [dt.textContent, `${dt.textContent}: ${dt.nextElementSibling.dataset.meaning}`]));

function markNames(code) {
  const pattern = new RegExp(`\\b(${[...meanings.keys()].join('|')})\\b`, 'g');
  const walk = document.createTreeWalker(code, NodeFilter.SHOW_TEXT);
  const texts = [];
  for (let n = walk.nextNode(); n; n = walk.nextNode()) {
    // Not in comments: there a name is a word of the text.
    if (!n.parentElement.closest('.comment, .string')) texts.push(n);
  }
  for (const text of texts) {
    const parts = text.data.split(pattern);
    if (parts.length === 1) continue;
    text.replaceWith(...parts.map((part, i) => {
      if (i % 2 === 0) return part;
      const term = document.createElement('span');
      term.className = 'term';
      term.title = meanings.get(part);
      term.textContent = part;
      return term;
    }));
  }
}

// ---- start ---------------------------------------------------------------

if (panel) {
  const asked = placeOf(location.hash);
  if (!asked || !goTo(asked.file, asked.line)) goTo(panel.dataset.sceneFile, Number(panel.dataset.sceneLine));
  // For the measurements: the panel is highlighted and open on its line.
  performance.mark('code-panel');
}
