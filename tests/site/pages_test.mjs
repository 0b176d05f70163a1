// The parts of the site's pages (web/site_pages.mjs): escaping, the
// templates' marks, which files a code panel shows and in what order, where
// a function is defined, the legend, the panel and the index.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { definitions, escapeHtml, fileHtml, fill, indexHtml, legendHtml, pageHtml, panelHtml, programFiles, prose, where }
  from '../../web/site_pages.mjs';

test('text is escaped for an element or a quoted attribute; prose loses its code marks', () => {
  const cases = [
    // [text, escapeHtml, prose]
    ['a < b && c > "d"', 'a &lt; b &amp;&amp; c &gt; &quot;d&quot;', 'a &lt; b &amp;&amp; c &gt; &quot;d&quot;'],
    ['prints `Ekle N`', 'prints `Ekle N`', 'prints Ekle N'],
    ["it's $& $1", "it's $&amp; $1", "it's $&amp; $1"],
    ['&amp;', '&amp;amp;', '&amp;amp;'],
  ];
  for (const [text, html, line] of cases) {
    assert.equal(escapeHtml(text), html, text);
    assert.equal(prose(text), line, text);
  }
});

test('a template takes each mark\'s value once; a mark without a value, or a value without its mark, stops it', () => {
  assert.equal(fill('<p>@A@ @B@ @A@</p>', { A: '@B@', B: '$& $1' }, 'x'), '<p>@B@ $& $1 @B@</p>');
  assert.equal(fill('mail@example.org', {}, 'x'), 'mail@example.org');
  assert.throws(() => fill('@NAME@ @MOUSE@', { NAME: 'n' }, "n's page"), { message: "n's page: @MOUSE@ has no value" });
  assert.throws(() => fill('@NAME@', { NAME: 'n', LEGEND: 'L', CODE_PANEL: 'P' }, "n's page"),
                { message: "n's page: the template has no @LEGEND@, @CODE_PANEL@" });
});

test('a function\'s definition is the line that names it and reaches a brace before a semicolon', () => {
  const cases = [
    ['one line', 'void f(int x) {\n}\n', 'f', [1]],
    ['the brace on a later line', '// f draws\nstatic void f(int a,\n              int b)\n{\n}\n', 'f', [2]],
    ['a declaration, then the definition', 'void f(int);\nint y;\nvoid f(int x) { y = x; }\n', 'f', [3]],
    ['a call in a definition', 'void g() {\n    int y = f(2) + 1;\n    h(f(3));\n}\n', 'f', []],
    ['a comment or a preprocessor line', '// f(x) {\n#define F f(x) {\n/* f(x) { */\n', 'f', []],
    ['a longer name', 'void xf(int) {}\nvoid f_(int) {}\n', 'f', []],
    ['a member, by its class', 'void BSpline::NoktaCiz() {\n}\n', 'BSpline::NoktaCiz', [1]],
    ['a member, not by its name alone', 'void BSpline::NoktaCiz() {\n}\n', 'NoktaCiz', []],
    ['a call through an object, before a brace', 'void g() {\n    if (list.NoktaCiz(1) || p->NoktaCiz(2)) {\n    }\n}\n', 'NoktaCiz', []],
    ['two definitions', 'int f(int x) { return x; }\n\nint f(float x) { return 1; }\n', 'f', [1, 3]],
  ];
  for (const [name, text, fn, lines] of cases) assert.deepEqual(definitions(text, fn), lines, name);

  const texts = new Map([['a.cpp', 'int f(int x) { return x; }\nint f(float x) { return 1; }\nvoid g() {}\n']]);
  assert.deepEqual(where('p', texts, 'a.cpp', 'g'), { file: 'a.cpp', line: 3 });
  assert.throws(() => where('p', texts, 'a.cpp', 'f'), { message: 'programs.json: p: more than one definition of f in a.cpp (lines 1, 2)' });
  assert.throws(() => where('p', texts, 'a.cpp', 'h'), { message: 'programs.json: p: no definition of h in a.cpp' });
  assert.throws(() => where('p', texts, 'b.cpp', 'g'), { message: 'programs.json: p: b.cpp (for g) is not one of the files its panel shows' });
});

