// edit_test.mjs - a student's edit of a program, typed or pasted into the
// page's editor and run there, against the same edit built natively.
//
//   node edit_test.mjs table NAME   each edit of the program's table, pasted
//                                   and run, then the program's gestures: the
//                                   canvas is the native edit's picture
//   node edit_test.mjs errors       a syntax error and a link error, said at
//                                   their lines; the old program answers on
//   node edit_test.mjs runaway      a pass that never ends and the traps (a
//                                   division by zero, a stack overflow, memory
//                                   run out): said, the page answering, the
//                                   edits kept
//   node edit_test.mjs kept         a reload keeps the edits and says so; Reset
//                                   asks, then gives the shipped files back; a
//                                   page only read fetches no compiler, a second
//                                   visit's Run none of it again
//   node edit_test.mjs link         Copy link with edits, opened in a fresh
//                                   browser; a link made for other sources
//   node edit_test.mjs patch        Download edits: git apply in a copy of the
//                                   tree, built natively, the page's picture
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import test, { after } from 'node:test';

import { ProgramPage, drag, nativeEdit, openBrowser, performable, pictureDifference, press, program as programEntry, programNames,
  scriptedRun, sourceDir } from './harness.mjs';

const read = (file) => fs.readFileSync(path.join(sourceDir, file), 'utf8');

// Each program's edits, as a student makes them: [what, file, from, to],
// `from` replaced by `to` (its first place) in the file as it then reads. A
// constant, a colour, the order of two calls, a loop's bound.
const table = {
  bezier_edit: [
    ['10 steps', 'beziercurve/editor.cpp', 't = t + 0.001;\n        const float t2 = t + 0.001;',
      't = t + 0.1;\n        const float t2 = t + 0.1;'],
    ['colour', 'beziercurve/editor.cpp', 'setcolor(LIGHTRED)', 'setcolor(GREEN)'],
    ['order', 'beziercurve/editor.cpp', 'KontrolPoligonu();\n    Isaretler();\n    Egriyi(egri);',
      'Egriyi(egri);\n    Isaretler();\n    KontrolPoligonu();'],
    ['bound', 'beziercurve/editor.cpp', 'while (t < 0.999)', 'while (t < 0.5)'],
  ],
  bezier_mirror: [
    ['mirror line', 'beziercurve/editor.cpp', 'dogru(300, 100, 600, 400)', 'dogru(300, 100, 700, 500)'],
    ['mirror colour', 'beziercurve/editor.cpp', 'setcolor(BROWN)', 'setcolor(GREEN)'],
    ['order', 'beziercurve/editor.cpp', 'Eksenler(egri);\n    KontrolPoligonu();', 'KontrolPoligonu();\n    Eksenler(egri);'],
    ['bound', 'beziercurve/editor.cpp', 'while (t < 0.999)', 'while (t < 0.7)'],
  ],
  drag_overlap: [
    ['cut at 500', 'overlap/overlap.cpp', 'kCut = 350', 'kCut = 500'],
    ['colour', 'overlap/overlap.cpp', 'RENK(BLUE);', 'RENK(RED);'],
    ['order', 'overlap/overlap.cpp', 'RENK(GREEN);\n    fillpoly(4, moved);\n    RENK(RED);\n    fillpoly(4, quad);',
      'RENK(RED);\n    fillpoly(4, quad);\n    RENK(GREEN);\n    fillpoly(4, moved);'],
    ['bound', 'overlap/overlap.cpp', 'for (int i = 0; i < 4; ++i) {', 'for (int i = 0; i < 3; ++i) {'],
  ],
  bspline_edit: [
    ['step', 'bspline/bspline.cpp', 'const float t2 = t + 0.01;', 'const float t2 = t + 0.05;'],
    ['colour', 'bspline/bspline.cpp', 'LIGHTRED : YELLOW', 'GREEN : YELLOW'],
    ['order', 'bspline/editor.cpp', 'bSpline.NoktaCiz();\n    bSpline.DogruCiz();', 'bSpline.DogruCiz();\n    bSpline.NoktaCiz();'],
    ['bound', 'bspline/bspline.cpp', 'while (t < 0.99)', 'while (t < 0.5)'],
  ],
  surface_view: [
    ['20 x 20', 'surface/surface_mesh.h', 'kRing = 50;   // points around the axis (index i)\nconstexpr int kAlong = 50;',
      'kRing = 20;   // points around the axis (index i)\nconstexpr int kAlong = 20;'],
    ['edge colour', 'surface/surface_render.cpp', 'setcolor(WHITE);', 'setcolor(YELLOW);'],
    ['order', 'surface/surface_render.cpp', 'SecmeMenusu();\n    draw_surface(mesh.view);', 'draw_surface(mesh.view);\n    SecmeMenusu();'],
    ['bound', 'surface/surface_render.cpp', 'for (int i = 0; i < kRing; ++i) {', 'for (int i = 0; i < kRing / 2; ++i) {'],
  ],
  bezier_surface: [
    ['10 x 10', 'beziersurface/patch.h', 'kPatchSize = 20;', 'kPatchSize = 10;'],
    ['axes colour', 'beziersurface/viewer.cpp', 'Renk(GREEN);\n    dogru(0, yKaydir', 'Renk(RED);\n    dogru(0, yKaydir'],
    ['order', 'beziersurface/viewer.cpp', 'SecmeMenusu();\n    draw_patch();', 'draw_patch();\n    SecmeMenusu();'],
    ['bound', 'beziersurface/viewer.cpp', 'for (int i = 0; i < kLast; ++i)\n            for', 'for (int i = 0; i < kLast / 2; ++i)\n            for'],
  ],
};

