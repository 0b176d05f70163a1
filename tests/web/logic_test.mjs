// logic_test.mjs - the page's pure logic in node, without a browser, as
// the site serves it (BGI_SITE_DIR): tables of cases for the recording, the
// address and its moment, the parts and the keys that step, which keys end
// a program, the calls in words, the menu's marks, the link's packing, the
// WASI calls, a trap's functions, and the calls between the program and its
// worker against bgi/backends/web_calls.txt.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import { pathToFileURL } from 'node:url';

const sourceDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = process.env.BGI_SITE_DIR;
if (!site) throw new Error('BGI_SITE_DIR is not set (ctest sets it; see tests/CMakeLists.txt)');
const load = (file) => import(pathToFileURL(path.join(path.resolve(site), file)).href);

const rules = await load('rules.js');
const { Recording, scriptLimit, tooLarge } = await load('recording.js');
const { momentOf, momentWords, placeOf, scriptOf } = await load('address.js');
const { partOf, partsOf, playStep, stepKeyTarget } = await load('parts.js');
const { isProgramKey } = await load('keys.js');
const { callLine, callWords, colourWords, countWords, entryWords, heatWords, partWords, rgbWords } = await load('words.js');
const { chosenBox, markedBoxes } = await load('legend.js');
const { pack, unpack } = await load('share_link.js');
const { ProgramExit, errno, wasiImports } = await load('wasi.js');
const { Program, wasmFunctions } = await load('program.js');
const { questions } = await load('contract.js');

const { WM_LBUTTONDOWN: down, WM_MOUSEMOVE: move, WM_LBUTTONUP: up, KEY, CLOSE } = rules;

test('a recording is the script that delivers each message in the same pass', () => {
  // Each case: what happened (a number n: n kbhit() calls; [code, x, y]: a
  // message delivered in the call in progress), and the script's lines.
  const cases = [
    ['nothing but passes', [3], ['pass 2']],
    ['a press in the second call', [2, [down, 10, 20], [up, 10, 20], 1], ['pass', 'down 10 20', 'up 10 20', 'pass']],
    ['messages in one call, then many passes', [1, [move, 5, 6], 5], ['move 5 6', 'pass 5']],
    ['a key ends it: no pass after', [2, [KEY, 0, 0], 4], ['pass', 'key']],
    ['a close', [1, [CLOSE, 0, 0]], ['close']],
  ];
  for (const [name, steps, lines] of cases) {
    const r = new Recording('prog');
    for (const s of steps) {
      if (typeof s === 'number') for (let i = 0; i < s; ++i) r.poll();
      else r.message(...s);
    }
    assert.equal(r.text(), `# prog, a session in its page\n${lines.join('\n')}\n`, name);
  }
});

test('a recording that would grow past a script stops, whole, and says so', () => {
  const r = new Recording('prog');
  r.poll();
  for (let i = 0; i < scriptLimit.lines; ++i) {
    r.message(move, i % 800, 1);
    r.poll();
  }
  assert.ok(r.full);
  const lines = r.text().split('\n');
  assert.ok(lines.length <= scriptLimit.lines, `${lines.length} lines`);
  assert.equal(tooLarge(r.text()), null, 'what it keeps can be played');
});

test('how large a script a page plays', () => {
  const cases = [
    ['a short one', 'pass\n', null],
    ['the most lines', 'pass\n'.repeat(scriptLimit.lines - 1), null],
    ['a line too many', 'pass\n'.repeat(scriptLimit.lines + 1), /more than 100,000 lines/],
    ['too many bytes', `# ${'x'.repeat(scriptLimit.bytes)}\n`, /larger than/],
    ['too many bytes in UTF-8', `# ${'é'.repeat(scriptLimit.bytes / 2)}\n`, /larger than/],
  ];
  for (const [name, text, said] of cases) {
    if (said === null) assert.equal(tooLarge(text), null, name);
    else assert.match(tooLarge(text), said, name);
  }
});

