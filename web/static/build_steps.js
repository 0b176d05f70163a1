// build_steps.js - an edited program built from the page's kit: the units
// that the edits touch compiled again, the archives they go into made again
// with the new objects, and the program linked, each step the build's own
// command (web/page_kit.mjs wrote them). No DOM: the build worker runs it
// in a page, node's tests on the same kit.
//
// `runLLVM(args, tree, options)` is @yowasp/clang's: each command runs on a
// file tree ({name: bytes | folder}) and gives back the tree as it left it,
// or throws its Exit (with `code` and `files`) when it fails.
import { compilerDiagnostics, linkerDiagnostics } from './diagnostics.js';
import { includedBy, unitsToCompile } from './edits.js';

const encoder = new TextEncoder(), decoder = new TextDecoder();

// The tree of `files` (path to bytes) whose paths start with one of `roots`.
function treeOf(files, roots) {
  const tree = {};
  for (const [path, bytes] of files) {
    if (!roots.some((r) => path.startsWith(r))) continue;
    const parts = path.split('/').filter(Boolean);
    let at = tree;
    for (const part of parts.slice(0, -1)) at = at[part] ??= {};
    at[parts.at(-1)] = bytes;
  }
  return tree;
}

// A copy of `tree` with `path` set to `bytes`, the folders on its way copied
// and the rest shared.
function withFile(tree, path, bytes) {
  const parts = path.split('/').filter(Boolean);
  const root = { ...tree };
  let at = root;
  for (const part of parts.slice(0, -1)) at = at[part] = { ...(at[part] ?? {}) };
  at[parts.at(-1)] = bytes;
  return root;
}

// A copy of `tree` with the folder `dir` in it (a command writes its output there).
function withFolder(tree, dir) {
  const parts = dir.split('/').filter(Boolean);
  const root = { ...tree };
  let at = root;
  for (const part of parts) at = at[part] = { ...(at[part] ?? {}) };
  return root;
}

const fileIn = (tree, path) => path.split('/').filter(Boolean).reduce((t, part) => t?.[part], tree);

// A command's words on `tree`: {files, status, output}, output what it wrote
// on standard error and output.
async function run(runLLVM, args, tree) {
  const out = [];
  const collect = (bytes) => bytes && out.push(decoder.decode(bytes, { stream: true }));
  let files, status = 0;
  try {
    files = await runLLVM(args, tree, { stdout: collect, stderr: collect, decodeASCII: false });
  } catch (error) {
    if (typeof error?.code !== 'number') throw error;
    status = error.code;
    files = error.files ?? {};
  }
  return { files, status, output: out.join('') };
}

export class Builds {
  // `kit` the page's kit (kit/page.json), `files` its pack (path to bytes).
  constructor({ runLLVM, kit, files }) {
    this.runLLVM = runLLVM;
    this.kit = kit;
    this.files = files;
    this.sources = treeOf(files, ['/src/', '/pch/']);
    // The objects of units compiled so far, by unit and the texts they read:
    // a Run that changes one file compiles that file's units alone.
    this.objects = new Map();
  }

  // The text of a kit file, as edited (`edits`: /src path to text).
  textOf(edits, path) {
    if (edits.has(path)) return edits.get(path);
    const bytes = this.files.get(path);
    return bytes ? decoder.decode(bytes) : null;
  }

  // The program's units that a page may compile: its main file's, and those
  // of the archives it links.
  unitsOf(name) {
    const { inputs } = this.kit.programs[name];
    return this.kit.units.filter((u) => u.editable && (inputs.includes(u.object) || inputs.includes(u.archive)));
  }