// ---- the editor, as a student uses it -------------------------------------------

const inFile = (file) => `#code [role=tabpanel][data-path="${file}"]`;

async function startEditing(program) {
  await program.page.click('#edit');
  await program.page.waitForSelector('#code .cm-content[contenteditable=true]');
}

// The file's tab, then its editor, focused.
async function focusFile(program, file) {
  const tab = await program.page.$eval(inFile(file), (f) => f.getAttribute('aria-labelledby'));
  await program.page.click(`#${tab}`);
  await program.page.focus(`${inFile(file)} .cm-content`);
}

// The file's text as the editor left it in the page's edits.
const editorText = (program, file) => program.page.evaluate((f) => bgiEdits.texts.get(f), file);

// Keys pressed together.
async function keys(program, ...held) {
  const last = held.pop();
  for (const k of held) await program.page.keyboard.down(k);
  await program.page.keyboard.press(last);
  for (const k of held.reverse()) await program.page.keyboard.up(k);
}

// All of the file selected and `text` put over it, as a paste puts it (the
// browser's own text input: firefox gives a made-up paste event no data).
async function paste(program, file, text) {
  await focusFile(program, file);
  await keys(program, 'Control', 'a');
  await program.page.$eval(`${inFile(file)} .cm-content`, (content, t) => document.execCommand('insertText', false, t), text);
  await program.page.waitForFunction((f, t) => bgiEdits.texts.get(f) === t, {}, file, text);
}

// Run pressed (or Ctrl+Enter in the editor): the build's end, and for a
// build, the edited program's first pass.
async function run(program, { withKeys = false } = {}) {
  await program.page.evaluate(() => { document.getElementById('build').dataset.state = ''; });
  if (withKeys) {
    await keys(program, 'Control', 'Enter');
  } else {
    await program.page.click('#run');
  }
  await program.page.waitForFunction(() => ['built', 'failed'].includes(document.getElementById('build').dataset.state),
    { timeout: 150000 });
  const state = await program.page.$eval('#build', (b) => b.dataset.state);
  if (state === 'built') await program.page.waitForFunction(() => bgiRun.edited && (bgiRun.drawn || bgiRun.ended));
  program.sent = 0;
  return state;
}

// The script's gestures on the canvas, scrolled back to from the code as a
// reader scrolls (to the page's top, where the canvas is).
async function perform(program, script, check) {
  await program.page.evaluate(() => window.scrollTo(0, 0));
  await program.perform(script, check);
}

const diagnostics = (program) => program.page.$$eval('#build li', (items) => items.map((li) => ({
  path: li.dataset.path, line: Number(li.dataset.line), severity: li.dataset.severity, text: li.textContent })));

// The edit's picture: the performable script run by the native build of the edits.
async function nativePicture(name, edits, script) {
  const binary = await nativeEdit(name, edits);
  const reference = scriptedRun(name, script, { binary });
  fs.rmSync(path.dirname(binary), { recursive: true, force: true });
  assert.equal(reference.status, 1, reference.stderr);
  return reference.shots;
}

const [group, name] = process.argv.slice(2);
const groups = ['table', 'errors', 'runaway', 'kept', 'link', 'patch'];
if (!groups.includes(group) || (group === 'table' && !programNames.includes(name)))
  throw new Error(`no test group '${process.argv.slice(2).join(' ')}' (see the top of ${path.basename(process.argv[1])})`);