// A source tree in memory, as site.mjs hands one over.
function treeOf(files) {
  return {
    read: (f) => { if (!(f in files)) throw new Error(`${f} read, not there`); return files[f]; },
    exists: (f) => f in files,
    list: (folder) => Object.keys(files).filter((f) => f.startsWith(`${folder}/`)).map((f) => f.slice(folder.length + 1)),
  };
}

test('a panel shows its main file, its folder but the other mains, and what they include of common/', () => {
  const tree = treeOf({
    'prog/one.cpp': '#include "prog/lib.h"\n#include "common/frame.h"\n',
    'prog/two.cpp': '#include "common/unused.h"\n',
    'prog/lib.h': '',
    'prog/lib.cpp': '  #  include "common/shade.h"\n',
    'prog/lib_extra.cpp': '',
    'prog/notes.txt': '',
    'common/frame.h': '#include "common/view.h"\n',
    'common/frame.cpp': '#include <cmath>\n',
    'common/shade.h': '',
    'common/view.h': '',
    'common/view.cpp': '#include "common/frame.h"\n',
    'common/unused.h': '',
  });
  const programs = [{ name: 'one', folder: 'prog', main: 'prog/one.cpp' }, { name: 'two', folder: 'prog', main: 'prog/two.cpp' },
                    { name: 'gone', folder: 'prog', main: 'prog/gone.cpp' }];
  assert.deepEqual(programFiles(tree, programs, programs[0]), [
    'prog/one.cpp', 'prog/lib.h', 'prog/lib.cpp', 'prog/lib_extra.cpp',
    'common/frame.h', 'common/frame.cpp', 'common/shade.h', 'common/view.h', 'common/view.cpp']);
  assert.throws(() => programFiles(tree, programs, programs[2]), { message: 'gone: its main file prog/gone.cpp is not there' });
});

test('the legend: a button for each menu box at its centre, in its palette colour; without a menu, a line', () => {
  const names = ['GREEN', 'LIGHTGRAY'];
  const menu = { name: 'p', menu: [['GREEN', 'add', [10, 10, 21, 20]], ['LIGHTGRAY', 'a <b>', [66, 9, 76, 20]]] };
  const html = legendHtml(menu, names);
  assert.match(html, /<h2 id="legend-title">Menu<\/h2>/);
  assert.match(html, /<button type="button" data-x="15" data-y="15" title="Presses the green box at \(15, 15\)"><span class="box colour-GREEN" aria-hidden="true"><\/span>add<\/button>/);
  assert.match(html, /data-x="71" data-y="14" title="Presses the lightgray box at \(71, 14\)"><span class="box colour-LIGHTGRAY" aria-hidden="true"><\/span>a &lt;b&gt;</);
  assert.throws(() => legendHtml({ name: 'p', menu: [['PINK', 'add', [0, 0, 1, 1]]] }, names),
                { message: 'programs.json: p: no palette colour PINK' });
  assert.equal(legendHtml({ name: 'q', menu: [], legend: 'Drag `it`' }, names),
               '<section id="legend" aria-labelledby="legend-title">\n<h2 id="legend-title">Mouse</h2>\n<p>Drag it</p>\n</section>\n');
  // A menu of modes: each box's outline, the one chosen at the start pressed.
  const modes = legendHtml({ ...menu, chosen: 'add' }, names);
  assert.match(modes, /data-x="15" data-y="15" data-outline="10 10 21 20" aria-pressed="true"/);
  assert.match(modes, /data-x="71" data-y="14" data-outline="66 9 76 20" aria-pressed="false"/);
  assert.doesNotMatch(html, /data-outline|aria-pressed/, 'a menu that marks its state has neither');
  assert.throws(() => legendHtml({ ...menu, chosen: 'remove' }, names),
                { message: "programs.json: p: chosen 'remove' is none of its menu's boxes" });
});

