// page_test.mjs - a program's page as a place to read and learn, in headless
// chromium (tests/web/harness.mjs): where the keys go, what the first screen
// holds, the program's output, the legend's buttons, links to lines and the
// names of the code.
//
//   node page_test.mjs keys      keys typed in the code panel are the
//                                browser's; at the canvas they end the
//                                program; none during loading; End
//   node page_test.mjs screen    the first screen at five laptop sizes, and
//                                the panel under the canvas below 1200 px
//   node page_test.mjs output    bspline_edit's adds and removes in #output
//   node page_test.mjs legend    a legend button presses its menu box
//   node page_test.mjs links     NAME.html#FILE:LINE, and the line numbers
//   node page_test.mjs names     the glossary in the panel and on hover
//   node page_test.mjs axe       no page breaks axe-core's WCAG A/AA and
//                                best-practice rules
//   node page_test.mjs csp       every page carries its Content-Security-
//                                Policy, and works with it, no violation
//   node page_test.mjs rest      a page left alone draws no pass; the next
//                                gesture gives the scripted run's picture
//   node page_test.mjs paused    paused at a projector's sizes, what a reader
//                                needs on one screen, said in #status; a
//                                phone's width, touch and names
//   node page_test.mjs limits    links and files too large, or not scripts,
//                                refused in words; links within the bounds
//                                played; a long play said; a link typed
//                                in; Copy link
//   node page_test.mjs slow      a pass that never ends is said within 2 s
//                                with Stop and Wait, the page answering; a
//                                trap is said with its functions
//
// Each group starts its own browser; ctest runs them side by side. A test
// that goes through the programs has a subtest for each, named after it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import test, { after } from 'node:test';

import { ProgramPage, contentSecurityPolicy, gestures, openBrowser, performable, pictureDifference, programNames,
  scriptedRun, sourceDir }
  from './harness.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const groups = ['keys', 'screen', 'output', 'legend', 'links', 'names', 'axe', 'csp', 'rest', 'paused', 'limits', 'slow'];
const [group] = process.argv.slice(2);
if (!groups.includes(group))
  throw new Error(`no test group '${process.argv.slice(2).join(' ')}' (see the top of ${path.basename(process.argv[1])})`);
const site = await openBrowser();
after(() => site.close());

// A program's page whose panel is highlighted and open on its line.
async function open(name, viewport = { width: 1400, height: 900 }, hash = '') {
  const page = await site.browser.newPage();
  await page.setViewport(viewport);
  const program = new ProgramPage(page, name);
  page.on('pageerror', (error) => program.errors.push(error.message));
  await page.goto(`${site.url}${name}.html${hash}`);
  await program.waitForStart();
  await page.waitForFunction(() => performance.getEntriesByName('code-panel').length > 0);
  return program;
}

const running = (program) => program.page.evaluate(() => !bgiRun.ended);

// A click on the code where the reader sees it: a click on the element
// (page.click) would first scroll it whole into view, and the page with it.
async function clickCode(page) {
  const box = await page.$eval('#code [role=tabpanel]:not([hidden]) pre', (e) => e.getBoundingClientRect().toJSON());
  const height = await page.evaluate(() => innerHeight);
  await page.mouse.click(box.left + 80, Math.min(box.top + 40, (box.top + height) / 2));
}

// The panel's open file, its scroll, the marked line and the focused element.
function panelState(page) {
  return page.evaluate(() => {
    const file = document.querySelector('#code [role=tabpanel]:not([hidden])');
    const pre = file.querySelector('pre');
    const at = pre.querySelector('.at');
    return {
      path: file.dataset.path,
      scrollTop: pre.scrollTop,
      line: at ? Number(at.dataset.line) : null,
      // The marked line at the top of the file's view (within half a line),
      // or as near it as the file's end allows: its last line at the bottom.
      atTop: at ? Math.abs(at.offsetTop - pre.querySelector('.lines a').offsetTop - pre.scrollTop) < at.offsetHeight / 2 ||
        (pre.scrollTop >= pre.scrollHeight - pre.clientHeight - 1 && at.offsetTop >= pre.scrollTop) : false,
      // Long lines wrapped, not cut at the right edge.
      sideways: pre.scrollWidth > pre.clientWidth,
      // No blank below the file's end.
      filled: pre.scrollHeight <= pre.clientHeight ||
        pre.querySelector('.line:last-child').getBoundingClientRect().bottom >= pre.getBoundingClientRect().bottom - 2 * 18,
      focused: document.activeElement.id || document.activeElement.tagName,
    };
  });
}

