// site_pages.mjs - the parts of the site's pages, as HTML text: a program's
// code panel and legend, its page and its entry on the index, filled into
// the templates of web/. Used by site.mjs; pure but for `tree`, the source
// tree as site.mjs reads it: { read(path), exists(path), list(folder) }.
//
// A program's panel shows its sources as they stand: its main file, the .h
// and .cpp files of its folder (less the main files of the other programs
// there) and the files of common/ that they include, transitively, each
// header with the .cpp beside it. It opens on the function that draws the
// scene; its parts link to the lines that define their functions, each
// looked up in the file programs.json names for it. The panel lists the
// Turkish names its files use (glossary.json). The legend shows each menu
// box as a button in its palette colour (palette.css). Faults in the list
// or the sources throw, saying which program and file.
//
// Sections: HTML - sources - definitions - panel - pages.

import { createHash } from 'node:crypto';
import path from 'node:path';

import { definitions } from './static/definitions.js';

// ---- HTML ------------------------------------------------------------------

// Text for HTML, in an element or in a quoted attribute.
export const escapeHtml = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// A line of programs.json's prose: its code spans lose their marks.
export const prose = (s) => escapeHtml(s.replaceAll('`', ''));

// The template with each @NAME@ replaced by values[NAME], in one go (a value
// is never read again); a mark without a value, or a value that no mark
// takes (a part of the page that would be missing), throws.
export function fill(template, values, what) {
  const taken = new Set();
  const filled = template.replace(/@([A-Z_]+)@/g, (mark, name) => {
    if (!(name in values)) throw new Error(`${what}: ${mark} has no value`);
    taken.add(name);
    return values[name];
  });
  const left = Object.keys(values).filter((name) => !taken.has(name));
  if (left.length) throw new Error(`${what}: the template has no ${left.map((name) => `@${name}@`).join(', ')}`);
  return filled;
}

// ---- sources ---------------------------------------------------------------

const isSource = (file) => /\.(h|cpp)$/.test(file);

// Headers before their .cpp, then by name.
export function byName(a, b) {
  const key = (f) => [f.replace(/\.(h|cpp)$/, ''), f.endsWith('.h') ? 0 : 1];
  const [sa, ea] = key(a), [sb, eb] = key(b);
  return sa < sb ? -1 : sa > sb ? 1 : ea - eb;
}

