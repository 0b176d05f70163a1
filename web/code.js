// code.js - the code panel of a program's page: a tab for each source file,
// highlighted by Prism, and links that show the line defining a function.
//
// The page opens on the function that draws the scene. A link (the scene's
// and each of its parts') carries the file and line it points at
// (data-file, data-line; written when the site is built): it shows that
// file's tab, scrolls the file so that the line and the comment above it
// are at the top, and marks the line. The panel takes no key and no mouse
// event from the canvas: page.js sees them all as before.
'use strict';

(() => {
  const panel = document.getElementById('code');
  if (!panel) return;
  const tabs = [...panel.querySelectorAll('[role=tab]')];
  const files = [...panel.querySelectorAll('[role=tabpanel]')];

  function show(file) {
    for (const [i, f] of files.entries()) {
      const shown = f === file;
      f.hidden = !shown;
      tabs[i].setAttribute('aria-selected', String(shown));
    }
  }

  // Lines of comment right above `line` (from 1) that belong to it.
  function commentAbove(lines, line) {
    let n = 0;
    while (n < 8 && line - 2 - n >= 0 && /^\s*\/\//.test(lines[line - 2 - n])) n++;
    return n;
  }

  function goTo(path, line) {
    const file = files.find((f) => f.dataset.path === path);
    if (!file) return;
    show(file);
    const pre = file.querySelector('pre');
    const code = pre.querySelector('code');
    const numbers = pre.querySelector('.lines');
    const lines = code.textContent.split('\n');
    // Every line is as high as the gutter's lines; the gutter holds one
    // number a line.
    const height = numbers.getBoundingClientRect().height / numbers.textContent.split('\n').length;
    const top = numbers.offsetTop + (line - 1) * height;
    let at = pre.querySelector('.at');
    if (!at) {
      at = document.createElement('span');
      at.className = 'at';
      at.setAttribute('aria-hidden', 'true');
      pre.prepend(at);
    }
    at.style.top = `${top}px`;
    at.style.height = `${height}px`;
    at.dataset.line = String(line);
    // Scroll the file only, never the page around it.
    pre.scrollTop = top - numbers.offsetTop - (commentAbove(lines, line) + 1) * height;
    pre.scrollLeft = 0;
  }

  for (const [i, tab] of tabs.entries()) tab.addEventListener('click', () => show(files[i]));
  panel.addEventListener('click', (e) => {
    const link = e.target.closest('a[data-line]');
    if (!link) return;
    e.preventDefault();
    goTo(link.dataset.file, Number(link.dataset.line));
  });

  for (const code of panel.querySelectorAll('code.language-cpp')) Prism.highlightElement(code);
  goTo(panel.dataset.sceneFile, Number(panel.dataset.sceneLine));
  // For the measurements: the panel is highlighted and open on the scene.
  performance.mark('code-panel');
})();