if (group === 'keys') {
  test('keys in the code panel scroll it and move the focus; at the canvas a key ends the program', async () => {
    const program = await open('surface_view');
    const { page } = program;
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas', 'the canvas has the keys at the start');

    // A click on the code, then the keys a reader scrolls with.
    await clickCode(page);
    // From the file's top: the scene's lines may be at its end.
    await page.$eval('#code [role=tabpanel]:not([hidden]) pre', (pre) => { pre.scrollTop = 0; });
    const before = await panelState(page);
    for (const key of ['ArrowDown', 'ArrowDown', 'PageDown', ' ']) await page.keyboard.press(key);
    // The browser scrolls smoothly: the code moves over a few frames.
    await page.waitForFunction((top) =>
      document.querySelector('#code [role=tabpanel]:not([hidden]) pre').scrollTop > top, { timeout: 5000 },
    before.scrollTop).catch(() => {});
    assert.ok((await panelState(page)).scrollTop > before.scrollTop, 'the code scrolled');
    assert.ok(await running(program), 'the program runs on');

    // A tab, its arrows (to the next tab), and Tab on to what follows.
    await page.focus('#code [role=tab][aria-selected=true]');
    await page.keyboard.press('ArrowRight');
    const moved = await page.evaluate(() => document.activeElement.getAttribute('role'));
    await page.keyboard.press('Tab');
    await program.passes(2);
    assert.equal(moved, 'tab');
    assert.notEqual(await page.evaluate(() => document.activeElement.getAttribute('role')), 'tab', 'Tab moved the focus on');
    assert.ok(await running(program), 'the program runs on');

    // A press on the canvas gives it the keys.
    const at = await program.at(400, 500);
    await page.mouse.click(at.x, at.y);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
    await page.keyboard.press('q');
    await page.waitForFunction(() => bgiRun.ended);
    assert.match(await program.status(), /has ended/);
    assert.deepEqual(program.errors, []);
  });

  test('the code read with the keys to its end leaves the page, and the canvas on it, where they are', async () => {
    // bspline_edit's page is a little taller than a 1366 x 657 window.
    const program = await open('bspline_edit', { width: 1366, height: 657 });
    const { page } = program;
    await clickCode(page);
    for (let i = 0; i < 6; ++i) await page.keyboard.press('PageDown');
    // At its end (the browser scrolls smoothly, over a few frames), then on.
    await page.waitForFunction(() => {
      const pre = document.querySelector('#code [role=tabpanel]:not([hidden]) pre');
      return pre.scrollTop >= pre.scrollHeight - pre.clientHeight - 1;
    }, { timeout: 5000 });
    for (let i = 0; i < 6; ++i) await page.keyboard.press('ArrowDown');
    await sleep(500);
    assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page did not scroll');
    assert.ok(await running(program), 'the program runs on');
  });

  test('keys while the page loads reach nothing; End ends the program as a key does', async () => {
    const page = await site.browser.newPage();
    const program = new ProgramPage(page, 'bezier_edit');
    // The program's code held back in the page until released (the
    // browser's request interception would hold the worker's scripts too).
    await page.evaluateOnNewDocument(() => {
      const fetchNow = window.fetch;
      const held = new Promise((resolve) => { window.releaseWasm = resolve; });
      window.fetch = async (url, ...more) => {
        if (String(url).endsWith('.wasm')) await held;
        return fetchNow(url, ...more);
      };
    });
    const release = () => page.evaluate(() => window.releaseWasm());
    await page.goto(`${site.url}bezier_edit.html`);
    await page.waitForSelector('#canvas');
    assert.match(await program.status(), /^Loading bezier_edit/);
    await page.focus('#canvas');
    for (const key of ['q', 'Enter', 'Escape', 'ArrowDown']) await page.keyboard.press(key);
    assert.match(await program.status(), /^Loading bezier_edit/, 'still loading, nothing drawn yet');
    await release();
    await program.waitForStart();
    await program.passes(3);
    assert.ok(await running(program), 'keys typed while loading did not end it');
    assert.doesNotMatch(await program.status(), /Loading/);

    await page.click('#end');
    await page.waitForFunction(() => bgiRun.ended);
    assert.match(await program.status(), /^bezier_edit has ended\./);
  });

  test('Tab and Shift+Tab at the canvas move the focus, running or paused, and never reach the program', async () => {
    const program = await open('surface_view');
    const { page } = program;
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    for (const paused of [false, true]) {
      if (paused) {
        await page.click('#pause');
        await page.waitForFunction(() => bgiRun.paused);
      }
      for (const key of ['Tab', 'Shift+Tab']) {
        const label = `${key}${paused ? ', paused' : ''}`;
        await page.focus('#canvas');
        const sent = await page.evaluate(() => bgiRun.sent);
        const keys = key.split('+');
        for (const k of keys) await page.keyboard.down(k);
        for (const k of keys.reverse()) await page.keyboard.up(k);
        await sleep(100);
        assert.notEqual(await focused(), 'canvas', `${label}: the focus moved on`);
        assert.equal(await page.evaluate(() => bgiRun.sent), sent, `${label}: no message reached the program`);
        assert.ok(await running(program), `${label}: the program runs on`);
      }
    }
    assert.match(await page.$eval('.note', (e) => e.textContent), /Tab and Shift\+Tab move the focus/);
    assert.deepEqual(program.errors, []);
  });
}

if (group === 'screen') {
  test('the first screen holds the canvas, the status, the output and the legend, the code beside', async () => {
    for (const [width, height] of [[1280, 720], [1366, 657], [1440, 789], [1536, 730], [1920, 1080]]) {
      for (const name of ['surface_view', 'bspline_edit', 'bezier_edit']) {
        const label = `${name} at ${width} x ${height}`;
        const program = await open(name, { width, height });
        const box = [];
        for (const selector of ['#canvas', '#status', '#output', '#legend', '#code'])
          box.push(await program.page.$eval(selector, (e) => e.getBoundingClientRect().toJSON()));
        const [canvas, , , , code] = box;
        const view = await program.page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
        for (const [i, what] of ['canvas', '#status', '#output', '#legend'].entries()) {
          assert.ok(box[i].top >= 0 && box[i].left >= 0 && box[i].bottom <= view.height && box[i].right <= view.width,
            `${label}: ${what} on the first screen (${JSON.stringify(box[i])})`);
        }
        assert.ok(code.left >= canvas.right && code.top < canvas.bottom, `${label}: the code beside the canvas`);
        assert.ok(canvas.width >= 600 && canvas.height >= 450, `${label}: canvas ${canvas.width} x ${canvas.height}`);
        assert.ok(Math.abs(canvas.width * 3 - canvas.height * 4) < 4, `${label}: 4:3`);
        if (width === 1920) assert.deepEqual([canvas.width, canvas.height], [800, 600], `${label}: its own size`);
        // The scene's function: its first line at the top of the panel.
        const state = await panelState(program.page);
        assert.ok(state.atTop, `${label}: the scene's first line at the panel's top`);
        assert.ok(state.filled, `${label}: the file fills the panel to its end`);
        assert.ok(!state.sideways, `${label}: no sideways scroll in ${state.path}`);
        if (width === 1366 && name === 'surface_view') {
          // The picture of the first screen, for a person to look at: beside
          // the failures' folder, not in it.
          const out = process.env.BGI_WEB_OUT ? path.dirname(process.env.BGI_WEB_OUT) : os.tmpdir();
          fs.mkdirSync(out, { recursive: true });
          await program.page.screenshot({ path: path.join(out, 'first-screen-1366x657.png') });
        }
        await program.page.close();
      }
    }
  });

  test('below 1200 px the panel is under the canvas, with a link to it at the top', async () => {
    for (const width of [1199, 800]) {
      const program = await open('surface_view', { width, height: 900 });
      const box = (selector) => program.page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());
      const [canvas, code, link] = [await box('#canvas'), await box('#code'), await box('.to-code')];
      assert.ok(code.top >= canvas.bottom, `at ${width} px: under the canvas`);
      assert.ok(link.width > 0 && link.bottom <= canvas.top, `at ${width} px: a link to the code above the canvas`);
      await program.page.click('.to-code');
      await program.page.waitForFunction(() => document.getElementById('code').getBoundingClientRect().top < 50);
      assert.ok(await running(program));
      await program.page.close();
    }
  });
}

