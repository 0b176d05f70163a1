// harness.mjs - what the browser tests share: the site on a local server,
// Debian's chromium through puppeteer-core, a program's page, gestures of a
// script performed with real browser mouse events, and the scripted run of
// the same script by the native program, whose pictures the canvas must match.
//
// Sections: settings - the programs - PNG files - the scripted run - an
// edit built natively - scripts a mouse can perform - the site and the
// browser - a program's page - pictures.
//
// Settings come from the environment (tests/CMakeLists.txt sets them):
// BGI_SITE_DIR (the built site), BGI_BIN_DIR (the native programs),
// BGI_WEB_MODULES (where setup.sh installed puppeteer-core), BGI_WEB_OUT
// (where pictures of a failure go), BGI_BROWSER (optional: chromium, the
// default, or firefox: Debian's firefox-esr, over WebDriver BiDi),
// BGI_NO_JSPI (optional, with firefox: its preference that removes JSPI from
// pages and workers set false, so the pages run their Asyncify programs), and
// BGI_CHROMIUM or BGI_FIREFOX (optional: that browser's executable).
import { execFile, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

import { includedBy } from '../../web/static/edits.js';

// ---- settings -------------------------------------------------------------

function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (ctest sets it; see tests/CMakeLists.txt)`);
  return value;
}

export const sourceDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');

// ---- the programs ------------------------------------------------------------

// The programs as programs.json lists them, in its order: each with its
// name, folder, main file, demo script and picture, mouse line, scene,
// parts, menu and gestures.
export const programs = JSON.parse(fs.readFileSync(path.join(sourceDir, 'programs.json'), 'utf8')).programs;
export const programNames = programs.map((p) => p.name);
export const program = (name) => {
  const entry = programs.find((p) => p.name === name);
  if (!entry) throw new Error(`programs.json lists no program ${name}`);
  return entry;
};
// The demo's script ('script') or picture ('png'), as a path.
export const demoFile = (name, ext) => path.join(sourceDir, program(name)[ext === 'png' ? 'picture' : 'script']);
// What the program's page shows in #status while it runs.
export const mouseLine = (name) => program(name).mouse;

// The layer's rules (message numbers, script words, the double-click's time
// and distance) as the site's build wrote them from the layer's headers.
export const rules = await import(pathToFileURL(path.join(setting('BGI_SITE_DIR'), 'rules.js')).href);
// Every page's Content-Security-Policy, from the file the site's build reads.
export const contentSecurityPolicy = fs.readFileSync(path.join(sourceDir, 'web', 'content_security_policy.txt'),
  'utf8').trim();

// Presses this far apart (the double-click time and a margin for the
// browser's own delays) are two presses.
export const pressesApartMs = rules.doubleClick.ms + 100;

// ---- PNG files --------------------------------------------------------------

// An 8-bit RGB PNG (what the layer writes) as {width, height, rgb}.
export function readPng(file) {
  const data = fs.readFileSync(file);
  let width = 0, height = 0;
  const idat = [];
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at);
    const type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) throw new Error(`${file}: not an 8-bit RGB PNG`);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * 3, rgb = Buffer.alloc(stride * height);
  // Each row starts with its filter: 0 none, 1 sub, 2 up, 3 average, 4 Paeth.
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= 3 ? rgb[y * stride + i - 3] : 0;
      const b = y > 0 ? rgb[(y - 1) * stride + i] : 0;
      const c = i >= 3 && y > 0 ? rgb[(y - 1) * stride + i - 3] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rgb[y * stride + i] = (x + predicted) & 0xFF;
    }
  }
  return { width, height, rgb };
}

function crc32(bytes) {
  let crc = 0xFFFFFFFF;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = crc & 1 ? (crc >>> 1) ^ 0xEDB88320 : crc >>> 1;
  }
  return (crc ^ 0xFFFFFFFF) >>> 0;
}

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, tail]);
}

export function writePng(file, { width, height, rgb }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) rgb.copy(rows, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
  fs.writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]));
}

// ---- the scripted run -------------------------------------------------------

// Runs the native program on a script (BGI_SCRIPT) in a folder of its own:
// {status, stdout lines, shots: {FILE: picture}} for every `shot FILE`, and
// with `trace`, the call trace's lines (BGI_TRACE) as trace.
export function scriptedRun(name, script, { trace = false, binary = null } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `bgi-web-${name}-`));
  try {
    fs.writeFileSync(path.join(dir, 'run.script'), script);
    const env = { ...process.env, BGI_SCRIPT: 'run.script' };
    if (trace) env.BGI_TRACE = 'run.trace';
    const run = spawnSync(binary ?? path.join(setting('BGI_BIN_DIR'), name), [], { cwd: dir, env, encoding: 'utf8', timeout: 30000 });
    if (run.error) throw run.error;
    const shots = {};
    for (const line of script.split('\n')) {
      const words = line.trim().split(/\s+/);
      if (words[0] === 'shot') shots[words[1]] = readPng(path.join(dir, words[1]));
    }
    const result = { status: run.status, stdout: run.stdout.split('\n').filter((l) => l), stderr: run.stderr, shots };
    if (trace) result.trace = fs.readFileSync(path.join(dir, 'run.trace'), 'utf8').split('\n').filter((l) => l);
    return result;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// ---- an edit built natively ---------------------------------------------------

const exec = (command, args, options) => new Promise((resolve, reject) => {
  execFile(command, args, { maxBuffer: 1 << 24, ...options }, (error, stdout, stderr) =>
    (error ? reject(new Error(`${command} ${args.join(' ')}: ${stderr || error.message}`)) : resolve(stdout)));
});

// Program `name` built natively with `edits` (repo path to text), as the
// native build builds it: the source tree's files copied and edited, each
// translation unit that reads an edited file compiled again with the build's
// own command (compile_commands.json, its paths moved to the copy), the
// archives of the new objects made again with `ar qc` in their members'
// order, and the program linked by its link.txt. A promise of the binary's
// path, in a folder of its own.
export async function nativeEdit(name, edits) {
  const build = path.resolve(setting('BGI_BIN_DIR'), '..');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `bgi-edit-${name}-`));
  const src = path.join(dir, 'src');
  const { folder } = program(name);
  for (const f of ['bgi', 'common', folder]) fs.cpSync(path.join(sourceDir, f), path.join(src, f), { recursive: true });
  for (const [file, text] of edits) fs.writeFileSync(path.join(src, file), text);
  const textOf = (p) => (fs.existsSync(p) && fs.statSync(p).isFile() ? fs.readFileSync(p, 'utf8') : null);
  const edited = new Set([...edits.keys()].map((f) => path.join(src, f)));
  const units = JSON.parse(fs.readFileSync(path.join(build, 'compile_commands.json'), 'utf8')).filter((c) =>
    [`${sourceDir}/common/`, `${sourceDir}/${folder}/`].some((f) => c.file.startsWith(f)));
  const moved = (p) => path.join(src, path.relative(sourceDir, p));
  const objects = new Map();  // the build's object -> the new one
  await Promise.all(units.filter((c) => edited.has(moved(c.file)) || [...includedBy(moved(c.file), textOf, src)]
    .some((f) => edited.has(f))).map(async (c, i) => {
    const words = c.command.trim().split(/\s+/);
    const out = words[words.indexOf('-o') + 1];
    const object = path.join(dir, `${i}-${path.basename(out)}`);
    objects.set(path.resolve(c.directory, out), object);
    const args = words.slice(1).map((w, k, all) => {
      if (all[k - 1] === '-o') return object;
      return w.replace(`-I${sourceDir}`, `-I${src}`).replace(`-fmacro-prefix-map=${sourceDir}/`, `-fmacro-prefix-map=${src}/`)
        .replace(c.file, moved(c.file));
    });
    await exec(words[0], args, { cwd: c.directory });
  }));
  const linkDir = path.join(build, folder);
  const link = fs.readFileSync(path.join(linkDir, 'CMakeFiles', `${name}.dir`, 'link.txt'), 'utf8').trim().split(/\s+/);
  const binary = path.join(dir, name);
  const args = [];
  for (const [k, w] of link.slice(1).entries()) {
    const at = path.resolve(linkDir, w);
    if (link[k] === '-o') args.push(binary);
    else if (objects.has(at)) args.push(objects.get(at));
    else if (w.endsWith('.a') && fs.existsSync(at)) {
      // Its members, each the new object where there is one.
      const lib = path.basename(w, '.a').replace(/^lib/, '');
      const members = (await exec('ar', ['t', at])).split('\n').filter(Boolean)
        .map((m) => path.join(path.dirname(at), 'CMakeFiles', `${lib}.dir`, m));
      if (!members.some((m) => objects.has(m))) {
        args.push(at);
        continue;
      }
      const archive = path.join(dir, path.basename(w));
      await exec('ar', ['qc', archive, ...members.map((m) => objects.get(m) ?? m)]);
      args.push(archive);
    } else args.push(w);
  }
  await exec(link[0], args, { cwd: linkDir });
  return binary;
}

// ---- scripts a mouse can perform --------------------------------------------

// Gestures as script lines, each followed by a pass: a drag through its
// midpoint, a click, and a click whose second press is a double-click.
export const drag = (x0, y0, x1, y1) =>
  `down ${x0} ${y0}\nmove ${(x0 + x1) >> 1} ${(y0 + y1) >> 1}\nmove ${x1} ${y1}\nup ${x1} ${y1}\npass\n`;
export const press = (x, y) => `down ${x} ${y}\nup ${x} ${y}\npass\n`;
export const doubleClick = (x, y) => `down ${x} ${y}\nup ${x} ${y}\ndblclick ${x} ${y}\nup ${x} ${y}\npass\n`;

// Pauses the program's page, as its Pause button does, until the stepping
// controls are there.
export async function pause(program) {
  await program.page.click('#pause');
  await program.page.waitForFunction(() => !document.getElementById('stepping').hidden);
}

// Moves the paused page's slider to k, as a hand on it does, and waits
// for the step's picture and views.
export async function stepTo(page, k) {
  await page.$eval('#step', (slider, value) => {
    slider.value = String(value);
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  }, k);
  await page.waitForFunction(() => bgiRun.ended || bgiRun.asking === 0);
}

// A program's gestures of programs.json as a script: its `first` go, its
// `then` go, or both (the default), one after the other.
export function gestures(name, go = 'both') {
  const table = program(name).gestures;
  const lines = go === 'both' ? [...table.first, ...table.then] : table[go];
  const make = { drag, press, double: doubleClick };
  return lines.map((g) => {
    const [verb, ...numbers] = g.split(' ');
    if (!make[verb]) throw new Error(`programs.json: ${name}: no gesture '${g}'`);
    return make[verb](...numbers.map(Number));
  }).join('');
}

// A script as a real mouse can do it: a press or release where the pointer
// is not comes after a move there, and a press while the button is down
// after a release where the pointer is. The scripted run and the browser
// both get this version, so the two see the same messages. `after`, a
// script performed before this one, says where the pointer is at its start:
// a mouse that does not move makes no move (firefox sends no event for it).
export function performable(script, after = '') {
  let out = [];
  let x = null, y = null, held = false;
  const lines = script.split('\n');
  const before = after ? after.split('\n') : [];
  for (const [i, line] of [...before, ...lines].entries()) {
    if (i === before.length) out = [];
    const words = line.trim().split(/\s+/);
    const [verb] = words;
    const px = Number(words[1]), py = Number(words[2]);
    if (verb === 'down' || verb === 'dblclick' || verb === 'up') {
      if (verb !== 'up' && held) out.push(`up ${x} ${y}`), held = false;
      if (px !== x || py !== y) out.push(`move ${px} ${py}`), x = px, y = py;
      if (verb === 'up' && !held) continue;
      held = verb !== 'up';
    } else if (verb === 'move') {
      x = px, y = py;
    }
    out.push(line);
  }
  return out.join('\n') + '\n';
}

// ---- the site and the browser -----------------------------------------------

// The browser the tests run in: 'chromium' or 'firefox'.
export const browserName = process.env.BGI_BROWSER || 'chromium';
if (!['chromium', 'firefox'].includes(browserName))
  throw new Error(`BGI_BROWSER is '${browserName}': it names chromium or firefox`);

function findBrowser() {
  const own = browserName === 'firefox' ? process.env.BGI_FIREFOX : process.env.BGI_CHROMIUM;
  if (own) return own;
  const names = browserName === 'firefox' ? ['firefox-esr', 'firefox'] : ['chromium', 'chromium-browser', 'google-chrome'];
  for (const name of names) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch { /* not here */ }
    }
  }
  throw new Error(`no ${browserName} on PATH (make web installs it; BGI_${browserName.toUpperCase()} names another)`);
}

// Serves the site on 127.0.0.1, on a free port; resolves to its address.
// `served` gets the path of every request, workers' too.
function serveSite(siteDir, served) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
    '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.json': 'application/json' };
  const server = http.createServer((request, response) => {
    served.push(new URL(request.url, 'http://x').pathname);
    const file = path.join(siteDir, path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)));
    fs.readFile(file, (error, body) => {
      if (error || !file.startsWith(siteDir)) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      response.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The site served and a fresh headless browser: {browser, url, close()}.
// The browser and its version open the test's output, so that a failure
// names the browser as well as the program.
export async function openBrowser() {
  const siteDir = path.resolve(setting('BGI_SITE_DIR'));
  if (!fs.existsSync(path.join(siteDir, 'index.html'))) throw new Error(`no site in ${siteDir}: run make web first`);
  const require = createRequire(path.resolve(setting('BGI_WEB_MODULES'), 'package.json'));
  const puppeteer = require('puppeteer-core');
  const served = [];
  const server = await serveSite(siteDir, served);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `bgi-${browserName}-`));
  const defaultViewport = { width: 1000, height: 900 };
  // What a page downloads goes to a folder of the test's, unasked.
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'bgi-downloads-'));
  const downloadBehavior = { policy: 'allow', downloadPath: downloads };
  let browser;
  if (browserName === 'firefox') {
    // Its own preferences say where downloads go (BiDi sets that for new contexts only).
    const extraPrefsFirefox = { 'browser.download.dir': downloads, 'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true, 'browser.download.always_ask_before_handling_new_types': false };
    if (process.env.BGI_NO_JSPI) extraPrefsFirefox['javascript.options.wasm_js_promise_integration'] = false;
    browser = await puppeteer.launch({ browser: 'firefox', executablePath: findBrowser(), headless: true,
      userDataDir: profile, defaultViewport, extraPrefsFirefox });
  } else {
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({ executablePath: findBrowser(), ignoreDefaultArgs: true, args, defaultViewport,
      downloadBehavior });
  }
  console.log(`# in ${await browser.version()}${process.env.BGI_NO_JSPI ? ', without JSPI' : ''}`);
  return {
    browser,
    url: `http://127.0.0.1:${server.address().port}/`,
    downloads,
    served,
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
      fs.rmSync(downloads, { recursive: true, force: true });
    },
  };
}

