// build_worker.js - builds a student's edit of a program, off the page's
// thread: the site's compiler (@yowasp/clang, the very one that built the
// site, in compiler/) and its kit (kit/page.json, kit/page.pack.gz) are
// fetched at the first build and kept, and each build compiles the units
// the edits touch, makes their archives again and links the program
// (build_steps.js); binaryen (binaryen.js) then makes it tick at each loop
// and call, so that a pass that does not end can say where it is, and for a
// browser without JSPI Asyncify teaches it to wait (as the site's build
// does, but unoptimised: at -O2 it takes 2.5 s, at -O0 0.23).
//
// The compiler's files are served gzipped (FILE.gz, 27 MB where they are
// 104) and inflated here with the browser's DecompressionStream; the
// compiler fetches them through globalThis.fetch, which it takes when its
// bundle is first evaluated, so that fetch is this worker's own first. Each
// .gz is kept in the Cache API (a second visit fetches none of it), in a
// cache named after the compiler's version; older ones go.
//
// Messages: contract.js (toBuilder, fromBuilder).
import { fromBuilder, tickImport, ticksApart, toBuilder } from './contract.js';
import { Builds } from './build_steps.js';
import { unpackFiles } from './file_pack.js';

const post = (type, fields = {}, transfer = []) => self.postMessage({ type, ...fields }, transfer);
const base = new URL('./', import.meta.url);
const compilerBase = new URL('compiler/', base).href;
const cachePrefix = 'bgi-compiler-';

// ---- the bytes on the wire --------------------------------------------------

const progress = { done: 0, cached: 0, total: 0, said: 0 };
function sayProgress(force = false) {
  const now = performance.now();
  if (!force && now - progress.said < 100) return;
  progress.said = now;
  post(fromBuilder.loading, { done: progress.done, total: progress.total, cached: progress.cached });
}

let cache = null;
// The files being put into the cache: a build is said only once they are in.
const keeping = [];
async function openCache(version) {
  try {
    for (const name of await caches.keys()) if (name.startsWith(cachePrefix) && name !== cachePrefix + version) await caches.delete(name);
    cache = await caches.open(cachePrefix + version);
  } catch {
    // No Cache API (a page not in a secure context): the HTTP cache serves.
    cache = null;
  }
}

const ownFetch = globalThis.fetch.bind(globalThis);

// A .gz of the site, from the cache or the server (and into the cache),
// inflated, its compressed bytes counted as they come.
async function inflated(url, type) {
  let response = cache ? await cache.match(url) : undefined;
  const fromCache = response !== undefined;
  if (!fromCache) {
    response = await ownFetch(url);
    if (!response.ok) throw new Error(`cannot load ${url.slice(base.href.length)} (${response.status} ${response.statusText})`);
    if (cache) keeping.push(cache.put(url, response.clone()).catch(() => {}));
  }
  const counted = response.body.pipeThrough(new TransformStream({
    transform(chunk, controller) {
      progress.done += chunk.length;
      if (fromCache) progress.cached += chunk.length;
      sayProgress();
      controller.enqueue(chunk);
    },
  }));
  return new Response(counted.pipeThrough(new DecompressionStream('gzip')), { headers: { 'Content-Type': type } });
}