if (group === 'output') {
  test('bspline_edit: its adds and removes show in #output, as in a terminal; Start again clears it', async () => {
    const program = await open('bspline_edit');
    const lines = () => program.page.$$eval('#output > div', (ds) => ds.map((d) => d.textContent));
    // Three presses add, the red box picks remove, a press on the second point removes it.
    const script = performable('down 100 400\nup 100 400\ndown 300 150\nup 300 150\ndown 500 420\nup 500 420\n' +
      'down 29 15\nup 29 15\ndown 300 150\nup 300 150\npass 2\n');
    await program.perform(script);
    assert.deepEqual(await lines(), ['Ekle 1', 'Ekle 2', 'Ekle 3', 'Cikar 2']);
    assert.deepEqual(scriptedRun('bspline_edit', script).stdout, await lines(), 'as the scripted run prints');
    // Newest at the bottom, scrolled to it.
    const box = await program.page.$eval('#output', (o) => [o.scrollTop + o.clientHeight, o.scrollHeight]);
    assert.ok(box[0] >= box[1] - 1, 'scrolled to the newest line');

    await program.page.focus('#canvas');
    await program.page.keyboard.press('q');
    await program.page.waitForFunction(() => bgiRun.ended);
    assert.equal((await lines()).length, 4, 'kept after the end');
    await program.page.click('#status button');
    await program.waitForStart();
    assert.deepEqual(await lines(), []);
  });
}

if (group === 'legend') {
  test("surface_view: the legend's fill button gives the picture of a click on the fill box", async () => {
    const program = await open('surface_view');
    await program.page.click('#legend button[data-x="57"]');
    program.sent = 2;
    await program.passes(2);
    const reference = scriptedRun('surface_view', 'down 57 15\nup 57 15\npass 2\nshot fill.png\n');
    assert.equal(pictureDifference('legend-fill', await program.picture(), reference.shots['fill.png']), null);

    // From the keyboard: the rotate button with Enter, then fill again with Space.
    await program.page.focus('#legend button[data-x="43"]');
    await program.page.keyboard.press('Enter');
    await program.page.focus('#legend button[data-x="57"]');
    await program.page.keyboard.press(' ');
    program.sent = 6;
    await program.passes(2);
    const keys = scriptedRun('surface_view', 'down 57 15\nup 57 15\ndown 43 15\nup 43 15\ndown 57 15\nup 57 15\n' +
      'pass 2\nshot keys.png\n');
    assert.equal(pictureDifference('legend-keys', await program.picture(), keys.shots['keys.png']), null);
    assert.ok(await running(program), 'Enter and Space on a button are no keys of the program');
  });

  test("the legend's buttons are pressed as the program marks its boxes, whatever pressed them", async () => {
    const program = await open('surface_view');
    const { page } = program;
    const pressed = (want) => page.waitForFunction((w) => JSON.stringify([...document.querySelectorAll(
      '#legend button')].map((b) => b.getAttribute('aria-pressed'))) === w, { timeout: 5000 }, JSON.stringify(want))
      .then(() => true, () => false);
    // Shift, scale, rotate (one of them), then fill, perspective, edges: at
    // the start the program drags to shift and draws the edges only.
    assert.ok(await pressed(['true', 'false', 'false', 'false', 'false', 'true']), 'at the start');
    // Presses on the canvas's boxes, not the buttons: fill on, rotate.
    await program.perform(performable('down 57 15\nup 57 15\npass\ndown 43 15\nup 43 15\npass 2\n'));
    assert.ok(await pressed(['false', 'false', 'true', 'true', 'false', 'true']), 'after fill and rotate on the canvas');
    // The button's look follows: the pressed fill button is not the plain one.
    const look = await page.$$eval('#legend button', (bs) => bs.map((b) => getComputedStyle(b).backgroundColor));
    assert.notEqual(look[3], look[4], 'fill on and perspective off look different');
  });

  test("bspline_edit's legend marks the mode chosen, by its buttons or the canvas's boxes, as the program takes it",
    async () => {
      const program = await open('bspline_edit');
      const { page } = program;
      const modes = () => page.$$eval('#legend button', (bs) => bs.map((b) => b.getAttribute('aria-pressed')).join(' '));
      const lines = () => page.$$eval('#output > div', (ds) => ds.map((d) => d.textContent));
      const perform = async (script) => {
        await program.perform(performable(script));
        await program.passes(1);
      };
      assert.equal(await modes(), 'true false false', 'add at the start');
      await perform('down 300 300\nup 300 300\npass\n');
      assert.deepEqual(await lines(), ['Ekle 1'], 'the program adds');
      // The remove button, then a press on the canvas removes.
      await page.click('#legend button[data-x="29"]');
      await page.waitForFunction(() => bgiRun.pending === 0);
      assert.equal(await modes(), 'false true false');
      await perform('down 300 300\nup 300 300\npass\n');
      assert.deepEqual(await lines(), ['Ekle 1', 'Cikar 0']);
      // Presses on the canvas: inside the blue box move; on its outline, or
      // in the row between boxes, nothing changes (the program's rule).
      await perform('down 43 15\nup 43 15\npass\n');
      assert.equal(await modes(), 'false false true');
      await perform('down 22 15\nup 22 15\npass\ndown 10 15\nup 10 15\npass\ndown 15 10\nup 15 10\npass\n');
      assert.equal(await modes(), 'false false true', 'no box chosen');
      await perform('down 300 300\nup 300 300\npass\n');
      assert.deepEqual(await lines(), ['Ekle 1', 'Cikar 0'], 'moving prints nothing: the program moves too');
      // A new run starts adding again.
      await page.focus('#canvas');
      await page.keyboard.press('q');
      await page.waitForFunction(() => bgiRun.ended);
      await page.click('#status button');
      await program.waitForStart();
      assert.equal(await modes(), 'true false false', 'add after Start again');
      assert.deepEqual(program.errors, []);
    });
}

