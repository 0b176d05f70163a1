// browser_test.mjs - the programs in headless chromium, driven by real
// browser mouse and key events, checked against the scripted runs of the
// native programs.
//
//   node browser_test.mjs demo NAME   the demo's gestures, the title and
//                                     #status, the keys that end it or not,
//                                     the end and the start again
//   node browser_test.mjs index       the index of the programs' pages
//   node browser_test.mjs double      double-clicks by the window's rule
//   node browser_test.mjs scaled      a canvas shown larger and smaller, a zoomed page
//   node browser_test.mjs outside     a drag released outside the canvas
//   node browser_test.mjs keys        which keys end a program
//   node browser_test.mjs touch       a finger acts as the left button
//
// Each group starts its own browser; ctest runs them side by side.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test, { after } from 'node:test';

import { ProgramPage, browserName, demoFile, mouseLine, openBrowser, performable, pictureDifference, programNames,
  samePicture, scriptedRun, sourceDir } from './harness.mjs';

// At each `shot` of `script`, performed with the browser's mouse, the
// canvas is the picture that the scripted run of it writes there.
async function expectSame(program, script, label) {
  const gestures = performable(script);
  const reference = scriptedRun(program.name, gestures);
  assert.equal(reference.status, 1, reference.stderr);
  await program.perform(gestures, async (file, picture) => {
    assert.equal(pictureDifference(`${label}-${file}`, picture, reference.shots[file]), null);
  });
  return reference;
}

