// web_open.mjs - how long a program's page takes to open from a local server,
// with its code panel and without it, in headless chromium.
//
//   node bench/web_open.mjs [RUNS]     (make bench-web-open)
//
// Settings as for the browser tests (tests/web/harness.mjs). Each page is
// opened RUNS times (default 15), the browser's cache off, in turns with the
// same page less its panel (the page's text with the panel cut out, given
// to the browser in place of the file). Prints, per program, the page's
// size and the medians from the start of the navigation to: the page
// parsed, the panel highlighted and open on the scene, the program's first
// picture on the canvas. Pin it (taskset -c 4-7) and run it more than once.
import fs from 'node:fs';
import path from 'node:path';

import { openBrowser, programNames } from '../tests/web/harness.mjs';

const runs = Number(process.argv[2] || 15);
const siteDir = path.resolve(process.env.BGI_SITE_DIR);

// The panel is its style sheet in the head, and all from its <aside> to its
// script (the legend, which the page's own script uses, stays).
function withoutPanel(html) {
  const style = '<link rel="stylesheet" href="code.css">\n';
  const first = '<aside id="code"', last = '<script src="code.js" defer></script>';
  const page = html.replace(style, '');
  return page.slice(0, page.indexOf(first)) + page.slice(page.indexOf(last) + last.length);
}

const site = await openBrowser();
// The browser's own start-up is no page's: a first page takes it.
const warm = await site.browser.newPage();
await warm.goto(`${site.url}index.html`);
await warm.close();

async function open(name, panel) {
  const page = await site.browser.newPage();
  await page.setViewport({ width: 1600, height: 1000 });
  await page.setCacheEnabled(false);
  // Only the page's own file is held and answered: puppeteer's request
  // interception holds the workers' requests too, and now and then one of
  // them for ever.
  if (!panel) {
    const cdp = await page.createCDPSession();
    cdp.on('Fetch.requestPaused', ({ requestId }) => {
      const html = fs.readFileSync(path.join(siteDir, `${name}.html`), 'utf8');
      cdp.send('Fetch.fulfillRequest', { requestId, responseCode: 200,
        responseHeaders: [{ name: 'Content-Type', value: 'text/html' }], body: Buffer.from(withoutPanel(html)).toString('base64') });
    });
    await cdp.send('Fetch.enable', { patterns: [{ urlPattern: `*/${name}.html` }] });
  }
  await page.goto(`${site.url}${name}.html`);
  await page.waitForFunction(() => window.bgiRun && bgiRun.drawn && document.readyState === 'complete');
  // The program's first pass on the canvas is the second picture the page's
  // screen put there (the first is initwindow's black page).
  const times = await page.evaluate(async () => {
    const nav = performance.getEntriesByType('navigation')[0];
    const mark = performance.getEntriesByName('code-panel')[0];
    const { first } = await bgiScreen.read();
    return { parsed: nav.domContentLoadedEventEnd, panel: mark ? mark.startTime : NaN,
      picture: first[1] - performance.timeOrigin };
  });
  await page.close();
  return times;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const ms = (v) => (Number.isNaN(v) ? '-' : v.toFixed(0)).padStart(5);
console.log(`runs ${runs}, medians in ms from the start of the navigation`);
console.log('program         page KB  parsed  panel  picture | no panel: parsed  picture');
for (const name of programNames) {
  const withPanel = [], bare = [];
  for (let i = 0; i < runs; i++) {
    withPanel.push(await open(name, true));
    bare.push(await open(name, false));
  }
  const kb = (fs.statSync(path.join(siteDir, `${name}.html`)).size / 1024).toFixed(1);
  const m = (list, key) => median(list.map((t) => t[key]));
  console.log(`${name.padEnd(15)} ${kb.padStart(7)}  ${ms(m(withPanel, 'parsed'))}  ${ms(m(withPanel, 'panel'))}  ` +
    `${ms(m(withPanel, 'picture'))}  |           ${ms(m(bare, 'parsed'))}  ${ms(m(bare, 'picture'))}`);
}
const shared = ['prism.js', 'code.js', 'code.css'].map((f) => `${f} ${(fs.statSync(path.join(siteDir, f)).size / 1024).toFixed(1)} KB`);
console.log(`shared by the panels: ${shared.join(', ')}`);
await site.close();
