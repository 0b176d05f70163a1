// wasi.js - the WASI calls a page's program makes (wasi_snapshot_preview1),
// answered for a program that has a console and nothing else: no files, no
// environment, no clock but the page's. Standard output and standard error
// go to `write(text, stream)` a whole line at a time; the program's end
// (proc_exit, which exit() and main's return reach) throws ProgramExit.
//
// Our own, not a package's: a page needs a dozen calls, most of them a
// refusal, where the shims on npm bring a file system to set up and keep.
// Any call not answered here leaves the program unlinked: instantiating it
// throws a LinkError naming the call.

// The errors a call can return (wasi_snapshot_preview1's errno).
export const errno = Object.freeze({ success: 0, badf: 8, inval: 28, nosys: 52, spipe: 70 });

const filetypeCharacterDevice = 2;
const clockIds = new Set([0, 1]);  // realtime, monotonic

// What proc_exit throws: the program has ended with `status`.
export class ProgramExit extends Error {
  constructor(status) {
    super(`the program ended with status ${status}`);
    this.status = status;
  }
}

// The imports for one instance: `memory()` gives its memory once it is
// made, `write(text, stream)` takes each line it writes ('stdout' or
// 'stderr', without the line's end), `args` are its words (argv).
export function wasiImports({ memory, write, args = [] }) {
  const view = () => new DataView(memory().buffer);
  const bytes = () => new Uint8Array(memory().buffer);
  const encoder = new TextEncoder();
  const streams = { 1: { name: 'stdout', held: '' }, 2: { name: 'stderr', held: '' } };
  const decoder = new TextDecoder();

  // A list of strings as WASI hands them over: the pointers, then the
  // strings, each ending in 0.
  const encoded = args.map((a) => encoder.encode(`${a}\0`));
  const sizes = (countAt, sizeAt) => {
    view().setUint32(countAt, encoded.length, true);
    view().setUint32(sizeAt, encoded.reduce((n, e) => n + e.length, 0), true);
    return errno.success;
  };
  const strings = (pointersAt, at) => {
    for (const [i, e] of encoded.entries()) {
      view().setUint32(pointersAt + 4 * i, at, true);
      bytes().set(e, at);
      at += e.length;
    }
    return errno.success;
  };
  const none = (countAt, sizeAt) => {
    view().setUint32(countAt, 0, true);
    view().setUint32(sizeAt, 0, true);
    return errno.success;
  };

  return {
    args_sizes_get: sizes,
    args_get: strings,
    environ_sizes_get: none,
    environ_get: () => errno.success,

    fd_write(fd, iovs, count, writtenAt) {
      const stream = streams[fd];
      if (!stream) return errno.badf;
      let written = 0;
      for (let i = 0; i < count; ++i) {
        const at = view().getUint32(iovs + 8 * i, true), length = view().getUint32(iovs + 8 * i + 4, true);
        stream.held += decoder.decode(bytes().subarray(at, at + length), { stream: true });
        written += length;
      }
      const lines = stream.held.split('\n');
      stream.held = lines.pop();
      for (const line of lines) write(line, stream.name);
      view().setUint32(writtenAt, written, true);
      return errno.success;
    },
    // Standard output and error are a terminal's (line-buffered, no seek).
    fd_fdstat_get(fd, at) {
      if (!streams[fd]) return errno.badf;
      bytes().fill(0, at, at + 24);
      view().setUint8(at, filetypeCharacterDevice);
      return errno.success;
    },
    fd_seek: (fd) => (streams[fd] ? errno.spipe : errno.badf),
    fd_close: (fd) => (streams[fd] ? errno.success : errno.badf),
    // No folder is open to the program, so no path can be opened.
    fd_prestat_get: () => errno.badf,
    fd_prestat_dir_name: () => errno.badf,
    fd_read: () => errno.badf,
    fd_readdir: () => errno.badf,
    fd_filestat_get: () => errno.badf,
    fd_filestat_set_size: () => errno.badf,
    path_open: () => errno.badf,
    path_filestat_get: () => errno.badf,

    clock_time_get(id, precision, at) {
      if (!clockIds.has(id)) return errno.inval;
      const ms = id === 0 ? Date.now() : performance.now();
      view().setBigUint64(at, BigInt(Math.round(ms * 1e6)), true);
      return errno.success;
    },

    proc_exit(status) {
      for (const stream of Object.values(streams)) {
        if (stream.held !== '') write(stream.held, stream.name);
        stream.held = '';
      }
      throw new ProgramExit(status);
    },
  };
}