test("the address: a file's line, a moment, the moment's words", () => {
  assert.deepEqual(placeOf('#common/view3d.cpp:42'), { file: 'common/view3d.cpp', line: 42 });
  for (const hash of ['#', '#%', '#%E0%A4%A', '#file', '#file:x', '#script=abc']) assert.equal(placeOf(hash), null, hash);
  const moments = [
    [['call=12'], { call: 12, pixel: null }],
    [['pixel=3,4', 'call=0'], { call: 0, pixel: { x: 3, y: 4 } }],
    [['call%3D7'], { call: 7, pixel: null }],
    [[], { call: null, pixel: null }],
  ];
  for (const [words, want] of moments) {
    const m = momentOf(words);
    assert.deepEqual({ call: m.call, pixel: m.pixel && { x: m.pixel.x, y: m.pixel.y } }, want, words.join('&'));
  }
  const refused = [
    [['call=-3'], /call=-3 is not a call number/],
    [['pixel=10'], /pixel=10 is not X,Y/],
    [['call=1', 'call=2'], /call is given twice/],
    [['frame=2'], /'frame' is not call or pixel/],
  ];
  for (const [words, said] of refused) assert.throws(() => momentOf(words), said, words.join('&'));
  assert.equal(momentWords(5, null), '&call=5');
  assert.equal(momentWords(5, { x: 1, y: 2 }), '&call=5&pixel=1,2');
});

test('a link packs a script and gives it back; a bad one says why', async () => {
  const script = '# a session\npass 2\ndown 10 20\nup 10 20\npass\n';
  const packed = await pack(script);
  assert.match(packed, /^[A-Za-z0-9_-]+$/);
  assert.equal(await unpack(packed, scriptLimit), script);
  const played = await scriptOf(`#script=${packed}&call=3`);
  assert.equal(played.text, script);
  assert.equal(played.moment.call, 3);
  assert.equal(await scriptOf('#common/view3d.cpp:42'), null);
  const bad = [
    ['#script=a+b', /not base64url/],
    [`#script=${Buffer.from('not deflate data at all').toString('base64url')}`, /not deflate data/],
    [`#script=${await pack('#'.repeat(scriptLimit.bytes + 1))}`, /inflates to more than/],
  ];
  for (const [hash, said] of bad) assert.match((await scriptOf(hash)).refused, said, hash.slice(0, 20));
  assert.match((await scriptOf(`#script=${packed}&call=x`)).refused, /moment that cannot be read/);
});

test("a pass's parts, and where the keys and Play step to", () => {
  const at = (file, line, fn) => ({ file, line, function: fn });
  // Two calls of one line, then single calls of one function from two
  // lines taking turns (one part), then a call of another function.
  const calls = [at('a.cpp', 1, 'f'), at('a.cpp', 1, 'f'), at('b.cpp', 5, 'g'), at('b.cpp', 6, 'g'),
    at('b.cpp', 5, 'g'), at('c.cpp', 9, 'h')];
  const parts = partsOf(calls);
  assert.deepEqual(parts.map((p) => [p.from, p.to]), [[0, 2], [2, 5], [5, 6]]);
  assert.deepEqual([0, 1, 2, 3, 5, 6].map((k) => partOf(parts, k)), [-1, 0, 0, 1, 1, 2]);
  const keys = [
    ['ArrowRight', 3, 4], ['ArrowRight', 6, 1], ['ArrowLeft', 3, 2], ['Home', 3, 0], ['End', 3, 6],
    ['PageDown', 1, 3], ['PageDown', 6, 6], ['PageUp', 4, 1], ['PageUp', 1, 0], ['Tab', 3, null], ['q', 3, null],
  ];
  for (const [key, k, to] of keys) assert.equal(stepKeyTarget(key, k, parts, calls.length), to, `${key} from ${k}`);
  assert.equal(playStep(parts, 0, 50, false), 1, 'a step at a time along a short part');
  assert.equal(playStep(parts, 2, 1500, true), 5, 'reduced motion: the part at once');
});

