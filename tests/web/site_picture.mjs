// site_picture.mjs - the README's pictures of the site, in headless chromium,
// on the first screen of a 1366 x 768 laptop (1366 x 657 once the browser's
// bars are counted): surface_view's page with an edit running (its mesh a
// 20 x 20 grid, typed into the header and run in the page), at the end of
// its demo's gestures, beside the edited code; and surface_view with fill, paused and stepped into its
// second fill pass, the panel lit on that pass's fillpoly line; and the same
// pass with a pixel picked where the edges cross the fills, its history shown,
// stepped to the second fill's quad that wrote it, its pixels marked.
//
//   node tests/web/site_picture.mjs SITE.png STEPPING.png PIXEL.png   (make site-picture)
//
// Settings as for the browser tests (harness.mjs).
import fs from 'node:fs';

import { ProgramPage, demoFile, openBrowser, pause, performable } from './harness.mjs';

const [out, steppingOut, pixelOut] = process.argv.slice(2);
if (!out || !steppingOut || !pixelOut) {
  console.error('usage: node tests/web/site_picture.mjs SITE.png STEPPING.png PIXEL.png');
  process.exit(2);
}
const site = await openBrowser();
try {
  const program = await ProgramPage.open(site, 'surface_view',
    { viewport: { width: 1366, height: 657 } });
  await program.page.waitForFunction(() => performance.getEntriesByName('code-panel').length > 0);
  // An edit running: the mesh made a 20 x 20 grid, typed into its header and run.
  await program.page.click('#edit');
  await program.page.waitForSelector('#code .cm-content[contenteditable=true]');
  const file = 'surface/surface_mesh.h';
  const edited = await program.page.evaluate((f) => bgiEdits.shipped.get(f).replace('kRing = 50;', 'kRing = 20;')
    .replace('kAlong = 50;', 'kAlong = 20;'), file);
  const tab = await program.page.$eval(`#code [data-path="${file}"]`, (f) => f.getAttribute('aria-labelledby'));
  await program.page.click(`#${tab}`);
  await program.page.focus(`#code [data-path="${file}"] .cm-content`);
  await program.page.evaluate((t) => { document.execCommand('selectAll'); document.execCommand('insertText', false, t); }, edited);
  await program.page.click('#run');
  await program.page.waitForFunction(() => bgiRun.edited && bgiRun.drawn, { timeout: 150000 });
  program.sent = 0;
  await program.page.evaluate(() => window.scrollTo(0, 0));
  const demo = fs.readFileSync(demoFile('surface_view', 'script'), 'utf8');
  await program.perform(performable(demo), async () => {});
  // The edited lines in view, the first of them marked.
  const line = edited.split('\n').findIndex((l) => l.includes('kRing = 20;')) + 1;
  await program.page.evaluate((f, n) => { location.hash = `${f}:${n}`; }, file, line);
  await program.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  // Taken once the page's screen has put the pictures on the canvas.
  await program.picture();
  await program.page.screenshot({ path: out });
  // The other pictures are of the shipped program: the browser forgets the edit.
  await program.page.evaluate(() => localStorage.clear());
  await program.page.close();

  const stepped = await ProgramPage.open(site, 'surface_view', { viewport: { width: 1366, height: 657 } });
  await stepped.page.waitForFunction(() => performance.getEntriesByName('code-panel').length > 0);
  await stepped.perform(performable('down 57 15\nup 57 15\npass 2\n'));
  await pause(stepped);
  // The second fill part, and some way into it.
  const second = await stepped.page.$$eval('#parts button', (bs) => bs.findLastIndex((b) => b.textContent.startsWith('fill_pass')));
  await stepped.page.click(`#parts button:nth-child(${second + 1})`);
  await stepped.page.$eval('#step', (s) => {
    s.value = String(Number(s.value) + 700);
    s.dispatchEvent(new Event('input'));
  });
  await stepped.picture();
  await stepped.page.screenshot({ path: steppingOut });

  // A pixel that two quads of each fill pass and two edges wrote.
  const at = await stepped.at(551, 200);
  await stepped.page.mouse.click(at.x, at.y);
  await stepped.settled();
  await stepped.page.click('#pixel li:nth-child(5) .to-call');
  await stepped.page.click('#mark');
  await stepped.picture();
  await stepped.page.screenshot({ path: pixelOut });
} finally {
  await site.close();
}
