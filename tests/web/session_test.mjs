// session_test.mjs - a session in the page is a script, in headless chromium
// (tests/web/harness.mjs): saved, opened, shared by a link, and the index's
// demos, each checked against the native program's scripted run.
//
//   node session_test.mjs save    gestures on each program, "Save script": the
//                                 native run of the file ends on the canvas
//   node session_test.mjs open    scripts opened with "Open script" end on
//                                 the native run's picture; a malformed one
//                                 shows the reader's message, plays nothing
//   node session_test.mjs link    "Copy link" opened in a new page; the demo's
//                                 link is short; a mangled link
//   node session_test.mjs demo    the index's "watch the demo" links
//   node session_test.mjs end     a stray key's end undone (#undo-end); an
//                                 ended session saved and linked with its
//                                 end or without; a moment a key kept shut
//   node session_test.mjs view    the view a link and a saved script carry:
//                                 #mark, #overdraw, the filter, the note; a
//                                 word the page cannot read dropped
//
// Each group starts its own browser; ctest runs them side by side. Within a
// group, each program of programs.json is a test of its own.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test, { after } from 'node:test';

import { ProgramPage, demoFile, gestures, mouseLine, openBrowser, performable, pictureDifference, program as listed,
  programNames, readPng, scriptedRun, stepTo } from './harness.mjs';

const demo = (name) => fs.readFileSync(demoFile(name, 'script'), 'utf8');

const groups = ['save', 'open', 'link', 'demo', 'end', 'view'];
const [group] = process.argv.slice(2);
if (!groups.includes(group))
  throw new Error(`no test group '${process.argv.slice(2).join(' ')}' (see the top of ${path.basename(process.argv[1])})`);
const site = await openBrowser();
after(() => site.close());

// The end of a script the page plays: the script used up and a picture
// drawn after it.
async function played(program) {
  await program.page.waitForFunction(() => bgiRun.drawn && !bgiRun.playing, { timeout: 60000 });
  const from = await program.page.evaluate(() => bgiRun.passes);
  await program.page.waitForFunction((n) => bgiRun.ended || bgiRun.resting || bgiRun.passes >= n, {}, from + 2);
}

// The picture a native run of `script` shows at its end.
function nativeEnd(name, script) {
  const run = scriptedRun(name, `${script}shot end.png\n`);
  assert.equal(run.status, 1, run.stderr);
  return run.shots['end.png'];
}

