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
import os from 'node:os';
import path from 'node:path';
import test, { after } from 'node:test';

import { ProgramPage, browserName, drag, nativeEdit, openBrowser, performable, pictureDifference, press, program as programEntry, programNames,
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

// All of the file selected and `text` pasted over it: a paste event with the
// text, as the browser fires one; firefox gives a made-up one no data, so
// there the browser's own text input puts the text in.
async function paste(program, file, text) {
  await focusFile(program, file);
  await keys(program, 'Control', 'a');
  await program.page.$eval(`${inFile(file)} .cm-content`, (content, t, firefox) => {
    if (firefox) {
      document.execCommand('insertText', false, t);
      return;
    }
    const data = new DataTransfer();
    data.setData('text/plain', t);
    content.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text, browserName === 'firefox');
  await program.page.waitForFunction((f, t) => bgiEdits.texts.get(f) === t, {}, file, text);
}

// Run pressed (or Ctrl+Enter in the editor): the build's end, and for a
// build, the edited program's first pass.
async function run(program, { withKeys = false, drawn = true } = {}) {
  await program.page.evaluate(() => { document.getElementById('build').dataset.state = ''; });
  if (withKeys) {
    await keys(program, 'Control', 'Enter');
  } else {
    await program.page.click('#run');
  }
  await program.page.waitForFunction(() => ['built', 'failed'].includes(document.getElementById('build').dataset.state),
    { timeout: 150000 });
  const state = await program.page.$eval('#build', (b) => b.dataset.state);
  if (state === 'built') await program.page.waitForFunction((first) => bgiRun.edited && (bgiRun.drawn || bgiRun.ended || !first), {}, drawn);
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
    assert.ok(table[name], `${name} has no edits in the table at the top of ${path.basename(process.argv[1])}`);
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
    // The editor's styles are a constructed sheet, which the page's policy allows.
    assert.deepEqual(program.console.filter((m) => /Content.Security.Policy/i.test(m)), [], 'no policy refused anything');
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
    // The editor, the build's report and its entry keep to axe-core's WCAG A and AA rules and best practices.
    await program.page.evaluate(fs.readFileSync(path.join(process.env.BGI_WEB_MODULES, 'node_modules', 'axe-core',
      'axe.min.js'), 'utf8'));
    assert.deepEqual(await program.page.evaluate(async () => (await axe.run(document, {
      runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] })).violations
      .map((v) => `${v.id}: ${v.nodes.length} (${v.nodes[0].target.join(' ')})`)), []);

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

    // The panel's parts follow the edited file: the scene's link to its new
    // line; a part whose function is gone is said so, and leads nowhere.
    const renamed = called.replaceAll('Isaretler()', 'Kareler()');
    await paste(program, file, renamed);
    const sceneLine = renamed.split('\n').findIndex((l) => l.startsWith('void SahneCiz(')) + 1;
    await program.page.waitForSelector('#code .parts .gone');
    assert.equal(await program.page.$eval('#code .scene a', (a) => a.dataset.line), String(sceneLine));
    const gone = await program.page.$eval('#code .parts a[data-function="Isaretler"]', (a) =>
      [a.getAttribute('aria-disabled'), a.nextElementSibling?.textContent]);
    assert.deepEqual(gone, ['true', ` (Isaretler is not in the edited ${file})`]);
  });
}

// How long the page takes to answer, ms: a task on its main thread, timed there.
const answers = (program) => program.page.evaluate(() => new Promise((resolve) => {
  const t = performance.now();
  setTimeout(() => resolve(performance.now() - t), 0);
}));

