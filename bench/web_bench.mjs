// web_bench.mjs - each page of the site in headless chromium, against the
// bare page (the frame loop alone, each pass clearing and showing a page):
// the time from opening the page to its first picture, the passes per
// second, and how long a pass keeps the browser busy within its frame.
//
// Each program is measured in the state its demo script ends in (fill on
// for the surfaces, twelve points less one for the B-spline). `make bench-web`
// runs it with the settings of tests/web/harness.mjs; pin it to a few cores
// (taskset -c 4-7 make bench-web) and run it more than once.
import fs from 'node:fs';
import path from 'node:path';

import { ProgramPage, openBrowser, performable, sourceDir } from '../tests/web/harness.mjs';

const programs = [['bare', null], ['bezier_edit', 'beziercurve'], ['bezier_mirror', 'beziercurve'],
  ['drag_overlap', 'overlap'], ['bspline_edit', 'bspline'], ['surface_view', 'surface'],
  ['bezier_surface', 'beziersurface']];
const seconds = Number(process.env.BENCH_SECONDS || 3);

// Before the page's own scripts: the time of each picture put on the canvas,
// and the time each pass keeps the browser busy.
function watch() {
  window.bench = { pictures: [], frames: 0, busy: 0 };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    if (bench.pictures.length < 2) bench.pictures.push(performance.now());
  };
  // A pass runs from the frame's callback until the program asks for the
  // next frame (its kbhit() going to sleep).
  const request = window.requestAnimationFrame;
  let frameStart = null;
  window.requestAnimationFrame = (callback) => {
    if (frameStart !== null) {
      bench.busy += performance.now() - frameStart;
      ++bench.frames;
      frameStart = null;
    }
    return request((time) => {
      frameStart = performance.now();
      callback(time);
    });
  };
}

const site = await openBrowser();
// The browser's own start-up is no page's: a first page takes it.
const warm = await site.browser.newPage();
await warm.goto(`${site.url}index.html`);
await warm.close();
console.log('page             first picture   passes/s   busy per pass');
for (const [name, folder] of programs) {
  const page = await site.browser.newPage();
  await page.evaluateOnNewDocument(watch);
  const program = new ProgramPage(page, name);
  await page.goto(`${site.url}${name}.html`);
  await program.waitForStart();
  // The second picture is the first pass's: the first is the black page of initwindow.
  const first = await page.evaluate(() => bench.pictures[1]);
  if (folder) {
    const demo = fs.readFileSync(path.join(sourceDir, folder, 'demo', `${name}.script`), 'utf8');
    await program.perform(performable(demo).replace(/^shot .*$/gm, ''));
  }
  await program.passes(10);
  const before = await page.evaluate(() => ({ shown: bgiRun.shown, frames: bench.frames, busy: bench.busy, t: performance.now() }));
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await page.evaluate(() => ({ shown: bgiRun.shown, frames: bench.frames, busy: bench.busy, t: performance.now() }));
  const passes = after.shown - before.shown;
  const rate = passes / ((after.t - before.t) / 1000);
  const busy = (after.busy - before.busy) / (after.frames - before.frames);
  console.log(`${name.padEnd(16)} ${first.toFixed(0).padStart(8)} ms ${rate.toFixed(1).padStart(10)} ${busy.toFixed(2).padStart(11)} ms`);
  await page.close();
}
await site.close();