// Opens a script file with the page's "Open script".
async function openScript(program, file, text) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bgi-open-'));
  try {
    fs.writeFileSync(path.join(dir, file), text);
    const input = await program.page.$('#open-script');
    // The run the script replaces: until the page has read the file, bgiRun
    // is still that one, drawn long since.
    const before = await program.page.evaluateHandle(() => bgiRun);
    await input.uploadFile(path.join(dir, file));
    // Its first picture is drawn once the page has read the file.
    await program.page.waitForFunction((old) => bgiRun !== old && bgiRun.drawn, { timeout: 30000 }, before);
    await before.dispose();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Presses "Save script" and gives back the file it downloads.
async function saveScript(program) {
  await program.page.click('#save-script');
  const file = path.join(site.downloads, `${program.name}.script`);
  // Written whole: firefox first leaves an empty file there, and writes a .part beside it.
  const written = () => fs.existsSync(file) && fs.statSync(file).size > 0 && !fs.existsSync(`${file}.part`);
  for (let i = 0; i < 100 && !written(); ++i) await new Promise((resolve) => setTimeout(resolve, 50));
  const saved = fs.readFileSync(file, 'utf8');
  fs.rmSync(file);
  return saved;
}

// Presses "Copy link" and gives back the address it makes.
async function copyLink(program) {
  await program.page.$eval('#share-link', (e) => { e.value = ''; });
  await program.page.click('#copy-link');
  await program.page.waitForFunction(() => document.getElementById('share-link').value !== '');
  return program.page.$eval('#share-link', (e) => e.value);
}

// A new page opened on an address: its program, started.
async function openAddress(name, address, viewport) {
  const page = await site.browser.newPage();
  if (viewport) await page.setViewport(viewport);
  const program = new ProgramPage(page, name);
  page.on('pageerror', (error) => program.errors.push(error.message));
  await page.goto(address);
  await page.waitForFunction(() => window.bgiRun && bgiRun.drawn, { timeout: 30000 });
  return program;
}

// The page paused, its stepping shown.
const paused = (page) => page.waitForFunction(() => window.bgiRun && bgiRun.paused &&
  !document.getElementById('stepping').hidden && bgiRun.asking === 0, { timeout: 30000 });

if (group === 'save') {
  for (const name of programNames) {
    test(`${name}: "Save script" downloads ${name}.script, whose native run with a shot ends on the canvas`, async () => {
      const program = await ProgramPage.open(site, name, { viewport: { width: 1400, height: 900 } });
      await program.perform(performable(gestures(name)));
      await program.passes(3);
      const saved = await saveScript(program);
      const { first, then } = listed(name).gestures;
      for (const g of [...first, ...then].filter((g) => g.startsWith('double ')))
        assert.match(saved, new RegExp(`^dblclick ${g.slice(7)}$`, 'm'), 'the double-click as the page took it');
      assert.equal(pictureDifference(`saved-${name}`, await program.picture(), nativeEnd(name, saved)), null, name);
      assert.deepEqual(program.errors, []);
      await program.page.close();
    });
  }
}

if (group === 'open') {
  // Scripts as the native tests write them: pass gaps, far-off coordinates,
  // comments, blank lines and CR LF line ends; a program not here opens its demo.
  const scripts = {
    bezier_edit: ['pass 5\ndown 300 100\nmove 65535 65535\npass 3\nmove 400 300\nup 400 300\npass 2\n',
      '# a comment\n\ndown 103 197\r\nmove 300 100\r\nup 300 100\r\npass 7\n'],
    bezier_mirror: ['down 700 100\nmove 0 0\npass 4\nmove 560 70\nup 560 70\n'],
    drag_overlap: ['down 600 300\nmove 65535 300\npass 2\nmove 420 330\nup 420 330\npass 3\ndown 0 0\nmove 10 10\nup 10 10\n'],
    bspline_edit: ['down 100 400\nup 100 400\npass 2\ndown 65535 65535\nup 65535 65535\ndown 29 15\nup 29 15\ndown 300 300\n' +
      'up 300 300\npass\n', 'dblclick 200 200\nup 200 200\npass 10\ndown 500 500\nup 500 500\n'],
    surface_view: [demo('surface_view'), 'down 57 15\nup 57 15\npass 3\ndown 29 15\nup 29 15\ndown 400 300\n' +
      'move 65535 0\npass 2\nup 65535 0\npass 4\n'],
    bezier_surface: ['down 57 15\nup 57 15\ndown 43 15\nup 43 15\npass 6\ndown 300 300\nmove 330 10\nup 330 10\n'],
  };
  for (const name of programNames) {
    test(`${name}: "Open script" plays a script into a new run, which ends on the native run's picture`, async () => {
      const list = scripts[name] ?? [demo(name)];
      const program = await ProgramPage.open(site, name);
      for (const [i, script] of list.entries()) {
        await openScript(program, `${name}-${i}.script`, script);
        await played(program);
        // The page draws the script's last messages in the passes after it;
        // natively a pass after them shows them.
        assert.equal(pictureDifference(`open-${name}-${i}`, await program.picture(), nativeEnd(name, `${script}pass\n`)),
          null, `${name}, script ${i}`);
        assert.equal(await program.status(), mouseLine(name), 'then the mouse has it');
        assert.ok(await program.page.evaluate(() => !bgiRun.ended), 'the end of a script does not end it');
      }
      assert.deepEqual(program.errors, []);
      await program.page.close();
    });
  }

  test('a malformed script shows the native reader\'s message, and nothing of it is played', async () => {
    const program = await ProgramPage.open(site, 'bezier_edit');
    const start = nativeEnd('bezier_edit', 'pass\n');
    for (const script of ['down 100 200\nmove 150 150\njump 3 4\n', 'pass 0\n', 'down 1 2 3\n', 'move 65536 0\n']) {
      const native = scriptedRun('bezier_edit', script);
      assert.equal(native.status, 2);
      const message = native.stderr.trim().replace('run.script', 'bad.script');
      await openScript(program, 'bad.script', script);
      await program.passes(2);
      assert.equal(await program.status(), `${message} (nothing of it was played)`);
      assert.equal(pictureDifference('open-bad', await program.picture(), start), null, 'nothing played');
    }
    // An explicit key ends the program, as natively.
    await openScript(program, 'key.script', 'down 100 200\nup 100 200\npass 2\nkey\n');
    await program.page.waitForFunction(() => bgiRun.ended);
    assert.match(await program.status(), /has ended/);
  });
}

if (group === 'link') {
  test('the link of "Copy link" opens a page that plays the session and ends on the same canvas', async () => {
    for (const name of ['bspline_edit', 'surface_view']) {
      const program = await ProgramPage.open(site, name);
      await program.perform(performable(gestures(name)));
      await program.passes(3);
      await program.page.click('#copy-link');
      await program.page.waitForFunction(() => document.getElementById('share-link').value !== '');
      const link = await program.page.$eval('#share-link', (e) => e.value);
      assert.match(link, new RegExp(`/${name}\\.html#script=[A-Za-z0-9_-]+$`));
      const page = await site.browser.newPage();
      const other = new ProgramPage(page, name);
      await page.goto(link);
      await played(other);
      assert.equal(pictureDifference(`link-${name}`, await other.picture(), await program.picture()), null);
      await page.close();
      await program.page.close();
    }
  });

  for (const name of programNames) {
    test(`${name}: the link of the demo's session is under 2,000 characters`, async () => {
      const program = await ProgramPage.open(site, name);
      await openScript(program, `${name}.script`, demo(name));
      await played(program);
      await program.page.click('#copy-link');
      await program.page.waitForFunction(() => document.getElementById('share-link').value !== '');
      const link = await program.page.$eval('#share-link', (e) => e.value);
      assert.ok(link.length < 2000, `${name}: ${link.length} characters`);
      await program.page.close();
    });
  }

  test('a mangled link says so and the program starts',
    async () => {
      for (const hash of ['#script=%%%', '#script=AAAA', '#script=']) {
        const page = await site.browser.newPage();
        const program = new ProgramPage(page, 'bezier_edit');
        await page.goto(`${site.url}bezier_edit.html${hash}`);
        await program.waitForStart();
        await program.passes(2);
        assert.match(await program.status(), /link/, `${hash}: said in #status`);
        assert.ok(await page.evaluate(() => !bgiRun.ended), `${hash}: the program runs`);
        await page.close();
      }
    });
}

if (group === 'demo') {
  // The index's links, one for each program in the list's order.
  let links;
  const indexLinks = async (page) => {
    await page.goto(`${site.url}index.html`);
    links ??= await page.$$eval('.programs a.demo', (as) => as.map((a) => a.href));
    assert.equal(links.length, programNames.length);
    return links;
  };
  for (const [i, name] of programNames.entries()) {
    test(`${name}: its "watch the demo" of the index plays the demo to its last picture, the demo's own`, async () => {
      const page = await site.browser.newPage();
      const link = (await indexLinks(page))[i];
      assert.match(link, new RegExp(`/${name}\\.html#script=`));
      const program = new ProgramPage(page, name);
      await page.goto(link);
      await played(program);
      const expected = readPng(demoFile(name, 'png'));
      assert.equal(pictureDifference(`demo-${name}`, await program.picture(), expected), null, name);
      await page.close();
    });
  }
}

if (group === 'end') {
  const viewport = { width: 1400, height: 900 };
  const output = (page) => page.$$eval('#output > div', (ds) => ds.map((d) => d.textContent));

  // The page's session so far, ended by a key the page teaches for
  // stepping: the picture and output it ended on.
  async function endedByArrow(name) {
    const program = await ProgramPage.open(site, name, { viewport });
    await program.perform(performable(gestures(name)));
    await program.passes(3);
    const before = { picture: await program.picture(), output: await output(program.page) };
    await program.page.keyboard.press('ArrowRight');
    await program.page.waitForFunction(() => bgiRun.ended);
    return { program, before };
  }

  for (const name of ['bspline_edit', 'surface_view']) {
    test(`${name}: an arrow ends the session; "Back to before the key" plays it again without it, paused on its picture`, async () => {
      const { program, before } = await endedByArrow(name);
      const { page } = program;
      assert.match(await program.status(), new RegExp(`^${name} has ended\\. Start again Back to before the key$`));
      await page.click('#undo-end');
      await paused(page);
      assert.equal(pictureDifference(`undo-${name}`, await program.picture(), before.picture), null, 'the picture the key ended');
      assert.equal(await page.$eval('#step', (s) => s.value), await page.$eval('#step', (s) => s.max), 'at the end of its pass');
      assert.deepEqual(await output(page), before.output, 'the output again');
      // Nothing of the session is lost: it goes on, and its script is the whole of it.
      await page.click('#pause');
      await page.waitForFunction(() => !bgiRun.paused);
      program.sent = 0;
      await program.perform(performable('down 400 300\nmove 420 280\nup 420 280\npass 3\n'));
      const saved = await saveScript(program);
      assert.doesNotMatch(saved, /^key$/m);
      const native = scriptedRun(name, `${saved}shot end.png\n`);
      assert.equal(native.status, 1, native.stderr);
      assert.equal(pictureDifference(`undo-${name}-on`, await program.picture(), native.shots['end.png']), null);
      assert.deepEqual(program.errors, []);
      await page.close();
    });
  }

  test('an ended session saved and linked without its key (unless asked for), saying which', async () => {
    const name = 'bezier_edit';
    const { program, before } = await endedByArrow(name);
    const { page } = program;
    assert.equal(await page.$eval('#end-choice', (e) => e.hidden), false);
    const without = await saveScript(program);
    assert.doesNotMatch(without, /^key$/m);
    assert.match(await page.$eval('#link-said', (e) => e.textContent), /up to just before the key that ended it\.$/);
    assert.equal(pictureDifference('ended-saved', nativeEnd(name, without), before.picture), null);
    const link = await copyLink(program);
    assert.match(await page.$eval('#link-said', (e) => e.textContent), /up to just before the key that ended it\.$/);
    await page.click('#with-end');
    const withKey = await saveScript(program);
    assert.match(withKey, /\nkey\n$/);
    assert.match(await page.$eval('#link-said', (e) => e.textContent), /, the key that ended it too\.$/);
    const linkWithKey = await copyLink(program);

    // Without: the link plays the session and hands over to the mouse.
    const running = await openAddress(name, link, viewport);
    await played(running);
    assert.equal(pictureDifference('ended-link', await running.picture(), before.picture), null);
    assert.ok(await running.page.evaluate(() => !bgiRun.ended));
    assert.equal(await running.status(), mouseLine(name));
    await running.page.close();
    // With: it ends there, and the page it opens offers the way back.
    const ended = await openAddress(name, linkWithKey, viewport);
    await ended.page.waitForFunction(() => bgiRun.ended, { timeout: 30000 });
    await ended.page.click('#undo-end');
    await paused(ended.page);
    assert.equal(pictureDifference('ended-link-undone', await ended.picture(), before.picture), null);
    assert.deepEqual([...program.errors, ...running.errors, ...ended.errors], []);
    await ended.page.close();
    await page.close();
  });

  test("a link's moment after a script that ends in a key is said, and opens before the key", async () => {
    const script = 'down 57 15\nup 57 15\npass 3\nkey\n';
    const page = await site.browser.newPage();
    await page.setViewport(viewport);
    await page.goto(`${site.url}surface_view.html`);
    const packed = await page.evaluate(async (text) => (await import('./share_link.js')).pack(text), script);
    const program = await openAddress('surface_view', `${site.url}surface_view.html#script=${packed}&call=40&pixel=60,15`);
    await page.close();
    await program.page.waitForFunction(() => bgiRun.ended, { timeout: 30000 });
    assert.match(await program.status(), /^surface_view has ended: the key at line 4 of the link ended it before the link's moment could open\. Start again Back to before the key$/);
    await program.page.click('#undo-end');
    await paused(program.page);
    assert.equal(await program.page.$eval('#step', (s) => s.value), '40');
    assert.deepEqual(await program.page.$eval('#pixel', (p) => [p.dataset.x, p.dataset.y]), ['60', '15']);
    assert.deepEqual(program.errors, []);
    await program.page.close();
  });
}

if (group === 'view') {
  const viewport = { width: 1400, height: 900 };
  const fillOn = 'down 57 15\nup 57 15\npass 2\n';
  const linkTo = async (name, script, words) => {
    const page = await site.browser.newPage();
    await page.goto(`${site.url}${name}.html`);
    const packed = await page.evaluate(async (text) => (await import('./share_link.js')).pack(text), script);
    await page.close();
    return `${site.url}${name}.html#script=${packed}${words}`;
  };
  // What the page shows of the view.
  const viewShown = (page) => page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect();
    return {
      k: Number(document.getElementById('step').value),
      pixel: [document.getElementById('pixel').dataset.x, document.getElementById('pixel').dataset.y].map(Number),
      mark: document.getElementById('mark').checked,
      marked: document.getElementById('mark-count').value,
      overdraw: document.getElementById('overdraw').checked,
      scale: !document.getElementById('overdraw-scale').hidden,
      filter: document.getElementById('calls-filter').value,
      // The calls the list holds (a row each) against the pass's.
      listed: document.querySelectorAll('#calls li[data-call]').length,
      all: bgiStep.pass.calls.length,
      note: document.getElementById('note').hidden ? null : document.getElementById('note').textContent,
      noteMarkup: document.getElementById('note').children.length,
      noteAbove: box('note').bottom <= box('canvas').top,
    };
  });

  test('a link opens its view: the moment, the mark, the overdraw, the filter and the note above the canvas', async () => {
    const note = 'See the <b>second</b> fill pass & its edges: 100% \u05e9\u05dc\u05d5\u05dd';
    const words = `&call=1900&pixel=551,200&mark&overdraw&filter=fillpoly&note=${encodeURIComponent(note)}`;
    const program = await openAddress('surface_view', await linkTo('surface_view', fillOn, words), viewport);
    await paused(program.page);
    await program.page.waitForFunction(() => document.querySelectorAll('#calls li').length > 0 &&
      document.getElementById('mark-count').value !== '');
    const shown = await viewShown(program.page);
    assert.deepEqual({ ...shown, marked: /^call 1900 wrote \d+ pixels$/.test(shown.marked), listed: shown.listed > 0,
      all: undefined }, { k: 1900, pixel: [551, 200], mark: true, marked: true, overdraw: true, scale: true,
      filter: 'fillpoly', listed: true, all: undefined, note, noteMarkup: 0, noteAbove: true });
    assert.ok(shown.listed < shown.all, 'the filter narrows the list');
    // The link made from here holds the same view.
    const again = await copyLink(program);
    const viewOf = (address) => program.page.evaluate(async (a) =>
      (await import('./share_link.js')).readWords(a.split('&').slice(1)).view, address);
    assert.deepEqual(await viewOf(again), await viewOf(words));
    assert.deepEqual(program.errors, []);
    await program.page.close();
  });

  test("a word the page cannot read is said, quoted, and dropped; the rest of the link holds", async () => {
    const words = '&call=%E2%80%AEx&mark&pixel=5,5&colour=red';
    const program = await openAddress('bezier_edit', await linkTo('bezier_edit', 'pass 2\n', words), viewport);
    await paused(program.page);
    const status = await program.page.evaluate(() => document.getElementById('status').textContent);
    assert.ok(!status.includes('\u202E'), 'no right-to-left override reaches the line');
    assert.match(status, /'call=\\xe2\\x80\\xaex' \(not a call number\) and 'colour=red' \(none of [^)]*\) cannot be read and are dropped/);
    const shown = await viewShown(program.page);
    assert.deepEqual([shown.pixel, shown.mark, shown.k], [[5, 5], true, Number(await program.page.$eval('#step', (s) => s.max))]);
    assert.deepEqual(program.errors, []);
    await program.page.close();
  });

  test('a saved script carries the view; opened again it returns to its moment, as its link does', async () => {
    const program = await ProgramPage.open(site, 'surface_view', { viewport });
    const { page } = program;
    await program.perform(performable(fillOn));
    await program.passes(2);
    await page.click('#pause');
    await paused(page);
    await stepTo(page, 1500);
    const at = await program.at(300, 250);
    await page.mouse.click(at.x, at.y);
    await page.click('#mark');
    await page.click('#note-edit');
    await page.keyboard.type('the first fill pass, half way');
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#note-text', (e) => e.hidden), true, 'Enter closes the field');
    await page.waitForFunction(() => document.getElementById('mark-count').value !== '' && bgiRun.asking === 0);
    const view = await viewShown(page);
    const picture = await program.picture();
    const saved = await saveScript(program);
    assert.match(saved, /\n# view: call=1500 pixel=300,250 mark note=the%20first%20fill%20pass,%20half%20way\n$/);
    const native = scriptedRun('surface_view', `${saved}shot end.png\n`);
    assert.equal(native.status, 1, native.stderr);
    // Opened in a new page, it plays and pauses there, with the view.
    const other = await ProgramPage.open(site, 'surface_view', { viewport });
    await openScript(other, 'surface_view.script', saved);
    await paused(other.page);
    await other.page.waitForFunction(() => document.getElementById('mark-count').value !== '');
    assert.deepEqual(await viewShown(other.page), view);
    assert.equal(pictureDifference('saved-view', await other.picture(), picture), null, 'the step\'s picture');
    assert.deepEqual([...program.errors, ...other.errors], []);
    await other.page.close();
    await page.close();
  });
}
