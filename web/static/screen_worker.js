// screen_worker.js - the page's screen: the one worker that owns #canvas
// for the life of the page (handed over once, as an OffscreenCanvas) and
// puts every picture on it, so that the page's own thread neither puts nor
// paints them. Each start of the program gets a port to it, on which the
// program's worker posts its pictures straight here (pictures.js says which
// go on the canvas). A program stopped or replaced leaves the screen and
// its picture as they are: a worker that drew into a canvas takes the
// picture with it when it ends, in Firefox, so no program's worker draws
// there itself.
//
// The page reads the canvas from here (`read`), as its tests do: the
// canvas handed over has no pixels for the page's thread.
import { canvasSize, fromScreen, toScreen } from './contract.js';
import { Screen } from './pictures.js';

let context = null;
let newest = null;  // the newest run's port
// For make bench-web: the pictures put in the page's life, their
// putImageData's ms, and when the first two went on (epoch ms).
const put = { count: 0, ms: 0, first: [] };

const screen = new Screen({
  put({ top, bottom, rgba }) {
    const t = performance.now();
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba), canvasSize.width, bottom - top), 0, top);
    const now = performance.now();
    put.ms += now - t;
    if (++put.count <= 2) put.first.push(performance.timeOrigin + now);
  },
  read: () => context.getImageData(0, 0, canvasSize.width, canvasSize.height).data.buffer,
});

self.onmessage = ({ data }) => {
  switch (data.type) {
    case toScreen.canvas:
      context = data.canvas.getContext('2d');
      break;
    case toScreen.run: {
      const { port } = data;
      // The older run's worker has ended or is ending: its port goes.
      if (newest) newest.close();
      newest = port;
      screen.newRun(port);
      port.onmessage = ({ data: picture }) => screen.picture(port, picture);
      break;
    }
    case toScreen.read:
      screen.read(data.pictures, (rgba) =>
        self.postMessage({ type: fromScreen.read, id: data.id, rgba, puts: put.count, putMs: put.ms, first: put.first },
          [rgba]));
      break;
    default:
      throw new Error(`screen_worker.js: no message ${data.type}`);
  }
};