if (group === 'links') {
  test('NAME.html#FILE:LINE opens on that line; a line that is not there opens on the scene', async () => {
    const program = await open('surface_view', undefined, '#common/view3d.cpp:42');
    const state = await panelState(program.page);
    assert.deepEqual([state.path, state.line, state.atTop], ['common/view3d.cpp', 42, true]);
    await program.page.close();

    for (const hash of ['#common/view3d.cpp:99999', '#common/view3d.cpp:0', '#nowhere.cpp:3', '#script=abc']) {
      const other = await open('surface_view', undefined, hash);
      const at = await panelState(other.page);
      assert.deepEqual([at.path, at.atTop], ['surface/surface_render.cpp', true], `${hash}: the scene`);
      assert.deepEqual(other.errors, []);
      await other.page.close();
    }
  });

  test('pressing a line number marks it and puts its address in the location bar, without a reload', async () => {
    const program = await open('bezier_edit');
    await program.page.evaluate(() => { window.notReloaded = true; });
    await program.page.click('#code [role=tab]:nth-child(2)');
    const file = await program.page.$eval('#code [role=tabpanel]:not([hidden])', (f) => f.dataset.path);
    await program.page.click('#code [role=tabpanel]:not([hidden]) .lines a:nth-of-type(12)');
    const state = await panelState(program.page);
    assert.deepEqual([state.path, state.line], [file, 12]);
    assert.equal(await program.page.evaluate(() => decodeURIComponent(location.hash)), `#${file}:12`);
    assert.ok(await program.page.evaluate(() => window.notReloaded), 'the page was not loaded again');
    assert.ok(await running(program));
  });
}

if (group === 'names') {
  const glossary = JSON.parse(fs.readFileSync(path.join(sourceDir, 'web', 'glossary.json'), 'utf8')).names;

  test('each page lists the names its code uses, and the code shows their meaning on hover', async () => {
    const program = await open('surface_view');
    const listed = await program.page.$$eval('#code .glossary dt', (dts) => dts.map((dt) => dt.textContent));
    for (const name of ['dogru', 'Renk', 'SahneCiz', 'SecmeMenusu', 'xKaydir', 'boya']) assert.ok(listed.includes(name), name);
    assert.ok(!listed.includes('NoktaEkle'), "bspline_edit's names are not surface_view's");
    const meaning = (name) => glossary.find((g) => g[0] === name)[1];
    const titles = await program.page.$$eval('#code .term', (ts) => ts.map((t) => [t.textContent, t.title]));
    for (const name of ['dogru', 'SahneCiz', 'xKaydir']) {
      assert.ok(titles.some(([text, title]) => text === name && title === `${name}: ${meaning(name)}`), `${name} on hover`);
    }
    // The code's text is unchanged by the marks.
    const text = await program.page.$eval('#code [data-path="common/drawing.cpp"] code', (c) => c.textContent);
    assert.equal(text, fs.readFileSync(path.join(sourceDir, 'common', 'drawing.cpp'), 'utf8'));
  });
}

if (group === 'axe') {
  test("no page breaks axe-core's WCAG A and AA rules or its best practices", async (t) => {
    const axe = fs.readFileSync(path.join(process.env.BGI_WEB_MODULES, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
    for (const name of ['index', ...programNames]) await t.test(name, async () => {
      for (const viewport of [{ width: 1366, height: 657 }, { width: 800, height: 900 }]) {
        const page = await site.browser.newPage();
        await page.setViewport(viewport);
        await page.goto(`${site.url}${name}.html`);
        if (name !== 'index') await page.waitForFunction(() => window.bgiRun && bgiRun.drawn);
        await page.evaluate(axe);
        const check = async (label) => {
          const violations = await page.evaluate(async () => (await axe.run(document, {
            runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] })).violations
            .map((v) => `${v.id}: ${v.nodes.length} (${v.nodes[0].target.join(' ')})`));
          assert.deepEqual(violations, [], `${name} at ${viewport.width} x ${viewport.height}${label}`);
        };
        await check('');
        if (name !== 'index' && viewport.width === 1366) {
          // Paused, with the stepping controls (the page laid out for them)
          // and a link made.
          await page.click('#pause');
          await page.waitForFunction(() => !document.getElementById('stepping').hidden);
          await page.click('#copy-link');
          await page.waitForFunction(() => document.getElementById('share-link').value !== '');
          await check(', paused');
        }
        await page.close();
      }
    });
  });
}

if (group === 'csp') {
  test('every page allows only its own origin, and works so: no violation is reported', async (t) => {
    const policy = contentSecurityPolicy;
    for (const name of ['index', 'bare', ...programNames]) await t.test(name, async () => {
      const page = await site.browser.newPage();
      await page.evaluateOnNewDocument(() => {
        window.violations = [];
        document.addEventListener('securitypolicyviolation', (e) => window.violations.push(`${e.violatedDirective} ${e.blockedURI}`));
      });
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      page.on('console', (m) => { if (/Content.Security.Policy/i.test(m.text())) errors.push(m.text()); });
      await page.goto(`${site.url}${name}.html`);
      assert.equal(await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content), policy, name);
      if (name !== 'index') {
        const program = new ProgramPage(page, name);
        await program.waitForStart();
        if (name !== 'bare') {
          // What a page does besides drawing: the panel, the legend, a drag,
          // stepping through a pass, a link made.
          await page.waitForFunction(() => performance.getEntriesByName('code-panel').length > 0);
          await program.perform(performable('down 400 300\nmove 420 320\nup 420 320\npass 2\n'));
          await page.click('#pause');
          await page.$eval('#step', (s) => { s.value = '1'; s.dispatchEvent(new Event('input')); });
          await page.click('#pause');
          await page.click('#copy-link');
          await page.waitForFunction(() => document.getElementById('share-link').value !== '');
        }
        await program.passes(2);
        assert.ok(await page.evaluate(() => !bgiRun.ended), `${name} runs`);
      }
      assert.deepEqual(await page.evaluate(() => window.violations), [], name);
      assert.deepEqual(errors, [], name);
      await page.close();
    });
  });
}

