// code_test.mjs - each program page's code panel and legend of the mouse, in
// headless chromium (tests/web/harness.mjs), checked against the sources
// and against the scripted runs of the native programs.
//
//   node code_test.mjs files    the tabs hold the files as on disk; nothing
//                               is fetched beyond the site's own files
//   node code_test.mjs links    the page opens on the scene's function; each
//                               part's link lands on its function's line
//   node code_test.mjs legend   the legend's boxes in the colours drawn
//   node code_test.mjs input    the canvas gets the mouse and keys with the
//                               panel in use
//   node code_test.mjs layout   beside the canvas when wide, under it when narrow
//
// Each group starts its own browser; ctest runs them side by side. Within a
// group, each program of programs.json is a test of its own.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test, { after } from 'node:test';

import { ProgramPage, gestures, openBrowser, performable, pictureDifference, programs, scriptedRun, sourceDir }
  from './harness.mjs';

// What each page must show comes from programs.json: its own main file, the
// file and function that its frame loop calls each pass, and its menu boxes
// left to right (what each does), none for the programs without a menu.

const readSource = (file) => fs.readFileSync(path.join(sourceDir, file), 'utf8');

// Whether line `n` (from 1) of `file` starts the definition of `name`:
// naming it before "(", not a comment, not a declaration or a call.
function defines(file, n, name) {
  const line = readSource(file).split('\n')[n - 1] ?? '';
  const bare = name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return new RegExp(`^\\s*[^\\s/#].*(?<![\\w:.>])${bare}\\s*\\(`).test(line) && !line.trimEnd().endsWith(';');
}

// A program's page, wide enough for the panel beside the canvas, running
// and its panel highlighted and open on the scene.
async function open(name, width = 1600) {
  const program = await ProgramPage.open(site, name, { viewport: { width, height: 1000 } });
  await program.page.waitForFunction(() => performance.getEntriesByName('code-panel').length > 0);
  return program;
}

// The file on the panel's open tab, and the line marked in it: the line of
// text the browser has laid out under the mark (not what the mark says),
// and whether the mark is within the file's visible part.
function marked(page) {
  return page.evaluate(() => {
    const file = document.querySelector('#code [role=tabpanel]:not([hidden])');
    const pre = file.querySelector('pre');
    const code = pre.querySelector('code');
    const box = pre.querySelector('.at').getBoundingClientRect();
    const view = pre.getBoundingClientRect();
    const y = box.top + box.height / 2;
    const hit = document.caretRangeFromPoint(code.querySelector('.line').getBoundingClientRect().left + 30, y);
    let offset = hit.startOffset;
    const walk = document.createTreeWalker(code, NodeFilter.SHOW_TEXT);
    for (let n = walk.nextNode(); n && n !== hit.startContainer; n = walk.nextNode()) offset += n.length;
    const tab = document.getElementById(file.getAttribute('aria-labelledby'));
    return {
      path: file.dataset.path,
      selected: tab.getAttribute('aria-selected') === 'true',
      line: code.textContent.slice(0, offset).split('\n').length,
      visible: box.top >= view.top && box.bottom <= view.top + pre.clientHeight,
      pageScroll: window.scrollY,
    };
  });
}


const groups = ['files', 'links', 'legend', 'input', 'layout'];
const [group] = process.argv.slice(2);
if (!groups.includes(group))
  throw new Error(`no test group '${process.argv.slice(2).join(' ')}' (see the top of ${path.basename(process.argv[1])})`);
const site = await openBrowser();
after(() => site.close());