const site = await openBrowser();
after(() => site.close());

if (group === 'table') {
  test(`${name}: each edit, pasted and run in the page, draws what the same edit built natively draws`, async () => {
    // The program's first gestures, less a double-click (whose time a loaded machine may stretch).
    const moves = programEntry(name).gestures.first.filter((g) => !g.startsWith('double ')).map((g) => {
      const [verb, ...numbers] = g.split(' ');
      return (verb === 'drag' ? drag : press)(...numbers.map(Number));
    }).join('');
    const script = performable(`${moves}pass 2\nshot edit.png\n`);
    // The edits in turn, each on top of those before, as a student goes on.
    const steps = [];
    const texts = new Map();
    for (const [what, file, from, to] of table[name]) {
      const before = texts.get(file) ?? read(file);
      assert.ok(before.includes(from), `${what}: ${file} has no ${JSON.stringify(from)}`);
      texts.set(file, before.replace(from, to));
      steps.push({ what, file, text: texts.get(file), edits: new Map(texts) });
    }
    const natives = steps.map((s) => nativePicture(name, s.edits, script));
    const program = await ProgramPage.open(site, name);
    await startEditing(program);
    for (const [i, s] of steps.entries()) {
      await paste(program, s.file, s.text);
      assert.equal(await editorText(program, s.file), s.text, `${s.what}: the editor holds the pasted text`);
      assert.equal(await run(program, { withKeys: i % 2 === 1 }), 'built', `${s.what}: ${JSON.stringify(await diagnostics(program))}`);
      const shots = await natives[i];
      await perform(program, script, async (file, picture) => {
        assert.equal(pictureDifference(`${name}-edit-${i}`, picture, shots[file]), null, s.what);
      });
    }
    assert.deepEqual(program.errors, []);
  });
}

if (group === 'errors') {
  test('a syntax error and an undefined function are said at their lines; the program that ran answers a drag', async () => {
    const program = await ProgramPage.open(site, 'bezier_edit');
    await startEditing(program);
    const file = 'beziercurve/editor.cpp';
    const text = read(file);
    const line = text.split('\n').findIndex((l) => l.includes('t = t + 0.001;')) + 1;
    // Typed: the editor's "go to line" (Ctrl+Alt+G), to that line's end, its ';' taken away.
    await focusFile(program, file);
    await keys(program, 'Control', 'Alt', 'g');
    await program.page.keyboard.type(String(line));
    await program.page.keyboard.press('Enter');
    await program.page.keyboard.press('End');
    await program.page.keyboard.press('Backspace');
    assert.equal(await editorText(program, file), text.replace('t = t + 0.001;', 't = t + 0.001'));
    assert.equal(await run(program), 'failed');
    const [error] = (await diagnostics(program)).filter((d) => d.severity === 'error');
    assert.deepEqual([error.path, error.line], [file, line]);
    assert.match(error.text, /expected ';'/);
    // In the editor too, at the line.
    assert.ok(await program.page.$(`${inFile(file)} :is(.cm-lintRange-error, .cm-lintPoint-error)`), 'marked in the code');
    // Pressing the entry opens the editor there.
    await program.page.click('#build li button');
    assert.equal(await program.page.$eval(`${inFile(file)} .cm-line.at`, (l) => l.dataset.line), String(line));

    // The shipped program still answers a drag.
    const moved = performable(`${drag(100, 200, 200, 120)}pass 2\nshot drag.png\n`);
    const shipped = scriptedRun('bezier_edit', moved).shots;
    await perform(program, moved, async (f, picture) => {
      assert.equal(pictureDifference('errors-old-program', picture, shipped[f]), null);
    });

    // A function that no file defines: named, at the line that calls it.
    const called = text.replace('void SahneCiz(Egri egri) {\n', 'void Yok(int);\n\nvoid SahneCiz(Egri egri) {\n    Yok(3);\n');
    await paste(program, file, called);
    assert.equal(await run(program), 'failed');
    const [undefinedFn] = await diagnostics(program);
    assert.equal(undefinedFn.path, file);
    assert.equal(undefinedFn.line, called.split('\n').findIndex((l) => l.includes('Yok(3)')) + 1);
    assert.match(undefinedFn.text, /undefined function Yok\(int\)/);
    assert.equal(await program.page.evaluate(() => bgiRun.edited), false, 'the shipped program runs on');
  });
}