test("a run of one line's calls cut where its colour changes: a part a segment, when each is more than a call", () => {
  const line = (colour, fill = [1, colour]) => ({ file: 's.cpp', line: 7, function: 'SplineCiz', colour, fill });
  const run = (...colours) => colours.flatMap(([colour, n]) => Array.from({ length: n }, () => line(colour)));
  const cases = [
    ['three segments in turn', run([12, 3], [14, 3], [12, 2]), [[0, 3, 1], [3, 6, 2], [6, 8, 3]]],
    ['one colour: the run whole', run([12, 4]), [[0, 4, undefined]]],
    ['quads of their own shades: the run whole', run([1, 1], [2, 1], [3, 2], [4, 1]), [[0, 5, undefined]]],
    ['a piece of one call: the run whole', run([12, 3], [14, 1], [12, 3]), [[0, 7, undefined]]],
    ['the fill changes, the line colour not', [line(5, [1, 2]), line(5, [1, 2]), line(5, [1, 3]), line(5, [1, 3])],
      [[0, 2, 1], [2, 4, 2]]],
  ];
  for (const [name, calls, want] of cases)
    assert.deepEqual(partsOf(calls).map((p) => [p.from, p.to, p.segment]), want, name);
  // Segments after other calls of the same function keep their own parts.
  const parts = partsOf([{ file: 's.cpp', line: 3, function: 'SplineCiz', colour: 12, fill: [1, 12] },
    ...run([12, 2], [14, 2])]);
  assert.deepEqual(parts.map((p) => [p.from, p.to, p.segment]), [[0, 1, undefined], [1, 3, 1], [3, 5, 2]]);
  assert.equal(partWords({ ...parts[2], call: { ...parts[2].call, function: 'BSpline::SplineCiz', helper: '' } }),
    'BSpline::SplineCiz segment 2 ×2');
});

test('which keys typed at the canvas end the program', () => {
  const key = (k, more = {}) => ({ key: k, ctrlKey: false, metaKey: false, altKey: false, isComposing: false, ...more });
  const cases = [
    ['a', {}, true], ['A', {}, true], [' ', {}, true], ['é', {}, true], ['Enter', {}, true], ['Escape', {}, true],
    ['ArrowLeft', {}, true], ['F1', {}, true], ['F9', {}, true], ['Clear', {}, true], ['Delete', {}, true],
    ['F10', {}, false], ['F12', {}, false], ['Tab', {}, false], ['Shift', {}, false], ['Control', {}, false],
    ['a', { ctrlKey: true }, false], ['a', { metaKey: true }, false], ['x', { altKey: true }, false],
    ['a', { isComposing: true }, false],
  ];
  for (const [k, more, ends] of cases) assert.equal(isProgramKey(key(k, more)), ends, `${k} ${JSON.stringify(more)}`);
});

test('a call and a colour in words', () => {
  const cases = [
    [colourWords(15), 'WHITE (15)'],
    [colourWords(0x4000000 | 0x3020100 & 0xFFFFFF), 'RGB 0, 1, 2'],
    [callWords({ name: 'line', args: [1, 2, 3, 4] }), 'line(1, 2, 3, 4)'],
    [callWords({ name: 'fillpoly', args: [3, 0, 0, 5, 0, 0, 5] }), 'fillpoly(3, {0, 0, 5, 0, 0, 5})'],
    [callLine({ name: 'rectangle', args: [0, 0, 9, 9], colour: 4, fill: [1, 2], file: 'a.cpp', line: 3,
      function: 'f', helper: 'dikdortgen' }), 'rectangle(0, 0, 9, 9), line colour RED (4) - a.cpp:3, in f, through dikdortgen'],
    [callLine({ name: 'fillpoly', args: [3, 0, 0, 5, 0, 0, 5], colour: 1, fill: [0, 0], file: 'a.cpp', line: 3,
      function: 'f', helper: '' }), 'fillpoly(3, {0, 0, 5, 0, 0, 5}), line colour BLUE (1), fill empty - a.cpp:3, in f'],
    [rgbWords('#ff0000', new Map([[0xff0000, 'RED']])), 'RED'],
    [rgbWords('#010203', new Map()), 'RGB 1, 2, 3'],
    [heatWords(0, 0, true), 'writes: none before the first call'],
    [heatWords(1, 1, true), "writes by call 1 (the clear, call 1, is each pixel's first); at most 1 on a pixel"],
    [heatWords(40, 3, false), 'writes by calls 1 to 40; at most 3 on a pixel'],
  ];
  for (const [got, want] of cases) assert.equal(got, want);
});

