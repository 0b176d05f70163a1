// compare_test.mjs - what a pass or an edit changed, in a paused page
// (tests/web/harness.mjs), against the native programs: the count, the
// aligned calls and the picture held to bgi-replay --diff of the same
// session's traces: for #compare-pass the trace cut after the pass before
// its last and the whole; for #compare the shipped program's and the edit's.
//
//   node compare_test.mjs pass     each case: #compare-count, #diff-calls, the
//                                  canvas's difference and #pixel's two
//                                  histories; a press on an entry steps; the
//                                  list's keys; the projector and the phone,
//                                  axe-core's rules; the link's &compare-pass
//   node compare_test.mjs program  edits of surface_view whose effect is
//                                  known, opened from a link with &compare:
//                                  the same against bgi-replay --diff of the
//                                  shipped program's trace and the edit's,
//                                  built natively
//
// Each group starts its own browser; ctest runs them side by side.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test, { after } from 'node:test';

import { ProgramPage, drag, nativeEdit, openBrowser, pause, performable, pictureDifference, press, readPng, scriptedRun,
  sourceDir } from './harness.mjs';

const groups = ['pass', 'program'];
const [group] = process.argv.slice(2);
if (!groups.includes(group))
  throw new Error(`no test group '${process.argv.slice(2).join(' ')}' (see the top of ${path.basename(process.argv[1])})`);
const site = await openBrowser();
after(() => site.close());

const viewport = { width: 1400, height: 900 };

