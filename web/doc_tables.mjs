// doc_tables.mjs - the two tables the docs show of the lists that the site
// reads: the README's table of what the mouse does in each program (from
// programs.json) and docs/names.md's table of the Turkish names (from
// web/glossary.json). Each list is edited in its JSON alone; `make docs`
// writes the tables again, and a test says when one is behind its list.
//
//   node web/doc_tables.mjs           rewrite the tables in place
//   node web/doc_tables.mjs --check   say which file is behind; status 1
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

// Each table: the file it stands in, its heading row, and its rows from the
// lists. The table is the heading, its rule and the rows after it, up to
// the first line that is not a row.
export const docTables = [
  {
    file: 'README.md',
    heading: '| program | what the mouse does |\n|---|---|',
    rows: ({ programs }) => programs.map((p) => `| \`${p.name}\` | ${p.mouse} |`),
  },
  {
    file: 'docs/names.md',
    heading: '| name | meaning | what it is |\n|---|---|---|',
    rows: ({ names }) => names.map(([name, meaning, what]) => `| \`${name}\` | *${meaning}* | ${what} |`),
  },
];

export function readLists(dir = sourceDir) {
  const read = (file) => JSON.parse(fs.readFileSync(path.join(dir, file), 'utf8'));
  return { programs: read('programs.json').programs, names: read('web/glossary.json').names };
}

// The text with the table's rows made from the lists; null when the text
// has no such table.
export function withTable(text, table, lists) {
  const at = text.indexOf(`${table.heading}\n`);
  if (at < 0) return null;
  const start = at + table.heading.length + 1;
  let end = start;
  while (text.startsWith('|', end)) end = text.indexOf('\n', end) + 1 || text.length;
  return text.slice(0, start) + table.rows(lists).map((row) => `${row}\n`).join('') + text.slice(end);
}

// The files whose tables are behind the lists (each with what it should
// read), writing them unless only checking.
export function updateTables(dir = sourceDir, { check = false } = {}) {
  const lists = readLists(dir);
  const behind = [];
  for (const table of docTables) {
    const file = path.join(dir, table.file);
    const text = fs.readFileSync(file, 'utf8');
    const wanted = withTable(text, table, lists);
    if (wanted === null) throw new Error(`${table.file}: no table headed "${table.heading.split('\n')[0]}"`);
    if (wanted === text) continue;
    behind.push({ file: table.file, wanted });
    if (!check) fs.writeFileSync(file, wanted);
  }
  return behind;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const check = process.argv.includes('--check');
  try {
    const behind = updateTables(sourceDir, { check });
    for (const { file } of behind) console.log(check ? `${file}: its table is behind its list (make docs)` : `${file}: table written`);
    process.exitCode = check && behind.length ? 1 : 0;
  } catch (e) {
    console.error(`doc_tables: ${e.message}`);
    process.exitCode = 2;
  }
}
