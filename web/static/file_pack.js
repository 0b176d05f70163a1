// file_pack.js - many files as one, and back: what the site's kit sends a
// page's compiler in one request (web/page_kit.mjs packs, the build worker
// unpacks). No DOM: node packs at build time, a worker unpacks.
//
// A pack is a line "bgi-files 1", a line of JSON [[path, size], ...], then
// the files' bytes one after the other in that order.

const magic = 'bgi-files 1\n';

// Files ({path: Uint8Array}, or [path, bytes] pairs) as one pack.
export function packFiles(files) {
  const entries = Array.isArray(files) ? files : Object.entries(files);
  const head = new TextEncoder().encode(`${magic}${JSON.stringify(entries.map(([p, b]) => [p, b.length]))}\n`);
  const pack = new Uint8Array(head.length + entries.reduce((n, [, b]) => n + b.length, 0));
  pack.set(head);
  let at = head.length;
  for (const [, bytes] of entries) {
    pack.set(bytes, at);
    at += bytes.length;
  }
  return pack;
}

// A pack as a Map of path to bytes (views into the pack); throws, saying
// why, on what is not a whole pack.
export function unpackFiles(pack) {
  const text = (from, to) => new TextDecoder().decode(pack.subarray(from, to));
  const firstEnd = pack.indexOf(10);
  if (firstEnd < 0 || text(0, firstEnd + 1) !== magic) throw new Error('it is not a pack of files');
  const indexEnd = pack.indexOf(10, firstEnd + 1);
  if (indexEnd < 0) throw new Error('its index is cut short');
  const index = JSON.parse(text(firstEnd + 1, indexEnd));
  const files = new Map();
  let at = indexEnd + 1;
  for (const [path, size] of index) {
    if (at + size > pack.length) throw new Error(`it ends inside ${path}`);
    files.set(path, pack.subarray(at, at + size));
    at += size;
  }
  if (at !== pack.length) throw new Error('it has bytes past its last file');
  return files;
}
