// The page's kit (web/page_kit.mjs), as a page's build worker uses it
// (web/static/build_steps.js, run here in node on the site's compiler):
// every unit a page may compile, with its -cc1 words and the prelude,
// gives the build's very object; each program, its every such file touched
// by an edit that changes no code, links to the very NAME.wasm the site
// serves (each archive made again, each link run as the build ran it); and
// a program calling a function no file defines fails to link, naming it,
// while one importing a call of its own links but is refused at its start.
// BGI_SITE_DIR is the built site, BGI_WASM_TOOLS the toolchain's install.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const [site, tools] = ['BGI_SITE_DIR', 'BGI_WASM_TOOLS'].map((name) => {
  if (!process.env[name]) throw new Error(`${name} is not set (ctest sets it)`);
  return path.resolve(process.env[name]);
});
const load = (file) => import(pathToFileURL(path.join(site, file)).href);
const require = createRequire(path.join(tools, 'package.json'));
const { runLLVM } = await import(pathToFileURL(require.resolve('@yowasp/clang')).href);
const { Builds } = await load('build_steps.js');
const { unpackFiles } = await load('file_pack.js');
const { Program } = await load('program.js');
const { wasiImports } = await load('wasi.js');

const kit = JSON.parse(fs.readFileSync(path.join(site, 'kit', 'page.json'), 'utf8'));
const files = unpackFiles(new Uint8Array(zlib.gunzipSync(fs.readFileSync(path.join(site, 'kit', kit.pack.file)))));
await runLLVM(null, {}, { fetchProgress: () => {} });
const builds = new Builds({ runLLVM, kit, files });
const text = (p) => Buffer.from(files.get(p)).toString('utf8');
const built = (object) => fs.readFileSync(path.join(site, 'kit', object));

test('each unit a page compiles gives the build\'s object, byte for byte, the prelude and all', async () => {
  const units = kit.units.filter((u) => u.editable);
  assert.ok(units.length >= 15 && units.every((u) => u.cc1.includes('-include-pch')), 'every program file takes the prelude');
  for (const unit of units) {
    const { object } = await builds.compile(unit, new Map());
    assert.ok(object && Buffer.from(object).equals(built(unit.object)), unit.source);
  }
});

test('each program, all of its files edited without a change of code, links to the NAME.wasm the site serves', async () => {
  for (const name of Object.keys(kit.programs)) {
    // A blank line at each file's end moves no line before it.
    const edits = new Map(builds.unitsOf(name).map((u) => [u.source.slice('/src/'.length), `${text(u.source)}\n`]));
    const result = await builds.build(name, edits);
    assert.deepEqual(result.diagnostics, [], name);
    assert.deepEqual(result.compiled.sort(), [...edits.keys()].sort(), `${name}: the units compiled`);
    assert.ok(Buffer.from(result.wasm).equals(fs.readFileSync(path.join(site, `${name}.wasm`))), `${name}: the very program`);
  }
});

test('a call that no file defines is a link error naming it; an import of its own links, and is refused at the start', async () => {
  const file = 'beziercurve/editor.cpp';
  const source = text(`/src/${file}`);
  const undefinedCall = await builds.build('bezier_edit', new Map([[file,
    source.replace('void SahneCiz(Egri egri) {\n', 'void sayfa_ac(const char*);\n\nvoid SahneCiz(Egri egri) {\n    sayfa_ac("x");\n')]]));
  assert.equal(undefinedCall.wasm, null);
  assert.deepEqual(undefinedCall.diagnostics.map((d) => [d.path, d.severity, d.message.split(':')[0]]),
    [[file, 'error', 'undefined function sayfa_ac(char const*)']]);

  const ownImport = await builds.build('bezier_edit', new Map([[file, source.replace('void SahneCiz(Egri egri) {\n',
    '__attribute__((import_module("env"), import_name("fetch"))) void sayfa(int);\n\n' +
    'void SahneCiz(Egri egri) {\n    sayfa(1);\n')]]));
  assert.ok(ownImport.wasm, 'it links: wasm-ld takes an import it is told of');
  const module = await WebAssembly.compile(ownImport.wasm);
  const program = new Program(module, { sleeps: 'asyncify', args: ['bezier_edit'], host: {} });
  const imports = { env: { ...program.imports(), bgi_wait: () => {} },
    wasi_snapshot_preview1: wasiImports({ memory: () => null, write: () => {} }) };
  await assert.rejects(WebAssembly.instantiate(module, imports), (e) => e instanceof WebAssembly.LinkError && /fetch/.test(e.message),
    'it gets the layer\'s calls and the WASI calls, nothing else');
});
