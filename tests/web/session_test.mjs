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
//
// Each group starts its own browser; ctest runs them side by side. Within a
// group, each program of programs.json is a test of its own.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test, { after } from 'node:test';

import { ProgramPage, demoFile, gestures, mouseLine, openBrowser, performable, pictureDifference, program as listed,
  programNames, readPng, scriptedRun } from './harness.mjs';

const demo = (name) => fs.readFileSync(demoFile(name, 'script'), 'utf8');

const groups = ['save', 'open', 'link', 'demo'];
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


if (group === 'save') {
  const { downloads } = site;
  for (const name of programNames) {
    test(`${name}: "Save script" downloads ${name}.script, whose native run with a shot ends on the canvas`, async () => {
      const program = await ProgramPage.open(site, name, { viewport: { width: 1400, height: 900 } });
      await program.perform(performable(gestures(name)));
      await program.passes(3);
      await program.page.click('#save-script');
      const file = path.join(downloads, `${name}.script`);
      // Written whole: firefox first leaves an empty file there, and writes a .part beside it.
      const written = () => fs.existsSync(file) && fs.statSync(file).size > 0 && !fs.existsSync(`${file}.part`);
      for (let i = 0; i < 100 && !written(); ++i) await new Promise((resolve) => setTimeout(resolve, 50));
      const saved = fs.readFileSync(file, 'utf8');
      fs.rmSync(file);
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
