// logic_test.mjs - the page's pure logic in node, without a browser, as
// the site serves it (BGI_SITE_DIR): tables of cases for the recording, the
// address and its moment, the parts and the keys that step, which keys end
// a program, the calls in words, the menu's marks, the link's packing, the
// WASI calls, a trap's functions, the calls between the program and its
// worker against bgi/backends/web_calls.txt, and which pictures the page's
// screen puts and when it answers a read.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { pathToFileURL } from 'node:url';

const sourceDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = process.env.BGI_SITE_DIR;
if (!site) throw new Error('BGI_SITE_DIR is not set (ctest sets it; see tests/CMakeLists.txt)');
const load = (file) => import(pathToFileURL(path.join(path.resolve(site), file)).href);

const rules = await load('rules.js');
const { Recording, playLength, playTime, playWords, scriptLimit, tooLarge } = await load('recording.js');
const { fileToPlay, placeOf, scriptOf, toPlay } = await load('address.js');
const { partOf, partsOf, playStep, stepKeyTarget } = await load('parts.js');
const { isProgramKey } = await load('keys.js');
const { callLine, callWords, colourWords, countWords, entryWords, escaped, heatWords, partWords, quoted, rgbWords } =
  await load('words.js');
const { chosenBox, markedBoxes } = await load('legend.js');
const { emptyView, linkEnd, linkWords, pack, readWords, scriptViewWords, unpack, viewBounds, viewLine } =
  await load('share_link.js');
const { ProgramExit, errno, wasiImports } = await load('wasi.js');
const { Program, wasmFunctions } = await load('program.js');
const { questions, tickImport, wordsRoom } = await load('contract.js');
const { Screen } = await load('pictures.js');
const { comparisonWords, firstDifference, partingWrite, readComparison, stepsOf } = await load('comparison.js');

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

