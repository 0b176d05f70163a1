// web_bench.mjs - each page of the site in headless chromium, against the
// bare page (the frame loop alone, each pass clearing and showing a page):
// the time from opening the page to its first picture; the main thread's
// share of the time while the page is left alone (the program rests: no
// pass runs while no message can change its picture) and while a drag moves
// the picture every frame, with the passes a second and how long a pass
// keeps the browser busy within its frame (the layer keeping each pass's
// calls, as it always does there); and the slider's worst redraw:
// bgi_pass_show of the whole kept pass, the step at the pass's end, timed
// while the program sleeps. Then, paused on surface_view with fill (its
// largest pass), what the reader waits for: a press that picks a pixel
// until #pixel holds its history, #overdraw and #mark switched on until the
// canvas and its mark are drawn, and a slider move with #calls open, each
// with the page's layout of it; the worst of several, against a display
// frame (16.7 ms) and, for the views, 50 ms.
//
// Each program is measured in the state its demo script ends in (fill on
// for the surfaces, twelve points less one for the B-spline). `make bench-web`
// runs it with the settings of tests/web/harness.mjs; pin it to a few cores
// (taskset -c 4-7 make bench-web) and run it more than once.
import fs from 'node:fs';

import { ProgramPage, demoFile, openBrowser, performable, programNames } from '../tests/web/harness.mjs';

// surface_view also at about eight times the scale: the red box picks
// scaling, and four drags of 350 pixels right and up add up.
const eightfold = 'move 29 15\ndown 29 15\nup 29 15\n' +
  'move 100 500\ndown 100 500\nmove 450 150\nup 450 150\npass\n'.repeat(4);
// The bare page first (no demo), then the programs of programs.json.
const programs = [['bare', false], ...programNames.map((name) => [name, true]), ['surface_view', true, eightfold]];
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
  // A pass runs from the frame's callback until the program's next kbhit()
  // goes to sleep (bench.passEnded, called from the run's nextPoll).
  const request = window.requestAnimationFrame;
  let frameStart = null;
  bench.passEnded = () => {
    if (frameStart === null) return;
    bench.busy += performance.now() - frameStart;
    ++bench.frames;
    frameStart = null;
  };
  window.requestAnimationFrame = (callback) => request((time) => {
    frameStart = performance.now();
    callback(time);
  });
}

// Each kbhit() of the run tells the bench that the pass before it is done.
function timePasses() {
  const run = bgiRun, next = run.nextPoll.bind(run);
  run.nextPoll = (rest) => {
    bench.passEnded();
    return next(rest);
  };
}

// A drag as a hand makes it: a press at (x, y) on the canvas, then the
// pointer round a circle, a move each 1/60 s, for ms milliseconds. The moves
// come between frames, as a mouse's events do, not from inside one.
function drag(x, y, ms) {
  const canvas = document.getElementById('canvas');
  const box = canvas.getBoundingClientRect();
  const at = (px, py) => ({ clientX: box.left + (px + 0.5) * box.width / 800, clientY: box.top + (py + 0.5) * box.height / 600,
    button: 0, isPrimary: true, bubbles: true });
  canvas.dispatchEvent(new PointerEvent('pointerdown', at(x, y)));
  const start = performance.now();
  return new Promise((resolve) => {
    const timer = setInterval(() => {
      const now = performance.now(), t = (now - start) / 1000;
      window.dispatchEvent(new PointerEvent('pointermove', at(x + 60 * Math.cos(3 * t) - 60, y + 60 * Math.sin(3 * t))));
      if (now - start >= ms) {
        clearInterval(timer);
        resolve();
      }
    }, 1000 / 60);
  });
}

// The main thread's busy seconds so far (Chromium's TaskDuration).
async function taskSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// Where each program's drag moves its picture: the nearest control point,
// the rectangle, a point of the spline (after its move box), the view
// turned (after the rotate box); a program not here, at the centre.
const drags = {
  bspline_edit: [400, 300, 'move 43 15\ndown 43 15\nup 43 15\npass\n'],
  surface_view: [400, 300, 'move 43 15\ndown 43 15\nup 43 15\npass\n'],
  bezier_surface: [400, 300, 'move 43 15\ndown 43 15\nup 43 15\npass\n'] };