if (group === 'runaway') {
  test('an endless pass and the traps of an edit are said; the page answers within 100 ms; the edits stay', async () => {
    const file = 'beziercurve/editor.cpp';
    const text = read(file);
    const cases = [
      // A loop whose end never comes (its test read from memory each time).
      ['endless', text.replace('void Isaretler() {\n', 'volatile int bekle = 1;\n\nvoid Isaretler() {\n    while (bekle) {}\n'),
        /pass has not ended for 2 s\. It is in .*(Isaretler|SahneCiz)/],
      ['division by zero', text.replace('void Isaretler() {\n', 'volatile int bolen = 0;\n\nvoid Isaretler() {\n    x[0] = static_cast<float>(300 / bolen);\n'),
        /has stopped: .*divi.*zero.* in .*SahneCiz/i],
      ['stack overflow', text.replace('void Isaretler() {\n', 'int derin(int n) {\n    volatile char yer[64];\n    yer[0] = 1;\n    return derin(n + 1) + yer[0];\n}\n\n' +
        'void Isaretler() {\n    x[0] = static_cast<float>(derin(0));\n'), /has stopped: .*(stack|recursion).* in .*derin/i],
      ['memory run out', text.replace('void Isaretler() {\n', 'char* volatile tut;\n\nvoid Isaretler() {\n    for (;;) tut = new char[1 << 20]();\n'),
        /has stopped: .* in abort < .*operator new/i],
    ];
    const program = await ProgramPage.open(site, 'bezier_edit');
    await startEditing(program);
    for (const [what, edited, said] of cases) {
      await paste(program, file, edited);
      // Each stops in its first pass.
      assert.equal(await run(program, { drawn: false }), 'built', what);
      const began = Date.now();
      await program.page.waitForFunction((pattern) => new RegExp(pattern, 'i').test(document.getElementById('status').textContent),
        { timeout: 10000 }, said.source).catch(async (error) => {
        throw new Error(`${what}: #status says "${await program.status()}" (${error.message})`);
      });
      if (what === 'endless') {
        assert.ok(Date.now() - began < 2600, `${what}: said within 2 s of its pass (${Date.now() - began} ms)`);
        assert.ok(await program.page.$('#stop'), 'with Stop');
      }
      const took = await answers(program);
      assert.ok(took < 100, `${what}: the page answered in ${took} ms`);
      if (what === 'endless') {
        await program.page.click('#stop');
        await program.page.waitForFunction(() => bgiRun.ended);
      }
      assert.equal(await editorText(program, file), edited, `${what}: the edits stay`);
    }
  });
}

if (group === 'kept') {
  test('edits outlive a reload and are said; Reset asks, then gives the shipped files back; the compiler comes once', async () => {
    const file = 'overlap/overlap.cpp';
    const edited = read(file).replace('kCut = 350', 'kCut = 500');
    const program = await ProgramPage.open(site, 'drag_overlap');
    assert.deepEqual(site.served.filter((p) => p.startsWith('/compiler/') || p === '/codemirror.js'), [],
      'a page only read loads neither the editor nor the compiler');
    await startEditing(program);
    await paste(program, file, edited);
    assert.equal(await run(program), 'built');
    const fetched = site.served.filter((p) => p.startsWith('/compiler/'));
    assert.ok(fetched.includes('/compiler/llvm.core.wasm.gz'), 'the first Run fetches the compiler, compressed');

    await program.page.reload();
    await program.waitForStart();
    await program.page.waitForSelector('#code .cm-content');
    assert.equal(await editorText(program, file), edited, 'the edit is back');
    assert.match(await program.status(), /Your edits of overlap\/overlap\.cpp are kept/);
    assert.equal(await program.page.$eval(`${inFile(file)} .cm-content`, (c) => c.textContent.includes('kCut = 500')), true);
    // A second visit's Run takes the compiler from the browser's cache.
    const before = site.served.length;
    assert.equal(await run(program), 'built');
    // (compiler/bundle.js, its module, is the HTTP cache's, which the tests' server gives no validators.)
    assert.deepEqual(site.served.slice(before).filter((p) => p.endsWith('.gz')), [], 'nothing of the compiler fetched again');

    // Reset asks; kept, nothing changes; then the shipped files.
    await program.page.click('#reset');
    await program.page.click('#reset-ask button[value=keep]');
    assert.equal(await editorText(program, file), edited);
    await program.page.click('#reset');
    await program.page.click('#reset-ask button[value=reset]');
    await program.page.waitForFunction(() => !bgiRun.edited && bgiRun.drawn, {});
    assert.equal(await editorText(program, file), read(file), 'the shipped file is back');
    await program.page.reload();
    await program.waitForStart();
    assert.equal(await program.status(), programEntry('drag_overlap').mouse, 'no edits are said after a reset');
    assert.deepEqual(program.errors, []);
  });
}