if (group === 'rest') {
  test('a page left alone for 3 s draws no pass, and the next gesture gives the scripted run\'s picture', async (t) => {
    for (const name of programNames) await t.test(name, async () => {
      const [first, next] = [gestures(name, 'first'), gestures(name, 'then')];
      const program = await open(name);
      const [a, b] = [performable(first), performable(next, first)];
      await program.perform(a);
      await program.page.waitForFunction(() => bgiRun.resting);
      const before = await program.page.evaluate(() => [bgiRun.passes, bgiRun.pictures]);
      await sleep(3000);
      assert.deepEqual(await program.page.evaluate(() => [bgiRun.passes, bgiRun.pictures, bgiRun.resting]), [...before, true],
        `${name}: no pass and no picture while left alone`);
      await program.perform(`${b}pass 2\n`);
      const reference = scriptedRun(name, `${a}${b}pass 2\nshot end.png\n`);
      assert.equal(pictureDifference(`rest-${name}`, await program.picture(), reference.shots['end.png']), null, name);
      await program.page.close();
    });
  });

  test('a move that changes nothing runs a pass but puts no picture on the canvas', async () => {
    const program = await open('bezier_edit');
    await program.page.waitForFunction(() => bgiRun.resting);
    const [passes, shown] = await program.page.evaluate(() => [bgiRun.passes, bgiRun.pictures]);
    await program.perform('move 400 500\npass\n');
    await program.page.waitForFunction(() => bgiRun.resting);
    const after = await program.page.evaluate(() => [bgiRun.passes, bgiRun.pictures]);
    assert.ok(after[0] > passes, 'the move ran a pass');
    assert.equal(after[1], shown, 'the same picture was not put again');
  });
}

