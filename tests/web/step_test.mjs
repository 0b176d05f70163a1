// step_test.mjs - stepping through a paused pass, in headless chromium
// (tests/web/harness.mjs), against the native rasterizer: the trace of the
// same gestures, cut after k drawing calls, replayed by bgi-replay.
//
//   node step_test.mjs pictures   each program (a test each): at k the canvas
//                                 is the page after the pass's first k
//                                 calls; go on
//   node step_test.mjs lines      the lines lit and the parts of surface_view
//                                 with fill, of bspline_edit's segments and
//                                 of bezier_edit; Play
//
// Each group starts its own browser; ctest runs them side by side.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test, { after } from 'node:test';

import { ProgramPage, gestures, openBrowser, pause, performable, pictureDifference, press, programNames, readPng,
  rules, scriptedRun, sourceDir, stepTo } from './harness.mjs';

const groups = ['pictures', 'lines'];
const [group] = process.argv.slice(2);
if (!groups.includes(group))
  throw new Error(`no test group '${process.argv.slice(2).join(' ')}' (see the top of ${path.basename(process.argv[1])})`);
const site = await openBrowser();
after(() => site.close());

// The calls that change pixels, as the layer's table has them.
const drawing = new Set(rules.calls.filter((c) => c.drawing).map((c) => c.name));

// The native run's last pass of `script`: its trace up to that pass's
// setactivepage, the pass's lines, and each drawing call's index in them.
function lastPass(name, script) {
  const run = scriptedRun(name, script, { trace: true });
  assert.equal(run.status, 1, run.stderr);
  const lines = run.trace;
  const end = lines.findLastIndex((l) => l.startsWith('setvisualpage '));
  const start = lines.slice(0, end).findLastIndex((l) => l.startsWith('setactivepage '));
  const pass = lines.slice(start, end);
  return { before: lines.slice(0, start), pass, shown: lines[end],
    drawings: pass.flatMap((l, i) => (drawing.has(l.split(' ')[0]) ? [i] : [])) };
}

