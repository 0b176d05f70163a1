// web_bench.mjs - each page of the site in headless chromium, against the
// bare page (the frame loop alone, each pass clearing and showing a page),
// and each program's pass in the page's worker against the same pass
// natively. Then, paused on surface_view with fill (its largest pass), what
// the reader waits for: a press that picks a pixel until #pixel holds its
// history, #overdraw and #mark switched on until the canvas and its mark
// are drawn, and a slider move with #calls open, each until the worker's
// answers are on the page and it is laid out; the worst of several, against
// a display frame (16.7 ms) and, for the views, 50 ms.
//
// For each page, in the state its demo script ends in (fill on for the
// surfaces, twelve points less one for the B-spline):
// - first picture: from opening the page to its first pass on the canvas;
// - left alone: the passes drawn and the main thread's share of the time
//   (the program rests: no pass runs while no message can change its picture);
// - the pass: a move that changes nothing, one a frame, makes the program
//   draw its picture once more; the worker times the pass from kbhit()'s
//   wake to the start of its show (the program's computing, its drawing
//   calls, keeping them), the mean of 90; natively, the same program binary
//   plays the same script with the same moves (BGI_SCRIPT), timed as the
//   difference between a run with many of those moves and one with none;
// - dragged: a move every 1/60 s round a circle, so that the picture changes
//   every frame: the passes a second, the main thread's share, its time per
//   picture put on the canvas (all of its tasks: the moves' handlers, the
//   messages to and from the worker, whatever the browser does there for
//   the canvas), the screen's putImageData of the rows that changed (in the
//   screen's worker, off the main thread), and the show in the program's
//   worker (the shown page turned into the canvas's bytes, the rows that
//   changed copied out and posted to the screen);
// - the slider's worst redraw: the whole kept pass drawn again in the worker
//   and posted to the screen, from the question to its answer, the slowest
//   of 20;
// - a key in #calls-filter: the worst from its keydown until the list it
//   leaves is laid out, three words typed and deleted again.
// And bspline_edit with its 99 points, its filter's worst key.
//
// With BENCH_SLOW=1 (bench/web_slow.sh sets it, running the browser and ten
// busy loops in one cpu cgroup of two cores, so that every thread of the
// browser, the workers among them, gets about a sixth of a core), only the
// drag: the pictures a second on a device six times slower.
//
// `make bench-web` runs both with the settings of tests/web/harness.mjs; pin
// it to a few cores (taskset -c 4-7 make bench-web) and run it more than once.
// BENCH_SECONDS sets the length of each drag and of leaving alone (3),
// BENCH_PAGES=bare,surface_view picks pages, BENCH_ASYNCIFY=1 runs the
// Asyncify programs, as a browser without JSPI does.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { ProgramPage, demoFile, openBrowser, performable, programNames } from '../tests/web/harness.mjs';

// surface_view also at about eight times the scale: the red box picks
// scaling, and four drags of 350 pixels right and up add up.
const eightfold = 'move 29 15\ndown 29 15\nup 29 15\n' +
  'move 100 500\ndown 100 500\nmove 450 150\nup 450 150\npass\n'.repeat(4);
// The bare page first (no demo), then the programs of programs.json.
const programs = [['bare', false], ...programNames.map((name) => [name, true]), ['surface_view', true, eightfold]];
const seconds = Number(process.env.BENCH_SECONDS || 3);
// BENCH_PAGES=bare,surface_view measures only those pages.
const only = process.env.BENCH_PAGES ? process.env.BENCH_PAGES.split(',') : null;
// The drag alone, on a device six times slower (bench/web_slow.sh).
const slow = process.env.BENCH_SLOW === '1';
// BENCH_ASYNCIFY=1: the pages as a browser without JSPI runs them, the
// Asyncify programs.
const asyncify = process.env.BENCH_ASYNCIFY === '1';

// Before the page's own scripts: the pointer over canvas pixel (x, y), as
// a browser event's fields.
function watch() {
  window.bench = {};
  bench.at = (x, y) => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { clientX: box.left + (x + 0.5) * box.width / 800, clientY: box.top + (y + 0.5) * box.height / 600,
      button: 0, isPrimary: true, bubbles: true };
  };
}

// What the page's screen has put on the canvas: the pictures, their
// putImageData's ms in all, and when the first two went on, in the page's
// clock (the screen's answer to a read, its picture left out).
function screenCounts() {
  return bgiScreen.read().then(({ puts, putMs, first }) => ({ puts, putMs,
    first: first.map((t) => t - performance.timeOrigin) }));
}

