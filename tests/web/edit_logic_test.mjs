// edit_logic_test.mjs - the pure logic of editing in node, as the site
// serves it (BGI_SITE_DIR): the compiler's and the linker's words as
// diagnostics, the patch (each case applied by git apply), which units an
// edit compiles again, a record of edits read back from a link or the
// browser, the link's word of edits bounded, and the pack of the kit's files.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { pathToFileURL } from 'node:url';

const site = process.env.BGI_SITE_DIR;
if (!site) throw new Error('BGI_SITE_DIR is not set (ctest sets it; see tests/CMakeLists.txt)');
const load = (file) => import(pathToFileURL(path.join(path.resolve(site), file)).href);

const { compilerDiagnostics, linkerDiagnostics, lineNaming, shortName } = await load('diagnostics.js');
const { fileDiff } = await load('patch.js');
const { changedFiles, includedBy, readRecord, unitsToCompile, unpackEdits } = await load('edits.js');
const { packFiles, unpackFiles } = await load('file_pack.js');
const { emptyView, linkEnd, pack, viewLine } = await load('share_link.js');
const { scriptOf } = await load('address.js');

test("clang's words: one entry a warning or an error at its place, notes and code left out", () => {
  const output = [
    'In file included from /src/beziercurve/editor.cpp:1:',
    "/src/beziercurve/editor.h:12:5: error: unknown type name 'flot'",
    '   12 | flot x;',
    '      | ^',
    "/src/beziercurve/editor.cpp:71:22: error: expected ';' after expression",
    "/src/beziercurve/editor.cpp:40:9: warning: unused variable 'k' [-Wunused-variable]",
    "/src/beziercurve/editor.h:3:1: note: previous definition is here",
    "/src/common/drawing.h:2:10: fatal error: 'nope.h' file not found",
    "clang++: error: no such file or directory: '/src/x.cpp'",
    '2 errors generated.',
  ].join('\n');
  assert.deepEqual(compilerDiagnostics(output), [
    { path: 'beziercurve/editor.h', line: 12, column: 5, severity: 'error', message: "unknown type name 'flot'" },
    { path: 'beziercurve/editor.cpp', line: 71, column: 22, severity: 'error', message: "expected ';' after expression" },
    { path: 'beziercurve/editor.cpp', line: 40, column: 9, severity: 'warning', message: "unused variable 'k' [-Wunused-variable]" },
    { path: 'common/drawing.h', line: 2, column: 10, severity: 'error', message: "'nope.h' file not found" },
    { path: '', line: 0, column: 0, severity: 'error', message: "no such file or directory: '/src/x.cpp'" },
  ]);
});

test("wasm-ld's undefined function: named, at the line of the file that calls it", () => {
  const text = 'void Yok(int);\n\nvoid S() {\n    // Yok(1) was here\n    Yok(3);\n}\n';
  const sources = { '/obj/beziercurve/libbeziercurve.a(editor.cpp.obj)': 'beziercurve/editor.cpp' };
  const entries = linkerDiagnostics([
    'wasm-ld: error: /obj/beziercurve/libbeziercurve.a(editor.cpp.obj): undefined symbol: Yok(int)',
    'wasm-ld: error: duplicate symbol: SahneCiz(Egri)',
    '>>> defined in /obj/a.obj',
  ].join('\n'), (input) => sources[input] ?? null, (p) => (p === 'beziercurve/editor.cpp' ? text : null));
  assert.deepEqual(entries, [
    { path: 'beziercurve/editor.cpp', line: 5, column: 0, severity: 'error',
      message: 'undefined function Yok(int): no file of the program or of the layer defines it' },
    { path: '', line: 0, column: 0, severity: 'error', message: 'duplicate symbol: SahneCiz(Egri)' },
  ]);
  for (const [symbol, name] of [['Yok(int)', 'Yok'], ['bgi::line(int, int, int, int)', 'line'],
    ['(anonymous namespace)::scene()', 'scene'], ['f(int (*)(int))', 'f'], ['kVar', 'kVar']]) assert.equal(shortName(symbol), name, symbol);
  // A call first, else a declaration; never a comment.
  assert.equal(lineNaming('int f(int);\nint g() { return f(2); }\n', 'f'), 2);
  assert.equal(lineNaming('int f(int);\n', 'f'), 1);
  assert.equal(lineNaming('x = 1; // f(2)\n', 'f'), 0);
});