const site = await openBrowser();
// The browser's own start-up is no page's: a first page takes it.
const warm = await site.browser.newPage();
await warm.goto(`${site.url}index.html`);
await warm.close();
console.log('                           left alone          dragging');
console.log('page             first    passes  main thread   passes/s  main thread  busy per pass   calls  worst step');
for (const [name, demo, more] of programs) {
  const page = await site.browser.newPage();
  await page.evaluateOnNewDocument(watch);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const program = new ProgramPage(page, name);
  await page.goto(`${site.url}${name}.html`);
  await program.waitForStart();
  await page.evaluate(timePasses);
  // The second picture is the first pass's: the first is the black page of
  // initwindow. The bare page's first pass is that very black page, not put
  // on the canvas again.
  const first = await page.evaluate(() => bench.pictures[1] ?? bench.pictures[0]);
  if (demo) {
    const script = fs.readFileSync(demoFile(name, 'script'), 'utf8');
    await program.perform(performable(script).replace(/^shot .*$/gm, ''));
    if (more) await program.perform(more);
  }
  const [x, y, prepare] = drags[name] ?? [400, 300];
  if (prepare) await program.perform(prepare);
  await page.waitForFunction(() => bgiRun.resting);

  // Left alone.
  const idle0 = { task: await taskSeconds(cdp), passes: await page.evaluate(() => bgiRun.passes), t: Date.now() };
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const idle1 = { task: await taskSeconds(cdp), passes: await page.evaluate(() => bgiRun.passes), t: Date.now() };
  const idleShare = (idle1.task - idle0.task) / ((idle1.t - idle0.t) / 1000);

  // Dragging.
  const drag0 = { task: await taskSeconds(cdp), ...await page.evaluate(() => ({ passes: bgiRun.passes, frames: bench.frames,
    busy: bench.busy, t: performance.now() })) };
  await page.evaluate(drag, x, y, seconds * 1000);
  const drag1 = { task: await taskSeconds(cdp), ...await page.evaluate(() => ({ passes: bgiRun.passes, frames: bench.frames,
    busy: bench.busy, t: performance.now() })) };
  const wall = (drag1.t - drag0.t) / 1000;
  const rate = (drag1.passes - drag0.passes) / wall;
  const dragShare = (drag1.task - drag0.task) / wall;
  const busy = (drag1.busy - drag0.busy) / (drag1.frames - drag0.frames);

  // The whole pass drawn again and put on the canvas, the slowest of 20.
  const step = await page.evaluate(() => {
    const m = bgiRun.program, n = m._bgi_pass_calls();
    let worst = 0;
    for (let i = 0; i < 20; ++i) {
      const t = performance.now();
      m._bgi_pass_show(n);
      worst = Math.max(worst, performance.now() - t);
    }
    return { n, worst };
  });
  const label = more ? `${name} 8x` : name;
  const percent = (v) => `${(100 * v).toFixed(1)}%`;
  console.log(`${label.padEnd(16)} ${first.toFixed(0).padStart(5)} ms ${String(idle1.passes - idle0.passes).padStart(6)} ` +
    `${percent(idleShare).padStart(12)} ${rate.toFixed(1).padStart(10)} ${percent(dragShare).padStart(12)} ` +
    `${busy.toFixed(2).padStart(11)} ms ${String(step.n).padStart(7)} ${step.worst.toFixed(2).padStart(8)} ms`);
  await page.close();
}

// Paused on surface_view with fill: the worst time, in ms, of each thing a
// reader does, from the event to the page laid out with what it shows.
function timeViews() {
  const canvas = document.getElementById('canvas'), box = canvas.getBoundingClientRect();
  const slider = document.getElementById('step'), n = Number(slider.max);
  const laidOut = () => document.getElementById('stepping').getBoundingClientRect();
  const worst = (times) => Math.max(...times);
  const timed = (act) => {
    const t = performance.now();
    act();
    laidOut();
    return performance.now() - t;
  };
  const press = (x, y) => canvas.dispatchEvent(new PointerEvent('pointerdown', { clientX: box.left + (x + 0.5) * box.width / 800,
    clientY: box.top + (y + 0.5) * box.height / 600, button: 0, isPrimary: true, bubbles: true }));
  const move = (k) => {
    slider.value = String(k);
    slider.dispatchEvent(new Event('input'));
  };
  const click = (id) => document.getElementById(id).click();
  const picks = [[551, 200], [400, 300], [120, 450], [700, 100], [300, 310], [551, 201], [10, 10], [460, 290]]
    .map(([x, y]) => timed(() => press(x, y)));
  const pick = worst(picks);
  move(Math.round(n / 3));
  const overdraw = worst([0, 1, 2, 3, 4, 5].map(() => timed(() => click('overdraw'))));
  const mark = worst([0, 1, 2, 3, 4, 5].map(() => timed(() => click('mark'))));
  document.querySelector('.all-calls').open = true;
  return new Promise((resolve) => setTimeout(() => {
    const slide = worst(Array.from({ length: 30 }, (_, i) => timed(() => move(Math.round((i * 0.37 % 1) * n)))));
    resolve({ n, pick, overdraw, mark, slide });
  }, 100));
}

{
  const page = await site.browser.newPage();
  await page.setViewport({ width: 1400, height: 900 });
  const program = new ProgramPage(page, 'surface_view');
  await page.goto(`${site.url}surface_view.html`);
  await program.waitForStart();
  await program.perform(performable('down 57 15\nup 57 15\npass 2\n'));
  await page.waitForFunction(() => bgiRun.resting);
  await page.click('#pause');
  await page.waitForFunction(() => !document.getElementById('stepping').hidden);
  // As a reader's first press comes: some time after the pause.
  await new Promise((resolve) => setTimeout(resolve, 500));
  const t = await page.evaluate(timeViews);
  console.log(`\npaused on surface_view with fill (${t.n} calls), worst ms: pick ${t.pick.toFixed(2)} (a frame: 16.7), ` +
    `#overdraw ${t.overdraw.toFixed(2)}, #mark ${t.mark.toFixed(2)} (50), slider with #calls open ${t.slide.toFixed(2)} (16.7)`);
  await page.close();
}
await site.close();
