// The layer's rules as the site's generator reads them from the headers that
// own them (web/site_rules.mjs), on small header texts written as the real
// ones are, and what it writes of them: rules.js, palette.css.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { readRules, rulesJs, paletteCss } from '../../web/site_rules.mjs';

const colours = ['BLACK', 'BLUE', 'GREEN', 'CYAN', 'RED', 'MAGENTA', 'BROWN', 'LIGHTGRAY', 'DARKGRAY', 'LIGHTBLUE',
                 'LIGHTGREEN', 'LIGHTCYAN', 'LIGHTRED', 'LIGHTMAGENTA', 'YELLOW', 'WHITE'];
// Values unlike the layer's, so that a rule taken from anywhere but the text fails.
const headers = {
  'bgi/backends/messages.h': `// Windows mouse message numbers.
constexpr int WM_MOUSEMOVE = 612;
constexpr int WM_LBUTTONDOWN = 613;
constexpr int WM_LBUTTONUP = 614;
constexpr int WM_LBUTTONDBLCLK = 615;
namespace bgi {
constexpr int kKeyMessage = 7;    // a key that ends the program
constexpr int kCloseMessage = 8;  // a script's \`close\`
}`,
  'bgi/backends/script_reader.h': `inline constexpr MouseWord kMouseWords[] = {
    {"down", WM_LBUTTONDOWN}, {"move", WM_MOUSEMOVE}, {"up", WM_LBUTTONUP}, {"dblclick", WM_LBUTTONDBLCLK}};
inline constexpr char kKeyWord[] = "key";
inline constexpr char kCloseWord[] = "shut";
inline constexpr char kPassWord[] = "pass";
inline constexpr char kShotWord[] = "shot";`,
  'bgi/backends/double_click.h': `constexpr double kDoubleClickMs = 400;  // the most time from the press before
constexpr int kDoubleClickPixels = 3;   // the most distance from it`,
  'bgi/record/calls.h': `struct Call {
    enum Kind : std::uint8_t { Kbhit, Clear, Line, Polygon };
};
inline constexpr CallEntry kCalls[] = {
    {.kind = Call::Kbhit, .name = "kbhit", .args = 1, .does = Does::Nothing},
    {.kind = Call::Clear, .name = "clearviewport", .args = 0, .does = Does::Draws,
     .draw = [](auto& t, const Call&, const int*, const CallState&) { t.span(0, kWidth * kHeight, 0u); }},
    {.kind = Call::Line, .name = "line", .args = 4, .does = Does::Draws,
     .draw = [](auto& t, const Call& c, const int*, const CallState& s) {
         draw_line(t, c.a[0], c.a[1], c.a[2], c.a[3], line_rgb(s));
     }},
    {.kind = Call::Polygon, .name = "fillpoly", .args = 1, .corners = true, .does = Does::SetsState,
     .set = [](CallState& s, const Call& c) {}},
};`,
  'bgi/raster/colour.h': `#define BGI_PALETTE(COLOUR)        \\
${colours.map((name, i) => `    COLOUR(${name}, 0x${(i === 6 ? 0xA52A2A : i * 0x010203).toString(16).padStart(6, '0').toUpperCase()})`).join('     \\\n')}

enum colors {
#define BGI_COLOUR_NAME(name, rgb) name,
    BGI_PALETTE(BGI_COLOUR_NAME)
#undef BGI_COLOUR_NAME
};`,
  'bgi/files/text_lines.h': `constexpr std::size_t kLongestLine = 1 << 20;
constexpr int kMostShown = 12;
struct CodePoints {
    char32_t first, last;
};
inline constexpr CodePoints kLineTurning[] = {{0x2000, 0x2001}, {0x3000, 0x300A}};`,
};

const reading = (texts) => (header) => {
  if (!(header in texts)) throw new Error(`${header} was not expected to be read`);
  return texts[header];
};

test('every rule is read from the header that owns it', () => {
  const rules = readRules(reading(headers));
  assert.deepEqual(rules.wm, { WM_MOUSEMOVE: 612, WM_LBUTTONDOWN: 613, WM_LBUTTONUP: 614, WM_LBUTTONDBLCLK: 615 });
  assert.deepEqual([rules.key, rules.close], [7, 8]);
  assert.deepEqual(rules.mouseWords, [{ code: 613, word: 'down' }, { code: 612, word: 'move' },
                                      { code: 614, word: 'up' }, { code: 615, word: 'dblclick' }]);
  assert.deepEqual(rules.words, { key: 'key', close: 'shut', pass: 'pass', shot: 'shot' });
  assert.deepEqual(rules.doubleClick, { ms: 400, pixels: 3 });
  assert.deepEqual(rules.calls, [{ name: 'clearviewport', args: 0, drawing: true }, { name: 'line', args: 4, drawing: true },
                                 { name: 'fillpoly', args: -1, drawing: false }]);
  assert.deepEqual(rules.palette.map((c) => c.name), colours);
  assert.deepEqual(rules.palette[6], { name: 'BROWN', rgb: [0xA5, 0x2A, 0x2A] });
  assert.deepEqual(rules.palette[15], { name: 'WHITE', rgb: [15, 30, 45] });
  assert.deepEqual(rules.quoting, { most: 12, turning: [[0x2000, 0x2001], [0x3000, 0x300A]] });
});

