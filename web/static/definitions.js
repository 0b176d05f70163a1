// definitions.js - where a C++ text defines a function, read as the code
// panel reads it: the site's build links each part of the scene to the
// line defining its function (web/site_pages.mjs), and an edited page finds
// that line again in the edited text (edit_run.js). No DOM.

const escapeRegExp = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// The line numbers (from 1) where `text` defines function `name` (`Class::f`
// for a member): a line, not a comment or a preprocessor line, that names
// the function before its "(" and reaches a "{" before any ";" (a
// declaration or a call has none).
export function definitions(text, name) {
  const start = new RegExp(`^[ \\t]*[^\\s#/].*?(?<![\\w:.>])${escapeRegExp(name)}\\s*\\(`, 'gm');
  const found = [];
  for (const m of text.matchAll(start)) {
    const after = text.slice(m.index + m[0].length);
    const brace = after.indexOf('{'), semicolon = after.indexOf(';');
    if (brace >= 0 && (semicolon < 0 || brace < semicolon)) found.push(text.slice(0, m.index).split('\n').length);
  }
  return found;
}