// bgi-replay A --diff B of two traces (their lines): its status, its lines
// and the difference's picture.
function replayDiff(a, b) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bgi-compare-'));
  try {
    fs.writeFileSync(path.join(dir, 'a.trace'), `${a.join('\n')}\n`);
    fs.writeFileSync(path.join(dir, 'b.trace'), `${b.join('\n')}\n`);
    const diff = spawnSync(path.join(process.env.BGI_BIN_DIR, 'bgi-replay'), ['a.trace', '--diff', 'b.trace', '--png', 'out'],
      { cwd: dir, encoding: 'utf8' });
    assert.ok(diff.status === 0 || diff.status === 1, diff.stderr);
    return { status: diff.status, lines: diff.stdout.split('\n'), picture: readPng(path.join(dir, 'out', '000001.png')) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The native trace of the page's session.
function traceOf(name, script, binary = null) {
  const run = scriptedRun(name, script, { trace: true, binary });
  assert.equal(run.status, 1, run.stderr);
  return run.trace;
}

// bgi-replay --diff of the native trace of the page's session against
// itself cut after the pass before its last one (the latest pass that made
// other calls than the last, its setactivepage aside).
function passDiff(name, script) {
  const lines = traceOf(name, script);
  // Each pass: the index of its setactivepage and of its setvisualpage.
  const passes = [];
  lines.forEach((l, i) => {
    if (l.startsWith('setactivepage ')) passes.push({ from: i, to: -1 });
    else if (l.startsWith('setvisualpage ') && passes.length && passes.at(-1).to < 0) passes.at(-1).to = i;
  });
  const shown = passes.filter((p) => p.to >= 0);
  const calls = (p) => lines.slice(p.from + 1, p.to).join('\n');
  const last = shown.at(-1);
  const before = shown.findLast((p) => calls(p) !== calls(last));
  assert.ok(before, 'the session has a pass before its last');
  return replayDiff(lines.slice(0, before.to + 1), lines);
}

// What bgi-replay says: the counts, the pixels, and k of each pass where
// they part (0 when the calls are the same).
function said(diff) {
  const calls = diff.lines.find((l) => l.startsWith('calls: '));
  const pixels = diff.lines.find((l) => l.startsWith('pixels: '));
  const parting = (mark) => Number(diff.lines.find((l) => l.startsWith(`${mark} `))?.split(' ')[1] ?? 0);
  const [same, added, removed, changed] = calls.match(/\d+/g).map(Number);
  return { counts: { same, added, removed, changed }, pixels: pixels === 'pixels: none differ' ? 0 :
    Number(pixels.match(/\d+/)[0]), first: [parting('<'), parting('>')] };
}

// The sessions: the gestures before the last one, and the last one, whose
// last pass is compared with the pass before it. surface_view's fill on
// (every quad added, the edges the same), a point dragged (the curve's
// calls changed), and a rectangle dragged back where it was.
const cases = [
  { name: 'surface_view', before: 'pass 2\n', last: press(57, 15), pixel: [551, 200] },
  { name: 'bezier_edit', before: 'pass 2\n', last: drag(100, 200, 200, 120), pixel: [150, 160] },
  { name: 'drag_overlap', before: `pass 2\n${drag(600, 300, 420, 330)}`, last: drag(420, 330, 600, 300), pixel: [500, 300] },
];

// The page on a session: the gestures performed, paused, #compare-pass set.
async function comparedPage({ name, before, last }) {
  const program = await ProgramPage.open(site, name, { viewport });
  const script = performable(before + last);
  await program.perform(script);
  await program.passes(2);
  await pause(program);
  await program.page.click('#compare-pass');
  await program.page.waitForFunction(() => !document.getElementById('comparing').hidden);
  await program.settled();
  return program;
}

const entries = (page) => page.$$eval('#diff-calls li', (items) => items.map((li) => ({
  change: li.dataset.change, call: Number(li.dataset.call ?? 0), other: Number(li.dataset.otherCall ?? 0) })));

// The page's comparison against bgi-replay's: the counts said, every
// entry of #diff-calls, the first difference where bgi-replay parts and in
// view, and the canvas's picture of the difference. The entries.
async function holdsToNative(program, native, label) {
  const { page } = program;
  const expected = said(native);
  const words = await page.$eval('#compare-count', (o) => o.value);
  const { same, added, removed, changed } = expected.counts;
  if (added + removed + changed === 0) assert.match(words, /the calls are the same/);
  else assert.match(words, new RegExp(`calls: ${same} same, ${added} added, ${removed} removed, ${changed} changed`));
  if (expected.pixels === 0) assert.match(words, /the pictures are equal/);
  else assert.match(words, new RegExp(`${expected.pixels.toLocaleString('en')} pixels? differs?`));

  // The list: every entry, the counts of each change, the first
  // difference where bgi-replay parts, and in view.
  const list = await entries(page);
  const count = (change) => list.filter((e) => e.change === change).length;
  assert.deepEqual({ same: count('same'), added: count('added'), removed: count('removed'), changed: count('changed') },
    expected.counts);
  const first = list.findIndex((e) => e.change !== 'same');
  if (expected.first[0] === 0) {
    assert.equal(first, -1);
  } else {
    // Both passes' calls before it are the same, one for one.
    assert.equal(first, expected.first[0] - 1);
    const inView = await page.$eval('#diff-calls', (l, j) => {
      const box = l.getBoundingClientRect(), item = l.children[j].getBoundingClientRect();
      return item.top >= box.top - 1 && item.bottom <= box.bottom + 1 && l.children[j].querySelector('button') !== null;
    }, first);
    assert.ok(inView, 'the first difference is in the list\'s view');
  }

  // The canvas: the difference's picture, the native one.
  const difference = pictureDifference(`compare-${label}`, await program.picture(), native.picture);
  assert.equal(difference, null, difference);

  return list;
}

if (group === 'pass') {
  for (const c of cases) {
    test(`${c.name}: #compare-pass says what bgi-replay --diff says of the pass before and this one`, async () => {
      const program = await comparedPage(c);
      const { page } = program;
      const native = passDiff(c.name, await page.evaluate(() => bgiRun.record.text()));
      const list = await holdsToNative(program, native, c.name);

      // A press on an entry steps there (an entry of the other pass alone,
      // to the call of this one before it); the canvas keeps the difference.
      const target = list.findIndex((e) => e.change !== 'same' && e.call !== 0);
      const j = target >= 0 ? target : list.length - 1;
      await page.$eval('#diff-calls', (l, at) => {
        l.scrollTop = at * l.children[0].getBoundingClientRect().height;
        l.dispatchEvent(new Event('scroll'));
      }, j);
      await page.waitForFunction((at) => document.querySelector('#diff-calls').children[at].querySelector('button'), {}, j);
      await page.$eval('#diff-calls', (l, at) => l.children[at].querySelector('button').click(), j);
      await program.settled();
      assert.equal(Number(await page.$eval('#step', (s) => s.value)), list[j].call);
      assert.equal(await page.$eval('#diff-calls li[aria-current]', (li) => li.dataset.call), String(list[j].call));
      assert.equal(pictureDifference(`compare-${c.name}-stepped`, await program.picture(), native.picture), null);

      // The picked pixel: both histories, each entry's run, the first write
      // where they part marked in both when they do.
      const at = await program.at(...c.pixel);
      await page.mouse.click(at.x, at.y);
      await page.waitForFunction(() => document.querySelector('#pixel .history.other:not([hidden])'));
      await program.settled();
      const runs = await page.$$eval('#pixel li', (items) => items.map((li) => li.dataset.run));
      assert.ok(runs.includes('this') && runs.includes('other'), runs.join(' '));
      const marked = await page.$$eval('#pixel li[data-first-difference]', (items) => items.map((li) => li.dataset.run));
      const [mine, theirs] = await page.$$eval('#pixel ol.history', (ols) => ols.map((ol) =>
        [...ol.children].map((li) => li.dataset.after)));
      if (JSON.stringify(mine) === JSON.stringify(theirs)) assert.ok(marked.length <= 2);
      else assert.ok(marked.length >= 1, 'the histories part, and where is marked');

      // Unset, the step's picture again and no comparison.
      await page.click('#compare-pass');
      await program.settled();
      assert.equal(await page.$eval('#comparing', (s) => s.hidden), true);
      assert.equal(await page.$eval('#pixel .history.other', (o) => o.hidden), true);
      await program.page.close();
    });
  }

  test('#diff-calls is one tab stop; the arrows, Home and End move inside it; Enter steps', async () => {
    const program = await comparedPage(cases[0]);
    const { page } = program;
    const stops = await page.$$eval('#diff-calls button[tabindex="0"]', (b) => b.length);
    assert.equal(stops, 1);
    await page.focus('#diff-calls button[tabindex="0"]');
    const focusedRow = () => page.evaluate(() =>
      [...document.getElementById('diff-calls').children].indexOf(document.activeElement.closest('li')));
    const from = await focusedRow();
    await page.keyboard.press('ArrowDown');
    assert.equal(await focusedRow(), from + 1);
    await page.keyboard.press('End');
    const n = await page.$eval('#diff-calls', (l) => l.children.length);
    assert.equal(await focusedRow(), n - 1);
    await page.keyboard.press('Home');
    assert.equal(await focusedRow(), 0);
    await page.keyboard.press('Enter');
    await program.settled();
    assert.equal(Number(await page.$eval('#step', (s) => s.value)), 1);
    assert.equal(await page.$$eval('#diff-calls button[tabindex="0"]', (b) => b.length), 1);
    await page.close();
  });

  test('on a projector (1024 x 768) and a phone (390 x 844): the count and the list on the page, nothing wider ' +
    "than the screen; axe-core's rules kept", async () => {
    const axe = fs.readFileSync(path.join(process.env.BGI_WEB_MODULES, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
    for (const viewport of [{ width: 1024, height: 768 }, { width: 390, height: 844, hasTouch: true, isMobile: true }]) {
      const label = `${viewport.width} x ${viewport.height}`;
      const program = await ProgramPage.open(site, 'surface_view', { viewport });
      const { page } = program;
      await program.perform(performable(`pass 2\n${press(57, 15)}`));
      await program.passes(2);
      await pause(program);
      await page.click('#compare-pass');
      await page.waitForFunction(() => !document.getElementById('comparing').hidden);
      await program.settled();
      const wide = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(wide <= viewport.width, `${label}: ${wide} px wide`);
      for (const selector of ['#compare-pass', '#compare-count', '#diff-calls']) {
        const box = await page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());
        assert.ok(box.width > 0 && box.left >= 0 && box.right <= viewport.width, `${label}: ${selector} at ${JSON.stringify(box)}`);
      }
      await page.evaluate(axe);
      const violations = await page.evaluate(async () => (await axe.run(document, {
        runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] })).violations
        .map((v) => `${v.id}: ${v.nodes.length} (${v.nodes[0].target.join(' ')})`));
      assert.deepEqual(violations, [], label);
      assert.deepEqual(program.errors, []);
      await page.close();
    }
  });

  test('the link carries &compare-pass, and opens the session compared; &compare with no edit is said', async () => {
    const program = await comparedPage(cases[0]);
    const { page } = program;
    await page.click('#copy-link');
    await page.waitForFunction(() => document.getElementById('share-link').value !== '');
    const link = await page.$eval('#share-link', (l) => l.value);
    assert.match(link, /&compare-pass(&|$)/);
    const words = await page.$eval('#compare-count', (o) => o.value);
    await page.goto('about:blank');
    await page.goto(link);
    await page.waitForFunction(() => window.bgiRun && bgiRun.paused && !document.getElementById('comparing').hidden);
    await page.waitForFunction(() => document.getElementById('compare-count').value !== '');
    assert.equal(await page.$eval('#compare-pass', (b) => b.checked), true);
    assert.equal(await page.$eval('#compare-count', (o) => o.value), words);
    // &compare with no edits to run: said, and nothing compared.
    await page.goto('about:blank');
    await page.goto(link.replace('&compare-pass', '&compare'));
    await page.waitForFunction(() => window.bgiRun && bgiRun.paused && !document.getElementById('stepping').hidden);
    await program.settled();
    assert.match(await page.$eval('#compare-count', (o) => o.value), /^No edit runs/);
    assert.deepEqual(await page.$eval('#compare', (b) => [b.checked, b.closest('label').hidden]), [false, true]);
    assert.equal(await page.$eval('#comparing', (s) => s.hidden), true);
    await page.close();
  });
}

if (group === 'program') {
  const read = (file) => fs.readFileSync(path.join(sourceDir, file), 'utf8');
  const session = 'pass 2\ndown 57 15\nup 57 15\npass 2\n';
  // Edits of surface_view with fill, each [what, file, from, to].
  const edits = [
    ['the edges yellow', 'surface/surface_render.cpp', 'setcolor(WHITE);', 'setcolor(YELLOW);'],
    ['the menu after the surface', 'surface/surface_render.cpp', 'SecmeMenusu();\n    draw_surface(mesh.view);',
      'draw_surface(mesh.view);\n    SecmeMenusu();'],
    ['half the rings', 'surface/surface_render.cpp', 'for (int i = 0; i < kRing; ++i) {', 'for (int i = 0; i < kRing / 2; ++i) {'],
  ];
  for (const [what, file, from, to] of edits) {
    test(`surface_view, ${what}: #compare says what bgi-replay --diff of the shipped and the edited traces says`, async () => {
      const text = read(file);
      assert.ok(text.includes(from), `${file} has no ${JSON.stringify(from)}`);
      const edited = new Map([[file, text.replace(from, to)]]);
      const binary = nativeEdit('surface_view', edited);
      const program = await ProgramPage.open(site, 'surface_view', { viewport });
      const { page } = program;
      const [script, packed] = await page.evaluate(async (s, f, t) => {
        const { pack } = await import('./share_link.js');
        const sources = document.getElementById('code').dataset.sources;
        return [await pack(s), await pack(JSON.stringify({ sources, files: { [f]: t } }))];
      }, session, file, edited.get(file));
      // The link opened as a new page (a change of the address's hash alone
      // would start opening it here, and a reload cut that short).
      const link = `${program.page.url().split('#')[0]}#script=${script}&edits=${packed}&pixel=551,200&compare`;
      await page.goto('about:blank');
      await page.goto(link);
      await page.waitForFunction(() => window.bgiRun && bgiRun.edited && bgiRun.paused &&
        !document.getElementById('comparing').hidden, { timeout: 150000 });
      await program.settled();
      assert.equal(await page.$eval('#compare', (b) => b.checked), true);
      const record = await page.evaluate(() => bgiRun.record.text());
      const built = await binary;
      const native = replayDiff(traceOf('surface_view', record), traceOf('surface_view', record, built));
      fs.rmSync(path.dirname(built), { recursive: true, force: true });
      await holdsToNative(program, native, `program-${edits.findIndex((e) => e[0] === what)}`);
      // The picked pixel's two histories, the shipped program's beside.
      const runs = await page.$$eval('#pixel li', (items) => items.map((li) => li.dataset.run));
      assert.ok(runs.includes('this') && runs.includes('other'), runs.join(' '));
      // The link made from here carries &compare.
      await page.click('#copy-link');
      await page.waitForFunction(() => document.getElementById('share-link').value !== '');
      assert.match(await page.$eval('#share-link', (l) => l.value), /&compare(&|$)/);
      assert.deepEqual(program.errors, []);
      await page.close();
    });
  }
}
