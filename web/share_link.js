// share_link.js - a script packed into a link's address, and back: deflate
// (raw, no zlib header) then base64url, with the platform's own
// CompressionStream, no library. The page's "Copy link" and the build's
// demo links on the index (web/code_panel.mjs, under node) both pack here.

// Text to bytes to deflate to base64url.
export async function pack(text) {
  const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

// And back; throws on what is not base64url, deflate or UTF-8.
export async function unpack(packed) {
  if (!/^[A-Za-z0-9_-]+$/.test(packed)) throw new Error('it is not base64url');
  const binary = atob(packed.replaceAll('-', '+').replaceAll('_', '/'));
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new TextDecoder('utf-8', { fatal: true }).decode(await new Response(stream).arrayBuffer());
}
