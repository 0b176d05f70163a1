// screen.js - the canvas, the program's window, and the mark's layer over
// it: where on the canvas a pointer is, and the pictures a run puts there.
import { canvasSize } from './contract.js';
import { events } from './bridge.js';

export const canvas = document.getElementById('canvas');
export const markLayer = document.querySelector('.mark-layer');
const context = canvas.getContext('2d');
const markContext = markLayer.getContext('2d');

// The canvas pixel under a position given in CSS pixels, through the size
// the canvas is shown at (CSS and the page's zoom may scale it; the canvas
// has no border or padding); null outside the canvas.
export function canvasPixel(clientX, clientY) {
  const box = canvas.getBoundingClientRect();
  const x = Math.floor((clientX - box.left) * canvas.width / box.width);
  const y = Math.floor((clientY - box.top) * canvas.height / box.height);
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return null;
  return { x, y };
}

// Shown smaller than its pixels, the canvas is smoothed (site.css).
new ResizeObserver(() => {
  const shrunk = canvas.getBoundingClientRect().width * devicePixelRatio < canvas.width;
  canvas.classList.toggle('shrunk', shrunk);
  markLayer.classList.toggle('shrunk', shrunk);
}).observe(canvas);

// The run's pictures go on the canvas (rows that changed), and the mark's
// on its layer.
export function showPictures(run) {
  run.addEventListener(events.picture, ({ detail: { top, bottom, rgba } }) => {
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba), canvasSize.width, bottom - top), 0, top);
  });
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