if (group === 'paused') {
  // Where a paused page's pictures go, for a person to look at: beside the
  // failures' folder, not in it.
  const shots = process.env.BGI_WEB_OUT ? path.dirname(process.env.BGI_WEB_OUT) : os.tmpdir();
  fs.mkdirSync(shots, { recursive: true });
  const browser = process.env.BGI_BROWSER || 'chromium';

  // Each element's box, and whether it lies inside the viewport.
  async function boxes(page, selectors) {
    return page.evaluate((selectors) => Object.fromEntries(selectors.map((s) => {
      const e = document.querySelector(s);
      const box = e ? e.getBoundingClientRect().toJSON() : null;
      const inside = !!box && box.height > 0 && box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight &&
        box.right <= innerWidth;
      return [s, { box, inside }];
    })), selectors);
  }
  const outside = (found) => Object.entries(found).filter(([, b]) => !b.inside).map(([s, b]) => `${s} ${JSON.stringify(b.box)}`);
  const litLine = '#code [role=tabpanel]:not([hidden]) .at';

  // Paused with a pixel picked: surface_view with fill at a quad of its
  // second fill pass, bspline_edit with six points at its curve, and
  // bezier_surface at its start.
  const sessions = {
    surface_view: ['down 57 15\nup 57 15\npass 2\n', 1900, [551, 200]],
    bspline_edit: [[[100, 400], [200, 150], [300, 450], [400, 200], [500, 420], [650, 250]]
      .map(([x, y]) => `down ${x} ${y}\nup ${x} ${y}\npass\n`).join(''), 300, [300, 330]],
    bezier_surface: ['pass 2\n', 40, [400, 300]],
  };

  test('paused at 1024 x 768 and 1366 x 768: the canvas, the slider, the call, the pixel, the overdraw scale, ' +
    'the comparison with the pass before and the lit line of code on one screen', async () => {
    for (const [width, height] of [[1024, 768], [1366, 768]]) {
      for (const [name, [script, k, [x, y]]] of Object.entries(sessions)) {
        const label = `${name} at ${width} x ${height}`;
        const program = await open(name, { width, height });
        const { page } = program;
        await program.perform(performable(script));
        await program.passes(2);
        await page.click('#pause');
        await page.waitForFunction(() => !document.getElementById('stepping').hidden);
        const at = await program.at(x, y);
        await page.mouse.click(at.x, at.y);
        await page.$eval('#step', (slider, k) => {
          slider.value = String(k);
          slider.dispatchEvent(new Event('input', { bubbles: true }));
        }, k);
        await page.waitForFunction(() => document.querySelectorAll('#pixel li').length > 0);
        await program.settled();
        let found = await boxes(page, ['#canvas', '#step', '#call', '#pixel', '#pixel .history', litLine]);
        assert.deepEqual(outside(found), [], `${label}: on the first screen`);
        const canvas = found['#canvas'].box;
        assert.ok(canvas.width >= 480 && Math.abs(canvas.width * 3 - canvas.height * 4) < 4, `${label}: ${canvas.width} wide`);
        assert.equal(await page.evaluate(() => scrollY), 0);
        await page.screenshot({ path: path.join(shots, `paused-${name}-${width}x${height}-${browser}.png`) });
        // The overdraw's scale in its place, with the rest.
        await page.click('#overdraw');
        await program.settled();
        found = await boxes(page, ['#canvas', '#step', '#call', '#overdraw-scale', litLine]);
        assert.deepEqual(outside(found), [], `${label}, with the overdraw: on the first screen`);
        await page.screenshot({ path: path.join(shots, `paused-${name}-${width}x${height}-overdraw-${browser}.png`) });
        // Against the pass before (the overdraw giving way): its count, the
        // aligned calls and both histories of the pixel with the rest.
        await page.click('#compare-pass');
        if (script.includes('down ')) {
          await page.waitForFunction(() => !document.getElementById('comparing').hidden &&
            document.querySelector('#pixel .history.other:not([hidden])'));
          await program.settled();
          found = await boxes(page, ['#canvas', '#step', '#call', '#compare-count', '#diff-calls', '#pixel .history',
            '#pixel .history.other', litLine]);
          assert.deepEqual(outside(found), [], `${label}, against the pass before: on the first screen`);
          // The code's column changed width, and its long lines wrap anew:
          // the lit line's mark is still on its own line's row.
          assert.ok(await page.$eval(litLine, (at) =>
            at.offsetTop === at.parentElement.querySelectorAll('.lines a')[Number(at.dataset.line) - 1].offsetTop),
          `${label}: the mark on its line's row`);
          await page.screenshot({ path: path.join(shots, `paused-${name}-${width}x${height}-compare-${browser}.png`) });
        } else {
          // A session without a gesture: every pass drew the same.
          await page.waitForFunction(() => /could not be compared/.test(document.getElementById('compare-count').value));
          assert.match(await page.$eval('#compare-count', (o) => o.value), /every pass so far drew the same/);
          assert.equal(await page.$eval('#comparing', (s) => s.hidden), true, `${label}: nothing listed`);
        }
        await page.click('#compare-pass');

        // Said: paused, what the arrows and the slider do, how to go on.
        const said = await program.status();
        for (const words of [/^Paused/, /arrows/, /slider/, /Go on/]) assert.match(said, words, `${label}: #status`);
        // From the end the right arrow starts the pass over.
        await page.focus('#canvas');
        await page.keyboard.press('End');
        await page.keyboard.press('ArrowRight');
        assert.equal(Number(await page.$eval('#step', (e) => e.value)), 1, `${label}: the first call`);
        // Going on says what the mouse does again, in the page's own layout.
        await page.click('#pause');
        assert.doesNotMatch(await program.status(), /Paused/);
        assert.equal(await page.$eval('main', (m) => m.className), '', `${label}: the running page's layout`);
        assert.deepEqual(program.errors, []);
        await page.close();
      }
    }
  });

  test("with a link's note above the canvas, paused at 1024 x 768 and 1366 x 768, the canvas, slider and call still fit", async () => {
    const note = 'Look at the second fill pass: each quad drawn over its neighbour, then the edges over them all. ' +
      'Step back to the first pass and compare the two, quad by quad, where they overlap.';
    const hash = `#script=${zlib.deflateRawSync(Buffer.from('down 57 15\nup 57 15\npass 2\n')).toString('base64url')}` +
      `&call=1900&note=${encodeURIComponent(note)}`;
    for (const viewport of [{ width: 1024, height: 768 }, { width: 1366, height: 768 }]) {
      const program = await open('surface_view', viewport, hash);
      const { page } = program;
      await page.waitForFunction(() => bgiRun.paused && !document.getElementById('stepping').hidden);
      assert.equal(await page.$eval('#note', (e) => e.textContent), note);
      for (const selector of ['#note', '#canvas', '#step', '#call', litLine]) {
        const box = await page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());
        assert.ok(box.top >= 0 && box.bottom <= viewport.height && box.right <= viewport.width,
          `${viewport.width}: ${selector} on the first screen (${JSON.stringify(box)})`);
      }
      assert.deepEqual(program.errors, []);
      await page.close();
    }
  });

  test('on a phone (390 x 844): nothing wider than the screen; paused, the canvas, the slider and the call on it, ' +
    'a touch said, the part on the slider in view, a name\'s meaning by a touch, FILE:LINE whole', async () => {
    for (const name of ['surface_view', 'bspline_edit']) {
      const program = await open(name, { width: 390, height: 844, hasTouch: true, isMobile: true });
      const { page } = program;
      const wide = () => page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(await wide() <= 390, `${name}: ${await wide()} px wide`);
      // A name of the code says its meaning to a touch (there is no hover).
      const term = await page.$('#code [role=tabpanel]:not([hidden]) .term');
      const meaning = await term.evaluate((t) => t.title);
      await term.evaluate((t) => t.scrollIntoView({ block: 'center' }));
      if (browser === 'chromium') await term.tap();
      else await term.click();
      await page.waitForFunction(() => !document.querySelector('#code .meaning')?.hidden);
      assert.equal(await page.$eval('#code .meaning', (m) => m.textContent), meaning);
      const shown = await boxes(page, ['#code .meaning']);
      assert.deepEqual(outside(shown), [], `${name}: the meaning on the screen`);
      await page.evaluate(() => scrollTo(0, 0));

      await program.perform(performable(sessions[name][0]));
      await program.passes(2);
      await page.click('#pause');
      await page.waitForFunction(() => !document.getElementById('stepping').hidden);
      assert.ok(await wide() <= 390, `${name}, paused: ${await wide()} px wide`);
      const found = await boxes(page, ['#canvas', '#step', '#call']);
      assert.deepEqual(outside(found), [], `${name}: paused, on the first screen`);
      // What a touch does, where the pointer is a finger; not the keys.
      const said = await program.status();
      if (await page.evaluate(() => matchMedia('(pointer: coarse)').matches)) {
        assert.match(said, /touch on the canvas picks a pixel/, name);
        assert.doesNotMatch(said, /arrows|Page Up/, name);
      } else {
        console.log(`# ${browser} reports no coarse pointer: the keys' words`);
      }
      // The last part on the slider: its button in the strip's view.
      await page.$eval('#step', (slider) => {
        slider.value = slider.max;
        slider.dispatchEvent(new Event('input', { bubbles: true }));
      });
      const part = await page.$eval('#parts [aria-current]', (b) => {
        const strip = b.parentElement.getBoundingClientRect(), box = b.getBoundingClientRect();
        return { inView: box.top >= strip.top - 0.5 && box.bottom <= strip.bottom + 0.5, text: b.textContent };
      });
      assert.ok(part.inView, `${name}: ${part.text} in the strip's view`);
      // A pixel's history: each FILE:LINE cut, if at all, only after a slash.
      const at = await program.at(...sessions[name][2]);
      if (browser === 'chromium') await page.touchscreen.tap(at.x, at.y);
      else await page.mouse.click(at.x, at.y);
      await page.waitForFunction(() => document.querySelectorAll('#pixel li').length > 0);
      const names = await page.$$eval('#pixel .site', (links) => links.map((a) => {
        const range = document.createRange();
        range.selectNodeContents(a.lastChild);
        return { text: a.lastChild.textContent, rects: range.getClientRects().length };
      }));
      assert.ok(names.length > 0 && names.every((n) => n.rects === 1), JSON.stringify(names));
      assert.ok(await wide() <= 390, `${name}, a pixel picked: ${await wide()} px wide`);
      await page.screenshot({ path: path.join(shots, `paused-${name}-390x844-${browser}.png`) });
      assert.deepEqual(program.errors, []);
      await page.close();
    }
  });
}

