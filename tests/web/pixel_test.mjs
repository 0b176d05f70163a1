// pixel_test.mjs - which call drew a pixel, in a paused page, in headless
// chromium (tests/web/harness.mjs), against the native programs: the same
// session's trace through bgi-replay --pixel, and the steps' own pictures.
//
//   node pixel_test.mjs history   pixels where writes overlap: #pixel's
//                                 entries are bgi-replay's, and agree with
//                                 the picture of every step and the overdraw
//   node pixel_test.mjs views     #mark, #overdraw and #calls with its filter;
//                                 picking by the keyboard and by touch
//   node pixel_test.mjs link      the moment in the address: opened, clamped,
//                                 malformed; #copy-link makes it
//
// Each group starts its own browser; ctest runs them side by side.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test, { after } from 'node:test';

import { ProgramPage, openBrowser, pause, performable, scriptedRun, stepTo } from './harness.mjs';

const groups = ['history', 'views', 'link'];
const [group] = process.argv.slice(2);
if (!groups.includes(group))
  throw new Error(`no test group '${process.argv.slice(2).join(' ')}' (see the top of ${path.basename(process.argv[1])})`);
const site = await openBrowser();
after(() => site.close());

const viewport = { width: 1400, height: 900 };

// The sessions of the cases: surface_view with fill on; drag_overlap at
// rest and dragged 300 to the left (the rectangle behind the quadrilateral
// left of x = 350, in front right of it); bspline_edit with four points, the
// curve's middle on the control polygon's second side.
const fillOn = 'down 57 15\nup 57 15\npass 2\n';
const sessions = {
  fillOn: ['surface_view', fillOn],
  atRest: ['drag_overlap', 'pass 2\n'],
  behind: ['drag_overlap', 'pass\ndown 600 300\nmove 300 300\nup 300 300\npass 2\n'],
  fourPoints: ['bspline_edit', 'pass\ndown 100 500\nup 100 500\npass\ndown 300 100\nup 300 100\npass\n' +
    'down 500 500\nup 500 500\npass\ndown 700 100\nup 700 100\npass 2\n'],
};

async function pausedPage(session, { hasTouch = false } = {}) {
  const [name, script] = sessions[session];
  const program = await ProgramPage.open(site, name, { viewport: { ...viewport, hasTouch } });
  await program.perform(performable(script));
  await program.passes(2);
  await pause(program);
  return program;
}

// A press on canvas pixel (x, y).
async function pressAt(program, x, y) {
  const at = await program.at(x, y);
  await program.page.mouse.click(at.x, at.y);
}

// Every question the page asked of its program is answered, and its views
// drawn with the answers.
const settled = (page) => page.waitForFunction(() => bgiRun.ended || bgiRun.asking === 0);

// What #pixel shows: its pixel, found colour and entries.
async function shownPixel(page) {
  await settled(page);
  return page.$eval('#pixel', (p) => ({ x: Number(p.dataset.x), y: Number(p.dataset.y), found: p.dataset.found,
    writes: [...p.querySelectorAll('li')].map((li) => ({ call: Number(li.dataset.call), before: li.dataset.before,
      after: li.dataset.after, current: li.hasAttribute('aria-current'), text: li.textContent })) }));
}