function waitForEnd(program) {
  return program.page.waitForFunction(() => bgiRun.ended);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const [group, name] = process.argv.slice(2);
if (!['demo', 'index', 'double', 'scaled', 'outside', 'keys', 'touch'].includes(group) || (group === 'demo' && !programNames.includes(name)))
  throw new Error(`no test group '${process.argv.slice(2).join(' ')}' (see the top of ${path.basename(process.argv[1])})`);
const site = await openBrowser();
after(() => site.close());

if (group === 'demo') {
  test(`${name}: the demo's gestures give the scripted run's pictures; a letter ends it; it starts again`, async () => {
    const program = await ProgramPage.open(site, name);
    assert.equal(await program.page.title(), name);
    assert.equal(await program.page.$eval('h1', (e) => e.textContent), name);
    const running = mouseLine(name);
    assert.equal(await program.status(), running);

    const demo = fs.readFileSync(demoFile(name, 'script'), 'utf8');
    const reference = await expectSame(program, demo, `${name}-demo`);
    const last = Object.values(reference.shots).at(-1);

    // F10 is no key of the program's: it runs on.
    await program.page.keyboard.press('F10');
    await program.passes(3);
    assert.equal(await program.status(), running);

    await program.page.keyboard.press('q');
    await waitForEnd(program);
    assert.match(await program.status(), new RegExp(`^${name} has ended\\.`));
    await sleep(100);
    assert.equal(pictureDifference(`${name}-ended`, await program.picture(), last), null,
      'the canvas keeps the last picture');

    await program.page.click('#status button');
    await program.waitForStart();
    assert.equal(await program.status(), running);
    const start = scriptedRun(name, 'pass\nshot start.png\n').shots['start.png'];
    assert.equal(pictureDifference(`${name}-again`, await program.picture(), start), null,
      'the new run starts at the start picture');
    assert.deepEqual(program.errors, []);
    assert.deepEqual(program.requests.filter((url) => !url.startsWith(site.url)), [], 'all from the site');
  });
}

if (group === 'index') {
  test('index.html: the programs of programs.json, each with its picture, its page and its mouse line', async () => {
    const page = await site.browser.newPage();
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.goto(`${site.url}index.html`);
    const entries = await page.$$eval('.programs li', (items) => items.map((li) => ({
      name: li.querySelector('span').textContent, href: li.querySelector('a').getAttribute('href'),
      picture: li.querySelector('img').naturalWidth, line: li.querySelector('p').textContent })));
    assert.deepEqual(entries, programNames.map((name) => ({
      name, href: `${name}.html`, picture: 800, line: mouseLine(name) })));
    assert.deepEqual(requests.filter((url) => !url.startsWith(site.url)), [], 'all from the site');
  });
}

if (group === 'double') {
  test('surface_view: a quick second press on the fill box is a double-click, a later one a press', async () => {
    const program = await ProgramPage.open(site, 'surface_view');
    const quick = 'down 57 15\nup 57 15\ndblclick 57 15\nup 57 15\npass 2\nshot quick.png\n';
    const once = await expectSame(program, quick, 'fill-quick');
    // Off the canvas, so that the new page sees the move back onto it (a
    // browser may send none for a pointer that stays where it is).
    await program.page.mouse.move(0, 0);
    await program.page.reload();
    await program.waitForStart();
    program.lastPress = null;
    // perform() makes the second press the double-click time and a margin after the first.
    const slow = 'down 57 15\nup 57 15\ndown 57 15\nup 57 15\npass 2\nshot slow.png\n';
    const twice = await expectSame(program, slow, 'fill-slow');
    assert.ok(!samePicture(once.shots['quick.png'], twice.shots['slow.png']),
      'fill switched once and twice look different');
  });

  test('bspline_edit: a double-click adds one point; a third quick press adds another', async () => {
    const program = await ProgramPage.open(site, 'bspline_edit');
    // Three quick presses: the third is a press again, as the scripted `down`.
    const script = performable('down 400 300\nup 400 300\ndblclick 400 300\nup 400 300\n' +
      'down 400 300\nup 400 300\npass 2\nshot triple.png\n');
    const reference = scriptedRun('bspline_edit', script);
    assert.deepEqual(reference.stdout, ['Ekle 1', 'Ekle 2']);
    await program.perform(script, async (file, picture) => {
      assert.equal(pictureDifference('bspline-triple', picture, reference.shots[file]), null);
    }, { quick: true });
    assert.deepEqual(await program.page.$$eval('#output > div', (ds) => ds.map((d) => d.textContent)), reference.stdout);
  });
}

if (group === 'scaled') {
  test('bezier_edit: a canvas shown larger or smaller still picks the right control point', async () => {
    const cases = [
      // The canvas's column widened with it, so that the code beside moves aside.
      ['css-1.5', (c) => { c.closest('#window').style.width = '1200px'; c.style.maxWidth = 'none'; c.style.width = '1200px'; }],
      ['css-0.5', (c) => { c.style.width = '400px'; }],
      // CSS zoom on the page's content.
      ['zoom-0.75', (c) => { document.querySelector('main').style.zoom = '0.75'; }],
      // 1.5 screen pixels to a CSS pixel, as the browser's own zoom makes it.
      ['device-1.5', null, 1.5],
    ];
    for (const [label, scale, deviceScaleFactor = 1] of cases) {
      const program = await ProgramPage.open(site, 'bezier_edit');
      await program.page.setViewport({ width: 1400, height: 1100, deviceScaleFactor });
      if (scale) await program.page.$eval('#canvas', scale);
      // P2 from near its corner up and left, then P1 a long way.
      await expectSame(program, 'down 690 305\nmove 640 250\nup 640 250\npass\n' +
        'down 103 197\nmove 300 100\nup 300 100\npass 2\nshot scaled.png\n', `scaled-${label}`);
      await program.page.close();
    }
  });
}

if (group === 'outside') {
  test('bezier_edit: a drag released outside the canvas goes on over it, as in the window', async () => {
    const program = await ProgramPage.open(site, 'bezier_edit');
    await program.perform(performable('down 100 200\nmove 130 180\npass\n'));
    // Out over the page, left of the canvas, and released there: neither is reported.
    const box = await program.page.$eval('#canvas', (c) => c.getBoundingClientRect().toJSON());
    await program.page.mouse.move(box.left - 30, box.top + 180);
    await program.page.mouse.up();
    await program.perform('move 200 150\npass 2\nshot back.png\n', async (file, picture) => {
      const reference = scriptedRun('bezier_edit', 'down 100 200\nmove 130 180\npass\nmove 200 150\npass 2\nshot back.png\n');
      assert.equal(pictureDifference('outside', picture, reference.shots['back.png']), null);
    });
  });
}

if (group === 'keys') {
  test('bezier_edit: the keys of the window end it; F10-F12, lone modifiers and shortcuts do not', async () => {
    const program = await ProgramPage.open(site, 'bezier_edit');
    const running = mouseLine('bezier_edit');
    // WebDriver BiDi (firefox) has no lock keys nor PrintScreen to press.
    const locks = browserName === 'firefox' ? [] : ['CapsLock', 'NumLock', 'PrintScreen'];
    for (const key of ['F10', 'F11', 'F12', 'Shift', 'Control', 'Alt', 'Meta', 'Control+a', 'Meta+a', 'Alt+x',
      ...locks]) {
      const keys = key.split('+');
      for (const k of keys) await program.page.keyboard.down(k);
      for (const k of keys.reverse()) await program.page.keyboard.up(k);
      await program.passes(1);
      assert.equal(await program.status(), running, `${key} does not end it`);
    }
    for (const key of ['a', 'Shift+A', '7', ' ', 'Enter', 'Escape', 'Backspace', 'ArrowLeft', 'ArrowDown',
      'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete', 'F1', 'F5', 'F9', 'Numpad5', 'NumpadAdd', 'Clear']) {
      const keys = key.split('+');
      for (const k of keys) await program.page.keyboard.down(k);
      for (const k of keys.reverse()) await program.page.keyboard.up(k);
      await waitForEnd(program);
      assert.match(await program.status(), /has ended/, `${key} ends it`);
      await program.page.click('#status button');
      await program.waitForStart();
    }
    assert.deepEqual(program.errors, []);
  });
}

if (group === 'touch') {
  test('bezier_edit: a finger drags a control point as the left button does', async () => {
    const program = await ProgramPage.open(site, 'bezier_edit');
    await program.page.setViewport({ width: 1000, height: 900, hasTouch: true });
    const touch = program.page.touchscreen;
    // Touches land on whole CSS pixels: the first one over each canvas pixel.
    const at = async (x, y) => {
      const p = await program.at(x, y);
      return [Math.ceil(p.x - 0.5), Math.ceil(p.y - 0.5)];
    };
    await touch.touchStart(...await at(100, 200));
    await touch.touchMove(...await at(160, 150));
    await touch.touchEnd();
    program.sent = 3;  // a press, a move and a release
    await program.passes(2);
    const reference = scriptedRun('bezier_edit', 'down 100 200\nmove 160 150\nup 160 150\npass 2\nshot touch.png\n');
    assert.equal(pictureDifference('touch', await program.picture(), reference.shots['touch.png']), null);
  });
}
