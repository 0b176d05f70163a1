// screen.js - the canvas, the program's window, and the mark's layer over
// it: where on the canvas a pointer is, the screen that puts the runs'
// pictures on it, and the mark's pictures.
//
// The canvas is handed over once, for the life of the page, to the page's
// screen (screen_worker.js), to which each start of the program posts its
// pictures: this thread neither puts nor paints them, and a run stopped or
// replaced leaves the picture as it is. The mark's layer is this thread's.
import { canvasSize, fromScreen, toScreen } from './contract.js';
import { events } from './bridge.js';

export const canvas = document.getElementById('canvas');
export const markLayer = document.querySelector('.mark-layer');
const markContext = markLayer.getContext('2d');

const screen = new Worker(new URL('./screen_worker.js', import.meta.url), { type: 'module' });
const offscreen = canvas.transferControlToOffscreen();
screen.postMessage({ type: toScreen.canvas, canvas: offscreen }, [offscreen]);

// A port for a new start of the program, on which its worker posts its
// pictures to the screen; from now on the screen puts only those.
export function screenPort() {
  const channel = new MessageChannel();
  screen.postMessage({ type: toScreen.run, port: channel.port1 }, [channel.port1]);
  return channel.port2;
}

// The canvas's picture, once the pictures that `run` (the newest) has sent
// the screen so far are on it: {rgba, puts, putMs, first} (contract.js).
const reads = new Map();
let read = 0;
screen.onmessage = ({ data }) => {
  if (data.type !== fromScreen.read) throw new Error(`screen.js: no message ${data.type}`);
  reads.get(data.id)(data);
  reads.delete(data.id);
};

export function readScreen(run) {
  const id = ++read;
  return new Promise((resolve) => {
    reads.set(id, resolve);
    screen.postMessage({ type: toScreen.read, id, pictures: run ? run.screened : 0 });
  });
}

// The canvas pixel under a position given in CSS pixels, through the size
// the canvas is shown at (CSS and the page's zoom may scale it; the canvas
// has no border or padding); null outside the canvas.
export function canvasPixel(clientX, clientY) {
  const box = canvas.getBoundingClientRect();
  const { width, height } = canvasSize;
  const x = Math.floor((clientX - box.left) * width / box.width);
  const y = Math.floor((clientY - box.top) * height / box.height);
  if (x < 0 || y < 0 || x >= width || y >= height) return null;
  return { x, y };
}

// Shown smaller than its pixels, the canvas is smoothed (site.css).
new ResizeObserver(() => {
  const shrunk = canvas.getBoundingClientRect().width * devicePixelRatio < canvasSize.width;
  canvas.classList.toggle('shrunk', shrunk);
  markLayer.classList.toggle('shrunk', shrunk);
}).observe(canvas);

// The run's mark goes on its layer.
export function showMarks(run) {
  run.addEventListener(events.mark, ({ detail: { rgba } }) => {
    markContext.putImageData(new ImageData(new Uint8ClampedArray(rgba), canvasSize.width, canvasSize.height), 0, 0);
  });
}

// The mark's layer: cleared, or a frame round the picked pixel drawn on it
// (dark outside, light inside), not over it.
export function clearMarks() {
  markContext.clearRect(0, 0, markLayer.width, markLayer.height);
}

export function framePixel(at) {
  markContext.lineWidth = 1;
  markContext.strokeStyle = '#000';
  markContext.strokeRect(at.x - 2.5, at.y - 2.5, 6, 6);
  markContext.strokeStyle = '#fff';
  markContext.strokeRect(at.x - 1.5, at.y - 1.5, 4, 4);
}
