// site_picture.mjs - the README's picture of the site: surface_view's page
// at the end of its demo's gestures, beside its code, on the first screen of
// a 1366 x 768 laptop (1366 x 657 once the browser's bars are counted), in
// headless chromium.
//
//   node tests/web/site_picture.mjs OUT.png     (make site-picture)
//
// Settings as for the browser tests (harness.mjs).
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
    { viewport: { width: 1366, height: 657 } });
  await program.page.waitForFunction(() => performance.getEntriesByName('code-panel').length > 0);
  const demo = fs.readFileSync(path.join(sourceDir, 'surface', 'demo', 'surface_view.script'), 'utf8');
  await program.perform(performable(demo), async () => {});
  await program.page.screenshot({ path: out });
} finally {
  await site.close();
}