// The compiler asks for compiler/FILE; it gets FILE.gz inflated.
globalThis.fetch = (input, init) => {
  const url = String(input instanceof Request ? input.url : input);
  if (!url.startsWith(compilerBase)) return ownFetch(input, init);
  return inflated(`${url}.gz`, url.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream');
};

// ---- the compiler and the kit -------------------------------------------------

// Loaded at the first build, once: {builds, kit, ms}.
let ready = null;
async function load() {
  const began = performance.now();
  const kit = await (await ownFetch(new URL('kit/page.json', base))).json();
  await openCache(kit.compiler.version);
  const files = kit.compiler.files;
  progress.total = kit.pack.gz + Object.values(files).reduce((n, f) => n + f.gz, 0);
  sayProgress(true);
  const [, { runLLVM }, pack] = await Promise.all([
    binaryen(),
    import(new URL('bundle.js', compilerBase).href).then(async (clang) => {
      // The compiler's modules and resources, fetched and compiled now.
      await clang.runLLVM(null, {}, { fetchProgress: () => {} });
      return clang;
    }),
    inflated(new URL(`kit/${kit.pack.file}`, base).href, 'application/octet-stream')
      .then((r) => r.arrayBuffer()),
  ]);
  await Promise.all(keeping);
  sayProgress(true);
  return { builds: new Builds({ runLLVM, kit, files: unpackFiles(new Uint8Array(pack)) }), kit, ms: performance.now() - began };
}

// binaryen.js, a module of 15 MB: inflated, then imported from memory, once.
let binaryenModule = null;
async function binaryen() {
  if (!binaryenModule) {
    const text = await (await inflated(`${compilerBase}binaryen.js.gz`, 'text/javascript')).text();
    const url = URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
    binaryenModule = (await import(url)).default;
    URL.revokeObjectURL(url);
  }
  return binaryenModule;
}

// The program as it runs in the page: ticking at each loop and call
// (binaryen's log-execution, through contract.js's tickImport), so that a
// pass that does not end can say where it is; and for a browser without
// JSPI, taught to unwind its stack at the import in which it waits and to
// wind it again (NAME.asyncify.wasm of the site's build). Its functions
// keep their names for a trap's stack.
async function instrument(wasm, sleeps, sleepsImport) {
  const b = await binaryen();
  const module = b.readBinary(wasm);
  try {
    b.setOptimizeLevel(0);
    b.setShrinkLevel(0);
    b.setDebugInfo(true);
    // log-execution calls its import at every loop's turn and every call:
    // a call out of wasm each time would make surface_view's pass five to
    // eighteen times slower, so the import becomes a function of the
    // program's own, which counts down in a global and calls out every
    // `ticksApart` ticks.
    module.runPasses(['log-execution']);
    module.removeFunction(tickImport);
    module.addFunctionImport('bgi_tick', 'env', tickImport, b.none, b.none);
    module.addGlobal('bgi_ticks_left', b.i32, true, module.i32.const(ticksApart));
    const left = () => module.global.get('bgi_ticks_left', b.i32);
    module.addFunction(tickImport, b.i32, b.none, [], module.block(null, [
      module.global.set('bgi_ticks_left', module.i32.sub(left(), module.i32.const(1))),
      module.if(module.i32.eqz(left()), module.block(null, [
        module.global.set('bgi_ticks_left', module.i32.const(ticksApart)), module.call('bgi_tick', [], b.none)])),
    ]));
    if (sleeps === 'asyncify') {
      b.setPassArgument('asyncify-imports', `env.${sleepsImport}`);
      module.runPasses(['asyncify']);
    }
    return module.emitBinary();
  } finally {
    module.dispose();
  }
}

// ---- builds -------------------------------------------------------------------

// One build at a time, in the order asked.
let queue = Promise.resolve();

async function build({ id, program, files, sleeps }) {
  let loadMs = 0;
  try {
    if (!ready) ready = load();
    ready = await ready;
    loadMs = ready.ms;
    ready.ms = 0;
  } catch (error) {
    ready = null;
    post(fromBuilder.failed, { id, why: error.message || String(error) });
    return;
  }
  const edits = new Map(Object.entries(files));
  post(fromBuilder.compiling, { id, units: [...edits.keys()] });
  const result = await ready.builds.build(program, edits);
  if (!result.wasm) {
    post(fromBuilder.failed, { id, diagnostics: result.diagnostics, output: result.output });
    return;
  }
  const began = performance.now();
  const wasm = await instrument(result.wasm, sleeps, ready.kit.sleeps);
  const bytes = wasm.slice().buffer;
  post(fromBuilder.built, { id, wasm: bytes, diagnostics: result.diagnostics,
    ms: { load: loadMs, ...result.ms, instrument: performance.now() - began } }, [bytes]);
}

self.onmessage = ({ data }) => {
  if (data.type !== toBuilder.build) throw new Error(`build_worker.js: no message ${data.type}`);
  queue = queue.then(() => build(data)).catch((error) =>
    post(fromBuilder.failed, { id: data.id, why: error.message || String(error) }));
};