// bgi-replay --pixel on the native run of the page's session: the found
// colour and the entries {call, before, after}, and its status and stderr.
function replayPixel(name, script, where, more = []) {
  const run = scriptedRun(name, script, { trace: true });
  assert.equal(run.status, 1, run.stderr);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bgi-pixel-'));
  try {
    fs.writeFileSync(path.join(dir, 'run.trace'), run.trace.join('\n') + '\n');
    const out = spawnSync(path.join(process.env.BGI_BIN_DIR, 'bgi-replay'), ['run.trace', '--pixel', where, ...more],
      { cwd: dir, encoding: 'utf8' });
    if (out.status !== 0) return { status: out.status, stderr: out.stderr };
    const [head, ...lines] = out.stdout.trim().split('\n');
    return { status: 0, found: /found (#[0-9a-f]{6})/.exec(head)[1],
      writes: lines.map((l) => {
        const m = /^(\d+) \d+ .* (#[0-9a-f]{6}) -> (#[0-9a-f]{6})$/.exec(l);
        return { call: Number(m[1]), before: m[2], after: m[3] };
      }) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The canvas's pixel (x, y) as #rrggbb at each of the steps ks, each drawn
// by the page's own stepping.
function stepColours(page, x, y, ks) {
  return page.evaluate(async (x, y, ks) => {
    const colours = [];
    for (const k of ks) {
      // The step's picture, read once the screen has put it on the canvas.
      await bgiRun.ask('show', k);
      const [r, g, b] = new Uint8Array((await bgiScreen.read()).rgba, (y * 800 + x) * 4, 3);
      colours.push(`#${((r << 16) | (g << 8) | b).toString(16).padStart(6, '0')}`);
    }
    return colours;
  }, x, y, ks);
}

if (group === 'history') {
  // Where writes overlap (the cases of the layer's own test, there written
  // out by hand), and a pixel only the clear wrote.
  const cases = [
    ['edges over fills', 'fillOn', 551, 200, 7],
    ['a fill over a fill', 'fillOn', 400, 300, 4],
    ['the rectangle in front', 'atRest', 450, 300, 4],
    ["the rectangle's outline in front", 'atRest', 400, 300, 4],
    ['the rectangle behind', 'behind', 300, 300, 3],
    ["the rectangle's front part", 'behind', 380, 300, 4],
    ['the B-spline over its control polygon', 'fourPoints', 400, 300, 3],
    ['a pixel only the clear wrote', 'fourPoints', 399, 300, 1],
  ];
  for (const [label, session, x, y, length] of cases) {
    test(`${label}: #pixel is bgi-replay --pixel of the session, and agrees with the steps and the overdraw`, async () => {
      const program = await pausedPage(session);
      const { page } = program;
      await pressAt(program, x, y);
      await page.waitForFunction(() => document.querySelectorAll('#pixel li').length > 0);
      const shown = await shownPixel(page);
      assert.deepEqual([shown.x, shown.y], [x, y]);
      assert.equal(shown.writes.length, length, label);

      // The same entries natively, for the session as the page kept it.
      const [name] = sessions[session];
      const native = replayPixel(name, await page.evaluate(() => bgiRun.record.text()), `${x},${y}`);
      assert.equal(native.status, 0, native.stderr);
      assert.equal(shown.found, native.found);
      assert.deepEqual(shown.writes.map(({ call, before, after }) => ({ call, before, after })), native.writes);

      // Every step that changes the pixel is an entry, each entry left the
      // colour of its step's picture, the last the picture shown.
      const n = Number(await page.$eval('#step', (s) => s.max));
      const small = n < 200;
      const ks = small ? [...Array(n + 1).keys()] : [...new Set([0, n, ...shown.writes.flatMap((w) => [w.call - 1, w.call])])];
      const colours = new Map((await stepColours(page, x, y, ks)).map((c, i) => [ks[i], c]));
      assert.equal(colours.get(0), shown.found);
      const calls = new Set(shown.writes.map((w) => w.call));
      for (const k of ks) {
        if (k > 0 && colours.has(k - 1) && colours.get(k - 1) !== colours.get(k)) assert.ok(calls.has(k), `call ${k} changed it`);
      }
      for (const w of shown.writes) {
        assert.equal(colours.get(w.call), w.after, `after call ${w.call}`);
        assert.equal(colours.get(w.call - 1), w.before, `before call ${w.call}`);
      }
      assert.equal(shown.writes.at(-1).after, colours.get(n));

      // The overdraw's heat at the pixel is the colour of its count.
      await page.click('#overdraw');
      await settled(page);
      const heat = await page.evaluate(async (x, y, count) => {
        const [r, g, b] = new Uint8Array((await bgiScreen.read()).rgba, (y * 800 + x) * 4, 3);
        return [(r << 16) | (g << 8) | b, await bgiRun.ask('heatRgb', count)];
      }, x, y, length);
      assert.equal(heat[0], heat[1], 'the heat of its count');

      // The entry of the call on #step is marked; pressing one steps there.
      const [first, last] = [shown.writes[0], shown.writes.at(-1)];
      assert.equal(shown.writes.filter((w) => w.current).map((w) => w.call).join(), last.call === n ? String(n) : '');
      await page.click('#pixel li:first-child .to-call');
      assert.equal(Number(await page.$eval('#step', (s) => s.value)), first.call);
      assert.equal(await page.$eval('#pixel li[aria-current]', (li) => Number(li.dataset.call)), first.call);
      assert.deepEqual(program.errors, []);
      await page.close();
    });
  }

  test('bgi-replay --pixel refuses what the page clamps: one line, status 2', () => {
    const [name, script] = sessions.atRest;
    for (const [where, more] of [['800,0', []], ['-1,5', []], ['x,y', []], ['1,1', ['--pass', '99999']]]) {
      const out = replayPixel(name, script, where, more);
      assert.equal(out.status, 2, where);
      assert.equal(out.stderr.trim().split('\n').length, 1, out.stderr);
    }
  });
}

if (group === 'views') {
  test('surface_view with fill: #mark marks the call on #step over its own picture; #overdraw and its scale', async () => {
    const program = await pausedPage('fillOn');
    const { page } = program;
    const n = Number(await page.$eval('#step', (s) => s.max));
    const calls = await page.evaluate(async () => JSON.parse(await bgiRun.ask('pass')));
    const firstFill = calls.findIndex((c) => c.name === 'fillpoly') + 1;
    await stepTo(page, firstFill);
    const step = await program.picture();
    await page.click('#mark');
    // The canvas keeps the step's picture; the mark's layer has the call's
    // pixels tinted, and as many as the call wrote.
    assert.deepEqual((await program.picture()).rgb.equals(step.rgb), true, 'the canvas under the mark');
    const marked = await page.evaluate(() => {
      const layer = document.querySelector('.mark-layer');
      const rgba = layer.getContext('2d').getImageData(0, 0, layer.width, layer.height).data;
      let tinted = 0;
      // The tint is 60 % opaque, the outline beside it opaque.
      for (let i = 3; i < rgba.length; i += 4) if (rgba[i] === 153) ++tinted;
      return { tinted, said: document.getElementById('mark-count').value };
    });
    assert.ok(marked.tinted > 0);
    assert.equal(marked.said, `call ${firstFill} wrote ${marked.tinted} pixels`);
    await page.click('#mark');
    assert.equal(await page.evaluate(() => {
      const layer = document.querySelector('.mark-layer');
      return layer.getContext('2d').getImageData(0, 0, layer.width, layer.height).data.some((v) => v !== 0);
    }), false, 'unset, nothing over the canvas');

    await page.click('#overdraw');
    await program.settled();
    const scale = await page.$$eval('#overdraw-scale .heat', (hs) => hs.map((h) => h.textContent));
    assert.deepEqual(scale, ['0', '1', '2', '3', '4', '5', '6', '7', '8+']);
    assert.match(await page.$eval('#overdraw-scale', (e) => e.textContent),
      new RegExp(`writes by calls 1 to ${firstFill} \\(the clear, call 1, is each pixel's first\\)`));
    assert.equal((await program.picture()).rgb.equals(step.rgb), false, 'the heat picture');
    // The slider moves under it; unset, the step's picture again, and the
    // scale gone.
    await stepTo(page, n);
    await page.click('#overdraw');
    const shown = await program.picture();
    assert.deepEqual(await page.$eval('#overdraw-scale', (e) => [e.hidden, getComputedStyle(e).display,
      e.getBoundingClientRect().height]), [true, 'none', 0], 'the scale off the page');
    await stepTo(page, firstFill);
    assert.ok((await program.picture()).rgb.equals(step.rgb));
    await stepTo(page, n);
    assert.ok((await program.picture()).rgb.equals(shown.rgb));
    assert.deepEqual(program.errors, []);
    await page.close();
  });

  test("the heat follows the slider: at k, each pixel in the colour of its writes by calls 1..k", async () => {
    const program = await pausedPage('fillOn');
    const { page } = program;
    // The pixel of seven writes (the clear, two quads of each fill pass, two
    // edges), and one only the clear wrote.
    const writes = JSON.parse(await page.evaluate(() => bgiRun.ask('pixel', 551, 200))).writes.map((w) => w.call);
    assert.equal(writes.length, 7);
    await page.click('#overdraw');
    await program.settled();
    const heatAt = (x, y) => page.evaluate(async (x, y) => {
      const [r, g, b] = new Uint8Array((await bgiScreen.read()).rgba, (y * 800 + x) * 4, 3);
      return (r << 16) | (g << 8) | b;
    }, x, y);
    const heatOf = (count) => page.evaluate((count) => bgiRun.ask('heatRgb', count), count);
    const n = Number(await page.$eval('#step', (s) => s.max));
    for (const k of [0, 1, ...writes.slice(1).flatMap((call) => [call - 1, call]), n]) {
      await stepTo(page, k);
      const count = writes.filter((call) => call <= k).length;
      assert.equal(await heatAt(551, 200), await heatOf(count), `at ${k}: ${count} writes`);
      assert.equal(await heatAt(5, 590), await heatOf(k === 0 ? 0 : 1), `at ${k}: the clear's alone`);
    }
    await stepTo(page, 0);
    assert.match(await page.$eval('#overdraw-scale', (e) => e.textContent), /none before the first call/);
    assert.deepEqual(program.errors, []);
    await page.close();
  });

  test('#calls: a button a call, one tab stop, the arrows inside; the filter matches words, arguments and numbers',
    async () => {
      const program = await pausedPage('fillOn');
      const { page } = program;
      const n = Number(await page.$eval('#step', (s) => s.max));
      await page.click('.all-calls summary');
      // The list is made as it opens (the details' toggle comes a task later).
      await page.waitForFunction(() => document.querySelectorAll('#calls li').length > 0);
      // An entry a call; those in the list's view hold their button.
      assert.equal(await page.$$eval('#calls li[data-call]', (ls) => ls.length), n);
      const buttons = await page.$$eval('#calls li > button', (bs) => bs.length);
      assert.ok(buttons > 3 && buttons < 60, `${buttons} buttons`);
      assert.equal(await page.$eval('#calls-count', (c) => c.value), `${n} calls`);
      await stepTo(page, 1900);
      const current = await page.$eval('#calls li[aria-current]', (li) => {
        const row = li.getBoundingClientRect(), view = li.closest('.calls-box').getBoundingClientRect();
        return { call: Number(li.dataset.call), inView: row.top >= view.top && row.bottom <= view.bottom,
          text: li.textContent };
      });
      assert.deepEqual([current.call, current.inView], [1900, true]);
      assert.match(current.text, /^1900 fillpoly\(4, \{.*\}\) surface\/surface_render\.cpp:\d+ fill_pass$/);
      // One tab stop: the call on the slider; the arrows move the focus
      // among the entries, Enter steps there, and lights its line.
      assert.deepEqual(await page.$$eval('#calls button[tabindex="0"]', (bs) => bs.map((b) => b.parentElement.dataset.call)),
        ['1900']);
      await page.focus('#calls-filter');
      await page.keyboard.press('Tab');
      const focused = () => page.evaluate(() => Number(document.activeElement.closest('li[data-call]')?.dataset.call));
      assert.equal(await focused(), 1900, 'Tab from the filter reaches the call on the slider');
      for (const [key, want] of [['ArrowDown', 1901], ['ArrowDown', 1902], ['ArrowUp', 1901], ['End', n], ['Home', 1]]) {
        await page.keyboard.press(key);
        assert.equal(await focused(), want, key);
      }
      await page.keyboard.press('PageDown');
      const paged = await focused();
      assert.ok(paged > 2, `Page Down: ${paged}`);
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Enter');
      await program.settled();
      assert.equal(Number(await page.$eval('#step', (s) => s.value)), paged + 1, 'Enter steps');
      const entry = await page.$eval(`#calls li[data-call="${paged + 1}"] .where`, (w) => w.textContent.split(' ')[0]);
      const lit = await page.$eval('#code [role=tabpanel]:not([hidden])', (f) => `${f.dataset.path}:${f.querySelector('.at').dataset.line}`);
      assert.equal(lit, entry, 'its line lit');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.closest('#calls')), null, 'one Tab leaves the list');

      // The filter: by name (any case), by arguments, by number; and none.
      // The calls it shows as words, from the pass the page holds.
      const listed = () => page.evaluate(() => [...document.querySelectorAll('#calls li[data-call]')].map((li) => {
        const c = bgiStep.pass.calls[li.dataset.call - 1];
        return `${li.dataset.call} ${c.name}(${c.args.join(', ')}) ${c.function}${c.helper ? ` (${c.helper})` : ''}`;
      }));
      // As a reader types: what was there selected and deleted, then the words.
      const filterBy = async (words) => {
        await page.focus('#calls-filter');
        await page.keyboard.down('Control');
        await page.keyboard.press('a');
        await page.keyboard.up('Control');
        await page.keyboard.press('Backspace');
        await page.keyboard.type(words);
        return { shown: await listed(), said: await page.$eval('#calls-count', (c) => c.value) };
      };
      let { shown, said } = await filterBy('EDGE');
      assert.ok(shown.length > 0 && shown.length < n);
      assert.ok(shown.every((t) => / edge \(dogru\)$/.test(t)), shown[0]);
      assert.equal(said, `${shown.length} of ${n} calls match`);
      // The magenta box's outline, by the start of its arguments.
      ({ shown, said } = await filterBy('rectangle(52'));
      assert.deepEqual(shown.map((t) => t.replace(/^\d+ /, '')), ['rectangle(52, 10, 62, 20) SecmeMenusu']);
      assert.equal(said, `1 of ${n} calls matches`);
      // What is shown is what the entries in view say.
      assert.match(await page.$eval('#calls li[data-call]', (li) => li.textContent),
        /^\d+ rectangle\(52, 10, 62, 20\) common\/surface_controls\.cpp:\d+ SecmeMenusu$/);
      ({ shown } = await filterBy('1900 '));
      assert.deepEqual(shown.map((t) => t.split(' ')[0]), ['1900']);
      ({ shown, said } = await filterBy('no such call'));
      assert.deepEqual([shown.length, said], [0, 'no call matches']);
      // Emptied, every call again, the tab stop on one shown.
      ({ shown, said } = await filterBy(''));
      assert.deepEqual([shown.length, said], [n, `${n} calls`]);
      assert.equal(await page.$$eval('#calls li[data-call] button[tabindex="0"]', (bs) => bs.length), 1);
      assert.deepEqual(program.errors, []);
      await page.close();
    });

  test('at the canvas: Shift and the arrows move the picked pixel, with Ctrl by ten, Enter picks, the arrows still ' +
    'step; Page Down a part, on the slider too; Space scrolls nothing; a touch picks', async () => {
    const program = await pausedPage('atRest', { hasTouch: true });
    const { page } = program;
    await page.focus('#canvas');
    await page.keyboard.press('Enter');
    let shown = await shownPixel(page);
    assert.deepEqual([shown.x, shown.y], [400, 300]);
    await page.keyboard.down('Shift');
    for (const key of ['ArrowRight', 'ArrowRight', 'ArrowUp', 'ArrowLeft', 'ArrowDown', 'ArrowDown']) await page.keyboard.press(key);
    await page.keyboard.down('Control');
    for (const key of ['ArrowRight', 'ArrowRight', 'ArrowUp']) await page.keyboard.press(key);
    await page.keyboard.up('Control');
    await page.keyboard.up('Shift');
    shown = await shownPixel(page);
    assert.deepEqual([shown.x, shown.y], [421, 291]);
    const value = () => page.$eval('#step', (s) => Number(s.value));
    const n = Number(await page.$eval('#step', (s) => s.max));
    await page.keyboard.press('ArrowLeft');
    assert.equal(await value(), n - 1);
    // Page Up and Down step a part, at the canvas and on the slider alike:
    // the clear, then the three fills (single calls of one function).
    const parts = await page.evaluate(() => bgiStep.pass.parts.map((p) => p.from + 1));
    assert.deepEqual(parts, [1, 2]);
    await page.keyboard.press('Home');
    await page.keyboard.press('PageDown');
    await page.keyboard.press('PageDown');
    assert.equal(await value(), 2, 'Page Down at the canvas: the fills');
    await page.focus('#step');
    const slid = [];
    for (const key of ['PageDown', 'PageUp', 'PageUp']) {
      await page.keyboard.press(key);
      slid.push(await value());
    }
    assert.deepEqual(slid, [n, 1, 0], 'Page Down and Up on the slider: the end, the clear, before it');
    // Space at the paused canvas leaves the page where it is.
    await page.setViewport({ ...viewport, height: 500, hasTouch: true });
    await page.focus('#canvas');
    const scrolled = await page.evaluate(() => [scrollY, document.documentElement.scrollHeight > innerHeight]);
    await page.keyboard.press(' ');
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(await page.evaluate(() => [scrollY, document.documentElement.scrollHeight > innerHeight]), scrolled);
    assert.ok(scrolled[1], 'the page could scroll');
    await page.setViewport({ ...viewport, hasTouch: true });
    const touch = await program.at(450, 300);
    await page.touchscreen.tap(Math.ceil(touch.x - 0.5), Math.ceil(touch.y - 0.5));
    shown = await shownPixel(page);
    assert.deepEqual([shown.x, shown.y, shown.writes.length], [450, 300, 4]);
    assert.ok(await page.evaluate(() => !bgiRun.ended && bgiRun.pending === 0), 'nothing reached the program');
    assert.deepEqual(program.errors, []);
    await page.close();
  });
}

if (group === 'views') {
  test("with a pixel picked, the views set and #calls open, the page breaks none of axe-core's rules", async () => {
    const program = await pausedPage('fillOn');
    const { page } = program;
    await pressAt(program, 551, 200);
    await page.click('#mark');
    await page.click('#overdraw');
    await page.click('.all-calls summary');
    await page.waitForFunction(() => document.querySelectorAll('#calls li').length > 0);
    await page.evaluate(fs.readFileSync(path.join(process.env.BGI_WEB_MODULES, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8'));
    const violations = await page.evaluate(async () => (await axe.run(document.getElementById('stepping'), {
      runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] })).violations
      .map((v) => `${v.id}: ${v.nodes.length} (${v.nodes[0].target.join(' ')})`));
    assert.deepEqual(violations, []);
    await page.close();
  });
}

if (group === 'link') {
  // A page opened on a link that holds the session, with these moment words.
  async function openLink(name, script, words) {
    const page = await site.browser.newPage();
    await page.setViewport(viewport);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${site.url}${name}.html`);
    await page.waitForFunction(() => window.bgiRun && bgiRun.drawn);
    const packed = await page.evaluate(async (text) => (await import('./share_link.js')).pack(text), script);
    await page.goto(`${site.url}${name}.html#script=${packed}${words}`);
    await page.reload();
    return { page, errors };
  }

  const paused = (page) => page.waitForFunction(() => window.bgiRun && bgiRun.paused && !document.getElementById('stepping').hidden);

  test('call=K&pixel=X,Y opens the session paused there; out of range, clamped and said; #copy-link makes it', async () => {
    const [name, script] = sessions.fillOn;
    for (const [words, at, pixel, said] of [
      ['&call=1900&pixel=551,200', 1900, [551, 200], null],
      ['&pixel=400,300&call=7', 7, [400, 300], null],
      ['&call=99999999999&pixel=900,12', null, [799, 12], /clamped: call '99999999999' is past .*; pixel '900,12' is off .*: at 799,12\./],
      ['&pixel=5,5', null, [5, 5], null],
    ]) {
      const { page, errors } = await openLink(name, script, words);
      await paused(page);
      const n = Number(await page.$eval('#step', (s) => s.max));
      assert.equal(Number(await page.$eval('#step', (s) => s.value)), at ?? n, words);
      const shown = await shownPixel(page);
      assert.deepEqual([shown.x, shown.y], pixel, words);
      assert.ok(shown.writes.length > 0);
      if (said) assert.match(await page.$eval('#status', (s) => s.textContent), said);
      if (words === '&call=1900&pixel=551,200') {
        // The link made from here holds the same moment.
        await page.click('#copy-link');
        await page.waitForFunction(() => document.getElementById('share-link').value !== '');
        const link = await page.$eval('#share-link', (l) => l.value);
        assert.match(link, /#script=[A-Za-z0-9_-]+&call=1900&pixel=551,200$/);
      }
      assert.deepEqual(errors, []);
      await page.close();
    }
  });

  test('a malformed moment is a clear line in #status; the session plays, with the rest of the moment', async () => {
    const [name, script] = sessions.atRest;
    // Each case: the words, what #status says, and the call the page pauses on (null: it runs on).
    for (const [words, said, at] of [
      ['&call=-3', /'call=-3' \(not a call number\) cannot be read/, null],
      ['&pixel=10', /'pixel=10' \(not X,Y, two whole numbers\)/, null],
      ['&pixel=<img src=x onerror=alert(1)>', /'pixel=<img src=x onerror=alert\(1'\.\.\. \(not X,Y/, null],
      ['&call=1&call=2', /'call=2' \(call is given twice\)/, 1],
      ['&when=now&call=3', /'when=now' \(none of call, pixel, /, 3],
    ]) {
      const { page, errors } = await openLink(name, script, words);
      await page.waitForFunction(() => window.bgiRun && bgiRun.drawn && !bgiRun.playing);
      if (at !== null) await paused(page);
      assert.match(await page.$eval('#status', (s) => s.textContent), said, words);
      assert.equal(await page.$$eval('#status *', (es) => es.length), 0, 'text, no markup');
      assert.ok(await page.evaluate(() => !bgiRun.ended));
      if (at !== null) {
        assert.equal(Number(await page.$eval('#step', (s) => s.value)), at, words);
        await page.click('#pause');
        await page.waitForFunction(() => !bgiRun.paused);
      }
      // Usable: it pauses and picks as ever.
      await page.click('#pause');
      await paused(page);
      assert.deepEqual(errors, []);
      await page.close();
    }
  });
}
