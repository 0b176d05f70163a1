// The docs' tables of the programs and of the Turkish names are their lists
// (programs.json, web/glossary.json) as web/doc_tables.mjs writes them: the
// checkout's tables are not behind, and a table is rewritten in place,
// whatever stands round it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { docTables, readLists, updateTables, withTable } from '../../web/doc_tables.mjs';

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

test("the README's and docs/names.md's tables are programs.json's and the glossary's", () => {
  assert.deepEqual(updateTables(source, { check: true }).map((b) => b.file), [],
    'a table behind its list: run make docs');
  const lists = readLists(source);
  const readme = fs.readFileSync(path.join(source, 'README.md'), 'utf8');
  for (const p of lists.programs) assert.ok(readme.includes(`| \`${p.name}\` | ${p.mouse} |\n`), p.name);
});

test('a table is its heading, its rule and its rows, rewritten in place', () => {
  const [programs] = docTables;
  const lists = { programs: [{ name: 'a', mouse: 'one' }, { name: 'b', mouse: 'two' }] };
  const rows = '| `a` | one |\n| `b` | two |\n';
  for (const [what, text, wanted] of [
    ['rows added', `x\n\n${programs.heading}\n\ny\n`, `x\n\n${programs.heading}\n${rows}\ny\n`],
    ['rows replaced, one dropped', `${programs.heading}\n| \`a\` | old |\n| \`z\` | gone |\n\nafter\n`,
      `${programs.heading}\n${rows}\nafter\n`],
    ['at the end, no newline', `${programs.heading}\n| \`a\` | old |`, `${programs.heading}\n${rows}`],
    ['no such table', 'no table here\n', null],
    ['another table', '| name | meaning | what it is |\n|---|---|---|\n', null],
  ]) assert.equal(withTable(text, programs, lists), wanted, what);
});

test('make docs writes a table that is behind, and --check says which file', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'doc-tables-'));
  for (const file of ['README.md', 'docs/names.md', 'programs.json', 'web/glossary.json']) {
    fs.mkdirSync(path.join(dir, path.dirname(file)), { recursive: true });
    fs.copyFileSync(path.join(source, file), path.join(dir, file));
  }
  const glossary = JSON.parse(fs.readFileSync(path.join(dir, 'web/glossary.json'), 'utf8'));
  glossary.names.push(['Yeni', 'new', 'a name added to the list']);
  fs.writeFileSync(path.join(dir, 'web/glossary.json'), JSON.stringify(glossary));
  assert.deepEqual(updateTables(dir, { check: true }).map((b) => b.file), ['docs/names.md']);
  assert.equal(fs.readFileSync(path.join(dir, 'docs/names.md'), 'utf8'),
    fs.readFileSync(path.join(source, 'docs/names.md'), 'utf8'), '--check writes nothing');
  updateTables(dir);
  assert.match(fs.readFileSync(path.join(dir, 'docs/names.md'), 'utf8'), /\| `Yeni` \| \*new\* \| a name added to the list \|\n$/);
  assert.deepEqual(updateTables(dir, { check: true }), []);
  fs.rmSync(dir, { recursive: true });
});
