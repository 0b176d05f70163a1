// web_edit.mjs - how long a student waits for an edit to run, in the
// browser of BGI_BROWSER (chromium, or firefox; make bench-web runs both):
// for each program, in a browser of its own (no cache, no record of edits),
// the first Run (the compiler and the kit from the local server, then the
// build) and then warm Runs, each after a one-line change in the scene's
// file (its unit compiled, its archive made again, the program linked),
// each timed from the press of Run to the edited program's first
// picture on the canvas. Prints the compiler's bytes on the wire, and per
// program the first Run and the median and worst of the warm ones, with
// where a warm Run's time goes (the build worker's own times).
//
//   node bench/web_edit.mjs [RUNS]     (RUNS warm Runs a program, default 5)
//
// The first Run's change is made before it, so that it compiles as a warm one does.
//
// Settings as for the browser tests (tests/web/harness.mjs).
import fs from 'node:fs';
import path from 'node:path';

import { ProgramPage, openBrowser, program, programNames } from '../tests/web/harness.mjs';

const runs = Number(process.argv[2] || 5);
const siteDir = path.resolve(process.env.BGI_SITE_DIR);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Run pressed: ms to the edited program's first picture, and the build's own ms.
async function timedRun(page) {
  await page.evaluate(() => {
    document.getElementById('build').dataset.state = '';
    window.runPressed = performance.now();
    window.firstPicture = new Promise((resolve) => {
      const wait = () => (bgiRun.edited && bgiRun.drawn && document.getElementById('build').dataset.state === 'built'
        ? resolve(performance.now() - runPressed) : requestAnimationFrame(wait));
      wait();
    });
  });
  await page.click('#run');
  const ms = await page.evaluate(() => firstPicture);
  const steps = await page.$eval('#build .build-said', (p) => p.textContent);
  return { ms, steps };
}

console.log(`# ${process.env.BGI_BROWSER || 'chromium'}: Run to the edited program's first picture, ms`);
let wire = null;
const rows = [];
for (const name of programNames) {
  const site = await openBrowser();
  try {
    const page = await ProgramPage.open(site, name);
    const from = site.served.length;
    await page.page.click('#edit');
    await page.page.waitForSelector('#code .cm-content');
    // A one-line change in the scene's file: a line of its own before the scene's function.
    const [file, fn] = program(name).scene;
    const change = (n) => page.page.evaluate((f, scene, k) => {
      const text = bgiEdits.shipped.get(f).replace(`void ${scene}(`, `static const int kRun${k} = ${k};\nvoid ${scene}(`);
      const panel = document.querySelector(`#code [role=tabpanel][data-path="${f}"]`);
      document.getElementById(panel.getAttribute('aria-labelledby')).click();
      panel.querySelector('.cm-content').focus();
      document.execCommand('selectAll');
      document.execCommand('insertText', false, text);
    }, file, fn, n);
    await change(0);
    const first = await timedRun(page.page);
    wire ??= site.served.slice(from).filter((p) => p.startsWith('/compiler/') || p.startsWith('/kit/'))
      .reduce((n, p) => n + fs.statSync(path.join(siteDir, p)).size, 0);
    const warm = [];
    let steps = '';
    for (let i = 1; i <= runs; ++i) {
      await change(i);
      const timed = await timedRun(page.page);
      warm.push(timed.ms);
      steps = timed.steps;
    }
    rows.push([name, first.ms, median(warm), Math.max(...warm), steps.replace(/^Built[^(]*\(/, '').replace(/\).*$/, '')]);
  } finally {
    await site.close();
  }
}
console.log(`# the compiler and the kit on the wire: ${(wire / 1e6).toFixed(1)} MB`);
console.log('| program | first Run | warm Run, median | worst | the last warm build |');
console.log('|---|---|---|---|---|');
for (const [name, first, med, worst, steps] of rows)
  console.log(`| \`${name}\` | ${Math.round(first)} | ${Math.round(med)} | ${Math.round(worst)} | ${steps} |`);
