// The site builds wherever the checkout sits. Under a folder whose
// package.json says "type": "commonjs" (a Node workspace that holds many
// projects), Node still reads our .js files as the ES modules they are: a
// copy of the source tree there writes the very site that `make web` wrote
// (BGI_SITE_DIR, with its packages in BGI_SITE_MODULES), and rules.js
// imports as the browser tests import it.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const [built, modules] = ['BGI_SITE_DIR', 'BGI_SITE_MODULES'].map((name) => {
  if (!process.env[name]) throw new Error(`${name} is not set (ctest sets it)`);
  return path.resolve(source, process.env[name]);
});

// The source tree as a clone holds it, without the build folders.
function copyCheckout(to) {
  const skipped = /^(build|build-.*|pictures|\.git)$/;
  fs.cpSync(source, to, { recursive: true, filter: (from) => path.dirname(from) !== source || !skipped.test(path.basename(from)) });
}

const writeSite = (checkout) => spawnSync(process.execPath,
  [path.join(checkout, 'web/site.mjs'), checkout, path.join(checkout, 'build-web'), modules], { encoding: 'utf8' });

test('a checkout under a CommonJS package writes the site that make web wrote', async (t) => {
  const workspace = fs.mkdtempSync(path.join(os.tmpdir(), 'bgi-workspace-'));
  t.after(() => fs.rmSync(workspace, { recursive: true, force: true }));
  fs.writeFileSync(path.join(workspace, 'package.json'), '{ "type": "commonjs" }\n');
  const checkout = path.join(workspace, 'curves');
  copyCheckout(checkout);

  const run = writeSite(checkout);
  assert.equal(run.status, 0, run.stderr);
  const written = fs.readdirSync(path.join(checkout, 'build-web'));
  const { programs } = JSON.parse(fs.readFileSync(path.join(source, 'programs.json'), 'utf8'));
  for (const file of ['index.html', 'rules.js', 'page.js', ...programs.map((p) => `${p.name}.html`)]) {
    assert.ok(written.includes(file), `${file} not written`);
  }
  for (const file of written) {
    assert.ok(fs.readFileSync(path.join(checkout, 'build-web', file)).equals(fs.readFileSync(path.join(built, file))),
              `${file} differs from the one in ${built}`);
  }
  const rules = await import(pathToFileURL(path.join(checkout, 'build-web', 'rules.js')).href);
  assert.ok(Number.isInteger(rules.WM_LBUTTONDOWN) && rules.calls.length > 0);

  // The same copy without our package.json files fails as a checkout did
  // before they said the package type: the workspace above is what it tries.
  for (const file of ['package.json', 'web/package.json']) fs.rmSync(path.join(checkout, file));
  const bare = writeSite(checkout);
  assert.notEqual(bare.status, 0);
  assert.match(bare.stderr, /Named export '\w+' not found/);
});