test('a rule that is not where it is looked for stops the build, naming its header', () => {
  const edit = (header, from, to) => ({ ...headers, [header]: headers[header].replace(from, to) });
  const cases = [
    ['a mouse message', edit('bgi/backends/messages.h', 'WM_LBUTTONUP = 614;', 'WM_LBUTTONUP = 0x262;'),
     /^bgi\/backends\/messages\.h: WM_LBUTTONUP /],
    ['the key message', edit('bgi/backends/messages.h', 'kKeyMessage', 'kKey'), /^bgi\/backends\/messages\.h: kKeyMessage /],
    ['the double-click time', edit('bgi/backends/double_click.h', 'double kDoubleClickMs = 400', 'double kDoubleClickMs = 4e2'),
     /^bgi\/backends\/double_click\.h: kDoubleClickMs /],
    ['a mouse message without its word', edit('bgi/backends/script_reader.h', ', {"dblclick", WM_LBUTTONDBLCLK}', ''),
     /^bgi\/backends\/script_reader\.h: the mouse word of WM_LBUTTONDBLCLK /],
    ['a word for a message no header defines', edit('bgi/backends/script_reader.h', '{"up", WM_LBUTTONUP}', '{"up", WM_LBUTTONUP}, {"wheel", WM_MOUSEWHEEL}'),
     /^bgi\/backends\/script_reader\.h: the word "wheel" stands for WM_MOUSEWHEEL, which bgi\/backends\/messages\.h does not define/],
    ['another word', edit('bgi/backends/script_reader.h', 'kShotWord', 'kPictureWord'), /^bgi\/backends\/script_reader\.h: kShotWord /],
    ['a call written another way', edit('bgi/record/calls.h', '.name = "line", .args = 4', '.args = 4, .name = "line"'),
     /^bgi\/record\/calls\.h: 3 entries of kCalls read, not one for each of the 4 kinds/],
    ['the kinds of call', edit('bgi/record/calls.h', 'enum Kind', 'enum class CallKind'), /^bgi\/record\/calls\.h: enum Kind /],
    ['a palette colour', edit('bgi/raster/colour.h', 'COLOUR(YELLOW, ', 'COLOUR(YELLOW,'),
     /^bgi\/raster\/colour\.h: BGI_PALETTE holds 15 colours, not 16/],
    ['the palette', edit('bgi/raster/colour.h', 'BGI_PALETTE(COLOUR)', 'PALETTE(COLOUR)'), /^bgi\/raster\/colour\.h: BGI_PALETTE /],
    ['how much is quoted', edit('bgi/files/text_lines.h', 'int kMostShown', 'std::size_t kMostShown'),
     /^bgi\/files\/text_lines\.h: kMostShown /],
    ['what is escaped', edit('bgi/files/text_lines.h', '{{0x2000, 0x2001}, {0x3000, 0x300A}}', '{}'),
     /^bgi\/files\/text_lines\.h: the ranges of kLineTurning /],
  ];
  for (const [name, texts, message] of cases) {
    assert.throws(() => readRules(reading(texts)), { message }, name);
  }
});

test('rules.js, imported as the page imports it, holds the rules read', async () => {
  const js = rulesJs(readRules(reading(headers)));
  const rules = await import(`data:text/javascript,${encodeURIComponent(js)}`);
  assert.deepEqual([rules.WM_MOUSEMOVE, rules.WM_LBUTTONDOWN, rules.WM_LBUTTONUP, rules.WM_LBUTTONDBLCLK, rules.KEY, rules.CLOSE],
                   [612, 613, 614, 615, 7, 8]);
  assert.deepEqual({ ...rules.mouseWords }, { 612: 'move', 613: 'down', 614: 'up', 615: 'dblclick' });
  assert.deepEqual({ ...rules.words }, { key: 'key', close: 'shut', pass: 'pass', shot: 'shot' });
  assert.deepEqual({ ...rules.doubleClick }, { ms: 400, pixels: 3 });
  assert.deepEqual(rules.calls.map((c) => ({ ...c })), [{ name: 'clearviewport', args: 0, drawing: true },
    { name: 'line', args: 4, drawing: true }, { name: 'fillpoly', args: -1, drawing: false }]);
  assert.deepEqual([...rules.colourNames], colours);
  assert.deepEqual({ most: rules.quoting.most, turning: rules.quoting.turning.map((r) => [...r]) },
    { most: 12, turning: [[0x2000, 0x2001], [0x3000, 0x300A]] });
  assert.ok(Object.isFrozen(rules.calls) && Object.isFrozen(rules.mouseWords));
});

test('palette.css gives each palette name its colour', () => {
  const css = paletteCss(readRules(reading(headers)).palette).split('\n');
  assert.equal(css.length, 18);
  assert.ok(css.includes('.colour-BROWN { border-color: rgb(165, 42, 42); }'));
  assert.ok(css.includes('.colour-WHITE { border-color: rgb(15, 30, 45); }'));
});