test('an ended session without its end is the session up to just before its key; with a view, its line last', () => {
  // Each case: what happened (as above), the lines without the end.
  const cases = [
    ['a key in a call of its own', [2, [KEY, 0, 0]], ['pass']],
    ['a key after a move in its call', [1, [move, 5, 6], 3, [move, 7, 8], [KEY, 0, 0]], ['move 5 6', 'pass 3', 'move 7 8']],
    ["a script's close", [1, [CLOSE, 0, 0]], []],
    ['not ended: the whole session', [1, [move, 5, 6], 2], ['move 5 6', 'pass 2']],
  ];
  for (const [name, steps, lines] of cases) {
    const r = new Recording('prog');
    for (const s of steps) {
      if (typeof s === 'number') for (let i = 0; i < s; ++i) r.poll();
      else r.message(...s);
    }
    assert.equal(r.text({ end: false }), `# prog, a session in its page\n${lines.join('\n')}\n`, name);
    assert.equal(r.endAt() >= 0, r.ended, name);
    assert.equal(r.text({ end: false, view: '# view: mark' }).split('\n').at(-2), '# view: mark', name);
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

test("the address: a file's line", () => {
  assert.deepEqual(placeOf('#common/view3d.cpp:42'), { file: 'common/view3d.cpp', line: 42 });
  for (const hash of ['#', '#%', '#%E0%A4%A', '#file', '#file:x', '#script=abc']) assert.equal(placeOf(hash), null, hash);
});

// A view with these fields set, the others as emptyView has them.
const viewWith = (fields) => ({ ...emptyView(), ...fields });

// The native bezier_edit run on a script: {status, stderr}.
function nativeRun(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bgi-logic-'));
  try {
    fs.writeFileSync(path.join(dir, 'run.script'), script);
    return spawnSync(path.join(process.env.BGI_BIN_DIR, 'bezier_edit'), [], { cwd: dir, encoding: 'utf8',
      env: { ...process.env, BGI_SCRIPT: 'run.script', DISPLAY: '' } });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test("a link's words: the view written and read back, every word of the table", () => {
  const full = viewWith({ call: { k: 1900, text: '1900' }, pixel: { x: 551, y: 200, text: '551,200' }, mark: true,
    overdraw: true, compare: true, comparePass: true, filter: 'fillpoly(', note: 'Look: the back faces & then the front = 2 passes, 100% é 😀',
    edits: 'PACKED-edits_0' });
  const end = linkEnd(full);
  assert.match(end, /^&call=1900&pixel=551,200&mark&overdraw&compare&compare-pass&filter=fillpoly\(&note=Look:%20the%20back/);
  assert.deepEqual(readWords(end.slice(1).split('&')), { view: full, dropped: [], cut: [] });
  // Every word of the table is written by a view that has it.
  assert.deepEqual(end.slice(1).split('&').map((w) => w.split('=')[0]), linkWords.map((w) => w.name));
  assert.equal(linkEnd(emptyView()), '', 'a view of nothing adds no words');
});

test("a link's word that cannot be read is dropped, and the rest holds", () => {
  // Each case: the words, the view they leave, and the words dropped.
  const cases = [
    [['call=-3', 'mark'], { mark: true }, [['call=-3', 'not a call number']]],
    [['call=1', 'call=2'], { call: { k: 1, text: '1' } }, [['call=2', 'call is given twice']]],
    [['when=now', 'pixel=3,4'], { pixel: { x: 3, y: 4, text: '3,4' } },
     [['when=now', `none of ${linkWords.map((w) => w.name).join(', ')}`]]],
    [['pixel=10', 'overdraw'], { overdraw: true }, [['pixel=10', 'not X,Y, two whole numbers']]],
    [['mark=yes', 'note=hi'], { note: 'hi' }, [['mark=yes', 'mark takes no value']]],
    [['compare=1', 'compare-pass'], { comparePass: true }, [['compare=1', 'compare takes no value']]],
    [['call'], {}, [['call', 'not a call number']]],
    [[`filter=${'x'.repeat(viewBounds.filter + 1)}`, 'filter=line'], { filter: 'line' },
     [[`filter=${'x'.repeat(viewBounds.filter + 1)}`, `longer than ${viewBounds.filter} characters`]]],
    // Escaped whole, or not escapes at all (read as it stands).
    [['call%3D7'], { call: { k: 7, text: '7' } }, []],
    [['pixel=%E0%A4%A'], {}, [['pixel=%E0%A4%A', 'not X,Y, two whole numbers']]],
    [['', 'mark', ''], { mark: true }, []],
  ];
  for (const [words, fields, dropped] of cases) {
    const read = readWords(words);
    assert.deepEqual(read.view, viewWith(fields), words.join('&'));
    assert.deepEqual(read.dropped.map(({ word, why }) => [word, why]), dropped, words.join('&'));
  }
  // A note past the bound is cut, not dropped, and the cut said.
  const long = readWords([`note=${'é'.repeat(viewBounds.note + 5)}`]);
  assert.equal(long.view.note, 'é'.repeat(viewBounds.note));
  assert.deepEqual(long.dropped, []);
  assert.match(long.cut[0].why, new RegExp(`cut to its first ${viewBounds.note} characters`));
});

test('what the page says of the words it dropped, each quoted', () => {
  const said = (words) => toPlay('pass\n', 'the link', words).said;
  const none = `none of ${linkWords.map((w) => w.name).join(', ')}`;
  assert.equal(said([]), null);
  assert.equal(said(['call=-3', 'mark']),
    "The link's word 'call=-3' (not a call number) cannot be read and is dropped; the rest of the link holds.");
  assert.equal(said(['a', 'b', 'call=x']), `The link's words 'a' (${none}), 'b' (${none}) and 'call=x' (not a call ` +
    'number) cannot be read and are dropped; the rest of the link holds.');
  assert.match(said(['a', 'b', 'c', 'd', 'e']), /'c' \(none of [^)]*\) and 2 more cannot be read/);
  // A right-to-left override and a 100,000-digit word are quoted short and escaped.
  assert.match(said(['call=\u202E1']), /'call=\\xe2\\x80\\xae1' \(not a call number\)/);
  assert.match(said([`pixel=${'9'.repeat(100000)}`]), /^The link's word 'pixel=9{26}'\.\.\. \(not X,Y/);
  assert.equal(said([`note=${'n'.repeat(viewBounds.note + 1)}`]), `The note is cut to its first ${viewBounds.note} characters.`);
  // What a moment is made of; a view's other words alone make none.
  assert.deepEqual(toPlay('pass\n', 'the link', ['pixel=1,2']).moment, { call: null, pixel: { x: 1, y: 2, text: '1,2' } });
  assert.equal(toPlay('pass\n', 'the link', ['mark', 'note=x']).moment, null);
});

test("a word is quoted as the layer's messages quote it", () => {
  // Each word as a script's unknown command: the native reader quotes it
  // in its message, and the page's quoting must say the very same.
  const words = ['jump', 'a\\b', '\x1b]0;owned\x07', '\u202Eevil', 'x\u2028y\u2029z', '\u2066in\u2069', '\u0085', '\x7f',
    'é😀ü', 'x\u200Fy', 'q'.repeat(100), `${'a'.repeat(31)}\u202E`, `${'a'.repeat(30)}\u202Eb`, 'b'.repeat(32),
    `${'c'.repeat(31)}é`, `${'d'.repeat(32)}é`, 'nul\0byte'];
  for (const word of words) {
    const run = nativeRun(`${word}\n`);
    assert.equal(run.status, 2, JSON.stringify(word));
    assert.equal(`run.script:1: unknown command ${quoted(word)}\n`, run.stderr, JSON.stringify(word));
  }
});

test('a file name is escaped whole as the scripted run names its script', () => {
  const cases = [['bad.script', 'bad.script'], ['\u202Eevil.script', '\\xe2\\x80\\xaeevil.script'],
    ['a\\b\x1b.script', 'a\\\\b\\x1b.script'], ['x'.repeat(40), 'x'.repeat(40)], ['é.script', 'é.script']];
  for (const [name, shown] of cases) assert.equal(escaped(name), shown, JSON.stringify(name));
});

test("a saved script's view line: written, read back, and skipped by the native reader", () => {
  const view = viewWith({ call: { k: 12, text: '12' }, mark: true, note: 'two words' });
  const line = viewLine(view);
  assert.equal(line, '# view: call=12 mark note=two%20words');
  assert.equal(viewLine(emptyView()), null);
  const script = `# bezier_edit, a session in its page\npass 2\ndown 100 200\nup 100 200\npass\n${line}\n`;
  assert.deepEqual(scriptViewWords(script), ['call=12', 'mark', 'note=two%20words']);
  const played = fileToPlay(script, 'a.script');
  assert.deepEqual(played.view, view);
  assert.deepEqual(played.moment, { call: { k: 12, text: '12' }, pixel: null });
  // The last view line holds; CR LF line ends; a script without one.
  assert.deepEqual(scriptViewWords('# view: call=1\r\npass\r\n# view: pixel=2,3\r\n'), ['pixel=2,3']);
  assert.equal(scriptViewWords('pass\n# viewing\n'), null);
  assert.equal(fileToPlay('pass\n', 'b.script').view, null, 'no view line: the page keeps its own view');
  assert.match(fileToPlay('pass\n# view: call=x\n', 'c.script').said, /^The view line's word 'call=x'/);
  // Natively it is a comment like any other.
  const run = nativeRun(script);
  assert.equal(run.status, 1, run.stderr);
  assert.equal(run.stderr, '');
});

test('a link packs a script and gives it back; a bad one says why', async () => {
  const script = '# a session\npass 2\ndown 10 20\nup 10 20\npass\n';
  const packed = await pack(script);
  assert.match(packed, /^[A-Za-z0-9_-]+$/);
  assert.equal(await unpack(packed, scriptLimit), script);
  const played = await scriptOf(`#script=${packed}&call=3&note=hello`);
  assert.equal(played.text, script);
  assert.deepEqual(played.moment.call, { k: 3, text: '3' });
  assert.equal(played.view.note, 'hello');
  assert.equal(await scriptOf('#common/view3d.cpp:42'), null);
  const bad = [
    ['#script=a+b', /not base64url/],
    [`#script=${Buffer.from('not deflate data at all').toString('base64url')}`, /not deflate data/],
    [`#script=${await pack('#'.repeat(scriptLimit.bytes + 1))}`, /inflates to more than/],
  ];
  for (const [hash, said] of bad) assert.match((await scriptOf(hash)).refused, said, hash.slice(0, 20));
  const halfBad = await scriptOf(`#script=${packed}&call=x&pixel=4,5`);
  assert.equal(halfBad.text, script, 'a word it cannot read leaves the script');
  assert.deepEqual(halfBad.moment, { call: null, pixel: { x: 4, y: 5, text: '4,5' } });
  assert.match(halfBad.said, /'call=x' \(not a call number\)/);
});

test('how long a script plays, and what the page says while it does', () => {
  // Each case: the script, its passes, the line and word of its end.
  const lengths = [
    ['pass\npass 5\n', 6, null, null],
    ['# pass 9\n  pass 3\r\n\tpass\t2\n\n', 5, null, null],
    ['pass 2\ndown 1 2\nkey\npass 9\n', 2, 3, 'key'],
    ['pass 2147483647\nclose\n', 2147483647, 2, 'close'],
    [`# ${'a '.repeat(500000)}\npass\n`, 1, null, null],
  ];
  for (const [text, passes, endLine, endWord] of lengths)
    assert.deepEqual(playLength(text), { passes, endLine, endWord }, JSON.stringify(text.slice(0, 20)));
  const times = [[100, null], [3599, null], [3600, 'about 1 minute'], [50000, 'about 14 minutes'],
    [7200 * 60, 'about 2 hours'], [2147483647, 'about 414 days']];
  for (const [passes, time] of times) assert.equal(playTime(passes), time, String(passes));
  const words = (text, moment = false, quick = false) => playWords({ name: 'the link', length: playLength(text), moment, quick });
  assert.equal(words('pass 3\n'), 'Playing the link ...');
  assert.equal(words('pass 2147483647\n', true), 'Playing the link ... It lets 2,147,483,647 passes run, one a display ' +
    'frame: about 414 days at 60 a second before its moment opens; Pause holds it where it is.');
  assert.equal(words('pass 50000\n', false, true), 'Playing the link ...', 'a quick play says no time');
  assert.equal(words('pass 2\nkey\n', true), 'Playing the link ... Its key at line 2 ends the program, so its ' +
    'moment cannot open there.');
  assert.equal(words('pass 2\nkey\n', false), 'Playing the link ...', 'a key with no moment to keep');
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
  // And the tick of a program built in the page, which binaryen adds to it (build_worker.js).
  assert.deepEqual(answered.sort(), [...listed.import, tickImport].sort());
  // The questions, the room for another program's pass, and the room an
  // Asyncify program keeps its frames in.
  assert.deepEqual([...Object.values(questions), wordsRoom, 'malloc'].sort(), [...listed.export].sort());
});

test("the screen puts the newest run's pictures alone, and answers a read once the pictures it names are on", () => {
  // Each case: what comes to the screen, in order (['run', R]: a new run
  // R's port; [R, n]: picture n on R's port; ['read', k, label]: a read
  // after k of the newest run's pictures), and the canvas each read got.
  const cases = [
    ['the pictures named are on: at once', [['run', 'A'], ['A', 1], ['A', 2], ['read', 2, 'r']], { r: 'A2' }],
    ['a read waits for the pictures the page knows of, not later ones',
      [['run', 'A'], ['read', 2, 'r'], ['A', 1], ['A', 2], ['A', 3]], { r: 'A2' }],
    ['reads answered in the order their pictures come',
      [['run', 'A'], ['read', 2, 'r'], ['read', 1, 's'], ['A', 1], ['A', 2]], { s: 'A1', r: 'A2' }],
    ["a new run's pictures are counted from its first",
      [['run', 'A'], ['A', 1], ['A', 2], ['run', 'B'], ['read', 1, 'r'], ['B', 1]], { r: 'B1' }],
    ["a replaced run's late picture is not put",
      [['run', 'A'], ['A', 1], ['run', 'B'], ['A', 2], ['read', 0, 'r'], ['B', 1], ['read', 1, 's']], { r: 'A1', s: 'B1' }],
    ["a read of an older run's pictures is answered when a newer run begins, with the canvas as it is",
      [['run', 'A'], ['read', 3, 'r'], ['A', 1], ['run', 'B'], ['B', 1]], { r: 'A1' }],
    ['before any picture, the canvas as it is', [['read', 0, 'r']], { r: null }],
  ];
  for (const [name, steps, expected] of cases) {
    let canvas = null;
    const got = {};
    const screen = new Screen({ put: (picture) => { canvas = picture.name; }, read: () => canvas });
    for (const [what, n, label] of steps) {
      if (what === 'run') screen.newRun(n);
      else if (what === 'read') screen.read(n, (picture) => { got[label] = picture; });
      else screen.picture(what, { name: `${what}${n}` });
    }
    assert.deepEqual(got, expected, name);
    assert.deepEqual(Object.keys(got), Object.keys(expected), `${name}: the order of the answers`);
  }
});

test("a comparison: the layer's entries read, said, and where each steps; where two histories part", () => {
  // The layer's JSON of `abc` against `axcd` (bgi_diff_test.cpp has the same).
  const c = readComparison('{"pixels":1234,"box":[1,2,30,40],"first":2,"same":2,"added":1,"removed":0,"changed":1,' +
    '"entries":[0,1,1,3,2,2,0,3,3,1,0,4]}');
  assert.deepEqual(c.entries, [{ change: 'same', call: 1, other: 1 }, { change: 'changed', call: 2, other: 2 },
    { change: 'same', call: 3, other: 3 }, { change: 'added', call: 4, other: null }]);
  assert.equal(firstDifference(c.entries), 1);
  assert.equal(comparisonWords(c, 'the pass before'),
    'Against the pass before: 1,234 pixels differ, from 1,2 to 30,40; calls: 2 same, 1 added, 0 removed, 1 changed.');
  const equal = readComparison('{"pixels":0,"box":[800,600,-1,-1],"first":0,"same":1,"added":0,"removed":0,' +
    '"changed":0,"entries":[0,1,1]}');
  assert.equal(firstDifference(equal.entries), -1);
  assert.equal(comparisonWords(equal, 'the shipped program'),
    'Against the shipped program: the pictures are equal; the calls are the same.');
  // A removed call steps to the call of this pass before it; none before it, to 0.
  const removed = [{ change: 'removed', call: null, other: 1 }, { change: 'same', call: 1, other: 2 },
    { change: 'removed', call: null, other: 3 }, { change: 'added', call: 2, other: null }];
  assert.deepEqual(stepsOf(removed), [0, 1, 1, 2]);

  // Histories, each write {call, part, after}; the call's words by its number.
  const words = (w) => `call ${w.call % 10}`;
  const w = (call, after, part = 'whole') => ({ call, part, after });
  for (const [these, others, at] of [
    [[w(1, '#000000'), w(5, '#ff0000')], [w(1, '#000000'), w(5, '#ff0000')], -1],
    [[w(1, '#000000'), w(15, '#ff0000')], [w(1, '#000000'), w(5, '#ff0000')], -1],   // renumbered, the same call
    [[w(1, '#000000'), w(5, '#ffff00')], [w(1, '#000000'), w(5, '#ff0000')], 1],     // another colour
    [[w(1, '#000000'), w(6, '#ff0000')], [w(1, '#000000'), w(5, '#ff0000')], 1],     // another call, the same colour
    [[w(1, '#000000'), w(5, '#ff0000', 'fill')], [w(1, '#000000'), w(5, '#ff0000', 'outline')], 1],
    [[w(1, '#000000')], [w(1, '#000000'), w(5, '#ff0000')], 1],                      // a write fewer
    [[], [], -1],
  ]) assert.equal(partingWrite(these, others, words), at, JSON.stringify([these, others]));
});