// ---- a program's page -------------------------------------------------------

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class ProgramPage {
  // Opens NAME.html in a new tab (of the browser's size unless `viewport`
  // gives one) and waits for the program's first pass.
  static async open(site, name, { viewport } = {}) {
    const page = await site.browser.newPage();
    if (viewport) await page.setViewport(viewport);
    const self = new ProgramPage(page, name);
    page.on('console', (message) => self.console.push(message.text()));
    page.on('pageerror', (error) => self.errors.push(error.message));
    // A data: address fetches nothing (firefox loads a font of its own so).
    page.on('request', (request) => request.url().startsWith('data:') || self.requests.push(request.url()));
    await page.goto(`${site.url}${name}.html`);
    await self.waitForStart();
    return self;
  }

  constructor(page, name) {
    this.page = page;
    this.name = name;
    this.console = [];
    this.errors = [];
    this.requests = [];     // every URL the page asked for
    this.sent = 0;          // messages the events performed in this run make
    this.lastPress = null;  // {x, y, time} of the last press, in CSS pixels
    this.pointer = null;    // {x, y} where perform() last moved the pointer, in CSS pixels
  }

  // A run has shown its first pass (its second page: the first is the
  // black page that opening the window shows).
  async waitForStart() {
    await this.page.waitForFunction(() => window.bgiRun && !bgiRun.ended && bgiRun.drawn);
    this.sent = 0;
  }

  status() {
    return this.page.$eval('#status', (e) => e.textContent);
  }

  // Where canvas pixel (x, y) is on the page, in CSS pixels: its centre;
  // in firefox a whole CSS pixel inside it where there is one, as WebDriver
  // BiDi moves the pointer to whole pixels only (rounding a centre on an
  // edge may land on the next canvas pixel).
  async at(x, y) {
    const box = await this.page.$eval('#canvas', (c) => c.getBoundingClientRect().toJSON());
    const inside = (start, k, size) => {
      const from = start + k * size, centre = from + size / 2;
      if (browserName !== 'firefox') return centre;
      const whole = Math.abs(from - Math.round(from)) < 1e-6 ? Math.round(from) : Math.ceil(from);
      return whole < from + size - 1e-6 ? whole : centre;
    };
    return { x: inside(box.left, x, box.width / 800), y: inside(box.top, y, box.height / 600) };
  }

  // Waits until the messages of the events performed so far have reached
  // the program and n more passes have run, or the program rests (its
  // picture settled: no pass could change it before a message), or it has
  // ended.
  async passes(n) {
    await this.page.waitForFunction((sent) => bgiRun.ended || (bgiRun.sent >= sent && bgiRun.pending === 0),
      {}, this.sent);
    const from = await this.page.evaluate(() => bgiRun.passes);
    await this.page.waitForFunction((until) => bgiRun.ended || bgiRun.resting || bgiRun.passes >= until, {}, from + n);
  }

  // Every question the page asked of its program has its answer, and the
  // views are drawn with them.
  settled() {
    return this.page.waitForFunction(() => !window.bgiRun || bgiRun.ended || bgiRun.asking === 0);
  }

  // Performs a script (see performable) with browser mouse events over the
  // canvas, every line one event. A press near the last one is made the
  // double-click time and a margin after it, so that it is no double-click, unless `quick`; `dblclick` is
  // made at once. At each `shot FILE`, check(FILE, picture) compares the canvas.
  async perform(script, check, { quick = false } = {}) {
    const mouse = this.page.mouse;
    for (const line of script.split('\n')) {
      const words = line.trim().split(/\s+/);
      const [verb] = words;
      if (verb === 'move') {
        this.pointer = await this.at(Number(words[1]), Number(words[2]));
        await mouse.move(this.pointer.x, this.pointer.y);
        ++this.sent;
      } else if (verb === 'down' || verb === 'dblclick') {
        const last = this.lastPress, pointer = this.pointer;
        const near = rules.doubleClick.pixels;
        if (verb === 'down' && !quick && last && Math.abs(last.x - pointer.x) <= near && Math.abs(last.y - pointer.y) <= near)
          await sleep(Math.max(0, last.time + pressesApartMs - Date.now()));
        await mouse.down();
        this.lastPress = { ...pointer, time: Date.now() };
        ++this.sent;
      } else if (verb === 'up') {
        await mouse.up();
        ++this.sent;
      } else if (verb === 'pass') {
        await this.passes(words[1] ? Number(words[1]) : 1);
      } else if (verb === 'shot') {
        await check(words[1], await this.picture());
      }
    }
  }

  // The canvas as {width, height, rgb}, once every question asked of the
  // program (a step's picture among them) is answered, read from the page's
  // screen, which owns the canvas, once the run's pictures are on it.
  async picture() {
    await this.settled();
    const base64 = await this.page.evaluate(async () => {
      const rgba = new Uint8Array((await bgiScreen.read()).rgba);
      let text = '';
      for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
      return btoa(text);
    });
    return { width: 800, height: 600, rgb: Buffer.from(base64, 'base64') };
  }

  // Waits until the canvas as the page shows it holds the screen's picture:
  // its frame drawn into a canvas of the page's own (the page's thread has
  // no other way to see a canvas it handed over), against the screen's read.
  shows() {
    return this.page.waitForFunction(async () => {
      const own = document.createElement('canvas');
      own.width = 800;
      own.height = 600;
      const context = own.getContext('2d');
      context.drawImage(document.getElementById('canvas'), 0, 0);
      const shown = context.getImageData(0, 0, 800, 600).data;
      const held = new Uint8Array((await bgiScreen.read()).rgba);
      return shown.every((v, i) => v === held[i]);
    }, { polling: 100, timeout: 5000 });
  }
}

