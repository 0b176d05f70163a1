// diagnostics.js - what the compiler and the linker say of an edit, as
// entries {path, line, column, severity, message}: path the file as the
// repo names it ("beziercurve/editor.cpp"), line and column from 1 (0 where
// the tool names none), severity 'error' or 'warning'. No DOM.

// The compiler's files sit under /src in its tree; the repo's paths are
// what is left.
const repoPath = (p) => (p.startsWith('/src/') ? p.slice('/src/'.length) : p);

// clang's output: one entry a warning or an error that names its place
// ("FILE:LINE:COL: error: ..."), its notes, the lines that show the code and
// the "In file included from" left out; an error without a place (a
// driver's) with none.
export function compilerDiagnostics(text) {
  const entries = [];
  for (const line of text.split('\n')) {
    const at = /^(.+?):(\d+):(\d+): (fatal error|error|warning): (.*)$/.exec(line);
    if (at) {
      entries.push({ path: repoPath(at[1]), line: Number(at[2]), column: Number(at[3]),
        severity: at[4] === 'warning' ? 'warning' : 'error', message: at[5] });
      continue;
    }
    const bare = /^(?:[\w+.-]+: )?(fatal error|error): (.*)$/.exec(line);
    if (bare) entries.push({ path: '', line: 0, column: 0, severity: 'error', message: bare[2] });
  }
  return entries;
}

// The unqualified name of a demangled function ("ns::f(int)" is "f", and
// "(anonymous namespace)::scene()" is "scene").
export function shortName(symbol) {
  let depth = 0, end = symbol.length;
  // The parameter list is the last balanced "(...)" that ends the name.
  if (symbol.endsWith(')')) {
    for (let i = symbol.length - 1; i >= 0; --i) {
      if (symbol[i] === ')') ++depth;
      else if (symbol[i] === '(' && --depth === 0) {
        end = i;
        break;
      }
    }
  }
  const name = symbol.slice(0, end);
  const scope = name.lastIndexOf('::');
  return (scope < 0 ? name : name.slice(scope + 2)).trim();
}

// The first line of `text` that calls function `name` (its name and "(",
// no type before it), else the first that declares it; 0 where none does.
export function lineNaming(text, name) {
  if (!name) return 0;
  const quoted = name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const named = new RegExp(`(?<![\\w:])${quoted}\\s*\\(`);
  const declared = new RegExp(`(?:\\w|[*&>])\\s+${quoted}\\s*\\(`);
  // Comments left out, and the words that may stand before a call in a statement.
  const lines = text.split('\n').map((l) => l.replace(/\/\/.*$/, '').replace(/\b(?:return|else|case|throw|do)\s+/g, '; '));
  const calls = lines.findIndex((l) => named.test(l) && !declared.test(l));
  return (calls >= 0 ? calls : lines.findIndex((l) => named.test(l))) + 1;
}

// wasm-ld's output: an undefined function said as "undefined function
// NAME", at the line of the file that calls it (`sourceOf(input)` the repo
// path of the file whose object wasm-ld names, `textOf(path)` its text,
// each null where unknown); any other error as it stands.
export function linkerDiagnostics(text, sourceOf, textOf) {
  const entries = [];
  for (const line of text.split('\n')) {
    const m = /^wasm-ld: (error|warning): (?:(\/\S+?): )?(undefined symbol: (.+)|.*)$/.exec(line);
    if (!m) continue;
    const severity = m[1];
    const path = m[2] ? sourceOf(m[2]) ?? '' : '';
    if (m[4] !== undefined) {
      const name = m[4];
      const source = path ? textOf(path) : null;
      entries.push({ path, line: source ? lineNaming(source, shortName(name)) : 0, column: 0, severity,
        message: `undefined function ${name}: no file of the program or of the layer defines it` });
    } else {
      entries.push({ path, line: 0, column: 0, severity, message: m[3] });
    }
  }
  return entries;
}