if (group === 'files') {
  for (const p of programs) {
    test(`${p.name}: the tabs hold its files exactly as they are in the repository, and nothing is fetched`, async () => {
      const program = await open(p.name);
      const tabs = await program.page.$$eval('#code [role=tabpanel]', (files) =>
        files.map((f) => ({ path: f.dataset.path, text: f.querySelector('code').textContent })));
      await program.page.close();

      const shown = tabs.map((t) => t.path);
      for (const t of tabs) assert.equal(t.text, readSource(t.path), `${p.name}: ${t.path} as on disk`);
      assert.equal(shown[0], p.main, `${p.name}: its main file first`);
      assert.equal(new Set(shown).size, shown.length, `${p.name}: each file once`);
      // Its folder's sources, less the other programs' main files there.
      const mains = programs.map((q) => q.main);
      const folder = fs.readdirSync(path.join(sourceDir, p.folder)).filter((f) => /\.(h|cpp)$/.test(f))
        .map((f) => `${p.folder}/${f}`)
        .filter((f) => f === p.main || !mains.includes(f));
      assert.deepEqual(shown.filter((f) => !f.startsWith('common/')).sort(), folder.sort(), `${p.name}: its folder`);
      // Of common/, exactly what the shown files include, each header with its .cpp.
      const needed = new Set();
      for (const f of shown) {
        for (const m of readSource(f).matchAll(/^#include "(common\/[^"]+)"/gm)) needed.add(m[1]);
        const beside = f.replace(/\.h$/, '.cpp');
        if (f.startsWith('common/') && beside !== f && fs.existsSync(path.join(sourceDir, beside))) needed.add(beside);
      }
      assert.deepEqual(shown.filter((f) => f.startsWith('common/')).sort(), [...needed].sort(), `${p.name}: common/`);
      // The text is in the page: no source file and nothing beyond the site is asked for.
      const asked = program.requests.filter((url) => !url.startsWith(site.url) ||
        !/^[\w.-]+\.(html|js|css|wasm|svg)$/.test(url.slice(site.url.length)));
      assert.deepEqual(asked, [], `${p.name}: only the site's own files are fetched`);
      assert.deepEqual(program.errors, [], `${p.name}: no script errors`);
    });
  }
}

if (group === 'links') {
  for (const p of programs) {
    test(`${p.name}: the page opens on the function that draws its scene, and each part links to its definition`,
      async () => {
        const { page, errors } = await open(p.name);
        const [sceneFile, sceneFunction] = p.scene;
        const start = await marked(page);
        assert.deepEqual([start.path, start.selected, start.visible], [sceneFile, true, true], `${p.name} opens on ${sceneFile}`);
        assert.ok(defines(sceneFile, start.line, sceneFunction), `${p.name}: line ${start.line} defines ${sceneFunction}`);

        const links = await page.$$('#code .parts a');
        assert.ok(links.length >= 3, `${p.name}: a list of the scene's parts`);
        const parts = [];
        for (const link of links) {
          const [what, fn] = await link.evaluate((a) => [a.firstChild.textContent.trim(), a.querySelector('code').textContent]);
          parts.push([what, fn]);
          await link.click();
          const at = await marked(page);
          assert.ok(at.selected && at.visible, `${p.name}: ${fn} shown on its tab`);
          assert.ok(defines(at.path, at.line, fn), `${p.name}: ${what} -> ${at.path}:${at.line} defines ${fn}`);
          assert.equal(at.pageScroll, 0, `${p.name}: ${fn}: the page itself does not scroll`);
        }
        assert.deepEqual(parts, p.parts.map(([what, , fn]) => [what, fn]), `${p.name}: the parts of programs.json`);
        assert.deepEqual(errors, [], `${p.name}: no script errors`);
        await page.close();
      });
  }
}

if (group === 'legend') {
  for (const p of programs) {
    test(`${p.name}: the legend shows the boxes the program draws, in their colours, with what each does`, async () => {
      // The first pass of the program's scripted run: each box is a
      // rectangle from y 10 to 20 in the colour set before it.
      const run = scriptedRun(p.name, 'pass\nshot first.png\n', { trace: true });
      assert.equal(run.status, 1, run.stderr);
      const xs = [], centres = new Map();
      for (const line of run.trace) {
        const [call, ...args] = line.split(' ').map((w, i) => (i ? Number(w) : w));
        if (call === 'setvisualpage') break;
        if (call === 'rectangle' && args[1] === 10 && args[3] === 20) {
          xs.push(args[0]);
          centres.set(args[0], [(args[0] + args[2]) >> 1, (args[1] + args[3]) >> 1]);
        }
      }
      xs.sort((a, b) => a - b);
      // What the picture shows at each box's top-left corner.
      const first = run.shots['first.png'];
      const drawn = xs.map((x) => `rgb(${[...first.rgb.subarray((10 * 800 + x) * 3, (10 * 800 + x) * 3 + 3)].join(', ')})`);

      const program = await open(p.name);
      const legend = await program.page.$$eval('#legend .box', (boxes) => boxes.map((b) => ({
        rgb: getComputedStyle(b).borderTopColor, does: b.parentElement.textContent.trim(),
        at: [Number(b.parentElement.dataset.x), Number(b.parentElement.dataset.y)] })));
      const text = await program.page.$eval('#legend', (e) => e.innerText.trim());
      await program.page.close();

      const boxes = p.menu.map(([, does]) => does);
      assert.equal(xs.length, boxes.length, `${p.name}: the boxes its first pass draws`);
      assert.deepEqual(legend.map((l) => l.rgb), drawn, `${p.name}: the legend's colours are the picture's`);
      assert.deepEqual(legend.map((l) => l.does), boxes, `${p.name}: what each box does`);
      assert.deepEqual(legend.map((l) => l.at), xs.map((x) => centres.get(x)), `${p.name}: each button presses its box's centre`);
      if (!boxes.length) assert.ok(text.length > 20, `${p.name}: a line on what the mouse does`);
    });
  }
}

if (group === 'input') {
  for (const p of programs) {
    test(`${p.name}: with the code panel in use, the canvas gets every mouse event and key`, async () => {
      const script = performable(`${gestures(p.name)}pass 2\nshot end.png\n`);
      const reference = scriptedRun(p.name, script);
      assert.equal(reference.status, 1, reference.stderr);

      const program = await open(p.name);
      // Focus and a scroll in the panel: a part's link, then another tab.
      await program.page.click('#code .parts li:last-child a');
      await program.page.click('#code [role=tab]:first-child');
      const width = await program.page.$eval('#canvas', (c) => c.getBoundingClientRect().width);
      assert.equal(width, 800, `${p.name}: the canvas at its own size beside the panel`);
      await program.perform(script, async (file, picture) => {
        assert.equal(pictureDifference(`${p.name}-panel-${file}`, picture, reference.shots[file]), null);
      });

      await program.page.keyboard.press('q');
      await program.page.waitForFunction(() => bgiRun.ended, { timeout: 5000 })
        .catch(() => assert.fail(`${p.name}: a letter key did not end the program`));
      assert.match(await program.status(), /has ended/);
      assert.deepEqual(program.errors, [], `${p.name}: no script errors`);
      await program.page.close();
    });
  }
}

if (group === 'layout') {
  test('the panel stands beside the canvas on a wide screen and under it on a narrow one', async () => {
    for (const [width, beside] of [[1600, true], [900, false]]) {
      const program = await open('surface_view', width);
      const [canvas, code] = await program.page.$$eval('#canvas, #code', (es) =>
        es.map((e) => e.getBoundingClientRect().toJSON()));
      await program.page.close();
      if (beside) assert.ok(code.left >= canvas.right && code.top < canvas.bottom, `at ${width} px: beside`);
      else assert.ok(code.top >= canvas.bottom && code.width > 0, `at ${width} px: under`);
    }
  });
}
