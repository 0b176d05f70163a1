// page_kit.mjs - writes what a page needs to compile a student's edit
// (node): the compiler, served compressed, and the kit, as a page's build
// worker (static/build_worker.js) reads them.
//
//   node web/page_kit.mjs SOURCE SITE TOOLS
//
// SOURCE is the source tree (bgi/backends/web_calls.txt names the import in
// which a program waits, which the Asyncify step needs), SITE the built site, with its kit (kit.mjs wrote SITE/kit/); TOOLS the
// node_modules folder of the site's toolchain (cmake/wasm/setup.sh), so
// that the page's compiler is the very one that built the site. Writes:
// - SITE/compiler/: @yowasp/clang's bundle.js as it stands, its modules and
//   resources gzipped (FILE.gz, inflated by the page with the browser's
//   DecompressionStream: any static server then sends 27 MB, not 104), and
//   binaryen.js gzipped, for the Asyncify step of a browser without JSPI;
// - SITE/kit/page.pack.gz: the kit's sources and headers, the inputs of every
//   program's link, and the prelude: a precompiled header of the system
//   headers that the layer's header brings into every program's file
//   (libc++'s <string> alone is three quarters of a second of parsing in a
//   page, the prelude a tenth of that, and the objects are byte for byte the
//   build's: tests/site/page_kit_test.mjs);
// - SITE/kit/page.json: each translation unit's compiler command (clang's
//   own -cc1 words, as its driver runs them for the build's arguments, the
//   prelude added), the archive its object goes into, each such archive's
//   members in order, and each program's wasm-ld words: the driver's first
//   step is done here once, not at every Run.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

import { packFiles } from './static/file_pack.js';
import { includedBy } from './static/edits.js';

const [source, site, tools] = process.argv.slice(2).map((a) => path.resolve(a));
if (!tools) {
  console.error('usage: node web/page_kit.mjs SOURCE SITE TOOLS');
  process.exit(2);
}
const callsFile = path.join(source, 'bgi', 'backends', 'web_calls.txt');
const sleeps = /^import (\w+) sleeps$/m.exec(fs.readFileSync(callsFile, 'utf8'))?.[1];
if (!sleeps) throw new Error(`page_kit.mjs: ${callsFile} marks no import as the one that sleeps`);
const kit = path.join(site, 'kit');
const require = createRequire(path.join(tools, 'package.json'));
const clangMain = require.resolve('@yowasp/clang');
const { runLLVM } = await import(pathToFileURL(clangMain).href);
const manifest = JSON.parse(fs.readFileSync(path.join(kit, 'manifest.json'), 'utf8'));

// The kit's files as the compiler's tree ({name: bytes | folder}) and as a
// flat map of their paths (/src/..., /obj/...).
const flat = new Map();
function treeOf(dir, at) {
  const tree = {};
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) {
      tree[e.name] = treeOf(p, `${at}/${e.name}`);
    } else {
      tree[e.name] = new Uint8Array(fs.readFileSync(p));
      flat.set(`${at}/${e.name}`, tree[e.name]);
    }
  }
  return tree;
}
const tree = { src: treeOf(path.join(kit, 'src'), '/src'), obj: treeOf(path.join(kit, 'obj'), '/obj') };

// ---- the driver's words ---------------------------------------------------

