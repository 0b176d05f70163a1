// site.mjs - writes the site of `make web` (node): every page, the index,
// rules.js and palette.css, and copies the site's static files.
//
//   node web/site.mjs SOURCE SITE MODULES
//
// Reads, in the source tree SOURCE: programs.json (the programs), the
// templates web/program.html.in, web/index.html.in and web/index-entry.html.in,
// web/content_security_policy.txt, web/glossary.json, the headers that own
// the layer's rules (site_rules.mjs), each program's sources, demo script and
// picture; and Prism from MODULES, the node_modules folder where web/package.json's
// packages are installed. Writes into SITE: NAME.html and NAME.png for each
// program, bare.html (the frame loop alone, the floor of the measurements),
// endless.html (the browser tests' program whose pass never ends),
// index.html, rules.js, palette.css, prism.js, and web/static/ as it stands.
// The programs themselves (NAME.wasm, NAME.asyncify.wasm) are the build's, beside them.
// A fault in an input stops it with one line naming the file, before
// anything is written.
import fs from 'node:fs';
import path from 'node:path';

import { pack } from './static/share_link.js';
import { readRules, rulesJs, paletteCss } from './site_rules.mjs';
import { indexHtml, legendHtml, pageHtml, panelHtml, programFiles } from './site_pages.mjs';

const floor = {
  name: 'bare',
  mouse: 'Nothing: each pass clears the page and shows it, the floor of every program\'s passes.',
};
// The browser tests' own program (tests/web/endless.cpp), which the index
// does not list either.
const endless = {
  name: 'endless',
  mouse: 'For the tests: a press left of the middle starts a pass that never ends, right of it one that traps.',
};
// Prism's core and its C++ grammar with the two it builds on, in order.
const prismComponents = ['prism-core', 'prism-clike', 'prism-c', 'prism-cpp'];

const [source, site, modules] = process.argv.slice(2);
if (!modules) {
  console.error('usage: node web/site.mjs SOURCE SITE MODULES');
  process.exit(2);
}

// The source tree, as site_pages.mjs reads it.
const tree = {
  read: (file) => fs.readFileSync(path.join(source, file), 'utf8'),
  exists: (file) => fs.existsSync(path.join(source, file)),
  list: (folder) => fs.readdirSync(path.join(source, folder)),
};

function json(file) {
  try {
    return JSON.parse(tree.read(file));
  } catch (error) {
    throw new Error(`${file}: ${error.message}`);
  }
}

// Prism's files in one script, under its licence.
function prismJs(prism) {
  const license = fs.readFileSync(path.join(prism, 'LICENSE'), 'utf8');
  const { version } = JSON.parse(fs.readFileSync(path.join(prism, 'package.json'), 'utf8'));
  return `/* Prism ${version} (prismjs from npm): ${prismComponents.join(', ')}.\n${license.trim()}\n*/\n` +
    prismComponents.map((c) => fs.readFileSync(path.join(prism, 'components', `${c}.min.js`), 'utf8')).join('\n') + '\n';
}

// Every file of the site but the static ones: its path in SITE, and what it holds.
async function siteFiles() {
  const { programs } = json('programs.json');
  const glossary = json('web/glossary.json').names;
  const rules = readRules((header) => tree.read(header));
  const colourNames = rules.palette.map((c) => c.name);
  const csp = tree.read('web/content_security_policy.txt').trim();
  const template = tree.read('web/program.html.in');

  const files = new Map();
  const index = [];
  for (const entry of programs) {
    const texts = new Map(programFiles(tree, programs, entry).map((f) => [f, tree.read(f)]));
    const extra = { legend: legendHtml(entry, colourNames), panel: panelHtml(entry, texts, glossary) };
    files.set(`${entry.name}.html`, pageHtml(template, csp, entry.name, entry.mouse, extra));
    files.set(`${entry.name}.png`, fs.readFileSync(path.join(source, entry.picture)));
    // The demo link packs its script as the page's "Copy link" does.
    index.push({ name: entry.name, mouse: entry.mouse, demo: await pack(tree.read(entry.script)) });
  }
  for (const page of [floor, endless]) files.set(`${page.name}.html`, pageHtml(template, csp, page.name, page.mouse));
  files.set('index.html', indexHtml(tree.read('web/index.html.in'), tree.read('web/index-entry.html.in'), csp, index));
  files.set('rules.js', rulesJs(rules));
  files.set('palette.css', paletteCss(rules.palette));
  files.set('prism.js', prismJs(path.join(modules, 'prismjs')));
  return files;
}

let files;
try {
  files = await siteFiles();
} catch (error) {
  console.error(`site.mjs: ${error.message}`);
  process.exit(1);
}
fs.mkdirSync(site, { recursive: true });
fs.cpSync(path.join(source, 'web', 'static'), site, { recursive: true });
for (const [file, content] of files) fs.writeFileSync(path.join(site, file), content);