// Each page the run's worker shows, timed there: {pass, show, put} into
// bench.timed, `put` true when the show put a picture on the canvas.
function timePasses() {
  bench.timed = [];
  bgiRun.addEventListener('shown', ({ detail }) => bench.timed.push(detail));
}

// A drag as a hand makes it: a press at (x, y) on the canvas, then the
// pointer round a circle, a move each 1/60 s, for ms milliseconds. The moves
// come between frames, as a mouse's events do, not from inside one.
function drag(x, y, ms) {
  const at = bench.at;
  document.getElementById('canvas').dispatchEvent(new PointerEvent('pointerdown', at(x, y)));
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

// n moves to canvas pixel (x, y), the button up, one a frame: each makes the
// resting program draw its picture once more, the same picture.
function restingPasses(x, y, n) {
  return new Promise((resolve) => {
    let left = n;
    const next = () => {
      if (left-- === 0) {
        resolve();
        return;
      }
      window.dispatchEvent(new PointerEvent('pointermove', bench.at(x, y)));
      requestAnimationFrame(() => setTimeout(next, 0));
    };
    next();
  });
}

// The main thread's busy seconds so far (Chromium's TaskDuration).
async function taskSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[sorted.length >> 1] : NaN;
};
// The page's clock counts in steps of 0.1 ms, each step taken at a random
// point (Chromium's coarsened performance.now()): the mean of many passes
// is exact where one pass is not. The mean leaves out the tenth of the
// passes at either end, which another task of the browser broke into.
const mean = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const cut = Math.floor(sorted.length / 10), kept = sorted.slice(cut, sorted.length - cut);
  return kept.length ? kept.reduce((a, b) => a + b, 0) / kept.length : NaN;
};

