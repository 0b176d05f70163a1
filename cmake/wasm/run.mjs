// run.mjs - runs a tool of the WebAssembly clang (@yowasp/clang) on the
// host's files, as CMake runs a compiler: the site's build calls it through
// the small scripts that cmake/wasm/toolchain.cmake writes.
//
//   node run.mjs MODULES TOOL ARGS...
//
// MODULES is the node_modules folder that cmake/wasm/setup.sh installed,
// TOOL one of clang++ and ar (and any other of its tools). The tool runs on a virtual
// file tree rooted at "/": the files the arguments name, and the headers
// under every include folder, are put at their own absolute paths, so that
// what the compiler says names the host's files. Paths relative to the
// current folder are made absolute first (the tool's own current folder is
// "/"), and what the tool writes is copied back: a file at the tree's root
// (clang's a.out) into the current folder, any other where its path says.
// The tool's status is this process's.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const [modules, tool, ...given] = process.argv.slice(2);
if (!tool) {
  console.error('usage: node run.mjs MODULES TOOL ARGS...');
  process.exit(2);
}
const require = createRequire(path.join(path.resolve(modules), 'package.json'));
const { commands, runLLVM, Exit } = await import(pathToFileURL(require.resolve('@yowasp/clang')).href);
if (!commands[tool]) {
  console.error(`run.mjs: no tool ${tool}`);
  process.exit(2);
}

const cwd = process.cwd();
// A host path, absolute, as the tree holds it: the tool keeps its own
// files in /usr and /tmp, so a host path there moves under /host.
const own = /^\/(usr|tmp)(\/|$)/;
const inTree = (p) => (own.test(p) ? `/host${p}` : p);
const fromTree = (p) => (p.startsWith('/host/') ? p.slice('/host'.length) : p);
const absolute = (p) => inTree(path.resolve(cwd, p));

// A response file's words (CMake writes one per line, some quoted).
function responseWords(file) {
  const text = fs.readFileSync(file, 'utf8');
  return [...text.matchAll(/"((?:[^"\\]|\\.)*)"|(\S+)/g)].map((m) => (m[1] !== undefined ? m[1].replace(/\\(.)/g, '$1') : m[2]));
}

// The options whose value comes as the next argument, and which of them
// name a path.
const takesValue = new Set(['-o', '-MF', '-MT', '-MQ', '-x', '-Xclang', '-Xlinker', '-mllvm', '-target', '-I', '-isystem',
  '-iquote', '-idirafter', '-include']);
const pathValue = new Set(['-o', '-MF', '-I', '-isystem', '-iquote', '-idirafter', '-include']);
const includeFlag = /^-(I|isystem|iquote|idirafter)(.+)$/;

// The arguments with every path made absolute; the include folders and
// the files named, for the tree.
const args = [];
const includeDirs = [];
const named = [];
// What the tool writes: only their folders go into the tree (the tool's
// file system does not replace a file that is there already).
const outputs = [];
let depfile = null;  // -MF's file, which names the sources by their paths in the tree
const words = given.flatMap((a) => (a.startsWith('@') ? responseWords(absolute(a.slice(1))) : [a]));
for (let i = 0; i < words.length; ++i) {
  const a = words[i];
  if (takesValue.has(a) && i + 1 < words.length) {
    let value = words[++i];
    if (pathValue.has(a)) {
      value = absolute(value);
      if (a === '-MF') depfile = fromTree(value);
      if (a === '-o' || a === '-MF') outputs.push(value);
      else if (a === '-include') named.push(value);
      else includeDirs.push(value);
    }
    args.push(a, value);
    continue;
  }
  const include = includeFlag.exec(a);
  if (include) {
    const dir = absolute(include[2]);
    includeDirs.push(dir);
    args.push(`-${include[1]}${dir}`);
    continue;
  }
  const prefixMap = /^(-f(?:macro|file|debug)-prefix-map=)([^=]+)=(.*)$/.exec(a);
  if (prefixMap) {
    args.push(`${prefixMap[1]}${inTree(prefixMap[2])}=${prefixMap[3]}`);
    continue;
  }
  const fileFlag = /^(-Wl,--allow-undefined-file=|-Wl,--export-dynamic-symbol-list=)(.+)$/.exec(a);
  if (fileFlag) {
    named.push(absolute(fileFlag[2]));
    args.push(fileFlag[1] + absolute(fileFlag[2]));
    continue;
  }
  // ar's first word is its operation, its second the archive it writes;
  // every other word not an option is a file.
  if (a.startsWith('-') || (tool === 'ar' && i === 0)) {
    args.push(a);
    continue;
  }
  args.push(absolute(a));
  (tool === 'ar' && i === 1 ? outputs : named).push(absolute(a));
}

