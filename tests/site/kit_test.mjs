// The site's kit (web/kit.mjs) is what a page needs to build a program
// again: its manifest's arguments, run by the site's own compiler on the
// kit's files alone (src/ at /src, obj/ at /obj), compile a program's
// translation unit to the very object the build made, and link the
// program to the very NAME.wasm the site serves. BGI_SITE_DIR is the built
// site, BGI_WASM_TOOLS the toolchain's install (cmake/wasm/setup.sh).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const [site, tools] = ['BGI_SITE_DIR', 'BGI_WASM_TOOLS'].map((name) => {
  if (!process.env[name]) throw new Error(`${name} is not set (ctest sets it)`);
  return path.resolve(process.env[name]);
});
const kit = path.join(site, 'kit');
const require = createRequire(path.join(tools, 'package.json'));
const { runClang } = await import(pathToFileURL(require.resolve('@yowasp/clang')).href);
const manifest = JSON.parse(fs.readFileSync(path.join(kit, 'manifest.json'), 'utf8'));

// A folder of the kit as a file tree of the compiler's.
function treeOf(dir) {
  const tree = {};
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    tree[e.name] = e.isDirectory() ? treeOf(p) : new Uint8Array(fs.readFileSync(p));
  }
  return tree;
}

// The file at an absolute path of a tree.
const at = (tree, file) => file.split('/').filter(Boolean).reduce((t, part) => t?.[part], tree);

test("bezier_edit built again from the kit: its main file's object and its program, byte for byte", async () => {
  const tree = { src: treeOf(path.join(kit, 'src')), obj: treeOf(path.join(kit, 'obj')) };
  const unit = manifest.compile.find((c) => c.file === '/src/beziercurve/bezier_edit.cpp');
  const object = unit.args[unit.args.indexOf('-o') + 1];
  const before = at(tree, object);
  delete at(tree, path.dirname(object))[path.basename(object)];
  const quiet = { stdout: null, stderr: (b) => b && process.stderr.write(b), decodeASCII: false, fetchProgress: () => {} };
  const compiled = await runClang(['clang++', ...unit.args], tree, quiet);
  assert.ok(Buffer.from(at(compiled, object)).equals(Buffer.from(before)), 'the object the build made');
  // The name section names the module after its file.
  const linked = await runClang(['clang++', ...manifest.link.bezier_edit, '-o', '/bezier_edit.wasm'], compiled, quiet);
  assert.ok(Buffer.from(linked['bezier_edit.wasm']).equals(fs.readFileSync(path.join(site, 'bezier_edit.wasm'))),
    'the program the site serves');
});