// The native program's pass on the same script and moves: the script, then
// n of `move x y` and `pass`, timed against none of them, in turns; ms a pass.
// `binary` is the program or NAME_kept, the program keeping every pass as
// the page does (bench/keep_passes.cpp).
function nativePass(name, binary, script, x, y) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `bgi-bench-${name}-`));
  binary = path.join(process.env.BGI_BIN_DIR, binary);
  const run = (n) => {
    const file = path.join(dir, `${n}.script`);
    if (!fs.existsSync(file)) fs.writeFileSync(file, script + `move ${x} ${y}\npass\n`.repeat(n));
    const t = process.hrtime.bigint();
    const result = spawnSync(binary, [], { env: { ...process.env, BGI_SCRIPT: file }, stdio: 'ignore' });
    if (result.status !== 1) throw new Error(`${name} ended with status ${result.status} on its bench script`);
    return Number(process.hrtime.bigint() - t) / 1e6;
  };
  try {
    // Enough passes for about half a second, so that a process's start
    // is lost in the figure.
    const guess = Math.max(0.005, (run(200) - run(0)) / 200);
    const n = Math.min(20000, Math.max(200, Math.round(500 / guess)));
    const none = [], many = [];
    for (let i = 0; i < 5; ++i) none.push(run(0)), many.push(run(n));
    return (median(many) - median(none)) / n;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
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
const rows = [];
for (const [name, demo, more] of programs) {
  if (only && !only.includes(name)) continue;
  const page = await site.browser.newPage();
  await page.evaluateOnNewDocument(watch);
  if (asyncify) await page.evaluateOnNewDocument(() => { delete WebAssembly.Suspending; });
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const program = new ProgramPage(page, name);
  await page.goto(`${site.url}${name}.html`);
  await program.waitForStart();
  await page.evaluate(timePasses);
  // The second picture is the first pass's: the first is the black page of
  // initwindow. The bare page's first pass is that very black page, not put
  // on the canvas again.
  const { first: [black, firstPass] } = await page.evaluate(screenCounts);
  const first = firstPass ?? black;
  let script = '';
  if (demo) script = performable(fs.readFileSync(demoFile(name, 'script'), 'utf8')).replace(/^shot .*$/gm, '') + (more || '');
  const [x, y, prepare] = drags[name] ?? [400, 300];
  script += prepare || '';
  await program.perform(script);
  await page.waitForFunction(() => bgiRun.resting);

  // Dragging: the passes and the pictures, the main thread's time (the
  // screen's counts read outside it).
  const dragged = async () => {
    const counts = () => page.evaluate(() => ({ passes: bgiRun.passes, t: performance.now() }));
    const before = { ...await page.evaluate(screenCounts), task: await taskSeconds(cdp), ...await counts() };
    await page.evaluate(drag, x, y, seconds * 1000);
    const after = { task: await taskSeconds(cdp), ...await counts(), ...await page.evaluate(screenCounts) };
    const wall = (after.t - before.t) / 1000, puts = after.puts - before.puts;
    return { rate: (after.passes - before.passes) / wall, share: (after.task - before.task) / wall,
      perPicture: 1000 * (after.task - before.task) / puts, putPerPicture: (after.putMs - before.putMs) / puts };
  };
  if (slow) {
    rows.push({ label: more ? `${name} 8x` : name, drag: await dragged() });
    await page.close();
    continue;
  }

  // Left alone.
  const idle0 = { task: await taskSeconds(cdp), passes: await page.evaluate(() => bgiRun.passes), t: Date.now() };
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const idle1 = { task: await taskSeconds(cdp), passes: await page.evaluate(() => bgiRun.passes), t: Date.now() };
  const idleShare = (idle1.task - idle0.task) / ((idle1.t - idle0.t) / 1000);

  // The pass, the picture drawn once more; natively the same.
  await page.evaluate(() => { bench.timed = []; });
  await page.evaluate(restingPasses, x, y, 90);
  const pagePass = mean((await page.evaluate(() => bench.timed)).map((t) => t.pass));
  const nativeMs = demo ? nativePass(name, name, script, x, y) : NaN;
  const keptMs = demo ? nativePass(name, `${name}_kept`, script, x, y) : NaN;

  await page.evaluate(() => { bench.timed = []; });
  const drag1 = await dragged();
  const show = mean((await page.evaluate(() => bench.timed)).filter((t) => t.put).map((t) => t.show));

  // The whole pass drawn again in the worker and posted to the screen, from
  // the question to its answer, the slowest of 20.
  await page.waitForFunction(() => bgiRun.resting);
  await page.evaluate(() => document.getElementById('pause').click());
  await page.waitForFunction(() => !document.getElementById('stepping').hidden);
  const step = await page.evaluate(async () => {
    const n = await bgiRun.ask('calls');
    let worst = 0;
    for (let i = 0; i < 20; ++i) {
      const t = performance.now();
      await bgiRun.ask('show', n);
      worst = Math.max(worst, performance.now() - t);
    }
    return { n, worst };
  });
  const filterKey = await timeFilter(page);
  rows.push({ label: more ? `${name} 8x` : name, first, idlePasses: idle1.passes - idle0.passes, idleShare, pagePass,
    nativeMs, keptMs, drag: drag1, show, step, filterKey });
  await page.close();
}

// Paused, words typed into #calls-filter and deleted again, key by key as
// a hand types: the worst time, in ms, from a key's keydown until the list
// it leaves is laid out (its handler, and the style and layout that a frame
// would do, forced), against a display frame (16.7 ms): within it, the next
// frame shows the list. NaN for a page without the list.
async function timeFilter(page) {
  const ready = await page.evaluate(async () => {
    const filter = document.getElementById('calls-filter');
    if (!filter) return false;
    document.querySelector('.all-calls').open = true;
    window.filterTimes = [];
    filter.addEventListener('keydown', () => { filterTimes.keyAt = performance.now(); }, { capture: true });
    // After the list's own handler, which came first.
    filter.addEventListener('input', () => {
      document.getElementById('calls').getBoundingClientRect();
      filterTimes.push(performance.now() - filterTimes.keyAt);
    });
    await new Promise((resolve) => setTimeout(resolve, 300));
    return true;
  });
  if (!ready) return NaN;
  await page.focus('#calls-filter');
  const back = Array(4).fill('Backspace');
  let keys = 0;
  for (const key of [...'edge', ...back, ...'fill', ...back, ...'line', ...back]) {
    await page.keyboard.press(key);
    await page.waitForFunction((n) => filterTimes.length >= n, {}, ++keys);
  }
  return Math.max(...await page.evaluate(() => filterTimes));
}

// Paused on surface_view with fill: the worst time, in ms, of each thing a
// reader does, from the event until the worker's answers are on the page
// and it is laid out.
function timeViews() {
  const canvas = document.getElementById('canvas'), box = canvas.getBoundingClientRect();
  const slider = document.getElementById('step'), n = Number(slider.max);
  const laidOut = () => document.getElementById('stepping').getBoundingClientRect();
  const worst = (times) => Math.max(...times);
  // The next task, unclamped (a timer nested deep waits 4 ms at least).
  const channel = new MessageChannel();
  const nextTask = () => new Promise((resolve) => {
    channel.port1.onmessage = resolve;
    channel.port2.postMessage(0);
  });
  const timed = async (act) => {
    const t = performance.now();
    act();
    while (bgiRun.asking > 0) await nextTask();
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
  const each = async (count, act) => {
    const times = [];
    for (let i = 0; i < count; ++i) times.push(await timed(() => act(i)));
    return worst(times);
  };
  const picks = [[551, 200], [400, 300], [120, 450], [700, 100], [300, 310], [551, 201], [10, 10], [460, 290]];
  return (async () => {
    const pick = await each(picks.length, (i) => press(...picks[i]));
    move(Math.round(n / 3));
    const overdraw = await each(6, () => click('overdraw'));
    const mark = await each(6, () => click('mark'));
    document.querySelector('.all-calls').open = true;
    await new Promise((resolve) => setTimeout(resolve, 100));
    const slide = await each(30, (i) => move(Math.round((i * 0.37 % 1) * n)));
    return { n, pick, overdraw, mark, slide };
  })();
}

if (!slow) {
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

  // bspline_edit with its 99 points (a press each, none near the last).
  const many = await site.browser.newPage();
  await many.setViewport({ width: 1400, height: 900 });
  const spline = new ProgramPage(many, 'bspline_edit');
  await many.goto(`${site.url}bspline_edit.html`);
  await spline.waitForStart();
  await spline.perform(performable(Array.from({ length: 99 }, (_, i) =>
    `down ${60 + (i % 11) * 65} ${80 + Math.floor(i / 11) * 55}\nup ${60 + (i % 11) * 65} ${80 + Math.floor(i / 11) * 55}\n`)
    .join('') + 'pass 2\n'));
  await many.waitForFunction(() => bgiRun.resting);
  await many.click('#pause');
  await many.waitForFunction(() => !document.getElementById('stepping').hidden);
  const calls = await many.evaluate(() => bgiRun.ask('calls'));
  console.log(`paused on bspline_edit with 99 points (${calls} calls): a key in #calls-filter, worst ` +
    `${(await timeFilter(many)).toFixed(2)} ms (16.7)`);
  await many.close();
}
await site.close();

const percent = (v) => `${(100 * v).toFixed(1)}%`;
const ms = (v, width) => (Number.isNaN(v) ? "-" : `${v.toFixed(3)} ms`).padStart(width);
const ratio = (v, width) => (Number.isNaN(v) ? '-' : v.toFixed(2)).padStart(width);
if (slow) {
  console.log('dragged on a device six times slower (two cores for the browser and ten busy loops)');
  console.log('page             pictures/s  main thread  main thread per picture');
  for (const r of rows) {
    console.log(`${r.label.padEnd(16)} ${r.drag.rate.toFixed(1).padStart(10)} ${percent(r.drag.share).padStart(12)} ` +
      `${r.drag.perPicture.toFixed(2).padStart(20)} ms`);
  }
} else {
  console.log('                           left alone          dragging');
  console.log('page             first    passes  main thread   passes/s  main thread  per picture  screen\'s put   calls  ' +
    'worst step  filter key');
  for (const r of rows) {
    console.log(`${r.label.padEnd(16)} ${r.first.toFixed(0).padStart(5)} ms ${String(r.idlePasses).padStart(6)} ` +
      `${percent(r.idleShare).padStart(12)} ${r.drag.rate.toFixed(1).padStart(10)} ${percent(r.drag.share).padStart(12)} ` +
      `${r.drag.perPicture.toFixed(2).padStart(9)} ms ${r.drag.putPerPicture.toFixed(2).padStart(11)} ms ` +
      `${String(r.step.n).padStart(7)} ${r.step.worst.toFixed(2).padStart(8)} ms ${ms(r.filterKey, 11)}`);
  }
  console.log('');
  console.log('                 the pass in the worker                               the show (dragged)');
  console.log('page              worker     native   worker/native   kept natively   worker/kept     show');
  for (const r of rows) {
    console.log(`${r.label.padEnd(16)} ${ms(r.pagePass, 8)} ${ms(r.nativeMs, 10)} ${ratio(r.pagePass / r.nativeMs, 15)} ` +
      `${ms(r.keptMs, 15)} ${ratio(r.pagePass / r.keptMs, 13)} ${ms(r.show, 10)}`);
  }
}