test('a patch of each kind of edit is taken by git apply and makes the edited file', () => {
  const base = `${Array.from({ length: 30 }, (_, i) => `line ${i + 1}`).join('\n')}\n`;
  const cases = [
    ['a line', base, base.replace('line 10\n', 'line ten\n')],
    ['the first line', base, base.replace('line 1\n', 'first\n')],
    ['the last line', base, base.replace('line 30\n', 'end\n')],
    ['two hunks', base, base.replace('line 2\n', 'two\n').replace('line 25\n', 'x\ny\n')],
    ['two lines swapped', base, base.replace('line 5\nline 6\n', 'line 6\nline 5\n')],
    ['the last newline taken away', base, base.slice(0, -1)],
    ['a last newline added', base.slice(0, -1), base],
    ['a change in a file without its last newline', base.slice(0, -1), base.slice(0, -1).replace('line 30', 'thirty')],
    ['everything taken away', base, ''],
    ['an empty file filled', '', 'a\nb\n'],
  ];
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bgi-patch-'));
  try {
    for (const [what, before, after] of cases) {
      const tree = path.join(dir, what.replaceAll(' ', '-'));
      fs.mkdirSync(path.join(tree, 'd'), { recursive: true });
      execFileSync('git', ['init', '-q', tree]);
      fs.writeFileSync(path.join(tree, 'd', 'f.cpp'), before);
      fs.writeFileSync(path.join(tree, 'p.patch'), fileDiff('d/f.cpp', before, after));
      execFileSync('git', ['apply', 'p.patch'], { cwd: tree });
      assert.equal(fs.readFileSync(path.join(tree, 'd', 'f.cpp'), 'utf8'), after, what);
    }
    assert.equal(fileDiff('d/f.cpp', base, base), '', 'no edit, no diff');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('an edit compiles again the units that read the file, through their includes', () => {
  const files = {
    '/src/common/drawing.h': '#include "bgi/graphics.h"\n',
    '/src/common/drawing.cpp': '#include "common/drawing.h"\n',
    '/src/common/bezier.h': '',
    '/src/common/bezier.cpp': '#include "common/bezier.h"\n',
    '/src/beziercurve/editor.h': '#include "common/drawing.h"\n',
    '/src/beziercurve/editor.cpp': '#include "editor.h"\n#include "common/bezier.h"\n#include "missing.h"\n',
    '/src/beziercurve/bezier_edit.cpp': '// #include "common/bezier.h" in a comment still counts: the compiler decides\n' +
      '#include "beziercurve/editor.h"\n',
    '/src/bgi/graphics.h': '',
  };
  const textOf = (p) => files[p] ?? null;
  assert.deepEqual([...includedBy('/src/beziercurve/editor.cpp', textOf)].sort(),
    ['/src/beziercurve/editor.h', '/src/bgi/graphics.h', '/src/common/bezier.h', '/src/common/drawing.h']);
  const units = Object.keys(files).filter((f) => f.endsWith('.cpp')).map((source) => ({ source }));
  const compiled = (edited) => unitsToCompile(units, new Set(edited), textOf).map((u) => u.source).sort();
  assert.deepEqual(compiled(['/src/common/bezier.cpp']), ['/src/common/bezier.cpp']);
  assert.deepEqual(compiled(['/src/common/bezier.h']), ['/src/beziercurve/editor.cpp', '/src/common/bezier.cpp']);
  assert.deepEqual(compiled(['/src/common/drawing.h']),
    ['/src/beziercurve/bezier_edit.cpp', '/src/beziercurve/editor.cpp', '/src/common/drawing.cpp']);
  assert.deepEqual(compiled([]), []);
});

test('a record of edits read back: the files the program has, made for these sources or not', async () => {
  const shipped = new Map([['a.cpp', 'A\n'], ['b.h', 'B\n']]);
  assert.deepEqual([...changedFiles(shipped, new Map([['a.cpp', 'A\n'], ['b.h', 'B2\n']]))], [['b.h', 'B2\n']]);
  const cases = [
    ['these sources', { sources: 'h1', files: { 'a.cpp': 'A2\n' } }, { edits: [['a.cpp', 'A2\n']], foreign: false, dropped: [] }],
    ['other sources', { sources: 'h0', files: { 'a.cpp': 'A2\n' } }, { edits: [['a.cpp', 'A2\n']], foreign: true, dropped: [] }],
    ['a file it lacks', { sources: 'h1', files: { 'z.cpp': 'Z\n', 'b.h': 'B3\n' } },
      { edits: [['b.h', 'B3\n']], foreign: false, dropped: ['z.cpp'] }],
  ];
  for (const [what, record, expected] of cases) {
    const read = readRecord(record, 'h1', shipped);
    assert.deepEqual({ edits: [...read.edits], foreign: read.foreign, dropped: read.dropped }, expected, what);
  }
  for (const [what, record, why] of [['no files', { sources: 'h1' }, /no files/], ['null', null, /no files/],
    ['a number for text', { files: { 'a.cpp': 3 } }, /a\.cpp is not text/]]) assert.throws(() => readRecord(record, 'h1', shipped), why, what);

  // The link's word: packed as a script is, bounded as a script is.
  const limit = { bytes: 1000, words: '1000 bytes' };
  const record = { sources: 'h1', files: { 'a.cpp': 'A2\n' } };
  assert.deepEqual(await unpackEdits(await pack(JSON.stringify(record)), limit), record);
  await assert.rejects(unpackEdits(await pack('x'.repeat(2000)), limit), /more than 1000 bytes/);
  await assert.rejects(unpackEdits(await pack('{not json'), limit), /not a record of edits/);
  // The link's word of edits, one of its words: wherever it stands, for the page to unpack.
  const script = await pack('pass\n');
  const linked = await scriptOf(`#script=${script}&call=3&edits=PACKED_-9&pixel=1,2`);
  assert.deepEqual([linked.text, linked.view.edits, linked.moment.call.k, linked.moment.pixel.x, linked.said],
    ['pass\n', 'PACKED_-9', 3, 1, null]);
  assert.match((await scriptOf(`#script=${script}&edits=not+packed`)).said, /not edits packed as a link packs them/);
  assert.equal(viewLine({ ...emptyView(), note: 'n', edits: 'PACKED' }), '# view: note=n', 'a saved script carries no edits');
  assert.equal(linkEnd({ ...emptyView(), mark: true, edits: 'PACKED' }), '&mark&edits=PACKED');
});

test("the kit's pack holds its files and gives them back; a cut or foreign one says why", () => {
  const files = { '/src/a.h': new Uint8Array([1, 2, 3]), '/obj/b.a': new Uint8Array(0), '/pch/c': new TextEncoder().encode('é') };
  const packed = packFiles(files);
  assert.deepEqual(Object.fromEntries(unpackFiles(packed)), files);
  assert.throws(() => unpackFiles(packed.subarray(0, packed.length - 1)), /ends inside \/pch\/c/);
  assert.throws(() => unpackFiles(new Uint8Array([...packed, 0])), /bytes past its last file/);
  assert.throws(() => unpackFiles(new TextEncoder().encode('PK\u0003\u0004')), /not a pack of files/);
});