test('the filter of the calls: an entry holds the number, the arguments, the file and line, the function', () => {
  const rect = { name: 'rectangle', args: [98, 5, 102, 9], file: 'common/surface_controls.cpp', line: 44,
    function: 'SecmeMenusu', helper: '' };
  const edge = { name: 'line', args: [1, 2, 3, 4], file: 'surface/surface_render.cpp', line: 66, function: 'edge',
    helper: 'dogru' };
  const entries = [entryWords(9, rect), entryWords(1900, edge)].map((e) => e.toLowerCase());
  assert.equal(entries[1], '1900 line(1, 2, 3, 4) surface/surface_render.cpp:66 edge (dogru)');
  const matches = (words) => entries.flatMap((e, i) => (e.includes(words.toLowerCase()) ? [i] : []));
  const cases = [['rectangle(98', [0]], ['9', [0, 1]], ['1900 ', [1]], ['EDGE', [1]], ['(dogru)', [1]],
    ['render.cpp:66', [1]], ['fillpoly', []]];
  for (const [words, want] of cases) assert.deepEqual(matches(words), want, words);
  const counts = [[[0, 7412, true], 'no call matches'], [[1, 7412, true], '1 of 7412 calls matches'],
    [[41, 7412, true], '41 of 7412 calls match'], [[7412, 7412, false], '7412 calls'], [[1, 1, false], '1 call']];
  for (const [args, want] of counts) assert.equal(countWords(...args), want, want);
});

test("the legend's buttons: pressed where the pass draws a white mark centred in the box", () => {
  const white = rules.colourNames.indexOf('WHITE');
  const rect = (x0, y0, x1, y1, colour) => ({ name: 'rectangle', args: [x0, y0, x1, y1], colour });
  const calls = [rect(10, 10, 20, 20, white), rect(40, 10, 60, 20, 4), rect(41, 11, 59, 19, 2)];
  assert.deepEqual(markedBoxes(calls, [[15, 15], [50, 15], [80, 15]]), [true, false, false]);
});

test("a menu of modes: a press strictly inside a box's outline chooses it", () => {
  const outlines = [[10, 10, 20, 20], [24, 10, 34, 20], [38, 10, 48, 20]];
  const cases = [[15, 15, 0], [11, 11, 0], [33, 19, 1], [43, 15, 2], [10, 15, -1], [20, 15, -1], [22, 15, -1],
    [43, 20, -1], [43, 10, -1], [300, 300, -1]];
  for (const [x, y, want] of cases) assert.equal(chosenBox(outlines, x, y), want, `${x},${y}`);
});

// A memory of one page, and the WASI imports over it.
function wasiOver(args = []) {
  const memory = new WebAssembly.Memory({ initial: 1 });
  const lines = [];
  const wasi = wasiImports({ memory: () => memory, write: (text, stream) => lines.push([stream, text]), args });
  return { memory, view: new DataView(memory.buffer), bytes: new Uint8Array(memory.buffer), lines, wasi };
}

