// web_compare.mjs - how long a reader waits for a comparison, in the
// browser of BGI_BROWSER (chromium by default): for each program, paused at
// the end of its demo session with an edit running (a line of its own
// before the scene's function, which draws nothing else), the press of
// #compare (the shipped program plays the session in a worker of its own
// and hands its pass over; the edited program's worker aligns the two and
// draws the difference) and of #compare-pass (the pass against the one
// before it, in one worker), each timed from the press until #compare-count
// says the comparison and #diff-calls is laid out, at the display's next
// frame. The first press and then warm ones (the box unset and set again),
// their median and worst, and the main thread's longest task meanwhile
// (the page answers the reader between tasks). surface_view also with its edges yellow: 4,950
// calls changed of its 7,412.
//
//   node bench/web_compare.mjs [PRESSES]   (PRESSES warm presses a box, default 5)
//
// Settings as for the browser tests (tests/web/harness.mjs).
import fs from 'node:fs';

import { ProgramPage, demoFile, openBrowser, performable, program, programNames } from '../tests/web/harness.mjs';

const presses = Number(process.argv[2] || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The press of a box, to the frame after the page says the comparison:
// {ms, longest}, longest the main thread's longest task meanwhile (chromium
// reports tasks of 50 ms and more; 0 when none was).
function timedPress(page, box) {
  return page.evaluate((id) => new Promise((resolve) => {
    const count = document.getElementById('compare-count');
    count.value = '';
    let longest = 0;
    const tasks = typeof PerformanceObserver.supportedEntryTypes?.includes === 'function' &&
      PerformanceObserver.supportedEntryTypes.includes('longtask')
      ? new PerformanceObserver((list) => {
        for (const t of list.getEntries()) longest = Math.max(longest, t.duration);
      }) : null;
    tasks?.observe({ type: 'longtask' });
    const start = performance.now();
    document.getElementById(id).click();
    const wait = () => {
      if (count.value.startsWith('Against')) {
        requestAnimationFrame(() => {
          const ms = performance.now() - start;
          // The observer reports a task after it has ended.
          setTimeout(() => {
            tasks?.disconnect();
            resolve({ ms, longest });
          }, 0);
        });
      } else if (/could not/.test(count.value)) resolve({ ms: NaN, longest });
      else requestAnimationFrame(wait);
    };
    wait();
  }), box);
}

async function timedBox(page, box) {
  const first = (await timedPress(page, box)).ms;
  const warm = [];
  let longest = 0;
  for (let i = 0; i < presses; ++i) {
    await page.click(`#${box}`);  // unset
    const t = await timedPress(page, box);
    warm.push(t.ms);
    longest = Math.max(longest, t.longest);
  }
  await page.click(`#${box}`);
  return { first, median: median(warm), worst: Math.max(...warm), longest };
}

const cases = programNames.map((name) => [name, null]);
cases.splice(cases.findIndex(([n]) => n === 'surface_view') + 1, 0, ['surface_view', ['setcolor(WHITE);', 'setcolor(YELLOW);']]);

console.log(`# ${process.env.BGI_BROWSER || 'chromium'}: a press of the box to the comparison said and laid out, ms`);
console.log('| program | drawing calls | `#compare` first | warm, median | worst | longest task | `#compare-pass` first | warm, ' +
  'median | worst | longest task |');
console.log('|---|---|---|---|---|---|---|---|---|---|');
const site = await openBrowser();
try {
  for (const [name, change] of cases) {
    const opened = await ProgramPage.open(site, name, { viewport: { width: 1400, height: 900 } });
    const { page } = opened;
    const [file, fn] = program(name).scene;
    const script = performable(fs.readFileSync(demoFile(name, 'script'), 'utf8')).replace(/^shot .*$/gm, '');
    const link = await page.evaluate(async (f, scene, s, swap) => {
      const { pack } = await import('./share_link.js');
      const shipped = bgiEdits.shipped.get(f);
      const text = swap ? shipped.replace(swap[0], swap[1]) : shipped.replace(`void ${scene}(`, `static const int kCompared = 1;\nvoid ${scene}(`);
      const sources = document.getElementById('code').dataset.sources;
      return `#script=${await pack(s)}&edits=${await pack(JSON.stringify({ sources, files: { [f]: text } }))}&pixel=400,300`;
    }, change ? 'surface/surface_render.cpp' : file, fn, script, change);
    await page.goto(`${page.url().split('#')[0]}${link}`);
    await page.reload();
    await page.waitForFunction(() => window.bgiRun && bgiRun.edited && bgiRun.paused &&
      !document.getElementById('stepping').hidden, { timeout: 150000 });
    await opened.settled();
    const calls = Number(await page.$eval('#step', (s) => s.max));
    const compared = await timedBox(page, 'compare');
    const before = await timedBox(page, 'compare-pass');
    const ms = (t) => `${Math.round(t.first)} | ${Math.round(t.median)} | ${Math.round(t.worst)} | ${Math.round(t.longest)}`;
    console.log(`| \`${name}\`${change ? ', edges yellow' : ''} | ${calls.toLocaleString('en')} | ${ms(compared)} | ${ms(before)} |`);
    await page.close();
  }
} finally {
  await site.close();
}