// ---- the tree ---------------------------------------------------------------

const tree = {};
const inputs = new Map();  // path -> the bytes put into the tree

function folder(dir) {
  let at = tree;
  for (const part of dir.split('/').filter(Boolean)) {
    if (typeof at[part] !== 'object' || at[part] instanceof Uint8Array) at[part] = {};
    at = at[part];
  }
  return at;
}

function put(file) {
  if (inputs.has(file)) return;
  const bytes = new Uint8Array(fs.readFileSync(fromTree(file)));
  folder(path.dirname(file))[path.basename(file)] = bytes;
  inputs.set(file, bytes);
}

// Headers under an include folder; build folders, packages and the
// repository's history are never headers' places.
const skipped = new Set(['.git', 'node_modules']);
function putHeaders(dir) {
  let entries;
  try {
    entries = fs.readdirSync(fromTree(dir), { withFileTypes: true });
  } catch {
    return;
  }
  for (const e of entries) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) {
      if (!skipped.has(e.name) && !e.name.startsWith('build')) putHeaders(p);
    } else if (/\.(h|hpp|inc|def)$/.test(e.name)) {
      put(p);
    }
  }
}

for (const file of outputs) folder(path.dirname(file));
for (const file of named) {
  folder(path.dirname(file));
  if (fs.existsSync(fromTree(file)) && fs.statSync(fromTree(file)).isFile()) put(file);
}
for (const dir of includeDirs) putHeaders(dir);
folder(inTree(cwd));

// ---- the run ----------------------------------------------------------------

// What the tool says names the host's paths.
const err = (bytes) => bytes && process.stderr.write(Buffer.from(bytes).toString('utf8').replaceAll('/host/', '/'));
const out = (bytes) => bytes && process.stdout.write(bytes);
let status = 0;
let result;
// The toolchain's resources first, quietly: a tool's own first fetch says
// how far it has got.
await runLLVM(null, {}, { fetchProgress: () => {} });
try {
  result = await commands[tool](args, tree, { stdout: out, stderr: err, decodeASCII: false, fetchProgress: () => {} });
} catch (e) {
  if (!(e instanceof Exit)) throw e;
  status = e.code;
  result = e.files;
}

// What the tool wrote: new files, and files it changed.
function writeBack(at, dir) {
  for (const [name, value] of Object.entries(at)) {
    if (value instanceof Uint8Array || typeof value === 'string') {
      const file = dir === '/' ? path.join(cwd, name) : path.join(dir, name);
      const before = inputs.get(file);
      const bytes = typeof value === 'string' ? Buffer.from(value) : value;
      if (before && Buffer.compare(Buffer.from(before), Buffer.from(bytes)) === 0) continue;
      fs.mkdirSync(path.dirname(fromTree(file)), { recursive: true });
      fs.writeFileSync(fromTree(file), bytes);
    } else if (dir !== '/' || name !== 'usr') {
      writeBack(value, path.join(dir, name));
    }
  }
}
if (result) writeBack(result, '/');
if (depfile && fs.existsSync(depfile)) fs.writeFileSync(depfile, fs.readFileSync(depfile, 'utf8').replaceAll('/host/', '/'));
process.exit(status);