// What clang's driver would run for `args`: the words of each command it
// prints under -### (the first, "", is the driver itself).
async function driverCommands(args, files) {
  const out = [];
  const collect = (bytes) => bytes && out.push(Buffer.from(bytes).toString('utf8'));
  await runLLVM(['clang++', '-###', ...args], files, { stdout: collect, stderr: collect, decodeASCII: false });
  return out.join('').split('\n').filter((l) => l.startsWith(' "')).map((line) =>
    [...line.matchAll(/ (?:""|([^ "]+)|"((?:[^"\\]|\\.)*)")/g)].map((m) => m[1] ?? (m[2] ?? '').replace(/\\(.)/g, '$1'))
      .filter((w, i) => i > 0 || w !== ''));
}

const quiet = { fetchProgress: () => {} };
await runLLVM(null, {}, quiet);

// Each translation unit: its -cc1 words, and the flags that a precompiled
// header must share with it (all but the unit's own file names).
const units = [];
for (const unit of manifest.compile) {
  const [cc1] = await driverCommands(unit.args, tree);
  if (!cc1 || cc1[1] !== '-cc1') throw new Error(`page_kit.mjs: no -cc1 command for ${unit.file}`);
  const object = cc1[cc1.indexOf('-o') + 1];
  units.push({ source: unit.file, object, cc1 });
}
const flagsOf = (cc1) => cc1.filter((w, i, all) => !['-o', '-main-file-name'].includes(w) && !['-o', '-main-file-name'].includes(all[i - 1]))
  .slice(0, -1).join('\u0000');

// ---- the prelude ------------------------------------------------------------

// The system headers that the drawing helpers' header brings, through the
// layer's, into every file of the programs.
const srcText = (p) => (flat.has(p) ? Buffer.from(flat.get(p)).toString('utf8') : null);
const systemHeaders = new Set();
for (const header of includedBy('/src/common/drawing.h', srcText)) {
  for (const m of srcText(header).matchAll(/^\s*#\s*include\s*<([^>]+)>/gm)) systemHeaders.add(m[1]);
}
const prelude = `// The system headers that common/drawing.h brings into every program's file.\n` +
  [...systemHeaders].map((h) => `#include <${h}>\n`).join('');

// Built with the flags of the programs' files (the main file of the first program).
const model = units.find((u) => u.source === manifest.compile.find((c) => /CMakeFiles\/[a-z_]+\.dir\/[a-z_]+\.cpp\.obj$/.test(
  c.args[c.args.indexOf('-o') + 1]) && !c.file.startsWith('/src/bgi/'))?.file);
const pchPath = '/pch/prelude.pch', preludePath = '/pch/prelude.h';
const pchArgs = model.cc1.filter((w, i, all) => w !== '-main-file-name' && all[i - 1] !== '-main-file-name');
pchArgs[pchArgs.indexOf('-emit-obj')] = '-emit-pch';
pchArgs[pchArgs.indexOf('-o') + 1] = pchPath;
pchArgs.splice(pchArgs.length - 3, 3, '-x', 'c++-header', preludePath);
const preludeBytes = new TextEncoder().encode(prelude);
const made = await runLLVM(pchArgs, { ...tree, pch: { 'prelude.h': preludeBytes } },
  { stdout: null, stderr: (b) => b && process.stderr.write(b), decodeASCII: false });
const pch = made.pch['prelude.pch'];
const modelFlags = flagsOf(model.cc1);
for (const u of units) {
  // The layer's files are never compiled in a page: only the programs' and common/'s.
  u.editable = !u.source.startsWith('/src/bgi/');
  if (u.editable && flagsOf(u.cc1) === modelFlags) u.cc1.splice(u.cc1.indexOf('-x'), 0, '-include-pch', pchPath);
}

// ---- the links --------------------------------------------------------------

// The archive an object goes into, by CMake's naming: OBJ/D/CMakeFiles/L.dir/... in OBJ/D/libL.a.
const archiveOf = (object) => {
  const m = /^(.*)\/CMakeFiles\/([^/]+)\.dir\//.exec(object);
  return m ? `${m[1]}/lib${m[2]}.a` : null;
};
const programs = {};
const linked = new Set(['/obj/web_imports.txt']);
for (const [name, args] of Object.entries(manifest.link)) {
  const commands = await driverCommands([...args, '-o', `/${name}.wasm`], tree);
  const ld = commands.at(-1);
  if (!ld || !/wasm-ld$/.test(ld[0])) throw new Error(`page_kit.mjs: no wasm-ld command for ${name}`);
  const inputs = ld.filter((w) => w.startsWith('/obj/'));
  for (const input of inputs) linked.add(input);
  programs[name] = { ld: ld.slice(0, ld.indexOf('-o')).concat(ld.slice(ld.indexOf('-o') + 2)), inputs };
}
for (const u of units) {
  const archive = archiveOf(u.object);
  u.archive = archive && linked.has(archive) ? archive : null;
}

// The members of an archive, in its order: a GNU archive's headers (60
// bytes each: the name, "/" ending it or "/N" its place in the table of
// long names, and the size in decimal at 48), less the symbol table.
function memberNames(bytes) {
  const text = (from, to) => Buffer.from(bytes.subarray(from, to)).toString('latin1');
  const names = [];
  let longNames = '';
  for (let at = 8; at + 60 <= bytes.length;) {
    const name = text(at, at + 16).trimEnd(), size = Number(text(at + 48, at + 58).trim());
    if (name === '//') longNames = text(at + 60, at + 60 + size);
    else if (/^\/\d+$/.test(name)) names.push(longNames.slice(Number(name.slice(1))).split('/\n')[0]);
    else if (name !== '/') names.push(name.replace(/\/$/, ''));
    at += 60 + size + (size % 2);
  }
  return names;
}
// An archive that a page makes again (one of an editable unit's) is made
// from its members as the build made it, so each member's object is in the kit.
const archives = {};
for (const archive of new Set(units.filter((u) => u.editable && u.archive).map((u) => u.archive))) {
  archives[archive] = memberNames(flat.get(archive)).map((member) => {
    const unit = units.find((u) => u.archive === archive && u.object.endsWith(`/${member}`));
    if (!unit) throw new Error(`page_kit.mjs: ${archive} holds ${member}, which no unit compiles`);
    linked.add(unit.object);
    return unit.object;
  });
}

// ---- writing ----------------------------------------------------------------

const gzip = (bytes) => zlib.gzipSync(bytes, { level: 9 });
const compilerDir = path.join(site, 'compiler');
fs.rmSync(compilerDir, { recursive: true, force: true });
fs.mkdirSync(compilerDir, { recursive: true });
const gen = path.dirname(clangMain);
fs.copyFileSync(clangMain, path.join(compilerDir, 'bundle.js'));
const compilerFiles = {};
const served = (dir, file, as = file) => {
  const raw = fs.readFileSync(path.join(dir, file));
  const packed = gzip(raw);
  fs.writeFileSync(path.join(compilerDir, `${as}.gz`), packed);
  compilerFiles[as] = { raw: raw.length, gz: packed.length };
};
for (const file of fs.readdirSync(gen).filter((f) => /\.(wasm|tar)$/.test(f)).sort()) served(gen, file);
const binaryenMain = require.resolve('binaryen');
served(path.dirname(binaryenMain), path.basename(binaryenMain), 'binaryen.js');

const packed = [...flat].filter(([p]) => p.startsWith('/src/') || linked.has(p));
packed.push([preludePath, preludeBytes], [pchPath, pch]);
const pack = gzip(packFiles(packed));
fs.writeFileSync(path.join(kit, 'page.pack.gz'), pack);
const version = (dir) => JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8')).version;
const page = {
  about: 'What a page compiles an edit with (web/page_kit.mjs): the compiler in compiler/ (FILE.gz inflated to FILE), ' +
    'the kit\'s files in page.pack.gz (a pack of static/file_pack.js), each unit\'s -cc1 words and each program\'s wasm-ld words.',
  compiler: { version: version(path.dirname(gen)), binaryen: version(path.dirname(binaryenMain)), files: compilerFiles },
  pack: { file: 'page.pack.gz', gz: pack.length },
  prelude: { header: preludePath, pch: pchPath },
  sleeps,
  units,
  archives,
  programs,
};
fs.writeFileSync(path.join(kit, 'page.json'), `${JSON.stringify(page, null, 1)}\n`);
