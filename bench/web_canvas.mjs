// web_canvas.mjs - three ways a worker's pictures can reach a page's
// canvas, in headless chromium, with nothing else on the page: the worker
// posts each picture's rows and the page puts them; the page hands the
// canvas over (transferControlToOffscreen) and the worker draws it; or the
// page hands it over to a second worker, the screen, to which the drawing
// worker posts the rows on a MessagePort, telling the page only that a
// picture went (what the site does: a program's worker ends, the screen
// stays). Each frame the worker makes a new 800 x 600 picture, as a drag of
// surface_view changes nearly every row; printed: the pictures a second and
// the main thread's time (Chromium's TaskDuration) a picture, twice each, in
// turns. The page is written into a folder of its own and served from
// 127.0.0.1.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

const files = {
  'index.html': '<!DOCTYPE html><html><body><canvas id="canvas" width="800" height="600"></canvas>' +
    '<script type="module" src="main.js"></script></body></html>',
  'main.js': `
const canvas = document.getElementById('canvas');
const worker = new Worker('worker.js', { type: 'module' });
window.pictures = 0;
if (location.hash === '#offscreen') {
  const offscreen = canvas.transferControlToOffscreen();
  worker.postMessage({ offscreen }, [offscreen]);
  worker.onmessage = () => ++window.pictures;
} else if (location.hash === '#screen') {
  const screen = new Worker('screen.js', { type: 'module' });
  const offscreen = canvas.transferControlToOffscreen();
  const channel = new MessageChannel();
  screen.postMessage({ offscreen, port: channel.port1 }, [offscreen, channel.port1]);
  worker.postMessage({ port: channel.port2 }, [channel.port2]);
  worker.onmessage = () => ++window.pictures;
} else {
  const context = canvas.getContext('2d');
  worker.postMessage({});
  worker.onmessage = ({ data }) => {
    context.putImageData(new ImageData(new Uint8ClampedArray(data.rgba), 800, 600), 0, 0);
    ++window.pictures;
    requestAnimationFrame(() => worker.postMessage({}));
  };
}`,
  'worker.js': `
const picture = new Uint8Array(800 * 600 * 4);
let n = 0;
const next = () => {
  picture.fill(++n & 255);
  for (let i = 3; i < picture.length; i += 4) picture[i] = 255;
};
onmessage = ({ data }) => {
  if (data.port) {
    const frame = () => {
      next();
      const rgba = picture.slice().buffer;
      data.port.postMessage({ rgba }, [rgba]);
      postMessage(0);
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    return;
  }
  if (!data.offscreen) {
    next();
    const rgba = picture.slice().buffer;
    postMessage({ rgba }, [rgba]);
    return;
  }
  const context = data.offscreen.getContext('2d');
  const frame = () => {
    next();
    context.putImageData(new ImageData(new Uint8ClampedArray(picture.buffer), 800, 600), 0, 0);
    postMessage(0);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
};`,
  'screen.js': `
onmessage = ({ data }) => {
  const context = data.offscreen.getContext('2d');
  data.port.onmessage = ({ data: { rgba } }) =>
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba), 800, 600), 0, 0);
};`,
};

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bgi-canvas-'));
for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), text);
const server = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://x').pathname.slice(1);
  if (!files[name]) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { 'Content-Type': name.endsWith('.js') ? 'text/javascript' : 'text/html' });
  response.end(files[name]);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const require = createRequire(path.resolve(process.env.BGI_WEB_MODULES, 'package.json'));
const puppeteer = require('puppeteer-core');
const args = ['--headless', '--disable-gpu', '--no-first-run', `--user-data-dir=${path.join(dir, 'profile')}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const onPath = (name) => (process.env.PATH || '').split(':').map((d) => path.join(d, name)).find((f) => fs.existsSync(f));
const executablePath = process.env.BGI_CHROMIUM || onPath('chromium') || onPath('chromium-browser');
const browser = await puppeteer.launch({ executablePath, ignoreDefaultArgs: true, args });
console.log(`# in ${await browser.version()}: the worker's pictures to the canvas`);
const named = { rows: 'rows posted', offscreen: 'OffscreenCanvas', screen: 'a screen worker' };
for (const way of ['rows', 'offscreen', 'screen', 'rows', 'offscreen', 'screen']) {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html#${way}`);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const now = async () => ({ task: (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value,
    pictures: await page.evaluate(() => window.pictures), t: Date.now() });
  const a = await now();
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const b = await now();
  const pictures = b.pictures - a.pictures, seconds = (b.t - a.t) / 1000;
  console.log(`${named[way].padEnd(16)} ${(pictures / seconds).toFixed(1)} pictures/s, ` +
    `the main thread ${(1000 * (b.task - a.task) / pictures).toFixed(2)} ms a picture`);
  await page.close();
}
await browser.close();
server.close();
fs.rmSync(dir, { recursive: true, force: true });
