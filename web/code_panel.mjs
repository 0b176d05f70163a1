// code_panel.mjs - puts each program's code panel into its page, when the
// site is built (node).
//
//   node code_panel.mjs SOURCE SITE PRISM
//
// SOURCE is the source tree, SITE the site folder with the pages already
// written, PRISM the prismjs package (npm) to take the highlighter from.
// The programs and their panels come from programs.json. A program's panel
// shows its sources as they stand: its main file, the .h and .cpp files of
// its folder (less the main files of the other programs there) and the files
// of common/ that they include, transitively, each header with the .cpp
// beside it. It opens on the function that draws the scene; its parts link
// to the lines that define their functions, each looked up in the file the
// list names for it. The panel lists the Turkish names its files use
// (glossary.json). The legend of the mouse shows each menu box as a button
// in the colour the layer gives its palette name (bgi/raster/colour.h, written out
// as palette.css). The legend and the panel take the places of the page's
// <!--legend--> and <!--code-panel--> marks.
//
// Sections: sources - definitions - colours - names - HTML - pages.
import fs from 'node:fs';
import path from 'node:path';

import { pack } from './share_link.js';

const [source, site, prism] = process.argv.slice(2);
if (!prism) fail('usage: node code_panel.mjs SOURCE SITE PRISM');

function fail(message) {
  console.error(`code_panel: ${message}`);
  process.exit(1);
}

function read(relative) {
  return fs.readFileSync(path.join(source, relative), 'utf8');
}

// ---- sources ---------------------------------------------------------------

const isSource = (file) => /\.(h|cpp)$/.test(file);

// Headers before their .cpp, then by name.
function byName(a, b) {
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
function programFiles(entry) {
  const { name, folder, main } = entry;
  if (!fs.existsSync(path.join(source, main))) fail(`${name}: its main file ${main} is not there`);
  const folderFiles = fs.readdirSync(path.join(source, folder)).filter(isSource).sort(byName)
    .map((f) => `${folder}/${f}`);
  const mains = programs.map((p) => p.main);
  const shown = [main, ...folderFiles.filter((f) => !mains.includes(f))];

  const common = new Set();
  const queue = [...shown];
  while (queue.length) {
    for (const header of commonIncludes(read(queue.shift()))) {
      const beside = header.replace(/\.h$/, '.cpp');
      for (const f of [header, beside]) {
        if (common.has(f) || !fs.existsSync(path.join(source, f))) continue;
        common.add(f);
        queue.push(f);
      }
    }
  }
  return [...shown, ...[...common].sort(byName)];
}

// ---- definitions -----------------------------------------------------------

const escapeRegExp = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// The line numbers (from 1) where `text` defines function `name` (`Class::f`
// for a member): a line, not a comment or a preprocessor line, that names
// the function before its "(" and reaches a "{" before any ";" (a
// declaration or a call has none).
function definitions(text, name) {
  const start = new RegExp(`^[ \\t]*[^\\s#/].*?(?<![\\w:.>])${escapeRegExp(name)}\\s*\\(`, 'gm');
  const found = [];
  for (const m of text.matchAll(start)) {
    const after = text.slice(m.index + m[0].length);
    const brace = after.indexOf('{'), semicolon = after.indexOf(';');
    if (brace >= 0 && (semicolon < 0 || brace < semicolon)) found.push(text.slice(0, m.index).split('\n').length);
  }
  return found;
}

// The line of `file`, one of the program's shown files, that defines `name`.
function where(program, texts, file, name) {
  if (!texts.has(file)) fail(`programs.json: ${program}: ${file} (for ${name}) is not one of the files its panel shows`);
  const lines = definitions(texts.get(file), name);
  if (lines.length !== 1) {
    fail(`programs.json: ${program}: ${lines.length ? 'more than one definition' : 'no definition'} of ${name} in ${file}` +
         (lines.length ? ` (lines ${lines.join(', ')})` : ''));
  }
  return { file, line: lines[0] };
}

// ---- colours ---------------------------------------------------------------

// The palette as the layer shows it: bgi/raster/colour.h's kPalette, one entry a
// line, `0xRRGGBB,  // NAME`.
function palette() {
  const table = read('bgi/raster/colour.h').match(/kPalette\[16\]\s*=\s*\{([^}]*)\}/);
  if (!table) fail('bgi/raster/colour.h has no kPalette[16] table');
  const rgb = new Map();
  for (const m of table[1].matchAll(/0x([0-9A-Fa-f]{6}),?\s*\/\/\s*([A-Z]+)/g)) {
    const v = parseInt(m[1], 16);
    rgb.set(m[2], [v >> 16, v >> 8 & 255, v & 255]);
  }
  if (rgb.size !== 16) fail(`bgi/raster/colour.h: ${rgb.size} palette entries read, not 16`);
  return rgb;
}

