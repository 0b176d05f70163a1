// share_link.js - a script packed into a link's address, and back: deflate
// (raw, no zlib header) then base64url, with the platform's own
// CompressionStream, no library. The page's "Copy link" and the build's
// demo links on the index (web/site.mjs, under node) both pack here.

// Text to bytes to deflate to base64url.
export async function pack(text) {
  const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

// And back, inflated a piece at a time and given up as soon as it grows past
// limit.bytes (a small link can inflate to gigabytes); throws, saying why, on
// what is not base64url, deflate or UTF-8, or is too large.
export async function unpack(packed, limit) {
  if (!/^[A-Za-z0-9_-]+$/.test(packed)) throw new Error('it is not base64url');
  let binary;
  try {
    binary = atob(packed.replaceAll('-', '+').replaceAll('_', '/'));
  } catch {
    throw new Error('it is not base64url');
  }
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const pieces = [];
  let size = 0;
  for (;;) {
    let piece;
    try {
      piece = await reader.read();
    } catch {
      throw new Error('its bytes are not deflate data');
    }
    if (piece.done) break;
    size += piece.value.length;
    if (size > limit.bytes) {
      reader.cancel().catch(() => {});
      throw new Error(`it inflates to more than ${limit.words}`);
    }
    pieces.push(piece.value);
  }
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(await new Blob(pieces).arrayBuffer());
  } catch {
    throw new Error('it is not UTF-8 text');
  }
}