// ---- pictures -----------------------------------------------------------------

// The first differing pixel's byte offset in rgb and how many pixels differ.
function compare(actual, expected) {
  let first = -1, count = 0;
  for (let i = 0; i < expected.rgb.length; i += 3) {
    if (actual.rgb[i] !== expected.rgb[i] || actual.rgb[i + 1] !== expected.rgb[i + 1] ||
        actual.rgb[i + 2] !== expected.rgb[i + 2]) {
      if (first < 0) first = i;
      ++count;
    }
  }
  return { first, count };
}

// Whether two pictures are the same, for a test that wants them to differ:
// nothing is written, since their difference is no failure.
export const samePicture = (a, b) => compare(a, b).count === 0;

// Null when the two pictures are the same, else what differs: the first
// pixel that does, and how many. The canvas's picture is written to
// BGI_WEB_OUT/LABEL.png and the expected one beside it: that folder holds
// only the pictures of failures.
export function pictureDifference(label, actual, expected) {
  const { first, count } = compare(actual, expected);
  if (count === 0) return null;
  const out = process.env.BGI_WEB_OUT || os.tmpdir();
  fs.mkdirSync(out, { recursive: true });
  writePng(path.join(out, `${label}.actual.png`), actual);
  writePng(path.join(out, `${label}.expected.png`), expected);
  const p = first / 3, rgb = (b, i) => `${b[i]},${b[i + 1]},${b[i + 2]}`;
  return `${label}: ${count} pixels differ, the first at (${p % 800}, ${Math.floor(p / 800)}): ` +
    `expected ${rgb(expected.rgb, first)}, canvas ${rgb(actual.rgb, first)}; pictures in ${out}`;
}

