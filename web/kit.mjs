// kit.mjs - writes the site's kit (node): what a page needs to compile an
// edited file of a program and link it with the rest, with the very
// compiler, flags and objects that built the site's programs.
//
//   node web/kit.mjs SOURCE BUILD SITE NAME:DIR...
//
// SOURCE is the source tree, BUILD the site's CMake build folder (its
// compile_commands.json holds each translation unit's command), SITE the
// site; each NAME:DIR a program and the build folder of its target, whose
// CMakeFiles/NAME.dir/link.txt is its link command. Writes SITE/kit/:
// src/ the sources and headers of the layer, common/ and the programs,
// obj/ every object and archive the links name, and manifest.json: each
// translation unit's compile arguments and each program's link arguments,
// as the build ran them, the tool's own path as `clang++`, the source
// tree's paths under /src and the build's under /obj, which is where the
// kit's src/ and obj/ go in the compiler's file tree.
import fs from 'node:fs';
import path from 'node:path';

const [source, build, site, ...programs] = process.argv.slice(2).map((a, i) => (i < 3 ? path.resolve(a) : a));
if (programs.length === 0) {
  console.error('usage: node web/kit.mjs SOURCE BUILD SITE NAME:DIR...');
  process.exit(2);
}
const kit = path.join(site, 'kit');
const roots = [[build, '/obj'], [source, '/src']];

// A path of the host as the kit's tree holds it, or null outside both roots.
function inKit(file) {
  for (const [root, to] of roots) {
    if (file === root) return to;
    if (file.startsWith(`${root}/`)) return `${to}${file.slice(root.length)}`;
  }
  return null;
}

// A command's words (CMake quotes none of ours).
const words = (command) => command.trim().split(/\s+/);

// The arguments of a command run in `dir`, each path in them (a file, an
// include folder, an option's file, a prefix map's folder) as the kit
// names it; `files` collects the files named.
function kitArgs(args, dir, files) {
  const named = (p) => {
    const host = path.resolve(dir, p);
    const to = inKit(host);
    if (to === null) return p;
    if (fs.existsSync(host) && fs.statSync(host).isFile()) files.add(host);
    return host.endsWith('/') || p.endsWith('/') ? `${to}/` : to;
  };
  return args.slice(1).map((a, i, all) => {
    // The program a link writes goes where the page wants it.
    if (all[i - 1] === '-o' && a.endsWith('.wasm')) return a;
    let m;
    if ((m = /^(-f(?:macro|file|debug)-prefix-map=)(.+)=(.*)$/.exec(a))) return `${m[1]}${named(m[2])}=${m[3]}`;
    if ((m = /^(-I|-Wl,--[\w-]+-file=)(.+)$/.exec(a))) return `${m[1]}${named(m[2])}`;
    return a.startsWith('-') ? a : named(a);
  });
}

const files = new Set();
const compile = JSON.parse(fs.readFileSync(path.join(build, 'compile_commands.json'), 'utf8')).map((c) => ({
  file: inKit(c.file),
  args: kitArgs(words(c.command), c.directory, files),
}));
const links = {};
for (const entry of programs) {
  const [name, dir] = entry.split(':');
  const args = kitArgs(words(fs.readFileSync(path.join(dir, 'CMakeFiles', `${name}.dir`, 'link.txt'), 'utf8')), dir, files);
  const out = args.indexOf('-o');
  args.splice(out, 2);
  links[name] = args;
}

// The headers beside the sources, which the compiles include.
for (const folder of new Set([...files].filter((f) => f.endsWith('.cpp')).map((f) => path.dirname(f)))) {
  for (const e of fs.readdirSync(folder)) if (e.endsWith('.h')) files.add(path.join(folder, e));
}

fs.rmSync(kit, { recursive: true, force: true });
for (const file of files) {
  const to = path.join(kit, inKit(file));
  fs.mkdirSync(path.dirname(to), { recursive: true });
  fs.copyFileSync(file, to);
}
const manifest = {
  about: 'The kit of the site: compile each translation unit with its args (clang++ of @yowasp/clang, the site\'s ' +
    'compiler), with src/ at /src and obj/ at /obj in the compiler\'s file tree; link a program with its args and ' +
    '-o OUT. The args are the build\'s own.',
  compile,
  link: links,
};
fs.writeFileSync(path.join(kit, 'manifest.json'), `${JSON.stringify(manifest, null, 1)}\n`);