if (group === 'limits') {
  const pack = (text) => zlib.deflateRawSync(Buffer.from(text)).toString('base64url');
  const moves = (n) => Array.from({ length: n }, (_, i) => (i % 2 ? `move ${i % 800} 300` : 'pass')).join('\n') + '\n';

  // Opens NAME.html with a hash; resolves to the program, started.
  async function openWith(hash) {
    const page = await site.browser.newPage();
    const program = new ProgramPage(page, 'bezier_edit');
    page.on('pageerror', (error) => program.errors.push(error.message));
    await page.goto(`${site.url}bezier_edit.html${hash}`);
    await program.waitForStart();
    await program.passes(2);
    return program;
  }

  test('a link that holds no script it can play is said in #status, and the program starts as usual', async () => {
    // A link of 50 kB that inflates to 50 MB, one just over the line count,
    // bytes that are not deflate data, text that is not UTF-8.
    const cases = [
      ['#script=' + pack('#'.repeat(50 * 1024 * 1024)), /inflates to more than 100,000 lines or 2 MB/],
      ['#script=' + pack(moves(100002)), /has more than 100,000 lines/],
      ['#script=' + Buffer.from('not deflate data at all').toString('base64url'), /its bytes are not deflate data/],
      ['#script=' + pack(Buffer.from([0xff, 0xfe, 0x0a])), /not UTF-8/],
      ['#script=a+b', /not base64url/],
    ];
    for (const [hash, said] of cases) {
      const program = await openWith(hash);
      const status = await program.status();
      assert.match(status, /^This page's link holds no script that can be read/, hash.slice(0, 40));
      assert.match(status, said);
      assert.doesNotMatch(status, /fetch/i);
      assert.ok(await running(program), 'the program runs, as if opened without the link');
      assert.equal(await program.page.evaluate(() => bgiRun.playing), false);
      assert.deepEqual(program.errors, []);
      await program.page.close();
    }
  });

  test('a link of 100,000 lines, as large as may be, plays without stopping the program', async () => {
    const program = await openWith('#script=' + pack(moves(99999)));
    assert.match(await program.status(), /^Playing the link/);
    assert.ok(await running(program));
    await program.page.close();
  });

  test('a link of 2.8 kB within the bounds plays or is refused with its line, never an abort; the buttons stay usable', async () => {
    // 50,000 short lines and a comment line of one-letter words: within the
    // reader's line bound it plays; longer, up to 2 MB, the reader refuses
    // it at that line, as the native reader does.
    const lines = 'pass\n'.repeat(50000);
    const comment = (length) => `#${' a'.repeat((length - 1) / 2)}\n`;
    const cases = [
      [lines + comment(1024 * 1024 - 1), /^Playing the link \.\.\. It lets 50,000 passes run, one a display frame: about 14 minutes at 60 a second; Pause holds it where it is\.$/],
      [lines + comment(2 * 1024 * 1024 - lines.length - 1), /^the link:50001: a line longer than 1048576 bytes \(nothing of it was played\)$/],
    ];
    for (const [text, said] of cases) {
      const hash = '#script=' + pack(text);
      assert.ok(hash.length < 3000, `a link of ${hash.length} characters`);
      const program = await openWith(hash);
      const { page } = program;
      assert.match(await program.status(), said);
      assert.deepEqual(await page.$$eval('#save-script, #copy-link', (bs) => bs.map((b) => b.disabled)), [false, false]);
      await page.click('#copy-link');
      await page.waitForFunction(() => document.getElementById('share-link').value.includes('#script='));
      await page.click('#end');
      await page.waitForFunction(() => bgiRun.ended);
      await page.click('#status button');
      await program.waitForStart();
      assert.ok(await running(program), 'Start again runs it afresh');
      assert.deepEqual(program.errors, []);
      await page.close();
    }
  });

  test("a long play before a link's moment says how long, and Pause holds it; a huge call is quoted short", async () => {
    const program = await openWith(`#script=${pack('pass 2147483647\n')}&call=4`);
    const { page } = program;
    assert.equal(await program.status(), 'Playing the link ... It lets 2,147,483,647 passes run, one a display frame: ' +
      'about 414 days at 60 a second before its moment opens; Pause holds it where it is.');
    await page.click('#pause');
    await page.waitForFunction(() => bgiRun.paused && !document.getElementById('stepping').hidden);
    await page.close();
    // A 100,000-digit call, clamped: said in a line of its own width.
    const huge = await openWith(`#script=${pack('pass 2\n')}&call=${'9'.repeat(100000)}`);
    await huge.page.waitForFunction(() => /clamped/.test(document.getElementById('status').textContent));
    assert.match(await huge.status(), /^The moment of the link is clamped: call '9{32}'\.\.\. is past the pass's \d+ calls: at \d+\.$/);
    assert.ok(await huge.page.$eval('#status', (s) => s.scrollWidth <= s.clientWidth + 1), 'the line is no wider than its box');
    assert.deepEqual([...program.errors, ...huge.errors], []);
    await huge.page.close();
  });

  test('a file too large to play is refused in #status; the run goes on', async () => {
    const program = await open('bezier_edit');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bgi-large-'));
    try {
      for (const [file, text, said] of [['long.script', moves(100002), /more than 100,000 lines/],
        ['big.script', `# ${'x'.repeat(2 * 1024 * 1024)}\n`, /larger than 100,000 lines or 2 MB/]]) {
        fs.writeFileSync(path.join(dir, file), text);
        const input = await program.page.$('#open-script');
        await input.uploadFile(path.join(dir, file));
        await program.page.waitForFunction(() => /cannot be played/.test(document.getElementById('status').textContent));
        assert.match(await program.status(), said);
        assert.match(await program.status(), new RegExp(`^${file.replace('.', '\\.')} cannot be played`));
        assert.ok(await running(program));
      }
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
    assert.deepEqual(program.errors, []);
  });

  test('a session grown past what a script may hold is no longer kept: nothing unplayable is saved', async () => {
    const program = await open('bezier_edit');
    const { page } = program;
    // 100,000 messages' worth, sent straight as the pointer would.
    await page.evaluate(() => {
      for (let i = 0; i < 50001; ++i) bgiRun.send(512, i % 800, 300);
      for (let i = 0; i < 50001; ++i) bgiRun.delivered(512, i % 800, 300);
      bgiRun.record.poll();
    });
    await page.waitForFunction(() => document.getElementById('save-script').disabled);
    assert.match(await program.status(), /no longer kept/);
    assert.ok(await page.$eval('#copy-link', (b) => b.disabled));
    const kept = await page.evaluate(() => bgiRun.record.text().split('\n').length);
    assert.ok(kept <= 100000, `${kept} lines kept`);
    assert.deepEqual(program.errors, []);
  });

  test('a malformed escape in the address leaves the code panel whole; a #script= typed in plays', async () => {
    for (const hash of ['#%', '#%E0%A4%A', '#%zz:12']) {
      const program = await open('surface_view', undefined, hash);
      assert.deepEqual(program.errors, [], hash);
      const state = await panelState(program.page);
      assert.ok(state.line > 0, `${hash}: the panel is open on the scene, a tab shown`);
      await program.page.close();
    }
    const program = await open('bezier_edit');
    await program.page.evaluate((packed) => { location.hash = `#script=${packed}`; }, pack('down 100 200\nmove 160 150\nup 160 150\npass\n'));
    await program.page.waitForFunction(() => bgiRun.script && bgiRun.script.name === 'the link');
    await program.waitForStart();
    assert.deepEqual(program.errors, []);
  });

  test('Copy link says that it copied, or that the field holds it, and pushes nothing down', async () => {
    const program = await open('bezier_edit');
    const { page } = program;
    await program.passes(2);
    const before = await page.$eval('#canvas', (e) => e.getBoundingClientRect().top);
    await page.click('#copy-link');
    await page.waitForFunction(() => document.getElementById('link-said').textContent !== '');
    assert.match(await page.$eval('#link-said', (e) => e.textContent), /^(Link copied|The browser kept the clipboard)/);
    assert.equal(await page.$eval('#share-link', (e) => e.hidden), false);
    assert.match(await page.$eval('#share-link', (e) => e.value), /#script=/);
    assert.equal(await page.$eval('#canvas', (e) => e.getBoundingClientRect().top), before, 'the canvas stays');
    assert.deepEqual(program.errors, []);
  });
}

if (group === 'slow') {
  // The tests' own program (tests/web/endless.cpp): a press left of x = 400
  // makes its next pass never end, one right of it makes the pass trap.
  async function pressOn(program, x, y) {
    const at = await program.at(x, y);
    await program.page.mouse.click(at.x, at.y);
  }
  // How long the page takes to answer, ms: a task on its main thread.
  const answerTime = (page) => page.evaluate(() => new Promise((resolve) => {
    const t = performance.now();
    setTimeout(() => resolve(performance.now() - t), 0);
  }));

  test('a pass that never ends is said within 2 s with Stop and Wait; the page answers; Stop keeps the picture', async () => {
    const program = await ProgramPage.open(site, 'endless');
    const { page } = program;
    const before = await program.picture();
    const pressed = Date.now();
    await pressOn(program, 100, 300);
    await page.waitForSelector('#stop', { timeout: 5000 });
    const said = Date.now() - pressed;
    assert.ok(said >= 1900 && said < 3500, `said after ${said} ms`);
    assert.match(await program.status(), /pass has not ended for 2 s/);
    assert.ok(await answerTime(page) < 100, 'the page answers within 100 ms');
    // Wait: the line goes back, and comes again 2 s later.
    await page.click('#status button:not(#stop)');
    assert.equal(await page.$('#stop'), null);
    await page.waitForSelector('#stop', { timeout: 5000 });
    await page.click('#stop');
    await page.waitForFunction(() => bgiRun.ended);
    assert.match(await program.status(), /^endless was stopped/);
    assert.equal(pictureDifference('endless-stopped', await program.picture(), before), null, 'the last picture stays');
    // And the page shows it, a while after the worker went (a canvas that
    // a worker drew goes blank in firefox when the worker ends).
    await sleep(500);
    await program.shows();
    await page.click('#status button');
    await program.waitForStart();
    assert.ok(await running(program), 'Start again runs it afresh');
    assert.deepEqual(program.errors, []);
    await page.close();
  });

  test('a pass that traps is said with the wasm functions of its stack; Start again runs it afresh', async () => {
    const program = await ProgramPage.open(site, 'endless');
    const { page } = program;
    await pressOn(program, 600, 300);
    await page.waitForFunction(() => bgiRun.ended);
    const said = await program.status();
    // The trap, in the function of the program's that made it (the
    // Asyncify build has abort() folded into it).
    assert.match(said, /^endless has stopped: unreachable.* in (abort < )?\(anonymous namespace\)::scene\(\) < /);
    assert.ok(await answerTime(page) < 100, 'the page answers within 100 ms');
    await page.click('#status button');
    await program.waitForStart();
    assert.ok(await running(program));
    assert.deepEqual(program.errors, []);
    await page.close();
  });
}