// ---- names -----------------------------------------------------------------

// The glossary's entries for the names that `texts` use, in its order.
function glossaryHtml(texts) {
  const all = [...texts.values()].join('\n');
  const used = glossary.filter(([name]) => new RegExp(`\\b${name}\\b`).test(all));
  if (!used.length) return '';
  const items = used.map(([name, meaning, what]) =>
    `<dt><code>${escapeHtml(name)}</code></dt><dd data-meaning="${escapeHtml(meaning)}"><i>${escapeHtml(meaning)}</i>: ${escapeHtml(what)}</dd>`);
  return `<details class="glossary">\n<summary>The Turkish names in the code</summary>\n<dl>\n${items.join('\n')}\n</dl>\n</details>\n`;
}

// ---- HTML ------------------------------------------------------------------

const escapeHtml = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// The tab label: the program's own files by name, common/'s with the folder.
const label = (file) => (file.startsWith('common/') ? file : path.basename(file));

// The menu boxes as buttons: each in its colour (a class of palette.css,
// since a page allows no style attribute), and the canvas pixel that a
// press on it presses, the centre of the box's outline.
function legendHtml(entry, colours) {
  const boxes = (entry.menu || []).map(([colour, does, [left, top, right, bottom]]) => {
    if (!colours.get(colour)) fail(`programs.json: ${entry.name}: no palette colour ${colour}`);
    const x = (left + right) >> 1, y = (top + bottom) >> 1;
    return `<li><button type="button" data-x="${x}" data-y="${y}" title="Presses the ${colour.toLowerCase()} box ` +
      `at (${x}, ${y})"><span class="box colour-${colour}" aria-hidden="true"></span>${escapeHtml(does)}</button></li>`;
  });
  // With a menu, its buttons say it all (and #status what the mouse does);
  // without one, a line on the mouse.
  return '<section id="legend" aria-labelledby="legend-title">\n' +
    (boxes.length ? `<h2 id="legend-title">Menu</h2>\n<ul class="boxes">\n${boxes.join('\n')}\n</ul>\n`
      : `<h2 id="legend-title">Mouse</h2>\n<p>${escapeHtml(entry.legend)}</p>\n`) + '</section>\n';
}

// One rule a palette colour, for the legend's boxes.
function paletteCss(colours) {
  return '/* palette.css - the layer\'s palette (bgi/raster/colour.h), written when the site is built. */\n' +
    [...colours].map(([name, rgb]) => `.colour-${name} { border-color: rgb(${rgb.join(', ')}); }`).join('\n') + '\n';
}

function linkHtml(at, inner) {
  return `<a href="#${escapeHtml(at.file)}:${at.line}" data-file="${escapeHtml(at.file)}" data-line="${at.line}">${inner}</a>`;
}

function fileHtml(file, text, index) {
  const lines = text.split('\n').length - (text.endsWith('\n') ? 1 : 0);
  const numbers = Array.from({ length: lines }, (_, i) => i + 1).join('\n');
  // The text right after <code>: a newline after <pre> itself would be dropped.
  return `<div class="file" role="tabpanel" id="file-${index}" aria-labelledby="tab-${index}" data-path="${escapeHtml(file)}" hidden>` +
    `<pre><span class="lines" aria-hidden="true">${numbers}</span><code class="language-cpp">${escapeHtml(text)}</code></pre></div>\n`;
}

