// bundle_editor.mjs - bundles CodeMirror 6 (the npm packages of
// web/package.json, at the versions its lock pins) into one module of the
// site, SITE/codemirror.js, with esbuild (pinned there too), their licences
// at its end (node).
//
//   node web/bundle_editor.mjs MODULES SITE
//
// MODULES is the node_modules folder where make web installed web/package.json.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const [modules, site] = process.argv.slice(2).map((a) => path.resolve(a));
if (!site) {
  console.error('usage: node web/bundle_editor.mjs MODULES SITE');
  process.exit(2);
}
const esbuild = createRequire(path.join(modules, 'package.json'))('esbuild');
// The packages' licence (one for all of CodeMirror's), with their versions.
const packages = fs.readdirSync(path.join(modules, '@codemirror')).sort().map((p) =>
  `@codemirror/${p} ${JSON.parse(fs.readFileSync(path.join(modules, '@codemirror', p, 'package.json'), 'utf8')).version}`);
const licence = fs.readFileSync(path.join(modules, '@codemirror', 'view', 'LICENSE'), 'utf8').trim();
// CodeMirror's styles come from style-mod, which puts them in a <style>
// element unless the editor sits in a shadow root; a page whose policy
// allows styles from its own files only ("style-src 'self'") refuses that
// element, and the editor would be unstyled. Both browsers adopt a
// constructed style sheet on a document as on a shadow root, which no
// policy refuses: style-mod is bundled using one there too.
const adoptedSheets = {
  name: 'adopted-sheets',
  setup(build) {
    build.onLoad({ filter: /style-mod[\\/]src[\\/]style-mod\.js$/ }, (args) => {
      const text = fs.readFileSync(args.path, 'utf8');
      const test = 'if (!root.head && root.adoptedStyleSheets && win.CSSStyleSheet) {';
      if (!text.includes(test)) throw new Error(`bundle_editor.mjs: ${args.path} no longer tests for a shadow root as it did`);
      return { contents: text.replace(test, 'if (root.adoptedStyleSheets && win.CSSStyleSheet) {'), loader: 'js' };
    });
  },
};

await esbuild.build({
  entryPoints: [path.join(path.dirname(new URL(import.meta.url).pathname), 'editor_entry.js')],
  nodePaths: [modules],
  bundle: true,
  format: 'esm',
  minify: true,
  legalComments: 'eof',
  banner: { js: `/* CodeMirror 6 from npm: ${packages.join(', ')}.\n${licence}\n*/` },
  target: ['chrome110', 'firefox115'],
  outfile: path.join(site, 'codemirror.js'),
  plugins: [adoptedSheets],
  logLevel: 'error',
});