test('a file\'s panel: its text escaped, a number for each line, with or without a last newline', () => {
  for (const [text, numbers] of [['a\nb\n', '1\n2'], ['a\nb', '1\n2'], ['a\n\n', '1\n2'], ['if (a < b && c)\n', '1']]) {
    const html = fileHtml('prog/a.cpp', text, 3);
    assert.ok(html.includes(`<span class="lines" aria-hidden="true">${numbers}</span>`), JSON.stringify(text));
    assert.ok(html.includes(`<code class="language-cpp">${escapeHtml(text)}</code>`));
  }
  assert.match(fileHtml('prog/a.cpp', '', 3), /id="file-3" aria-labelledby="tab-3" data-path="prog\/a.cpp" hidden>/);
});

test('the panel opens on the scene, links its parts, and lists the Turkish names its files use', () => {
  const entry = { name: 'p', scene: ['prog/a.cpp', 'SahneCiz'], parts: [['the `curve`', 'common/b.cpp', 'Egri']] };
  const texts = new Map([['prog/a.cpp', 'void SahneCiz() {\n  Egri();\n}\n'], ['common/b.cpp', '\nvoid Egri() { SplineCiz(); }\n']]);
  const glossary = [['Ciz', 'draw', 'a verb'], ['Egri', 'curve', 'a noun'], ['Sahne', 'scene', 'a noun']];
  const html = panelHtml(entry, texts, glossary);
  assert.match(html, /^<aside id="code" [^>]*data-scene-file="prog\/a.cpp" data-scene-line="1" data-sources="[0-9a-f]{16}">/);
  // Each link to a definition names its function, which an edited page looks for again.
  assert.match(html, /<li><a href="#common\/b.cpp:2" data-file="common\/b.cpp" data-line="2" data-function="Egri">the curve <code>Egri<\/code><\/a><\/li>/);
  // The shipped files' hash: another text, another hash.
  const sources = (h) => /data-sources="(\w+)"/.exec(h)[1];
  assert.notEqual(sources(panelHtml(entry, new Map([...texts, ['prog/a.cpp', 'void SahneCiz() {\n  Egri(); \n}\n']]), glossary)),
    sources(html));
  // SahneCiz and SplineCiz are not the words Sahne or Ciz.
  assert.deepEqual([...html.matchAll(/<dt><code>(\w+)<\/code>/g)].map((m) => m[1]), ['Egri']);
  assert.match(html, /title="prog\/a.cpp">a.cpp<\/button>\n<button [^>]*title="common\/b.cpp">common\/b.cpp<\/button>/);
  assert.throws(() => panelHtml(entry, new Map([...texts, ['common/b.cpp', 'void Egri() {}\r\n']]), glossary),
                { message: 'common/b.cpp: carriage returns; the page would not show the file as it is' });
});

test('a page and the index are their templates filled', () => {
  const template = '<title>@NAME@</title>@CSP@\n@STYLES@\n<p data-mouse="@MOUSE@">\n@LEGEND@\n@CODE_PANEL@\n';
  assert.equal(pageHtml(template, 'csp', 'bare', 'Nothing "at all"'),
               '<title>bare</title>csp\n\n<p data-mouse="Nothing &quot;at all&quot;">\n\n\n');
  assert.equal(pageHtml(template, 'c', 'p', 'm', { legend: 'L', panel: 'P' }),
               '<title>p</title>c\n<link rel="stylesheet" href="code.css">\n<link rel="stylesheet" href="palette.css">\n<p data-mouse="m">\nL\nP\n');
  const index = indexHtml('@CSP@<ul>\n@ENTRIES@</ul>', '<li>@NAME@: @MOUSE@ #script=@DEMO@</li>\n', 'c',
                          [{ name: 'a', mouse: 'x & y', demo: 'AAA' }, { name: 'b', mouse: '`z`', demo: 'B-_' }]);
  assert.equal(index, 'c<ul>\n<li>a: x &amp; y #script=AAA</li>\n<li>b: z #script=B-_</li>\n</ul>');
});