test("the WASI calls: a line at a time to its stream, a terminal's streams, no files, the end's status", () => {
  const w = wasiOver(['prog']);
  // Two pieces of one line and the start of the next, then its end.
  const put = (text, at) => {
    const b = new TextEncoder().encode(text);
    w.bytes.set(b, at);
    return b.length;
  };
  w.view.setUint32(100, 200, true);
  w.view.setUint32(104, put('Ekle ', 200), true);
  w.view.setUint32(108, 300, true);
  w.view.setUint32(112, put('1\nCi', 300), true);
  assert.equal(w.wasi.fd_write(1, 100, 2, 120), errno.success);
  assert.equal(w.view.getUint32(120, true), 9);
  assert.deepEqual(w.lines, [['stdout', 'Ekle 1']]);
  w.view.setUint32(104, put('oops\n', 200), true);
  w.wasi.fd_write(2, 100, 1, 120);
  assert.deepEqual(w.lines.at(-1), ['stderr', 'oops']);
  assert.equal(w.wasi.fd_write(3, 100, 1, 120), errno.badf);
  assert.equal(w.wasi.fd_fdstat_get(1, 400), errno.success);
  assert.equal(w.view.getUint8(400), 2, 'a character device: line-buffered');
  for (const call of ['fd_prestat_get', 'path_open', 'fd_read']) assert.equal(w.wasi[call](3), errno.badf, call);
  assert.equal(w.wasi.environ_sizes_get(500, 504), errno.success);
  assert.deepEqual([w.view.getUint32(500, true), w.view.getUint32(504, true)], [0, 0], 'no environment');
  w.wasi.args_sizes_get(500, 504);
  assert.deepEqual([w.view.getUint32(500, true), w.view.getUint32(504, true)], [1, 5], 'argv[0] "prog"');
  w.wasi.args_get(600, 700);
  assert.equal(new TextDecoder().decode(w.bytes.subarray(w.view.getUint32(600, true), 704)), 'prog');
  // The line the program left unended comes out at its end.
  assert.throws(() => w.wasi.proc_exit(1), (e) => e instanceof ProgramExit && e.status === 1);
  assert.deepEqual(w.lines.at(-1), ['stdout', 'Ci']);
});

test("a trap's stack: the wasm functions, innermost first, in both browsers' words", () => {
  const chromium = 'RuntimeError: unreachable\n    at abort (wasm://wasm/0012:wasm-function[40]:0x1a)\n' +
    '    at (anonymous namespace)::scene() (wasm://wasm/0012:wasm-function[12]:0x2b)\n' +
    '    at int run_frame<void (*)()>(void (*)(int, int)) (wasm://wasm/0012:wasm-function[9]:0x3c)\n' +
    '    at wasm://wasm/0012:wasm-function[7]:0x4d\n    at Program.run (http://x/program.js:1:2)';
  const firefox = 'endless.wasm.abort@http://x/endless.wasm:wasm-function[40]:0x1a\n' +
    'endless.wasm.(anonymous namespace)::scene()@http://x/endless.wasm:wasm-function[12]:0x2b\n' +
    '@http://x/endless.wasm:wasm-function[7]:0x4d\nrun@http://x/program.js:1:2';
  assert.deepEqual(wasmFunctions(chromium), ['abort', '(anonymous namespace)::scene()',
    'int run_frame<void (*)()>(void (*)(int, int))', 'wasm-function[7]']);
  assert.deepEqual(wasmFunctions(firefox), ['abort', '(anonymous namespace)::scene()', 'wasm-function[7]']);
  assert.deepEqual(wasmFunctions(undefined), []);
});

test("the worker answers the program's imports and asks its exports, as web_calls.txt lists them", () => {
  const listed = { import: [], export: [] };
  for (const line of fs.readFileSync(path.join(sourceDir, 'bgi/backends/web_calls.txt'), 'utf8').split('\n')) {
    const m = /^(import|export) (\w+)/.exec(line);
    if (m) listed[m[1]].push(m[2]);
  }
  const answered = [...Object.keys(new Program(null, { host: {} }).imports()), 'bgi_wait'];
  assert.deepEqual(answered.sort(), [...listed.import].sort());
  // The questions, and the room an Asyncify program keeps its frames in.
  assert.deepEqual([...Object.values(questions), 'malloc'].sort(), [...listed.export].sort());
});