// The files of common/ that `text` includes.
function commonIncludes(text) {
  return [...text.matchAll(/^\s*#\s*include\s+"(common\/[^"]+)"/gm)].map((m) => m[1]);
}

// The program's files in tab order: its main file, the rest of its folder,
// then what they use of common/.
export function programFiles(tree, programs, entry) {
  const { name, folder, main } = entry;
  if (!tree.exists(main)) throw new Error(`${name}: its main file ${main} is not there`);
  const folderFiles = tree.list(folder).filter(isSource).sort(byName).map((f) => `${folder}/${f}`);
  const mains = programs.map((p) => p.main);
  const shown = [main, ...folderFiles.filter((f) => !mains.includes(f))];

  const common = new Set();
  const queue = [...shown];
  while (queue.length) {
    for (const header of commonIncludes(tree.read(queue.shift()))) {
      const beside = header.replace(/\.h$/, '.cpp');
      for (const f of [header, beside]) {
        if (common.has(f) || !tree.exists(f)) continue;
        common.add(f);
        queue.push(f);
      }
    }
  }
  return [...shown, ...[...common].sort(byName)];
}

// ---- definitions -----------------------------------------------------------

// definitions(text, name) is static/definitions.js's, which an edited page reads too.
export { definitions };

// The line of `file`, one of the program's shown files, that defines `name`.
export function where(program, texts, file, name) {
  if (!texts.has(file)) throw new Error(`programs.json: ${program}: ${file} (for ${name}) is not one of the files its panel shows`);
  const lines = definitions(texts.get(file), name);
  if (lines.length !== 1) {
    throw new Error(`programs.json: ${program}: ${lines.length ? 'more than one definition' : 'no definition'} of ${name} in ${file}` +
                    (lines.length ? ` (lines ${lines.join(', ')})` : ''));
  }
  return { file, line: lines[0] };
}

// ---- panel -----------------------------------------------------------------

// The glossary's entries for the names that `texts` use, in its order.
export function glossaryHtml(glossary, texts) {
  const all = [...texts.values()].join('\n');
  const used = glossary.filter(([name]) => new RegExp(`\\b${name}\\b`).test(all));
  if (!used.length) return '';
  const items = used.map(([name, meaning, what]) =>
    `<dt><code>${escapeHtml(name)}</code></dt><dd data-meaning="${escapeHtml(meaning)}"><i>${escapeHtml(meaning)}</i>: ${escapeHtml(what)}</dd>`);
  return `<details class="glossary">\n<summary>The Turkish names in the code</summary>\n<dl>\n${items.join('\n')}\n</dl>\n</details>\n`;
}

// The tab label: the program's own files by name, common/'s with the folder.
const label = (file) => (file.startsWith('common/') ? file : path.basename(file));

// The menu boxes as buttons: each in its colour (a class of palette.css,
// since a page allows no style attribute), and the canvas pixel that a
// press on it presses, the centre of the box's outline. With a menu, its
// buttons say it all (and #status what the mouse does); without one, a line
// on the mouse. A menu of modes that draws no mark of the one chosen
// (`chosen`, the one at the start) has each box's outline too, and the
// chosen one pressed: the page follows the presses inside them (legend.js).
export function legendHtml(entry, colourNames) {
  const menu = entry.menu || [];
  if (entry.chosen !== undefined && !menu.some(([, does]) => does === entry.chosen))
    throw new Error(`programs.json: ${entry.name}: chosen '${entry.chosen}' is none of its menu's boxes`);
  const boxes = menu.map(([colour, does, [left, top, right, bottom]]) => {
    if (!colourNames.includes(colour)) throw new Error(`programs.json: ${entry.name}: no palette colour ${colour}`);
    const x = (left + right) >> 1, y = (top + bottom) >> 1;
    const mode = entry.chosen === undefined ? ''
      : ` data-outline="${left} ${top} ${right} ${bottom}" aria-pressed="${does === entry.chosen}"`;
    return `<li><button type="button" data-x="${x}" data-y="${y}"${mode} title="Presses the ${colour.toLowerCase()} box ` +
      `at (${x}, ${y})"><span class="box colour-${colour}" aria-hidden="true"></span>${prose(does)}</button></li>`;
  });
  return '<section id="legend" aria-labelledby="legend-title">\n' +
    (boxes.length ? `<h2 id="legend-title">Menu</h2>\n<ul class="boxes">\n${boxes.join('\n')}\n</ul>\n`
      : `<h2 id="legend-title">Mouse</h2>\n<p>${prose(entry.legend)}</p>\n`) + '</section>\n';
}

// A link to a line; with `fn`, the function defined there, which an edited
// page looks for again.
function linkHtml(at, inner, fn = null) {
  const defines = fn === null ? '' : ` data-function="${escapeHtml(fn)}"`;
  return `<a href="#${escapeHtml(at.file)}:${at.line}" data-file="${escapeHtml(at.file)}" data-line="${at.line}"${defines}>${inner}</a>`;
}

// The hash of a program's shipped files (their paths and texts, in tab
// order): a link's edits carry it, and say so when they were made against
// other files than the page's.
export const sourcesHash = (texts) => createHash('sha256').update(JSON.stringify([...texts])).digest('hex').slice(0, 16);

// The controls that edit the panel's files and run them, the build's
// report, and the question before a reset (static/edit_run.js).
const editHtml = '<div class="edit-bar" role="group" aria-label="Editing the code">\n' +
  '<button type="button" id="edit" aria-pressed="false">Edit</button>\n' +
  '<button type="button" id="run" title="Compiles the edited files here, in the page, and runs them (Ctrl+Enter in the editor)" disabled>Run</button>\n' +
  '<button type="button" id="reset" disabled>Reset</button>\n' +
  '<button type="button" id="download-edits" disabled>Download edits</button>\n' +
  '</div>\n' +
  '<section id="build" aria-labelledby="build-title" hidden>\n<h3 id="build-title">The build</h3>\n' +
  '<p class="build-said" role="status"></p>\n<progress max="1" value="0" aria-labelledby="build-title" hidden></progress>\n' +
  '<ol class="diagnostics" aria-label="The compiler\'s errors and warnings"></ol>\n</section>\n' +
  '<dialog id="reset-ask" aria-labelledby="reset-title">\n<p id="reset-title">Give back the shipped files? Your edits of ' +
  'this program go, here and in this browser\'s record.</p>\n<form method="dialog">\n' +
  '<button type="submit" value="reset">Reset the files</button> <button type="submit" value="keep" autofocus>Keep my edits</button>\n' +
  '</form>\n</dialog>\n';

export function fileHtml(file, text, index) {
  const lines = text.split('\n').length - (text.endsWith('\n') ? 1 : 0);
  const numbers = Array.from({ length: lines }, (_, i) => i + 1).join('\n');
  // The text right after <code>: a newline after <pre> itself would be dropped.
  return `<div class="file" role="tabpanel" id="file-${index}" aria-labelledby="tab-${index}" data-path="${escapeHtml(file)}" hidden>` +
    `<pre><span class="lines" aria-hidden="true">${numbers}</span><code class="language-cpp">${escapeHtml(text)}</code></pre></div>\n`;
}

// The code panel of `entry`, whose files are `texts` (path to text, in tab
// order), with the scripts that bring it to life.
export function panelHtml(entry, texts, glossary) {
  const { name } = entry;
  for (const [file, text] of texts) {
    // The page's text would differ from the file: HTML reads CR LF as LF.
    if (text.includes('\r')) throw new Error(`${file}: carriage returns; the page would not show the file as it is`);
  }
  const files = [...texts.keys()];
  const [sceneFile, sceneFunction] = entry.scene;
  const scene = where(name, texts, sceneFile, sceneFunction);
  const parts = entry.parts.map(([what, file, fn]) =>
    `<li>${linkHtml(where(name, texts, file, fn), `${prose(what)} <code>${escapeHtml(fn)}</code>`, fn)}</li>`);
  const tabs = files.map((f, i) =>
    `<button type="button" role="tab" id="tab-${i}" aria-controls="file-${i}" aria-selected="false" title="${escapeHtml(f)}">${escapeHtml(label(f))}</button>`);
  return `<aside id="code" aria-label="The code that draws the picture" data-scene-file="${escapeHtml(scene.file)}" ` +
    `data-scene-line="${scene.line}" data-sources="${sourcesHash(texts)}">\n` +
    `<p class="scene">Each pass draws ${linkHtml(scene, `<code>${escapeHtml(sceneFunction)}</code>`, sceneFunction)}:</p>\n` +
    `<ol class="parts">\n${parts.join('\n')}\n</ol>\n` + glossaryHtml(glossary, texts) +
    editHtml +
    `<div class="tabs" role="tablist" aria-label="Source files">\n${tabs.join('\n')}\n</div>\n` +
    files.map((f, i) => fileHtml(f, texts.get(f), i)).join('') +
    '</aside>\n' +
    '<script src="prism.js" data-manual defer></script>';
}

// ---- pages -----------------------------------------------------------------

// A program's page from program.html.in. `extra`, for a program of the
// list: its legend and code panel, and the style sheets they use.
export function pageHtml(template, csp, name, mouse, extra) {
  return fill(template, {
    CSP: csp, NAME: escapeHtml(name), MOUSE: prose(mouse),
    STYLES: extra ? '<link rel="stylesheet" href="code.css">\n<link rel="stylesheet" href="palette.css">' : '',
    LEGEND: extra ? extra.legend : '',
    CODE_PANEL: extra ? extra.panel : '',
  }, `${name}'s page`);
}

// The index from index.html.in, with an entry of index-entry.html.in for
// each program: its page, picture, line on the mouse and demo link (`demo`,
// its demo script packed as a link packs it).
export function indexHtml(template, entryTemplate, csp, programs) {
  const entries = programs.map(({ name, mouse, demo }) =>
    fill(entryTemplate, { NAME: name, MOUSE: prose(mouse), DEMO: demo }, `${name}'s entry on the index`));
  return fill(template, { CSP: csp, ENTRIES: entries.join('') }, 'the index');
}