// What bgi-replay draws for that trace cut after the pass's first k drawing calls.
function replayCut(cut, k) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bgi-cut-'));
  try {
    const upTo = k === 0 ? 1 : cut.drawings[k - 1] + 1;
    fs.writeFileSync(path.join(dir, 'cut.trace'), [...cut.before, ...cut.pass.slice(0, upTo), cut.shown, ''].join('\n'));
    const run = spawnSync(path.join(process.env.BGI_BIN_DIR, 'bgi-replay'), ['cut.trace', '--png', 'out'], { cwd: dir, encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    const pictures = fs.readdirSync(path.join(dir, 'out')).sort();
    return readPng(path.join(dir, 'out', pictures.at(-1)));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The marked line of the panel: its file and line, and the line's text.
function lit(page) {
  return page.evaluate(() => {
    const file = document.querySelector('#code [role=tabpanel]:not([hidden])');
    const line = Number(file.querySelector('.at').dataset.line);
    return { file: file.dataset.path, line, text: file.querySelector('code').textContent.split('\n')[line - 1] };
  });
}

if (group === 'pictures') {
  for (const name of programNames) {
    test(`${name}: paused, the slider at k shows the page after the pass's first k drawing calls; go on`, async () => {
      const [first, then] = [gestures(name, 'first'), gestures(name, 'then')];
      const program = await ProgramPage.open(site, name, { viewport: { width: 1400, height: 900 } });
      const script = performable(first);
      await program.perform(script);
      await program.passes(2);
      const shown = await program.picture();
      await pause(program);
      const counts = () => program.page.evaluate(() => [bgiRun.passes, bgiRun.pictures]);
      const paused = await counts();
      // The session as the page kept it: the native run draws the very
      // passes the page drew, so its last pass is the one paused.
      const cut = lastPass(name, await program.page.evaluate(() => bgiRun.record.text()));
      const n = cut.drawings.length;
      assert.equal(await program.page.$eval('#step', (s) => [s.min, s.max, s.value].join(' ')), `0 ${n} ${n}`, name);
      assert.equal(pictureDifference(`step-${name}-N`, await program.picture(), shown), null, `${name}: at N, the picture shown`);
      for (const k of [0, 1, 2, n >> 1, n - 1]) {
        await stepTo(program.page, k);
        assert.equal(pictureDifference(`step-${name}-${k}`, await program.picture(), replayCut(cut, k)), null, `${name} at ${k}`);
      }
      // Paused, the program gets no key and no press.
      await program.page.focus('#canvas');
      await program.page.keyboard.press('q');
      const at = await program.at(400, 300);
      await program.page.mouse.click(at.x, at.y);
      assert.ok(await program.page.evaluate(() => !bgiRun.ended && bgiRun.pending === 0), `${name}: no key, no press`);
      assert.deepEqual(await counts(), paused, `${name}: the steps' pictures are neither passes nor the program's pictures`);

      await program.page.click('#pause');
      assert.equal(pictureDifference(`step-${name}-back`, await program.picture(), shown), null,
        `${name}: going on puts the picture shown back`);
      const rest = performable(then);
      await program.perform(rest);
      await program.passes(2);
      const reference = scriptedRun(name, `${script}${rest}pass 2\nshot end.png\n`);
      assert.equal(pictureDifference(`step-${name}-on`, await program.picture(), reference.shots['end.png']), null,
        `${name}: it goes on from where it was`);
      assert.deepEqual(program.errors, []);
      await program.page.close();
    });
  }
}

if (group === 'lines') {
  test('surface_view with fill: the fills light their fillpoly lines, the edges the dogru of edge; two fill parts',
    async () => {
      const program = await ProgramPage.open(site, 'surface_view', { viewport: { width: 1400, height: 900 } });
      await program.perform(performable(press(57, 15)));
      await program.passes(2);
      await pause(program);
      const calls = await program.page.evaluate(async () => JSON.parse(await bgiRun.ask('pass')).map((c) => c.name));
      const firstFill = calls.indexOf('fillpoly') + 1;
      await stepTo(program.page, firstFill);
      const fill = await lit(program.page);
      assert.equal(fill.file, 'surface/surface_render.cpp');
      assert.match(fill.text, /fillpoly\(/);
      assert.match(await program.page.$eval('#call', (e) => e.textContent), /^fillpoly\(4, /);

      const lastLine = calls.lastIndexOf('line') + 1;
      await stepTo(program.page, lastLine);
      const edge = await lit(program.page);
      assert.equal(edge.file, 'surface/surface_render.cpp');
      assert.match(edge.text, /dogru\(/);
      const source = fs.readFileSync(path.join(sourceDir, edge.file), 'utf8').split('\n');
      const inEdge = source.slice(0, edge.line).findLastIndex((l) => /^\S.*\bedge\(/.test(l));
      assert.ok(inEdge >= 0 && !source.slice(inEdge + 1, edge.line - 1).some((l) => /^\}/.test(l)), 'in edge()');
      assert.match(await program.page.$eval('#call', (e) => e.textContent), /in edge, through dogru/);

      const parts = await program.page.$$eval('#parts button', (bs) => bs.map((b) => b.textContent));
      assert.deepEqual(parts.filter((p) => p.startsWith('fill_pass')), ['fill_pass ×1225', 'fill_pass ×1225'],
        'the two fill passes apart');
      // A part's button jumps to its first call, and is marked.
      await program.page.click('#parts button:nth-child(6)');
      const marked = await program.page.$eval('#parts [aria-current=step]', (b) => b.textContent);
      assert.equal(marked, 'fill_pass ×1225');
      assert.equal(Number(await program.page.$eval('#step', (s) => s.value)), firstFill + 1225);
      // The keys at the canvas: a call, a part with Page Up, both ends.
      await program.page.focus('#canvas');
      await program.page.keyboard.press('ArrowRight');
      assert.equal(Number(await program.page.$eval('#step', (s) => s.value)), firstFill + 1226);
      await program.page.keyboard.press('PageUp');
      assert.equal(Number(await program.page.$eval('#step', (s) => s.value)), firstFill);
      await program.page.keyboard.press('Home');
      assert.equal(Number(await program.page.$eval('#step', (s) => s.value)), 0);
      await program.page.keyboard.press('End');
      assert.equal(Number(await program.page.$eval('#step', (s) => s.value)), calls.length);
      assert.ok(await program.page.evaluate(() => !bgiRun.ended));
    });

  test("bspline_edit: each of the B-spline's segments a part, numbered, from the setcolor that starts it natively",
    async () => {
      // Six points: three segments, light red, yellow, light red.
      const points = [[100, 400], [200, 150], [300, 450], [400, 200], [500, 420], [650, 250]];
      const script = performable(points.map(([x, y]) => press(x, y)).join(''));
      const program = await ProgramPage.open(site, 'bspline_edit', { viewport: { width: 1400, height: 900 } });
      await program.perform(script, () => {}, { quick: false });
      await program.passes(2);
      await pause(program);
      const parts = await program.page.$$eval('#parts button', (bs) => bs.map((b) => [b.textContent, b.title]));
      const segments = parts.filter(([words]) => words.startsWith('SplineCiz'));
      assert.deepEqual(segments.map(([words]) => words),
        ['SplineCiz segment 1 ×100', 'SplineCiz segment 2 ×100', 'SplineCiz segment 3 ×100']);
      assert.deepEqual(segments.map(([, title]) => /in (\w+)/.exec(title)[1]), ['LIGHTRED', 'YELLOW', 'LIGHTRED']);
      // Natively, each segment starts at the first drawing call after a
      // setcolor of the spline's: its k is the part's first call.
      const pass = lastPass('bspline_edit', `${script}pass 2\n`);
      const starts = pass.pass.flatMap((l, i) => (/^setcolor (12|14)$/.test(l) ? [pass.drawings.findIndex((d) => d > i) + 1] : []));
      const firsts = segments.map(([, title]) => Number(/calls (\d+) to/.exec(title)[1]));
      assert.deepEqual(firsts, starts);
      // A segment's button steps to its first call, and the strip keeps the
      // part on the slider in view.
      await program.page.click('#parts button:last-child');
      assert.equal(Number(await program.page.$eval('#step', (s) => s.value)), firsts[2]);
      assert.match(await program.page.$eval('#call', (e) => e.textContent), /line colour LIGHTRED .* in SplineCiz/);
      assert.deepEqual(program.errors, []);
    });

  test("bezier_edit: the curve's steps light the dogru call of its function, a part of its 1000 lines; Play",
    async () => {
      const program = await ProgramPage.open(site, 'bezier_edit', { viewport: { width: 1400, height: 900 } });
      await pause(program);
      const parts = await program.page.$$eval('#parts button', (bs) => bs.map((b) => b.textContent));
      assert.equal(parts.at(-1), 'Egriyi (dogru) ×1000');
      const n = Number(await program.page.$eval('#step', (s) => s.max));
      await stepTo(program.page, n - 500);
      const curve = await lit(program.page);
      assert.equal(curve.file, 'beziercurve/editor.cpp');
      assert.match(curve.text, /^\s*dogru\(/);
      const source = fs.readFileSync(path.join(sourceDir, curve.file), 'utf8').split('\n');
      assert.match(source.slice(0, curve.line).findLast((l) => /^\S/.test(l) && l.includes('(')), /Egriyi\(/);
      assert.match(await program.page.$eval('#call', (e) => e.textContent), /in Egriyi, through dogru$/);

      // Play from near the end walks to the end and stops there.
      await stepTo(program.page, n - 30);
      await program.page.click('#play');
      await program.page.waitForFunction((end) => document.getElementById('step').value === String(end) &&
        document.getElementById('play').textContent === 'Play', { timeout: 10000 }, n);
      assert.deepEqual(program.errors, []);
    });
}