if (group === 'link') {
  test('a link with edits opens them in a fresh browser and runs them on its script; one for other sources says so', async () => {
    const file = 'beziercurve/editor.cpp';
    const edited = read(file).replace('setcolor(BROWN)', 'setcolor(GREEN)');
    const program = await ProgramPage.open(site, 'bezier_mirror');
    await startEditing(program);
    await paste(program, file, edited);
    assert.equal(await run(program), 'built');
    const script = performable(`${drag(700, 100, 560, 70)}pass 2\n`);
    await perform(program, script, async () => {});
    const shown = await program.picture();
    await program.page.click('#copy-link');
    await program.page.waitForFunction(() => document.getElementById('share-link').value !== '');
    const link = await program.page.$eval('#share-link', (f) => f.value);
    assert.match(link, /#script=[\w-]+&edits=[\w-]+$/);

    // A browser of its own: no record of edits, no compiler in its cache.
    const fresh = await openBrowser();
    try {
      const opened = new ProgramPage(await fresh.browser.newPage(), 'bezier_mirror');
      opened.page.on('pageerror', (error) => opened.errors.push(error.message));
      await opened.page.goto(link.replace(site.url, fresh.url));
      await opened.page.waitForFunction(() => window.bgiRun && bgiRun.edited && bgiRun.drawn && !bgiRun.playing,
        { timeout: 150000 });
      await opened.passes(2);
      assert.equal(await editorText(opened, file), edited, 'the link\'s edits in the code');
      assert.match(await opened.status(), /This link's edits of beziercurve\/editor\.cpp are shown in the code and run/);
      assert.equal(pictureDifference('link-edits', await opened.picture(), shown), null, 'the picture the session ended on');

      // Made for other sources: said, and opened all the same.
      const { packed } = await opened.page.evaluate(async (f, t) => {
        const { pack } = await import('./share_link.js');
        return { packed: await pack(JSON.stringify({ sources: 'another', files: { [f]: t } })) };
      }, file, edited);
      await opened.page.goto(`${fresh.url}bezier_mirror.html#script=${link.split('#script=')[1].split('&')[0]}&edits=${packed}`);
      await opened.page.waitForFunction(() => /other sources/.test(document.getElementById('status').textContent),
        { timeout: 150000 });
      assert.equal(await editorText(opened, file), edited);
      assert.deepEqual(opened.errors, []);
    } finally {
      await fresh.close();
    }
  });
}

if (group === 'patch') {
  test("Download edits: git apply takes the patch in a checkout, whose native build draws the page's picture", async () => {
    const edits = new Map([
      ['surface/surface_mesh.h', read('surface/surface_mesh.h').replace('kRing = 50;', 'kRing = 20;')],
      ['surface/surface_render.cpp', read('surface/surface_render.cpp').replace('setcolor(WHITE);', 'setcolor(YELLOW);')],
    ]);
    const program = await ProgramPage.open(site, 'surface_view');
    await startEditing(program);
    for (const [file, text] of edits) await paste(program, file, text);
    assert.equal(await run(program), 'built');
    const script = performable(`${press(43, 15)}${drag(400, 300, 450, 260)}pass 2\nshot patch.png\n`);
    let shown = null;
    await perform(program, script, async (f, picture) => { shown = picture; });
    await program.page.click('#download-edits');
    const patchFile = path.join(site.downloads, 'surface_view.patch');
    for (let i = 0; i < 100 && !fs.existsSync(patchFile); ++i) await new Promise((r) => setTimeout(r, 100));

    // A checkout of the tree's files as they are, the patch applied there.
    const checkout = fs.mkdtempSync(path.join(os.tmpdir(), 'bgi-patch-'));
    try {
      execFileSync('git', ['init', '-q', checkout]);
      for (const f of ['surface', 'common']) fs.cpSync(path.join(sourceDir, f), path.join(checkout, f), { recursive: true });
      execFileSync('git', ['apply', patchFile], { cwd: checkout });
      const patched = new Map([...edits.keys()].map((f) => [f, fs.readFileSync(path.join(checkout, f), 'utf8')]));
      assert.deepEqual(patched, edits, 'the patch makes the files the page edited');
      const binary = await nativeEdit('surface_view', patched);
      const reference = scriptedRun('surface_view', script, { binary });
      fs.rmSync(path.dirname(binary), { recursive: true, force: true });
      assert.equal(pictureDifference('patch', shown, reference.shots['patch.png']), null);
    } finally {
      fs.rmSync(checkout, { recursive: true, force: true });
    }
  });
}