function panelHtml(name, entry, files, colours) {
  const texts = new Map(files.map((f) => [f, read(f)]));
  for (const [file, text] of texts) {
    // The page's text would differ from the file: HTML reads CR LF as LF.
    if (text.includes('\r')) fail(`${file}: carriage returns; the page would not show the file as it is`);
  }
  const [sceneFile, sceneFunction] = entry.scene;
  const scene = where(name, texts, sceneFile, sceneFunction);
  const parts = entry.parts.map(([what, file, fn]) =>
    `<li>${linkHtml(where(name, texts, file, fn), `${escapeHtml(what)} <code>${escapeHtml(fn)}</code>`)}</li>`);
  const tabs = files.map((f, i) =>
    `<button type="button" role="tab" id="tab-${i}" aria-controls="file-${i}" aria-selected="false" title="${escapeHtml(f)}">${escapeHtml(label(f))}</button>`);
  return `<aside id="code" aria-label="The code that draws the picture" data-scene-file="${escapeHtml(scene.file)}" data-scene-line="${scene.line}">\n` +
    `<p class="scene">Each pass draws ${linkHtml(scene, `<code>${escapeHtml(sceneFunction)}</code>`)}:</p>\n` +
    `<ol class="parts">\n${parts.join('\n')}\n</ol>\n` + glossaryHtml(texts) +
    `<div class="tabs" role="tablist" aria-label="Source files">\n${tabs.join('\n')}\n</div>\n` +
    files.map((f, i) => fileHtml(f, texts.get(f), i)).join('') +
    '</aside>\n' +
    '<script src="prism.js" data-manual defer></script>';
}

// What the page's head gains: the panel's style and the palette's.
function styleHtml() {
  return '<link rel="stylesheet" href="code.css">\n<link rel="stylesheet" href="palette.css">\n</head>';
}

// ---- pages -----------------------------------------------------------------

const programs = JSON.parse(read('programs.json')).programs;
const glossary = JSON.parse(read('web/glossary.json')).names;
const colours = palette();
const marks = ['<!--legend-->', '<!--code-panel-->', '</head>'];

for (const entry of programs) {
  const { name } = entry;
  const page = path.join(site, `${name}.html`);
  const html = fs.readFileSync(page, 'utf8');
  for (const mark of marks) if (!html.includes(mark)) fail(`${page} has no ${mark} mark`);
  const panel = panelHtml(name, entry, programFiles(entry), colours);
  // Functions, not strings: "$" in the sources stays as it is.
  fs.writeFileSync(page, html.replace(marks[0], () => legendHtml(entry, colours)).replace(marks[1], () => panel)
    .replace(marks[2], styleHtml));
}
fs.writeFileSync(path.join(site, 'palette.css'), paletteCss(colours));

// The index's "watch the demo" links: each program's page with its demo
// script packed into the address by the page's own packing.
const index = path.join(site, 'index.html');
let indexHtml = fs.readFileSync(index, 'utf8');
for (const { name, script } of programs) {
  const mark = `#script=DEMO-${name}"`;
  if (!indexHtml.includes(mark)) fail(`${index} has no ${mark} mark`);
  const packed = await pack(read(script));
  indexHtml = indexHtml.replace(mark, () => `#script=${packed}"`);
}
fs.writeFileSync(index, indexHtml);

// Prism's core and its C++ grammar with the two it builds on, in order.
const components = ['prism-core', 'prism-clike', 'prism-c', 'prism-cpp'];
const license = fs.readFileSync(path.join(prism, 'LICENSE'), 'utf8');
const version = JSON.parse(fs.readFileSync(path.join(prism, 'package.json'), 'utf8')).version;
fs.writeFileSync(path.join(site, 'prism.js'),
  `/* Prism ${version} (prismjs from npm): ${components.join(', ')}.\n${license.trim()}\n*/\n` +
  components.map((c) => fs.readFileSync(path.join(prism, 'components', `${c}.min.js`), 'utf8')).join('\n') + '\n');
fs.copyFileSync(path.join(source, 'web', 'code.css'), path.join(site, 'code.css'));
