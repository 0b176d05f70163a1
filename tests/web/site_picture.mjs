// site_picture.mjs - the README's picture of the site: surface_view's page
// at the end of its demo's gestures, beside its code, in headless chromium.
//
//   node tests/web/site_picture.mjs OUT.png     (make site-picture)
//
// Settings as for the browser tests (harness.mjs). The page is laid out
// 1400 pixels wide and taken at 0.7 of its size, which keeps the code
// readable and the file small.
import fs from 'node:fs';
import path from 'node:path';

import { ProgramPage, openBrowser, performable, sourceDir } from './harness.mjs';

const [out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node tests/web/site_picture.mjs OUT.png');
  process.exit(2);
}
const site = await openBrowser();
try {
  const program = await ProgramPage.open(site, 'surface_view',
    { viewport: { width: 1400, height: 1000, deviceScaleFactor: 0.7 } });
  await program.page.waitForFunction(() => performance.getEntriesByName('code-panel').length > 0);
  const demo = fs.readFileSync(path.join(sourceDir, 'surface', 'demo', 'surface_view.script'), 'utf8');
  await program.perform(performable(demo), async () => {});
  const main = await program.page.$eval('main', (e) => e.getBoundingClientRect().toJSON());
  await program.page.screenshot({ path: out, clip: { x: main.x, y: 0, width: main.width, height: main.bottom + 8 } });
} finally {
  await site.close();
}
