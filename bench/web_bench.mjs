// web_bench.mjs - each page of the site in headless chromium, against the
// bare page (the frame loop alone, each pass clearing and showing a page):
// the time from opening the page to its first picture, the passes per
// second, how long a pass keeps the browser busy within its frame (the
// layer keeping each pass's calls, as it always does there), and the
// slider's worst redraw: bgi_pass_show of the whole kept pass, the page's
// step at the pass's end, timed while the program sleeps.
//
// Each program is measured in the state its demo script ends in (fill on
// for the surfaces, twelve points less one for the B-spline). `make bench-web`
// runs it with the settings of tests/web/harness.mjs; pin it to a few cores
// (taskset -c 4-7 make bench-web) and run it more than once.
import fs from 'node:fs';
import path from 'node:path';

import { ProgramPage, openBrowser, performable, sourceDir } from '../tests/web/harness.mjs';

// surface_view also at about eight times the scale: the red box picks
// scaling, and four drags of 350 pixels right and up add up.
const eightfold = 'move 29 15\ndown 29 15\nup 29 15\n' +
  'move 100 500\ndown 100 500\nmove 450 150\nup 450 150\npass\n'.repeat(4);
const programs = [['bare', null], ['bezier_edit', 'beziercurve'], ['bezier_mirror', 'beziercurve'],
  ['drag_overlap', 'overlap'], ['bspline_edit', 'bspline'], ['surface_view', 'surface'],
  ['bezier_surface', 'beziersurface'], ['surface_view', 'surface', eightfold]];
const seconds = Number(process.env.BENCH_SECONDS || 3);

// Before the page's own scripts: the time of each picture put on the canvas,
// and the time each pass keeps the browser busy.
function watch() {
  window.bench = { pictures: [], frames: 0, busy: 0, program: null };
  // The page keeps its program to itself: taken as createProgram resolves.
  let create = null;
  Object.defineProperty(window, 'createProgram', {
    configurable: true,
    get: () => create && ((...args) => create(...args).then((m) => { bench.program = m; return m; })),
    set: (f) => { create = f; },
  });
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
console.log('page             first picture   passes/s   busy per pass   calls   worst step');
for (const [name, folder, more] of programs) {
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
    if (more) await program.perform(more);
  }
  await program.passes(10);
  const before = await page.evaluate(() => ({ shown: bgiRun.shown, frames: bench.frames, busy: bench.busy, t: performance.now() }));
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await page.evaluate(() => ({ shown: bgiRun.shown, frames: bench.frames, busy: bench.busy, t: performance.now() }));
  const passes = after.shown - before.shown;
  const rate = passes / ((after.t - before.t) / 1000);
  const busy = (after.busy - before.busy) / (after.frames - before.frames);
  // The whole pass drawn again and put on the canvas, the slowest of 20.
  const step = await page.evaluate(() => {
    const m = bench.program, n = m._bgi_pass_calls();
    let worst = 0;
    for (let i = 0; i < 20; ++i) {
      const t = performance.now();
      m._bgi_pass_show(n);
      worst = Math.max(worst, performance.now() - t);
    }
    return { n, worst };
  });
  const label = more ? `${name} 8x` : name;
  console.log(`${label.padEnd(16)} ${first.toFixed(0).padStart(8)} ms ${rate.toFixed(1).padStart(10)} ` +
    `${busy.toFixed(2).padStart(11)} ms ${String(step.n).padStart(7)} ${step.worst.toFixed(2).padStart(9)} ms`);
  await page.close();
}
await site.close();