  // Builds program `name` with `edits` (repo path to text): {wasm (null when
  // it failed), diagnostics, output (the tools' words), compiled (the
  // sources compiled), ms {compile, archive, link}}.
  async build(name, editsByRepoPath) {
    if (!this.kit.programs[name]) throw new Error(`the kit has no program ${name}`);
    const edits = new Map([...editsByRepoPath].map(([p, t]) => [`/src/${p}`, t]));
    const textOf = (p) => this.textOf(edits, p);
    const ms = { compile: 0, archive: 0, link: 0 };
    let sources = this.sources;
    for (const [path, text] of edits) sources = withFile(sources, path, encoder.encode(text));

    // Compile.
    let began = performance.now();
    const diagnostics = [], output = [];
    const objects = new Map();  // object path -> bytes
    const units = unitsToCompile(this.unitsOf(name), new Set(edits.keys()), textOf);
    for (const unit of units) {
      const done = await this.compile(unit, edits, sources);
      output.push(done.output);
      diagnostics.push(...compilerDiagnostics(done.output));
      if (done.object) objects.set(unit.object, done.object);
    }
    ms.compile = performance.now() - began;
    const compiled = units.map((u) => u.source.slice('/src/'.length));
    if (objects.size < units.length || diagnostics.some((d) => d.severity === 'error'))
      return { wasm: null, diagnostics: unique(diagnostics), output: output.join(''), compiled, ms };

    // Each archive of a new object made again from its members, the new
    // among them, as the build makes it (llvm-ar qc, in the build's order).
    began = performance.now();
    const inputs = new Map(this.kit.programs[name].inputs.map((p) => [p, this.files.get(p)]));
    for (const unit of units) {
      if (unit.archive === null) inputs.set(unit.object, objects.get(unit.object));
    }
    for (const archive of new Set(units.map((u) => u.archive).filter((a) => a !== null))) {
      const members = this.kit.archives[archive];
      const tree = treeOf(members.map((m) => [m, objects.get(m) ?? this.files.get(m)]), ['/']);
      const result = await run(this.runLLVM, ['llvm-ar', 'qc', archive, ...members], tree);
      if (result.status !== 0) throw new Error(`llvm-ar could not make ${archive} again: ${result.output}`);
      inputs.set(archive, fileIn(result.files, archive));
    }
    ms.archive = performance.now() - began;

    // Link.
    began = performance.now();
    inputs.set('/obj/web_imports.txt', this.files.get('/obj/web_imports.txt'));
    const out = `/${name}.wasm`;
    const linked = await run(this.runLLVM, [...this.kit.programs[name].ld, '-o', out], treeOf(inputs, ['/']));
    ms.link = performance.now() - began;
    output.push(linked.output);
    diagnostics.push(...linkerDiagnostics(linked.output, (input) => this.sourceOf(input), (p) => textOf(`/src/${p}`)));
    const wasm = linked.status === 0 ? fileIn(linked.files, out) : null;
    return { wasm, diagnostics: unique(diagnostics), output: output.join(''), compiled, ms };
  }

  // `unit` compiled with `edits` (/src path to text; `sources` the tree with
  // them in it), once for the texts it reads: {object (null when it
  // failed), output}.
  async compile(unit, edits, sources = this.sources) {
    const textOf = (p) => this.textOf(edits, p);
    const read = [unit.source, ...includedBy(unit.source, textOf)].sort();
    const key = JSON.stringify([unit.source, read.map((p) => [p, edits.has(p) ? textOf(p) : null])]);
    let done = this.objects.get(key);
    if (!done) {
      const result = await run(this.runLLVM, unit.cc1, withFolder(sources, unit.object.slice(0, unit.object.lastIndexOf('/'))));
      done = { object: result.status === 0 ? fileIn(result.files, unit.object) : null, output: result.output };
      if (done.object) this.objects.set(key, done);
    }
    return done;
  }

  // The repo path of the source whose object wasm-ld names: an object's
  // path, or ARCHIVE(MEMBER).
  sourceOf(input) {
    const member = /^(.+)\((.+)\)$/.exec(input);
    const unit = this.kit.units.find((u) => (member
      ? u.archive === member[1] && u.object.endsWith(`/${member[2]}`) : u.object === input));
    return unit ? unit.source.slice('/src/'.length) : null;
  }
}

// A header's warning comes once for each unit that includes it: once is enough.
function unique(diagnostics) {
  const seen = new Set();
  return diagnostics.filter((d) => {
    const key = `${d.path}:${d.line}:${d.column}:${d.severity}:${d.message}`;
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}
