// page.js - runs the page's program on its canvas, as its window would.
//
// The page names its program (<body data-program="NAME">) and loads NAME.js,
// which defines createProgram(). This script turns the browser's mouse,
// touch and key events into the messages the program gets in a window,
// queues them for its kbhit() (bgi/backends/web_backend.cpp takes them), keeps
// #status up to date, shows what the program writes in #output, lets the
// legend's buttons press the menu boxes, and starts the program again after
// it has ended. It keeps each run as a script of the scripted run's language
// (every message the program got, and the passes between them): "Save
// script" downloads it, "Copy link" packs it into an address that plays it,
// and "Open script" plays a script file into a new run, a pass a frame,
// before handing the program to the mouse. "Pause" stops the program before
// its next pass; then the slider, the keys at the canvas and "Play" walk the
// pass on the canvas call by call (the layer draws each prefix of it again),
// with each call in words, its line lit in the code and the pass's parts.
// Paused, a press on the canvas picks a pixel: #pixel tells every call that
// wrote it; #mark marks the pixels of the call on the slider, #overdraw shows
// how many calls wrote each pixel, and #calls lists the pass's calls. The
// moment (the call and the pixel) goes into the link too.
//
// The canvas is the window: it takes the keyboard focus, and keys reach the
// program only while it has it, Tab and Shift+Tab never (they move the focus
// on). Everywhere else on the page a key does what the browser does with it
// (scrolls the code, moves the focus, presses a button). A script from a link
// or a file is bounded (scriptLimit), and so is what the page records.
//
// Sections: where a pointer is - mouse and touch - keys - the legend -
// output - runs - stepping through a pass - what the calls wrote - the
// session as a script - start.
//
// The message numbers, the script's words and the palette's names come from
// rules.js, which the build writes from the layer's headers; the link's
// packing is share_link.js.
import { WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, KEY, CLOSE, colourNames, mouseWords, words }
  from './rules.js';
import { pack, unpack } from './share_link.js';

(() => {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const endButton = document.getElementById('end');
  const output = document.getElementById('output');
  const saveButton = document.getElementById('save-script');
  const openInput = document.getElementById('open-script');
  const linkButton = document.getElementById('copy-link');
  const shareLink = document.getElementById('share-link');
  const pauseButton = document.getElementById('pause');
  const stepping = document.getElementById('stepping');
  const slider = document.getElementById('step');
  const stepCount = document.getElementById('step-count');
  const callText = document.getElementById('call');
  const partsStrip = document.getElementById('parts');
  const playButton = document.getElementById('play');
  const pixelBox = document.getElementById('pixel');
  const markBox = document.getElementById('mark');
  const markCount = document.getElementById('mark-count');
  const markLayer = document.querySelector('.mark-layer');
  const overdrawBox = document.getElementById('overdraw');
  const overdrawScale = document.getElementById('overdraw-scale');
  const callsList = document.getElementById('calls');
  const callsFilter = document.getElementById('calls-filter');
  const allCalls = callsList.closest('details');
  const name = document.body.dataset.program;

  // What a script, from a link or a file, may be: the module's memory is
  // fixed (bgi/backends/CMakeLists.txt), and the reader keeps every line of
  // a script as it plays it, so a larger one would stop the program. A
  // session the page records stays under it (Recording), so that every one
  // it saved reopens.
  const scriptLimit = { lines: 100000, bytes: 2 * 1024 * 1024, words: '100,000 lines or 2 MB' };

  // The run in progress (see Run), or null before the first one starts.
  let run = null;

  // ---- where a pointer is --------------------------------------------------

  // The canvas pixel under a position given in CSS pixels, through the size
  // the canvas is shown at (CSS and the page's zoom may scale it; the canvas
  // has no border or padding); null outside the canvas.
  function canvasPixel(clientX, clientY) {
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

  // ---- mouse and touch -----------------------------------------------------

  // Pointer events serve the mouse and a touch alike: a finger on the canvas
  // is the left button held down. Only the first finger counts. While a
  // script plays the program is the script's, and paused it is the
  // reader's: presses do not reach it then.
  function taken(e) {
    return run !== null && !run.ended && !run.playing && !run.paused && e.isPrimary;
  }

  canvas.addEventListener('pointerdown', (e) => {
    if (!taken(e) || e.button !== 0) return;
    const at = canvasPixel(e.clientX, e.clientY);
    if (!at) return;
    // No text selection or scrolling starts from a press on the picture;
    // the press gives the canvas the keys, as a click gives a window them.
    e.preventDefault();
    canvas.focus({ preventScroll: true });
    // The layer decides whether it is the second press of a double-click,
    // by the window's rule, from the pointer's own pixels and time.
    run.send(WM_LBUTTONDOWN, at.x, at.y, { time: e.timeStamp, px: Math.round(e.clientX), py: Math.round(e.clientY),
      byRule: true });
  });

  // Moves and releases are listened for on the whole page, and reported
  // only over the canvas: a release elsewhere is lost, as in the window.
  window.addEventListener('pointermove', (e) => {
    if (!taken(e)) return;
    // Every position the pointer passed, not only the last of the frame.
    const moves = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    for (const m of moves.length ? moves : [e]) {
      const at = canvasPixel(m.clientX, m.clientY);
      if (at) run.send(WM_MOUSEMOVE, at.x, at.y);
    }
  });

  window.addEventListener('pointerup', (e) => {
    if (!taken(e) || e.button !== 0) return;
    const at = canvasPixel(e.clientX, e.clientY);
    if (at) run.send(WM_LBUTTONUP, at.x, at.y);
  });

  // ---- keys ----------------------------------------------------------------

  // The keys that end a program in its window besides those that type a
  // character: the cursor block, F1-F9 and the keypad's centre key (Clear).
  // Tab is not among them: on a page it moves the focus, running or paused,
  // and a keyboard user's first Tab must not lose the session.
  const namedKeys = new Set(['Enter', 'Escape', 'Backspace', 'PageUp', 'PageDown', 'End', 'Home',
    'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Insert', 'Delete', 'Clear',
    'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9']);

  function isProgramKey(e) {
    // Ctrl and Cmd combinations are the browser's shortcuts, Alt ones the
    // system's; a key still being composed has typed nothing yet.
    if (e.ctrlKey || e.metaKey || e.altKey || e.isComposing) return false;
    // A key that types a character is named by that one character.
    return namedKeys.has(e.key) || [...e.key].length === 1;
  }

  // Only keys typed at the canvas; and none before the program's first
  // picture, which a key pressed while the page loads would otherwise end.
  canvas.addEventListener('keydown', (e) => {
    if (run !== null && run.paused) {
      stepKey(e);
      return;
    }
    if (run === null || run.ended || !run.drawn || run.playing || !isProgramKey(e)) return;
    // The key is the program's: no scrolling, no focus move, no F5 reload.
    e.preventDefault();
    run.send(KEY, 0, 0);
  });

  // A touch screen has no keyboard: End ends the program as a key does.
  endButton.addEventListener('click', () => {
    if (run === null || run.ended) return;
    if (run.paused) goOn();
    run.send(KEY, 0, 0);
  });

  // ---- the legend ----------------------------------------------------------

  // A menu box's button sends what a click at the box's centre sends: the
  // press and the release there. Each press of the button is a click of its
  // own, never the second half of a double-click.
  const legend = document.getElementById('legend');
  if (legend) {
    legend.addEventListener('click', (e) => {
      const button = e.target.closest('button[data-x]');
      if (!button || run === null || run.ended) return;
      const x = Number(button.dataset.x), y = Number(button.dataset.y);
      if (run.playing || run.paused) return;
      run.send(WM_LBUTTONDOWN, x, y, { byRule: false });
      run.send(WM_LBUTTONUP, x, y);
    });
  }

  // Where the program marks a box of its menu as on (a white square inside
  // it: a switch, or the mode a drag is in), its button is pressed, read
  // from the program's own drawing calls once the picture has settled. A
  // menu that marks nothing (bspline_edit's) leaves its buttons plain.
  const menuButtons = legend ? [...legend.querySelectorAll('button[data-x]')] : [];

  function showMenuState(r) {
    if (menuButtons.length === 0 || !r.program) return;
    const calls = JSON.parse(r.program.UTF8ToString(r.program._bgi_pass_json()));
    const marks = calls.filter((c) => c.name === 'rectangle' && c.colour === colourNames.indexOf('WHITE'));
    const centred = (c, x, y) => (c.args[0] + c.args[2]) >> 1 === x && (c.args[1] + c.args[3]) >> 1 === y;
    const on = menuButtons.map((b) => marks.some((c) => centred(c, Number(b.dataset.x), Number(b.dataset.y))));
    if (!on.some(Boolean) && !menuButtons[0].hasAttribute('aria-pressed')) return;
    for (const [i, b] of menuButtons.entries()) b.setAttribute('aria-pressed', String(on[i]));
  }

  // ---- output --------------------------------------------------------------

  // What the program writes, a line at a time, as a terminal shows it:
  // newest at the bottom, the last `keptLines` of them.
  const keptLines = 500;

  function write(text, stream) {
    const line = document.createElement('div');
    if (stream === 'stderr') {
      line.className = 'stderr';
      const mark = document.createElement('span');
      mark.className = 'stream';
      mark.textContent = 'stderr: ';
      line.append(mark);
    }
    line.append(text);
    output.append(line);
    while (output.childElementCount > keptLines) output.firstElementChild.remove();
    output.scrollTop = output.scrollHeight;
  }

  // ---- runs ----------------------------------------------------------------

  // What one start of the program shares with the page. The program's side
  // (bgi/backends/web_backend.cpp) reads `context`, `messages` and `script`,
  // and calls showBegins(), pageShown(), nextPoll(), delivered() and the script's calls.
  // The pictures of a paused pass go on the canvas beside it and count as
  // neither passes nor pictures.
  class Run {
    constructor(script) {
      this.context = canvas.getContext('2d');
      this.messages = [];   // {code, x, y, and for a press: time, px, py, byRule}, oldest first
      this.sent = 0;        // messages queued since the start
      this.opened = false;  // the window's opening has shown its black page
      this.passes = 0;      // passes shown since then, each a page put on the canvas or not
      this.pictures = 0;    // pages put on the canvas (one equal to it is not put again)
      this.resting = false; // waiting for a message, the picture settled
      this.wake = null;     // ends that wait
      this.ended = false;
      this.script = script;  // {text, name} to play first, or null
      this.playing = script !== null;  // the script is being played
      this.notice = null;   // what #status says instead of the mouse line (a script's error)
      this.record = new Recording();
      this.pressed = true;  // a press since the menu's state was last read (its start counts as one)
      this.program = null;  // the instance, once it is made
      this.paused = false;
      this.resume = null;   // lets the kbhit() call that waits while paused go on
      this.moment = null;   // {call, pixel} of the link, opened once the script has played
      this.momentDue = false;
    }

    // The first page shown is the black one that opening the window shows;
    // from the first pass's on, the program runs.
    pageShown(put) {
      if (put) ++this.pictures;
      if (!this.opened) {
        this.opened = true;
        return;
      }
      ++this.passes;
      if (this.passes === 1 && this === run && !this.ended) running();
    }

    // A show begins: nothing for the page to do; make bench-web times the
    // pass up to here and the show from here.
    showBegins() {}

    get drawn() { return this.passes >= 1; }

    send(code, x, y, press = {}) {
      this.messages.push({ code, x, y, ...press });
      ++this.sent;
      if (this.wake) this.wake();
    }

    // Each kbhit() call waits here for the display's next frame; when the
    // program rests (`rest`: its picture has settled), first for a message;
    // and while the run is paused, until it goes on.
    async nextPoll(rest) {
      this.record.poll();
      if (this.record.full && this === run && !saveButton.disabled) recordingFull();
      // The pass after the script is on the canvas: the link's moment
      // opens on it, once the program sleeps.
      if (this.momentDue && this === run && !this.ended) {
        this.momentDue = false;
        await null;
        openMoment(this.moment);
      }
      if (rest) {
        // Only a press changes what the menu marks, and reading it costs the
        // whole pass's calls: read once the picture after a press settles.
        if (this === run && this.pressed) {
          this.pressed = false;
          showMenuState(this);
        }
        this.resting = true;
        while (this.messages.length === 0 && this === run && !this.ended) {
          await new Promise((resolve) => { this.wake = resolve; });
        }
        this.wake = null;
        this.resting = false;
      }
      await new Promise(requestAnimationFrame);
      // A run that another has replaced sleeps for good.
      while (this.paused || this !== run) await new Promise((resolve) => { this.resume = resolve; });
    }

    delivered(code, x, y) {
      if (code === WM_LBUTTONDOWN || code === WM_LBUTTONDBLCLK) this.pressed = true;
      this.record.message(code, x, y);
    }

    scriptRefused(why) {
      this.playing = false;
      this.notice = `${why} (nothing of it was played)`;
      if (this === run) say(this.notice);
    }

    scriptPlayed() {
      this.playing = false;
      if (this.moment) this.momentDue = true;
      if (this === run && this.drawn && !this.ended) running();
    }
  }

  // A run kept as a script: the lines of the messages each kbhit() call
  // delivered and, between them, `pass N` for the calls that ran (a call,
  // then the pass it lets run), so that the script, run natively, delivers
  // every message in the same pass as the page did.
  class Recording {
    constructor() {
      this.lines = [];
      this.polls = 0;     // kbhit() calls so far, the one in progress among them
      this.current = [];  // the messages of the call in progress
      this.lastAt = 1;    // the call whose messages were written last (1 before any)
      this.ended = false;
      this.bytes = 0;     // of the lines, each with its newline
      this.full = false;  // too long to be kept as a script any more
    }

    poll() {
      this.flush();
      ++this.polls;
    }

    message(code, x, y) {
      if (code === KEY || code === CLOSE) this.ended = true;
      this.current.push(code === KEY ? words.key : code === CLOSE ? words.close : `${mouseWords[code]} ${x} ${y}`);
    }

    // `pass N` for the calls since the one whose messages were written
    // last: that call and the N - 1 after it carry out nothing more.
    passLines() {
      const n = this.polls - this.lastAt;
      return n === 0 ? [] : [n === 1 ? words.pass : `${words.pass} ${n}`];
    }

    // The messages of the call in progress, after the passes before them.
    // A recording that would grow past what a script may be stops, whole
    // up to there (`full`): what the page saves always reopens. The room
    // kept is for the heading and the last `pass` line.
    flush() {
      if (this.current.length === 0 || this.full) return;
      const added = [...this.passLines(), ...this.current];
      const bytes = added.reduce((sum, line) => sum + line.length + 1, 0);
      this.current = [];
      if (this.lines.length + added.length + 3 > scriptLimit.lines || this.bytes + bytes + 200 > scriptLimit.bytes) {
        this.full = true;
        return;
      }
      this.lines.push(...added);
      this.bytes += bytes;
      this.lastAt = this.polls;
    }

    // The script so far. While the program runs it sleeps in a call that
    // has delivered nothing yet: the passes up to it are written, so that
    // the next call, natively, is the one after the picture now shown.
    text() {
      this.flush();
      const lines = this.ended ? this.lines : [...this.lines, ...this.passLines()];
      return `# ${name}, a session in its page\n${lines.join('\n')}\n`;
    }
  }

  function say(...parts) {
    status.replaceChildren(...parts);
  }

  // The first pass is on the canvas: the program takes input, or plays
  // its script first.
  function running() {
    endButton.disabled = false;
    pauseButton.disabled = false;
    saveButton.disabled = run.record.full;
    linkButton.disabled = run.record.full;
    if (run.notice) say(run.notice);
    else if (run.playing) say(`Playing ${run.script.name} ...`);
    else say(status.dataset.mouse);
  }

  // The session has grown past what a script may be: it is no longer kept.
  function recordingFull() {
    saveButton.disabled = true;
    linkButton.disabled = true;
    run.notice = `This session has grown past ${scriptLimit.words}, more than a page can play: it is no longer ` +
      'kept, and Save script and Copy link are off until the program starts again.';
    say(run.notice);
  }

  function stopped(...parts) {
    endButton.disabled = true;
    pauseButton.disabled = true;
    if (run.paused) goOn();
    // The focus leaves no disabled button behind: it goes back to the canvas.
    if (document.activeElement === endButton) canvas.focus({ preventScroll: true });
    say(...parts);
  }

  function sayEnded(code) {
    const again = document.createElement('button');
    again.type = 'button';
    again.textContent = 'Start again';
    again.addEventListener('click', () => start());
    stopped(code === 1 ? `${name} has ended. ` : `${name} has ended with status ${code}. `, again);
  }

  // ---- stepping through a pass ----------------------------------------------

  // The paused pass: its drawing calls as the layer keeps them ({name, args,
  // colour, fill, file, line, function, helper}), and its parts, each a run
  // of calls from one line of code ({from, to, call}: calls from..to-1).
  let pass = null;
  let walking = null;  // the timer of "Play", which walks the calls

  function colourWords(c) {
    if (c & 0x4000000) return `RGB ${c & 255}, ${c >> 8 & 255}, ${c >> 16 & 255}`;
    return `${colourNames[c & 15]} (${c})`;
  }

  // Runs of calls from one line; a run of single calls of one function
  // (lines taking turns, as a curve and its mirror image do, or the two
  // axes) is one part, so that the strip stays a strip.
  function partsOf(calls) {
    const runs = [];
    for (let i = 0; i < calls.length; ++i) {
      const last = runs.at(-1), c = calls[i];
      if (last && last.call.file === c.file && last.call.line === c.line) last.to = i + 1;
      else runs.push({ from: i, to: i + 1, call: c });
    }
    const parts = [];
    for (const r of runs) {
      const last = parts.at(-1);
      if (last && last.single && r.to - r.from === 1 && last.call.function === r.call.function && last.call.file === r.call.file)
        last.to = r.to;
      else parts.push({ ...r, single: r.to - r.from === 1 });
    }
    return parts;
  }

  function pause() {
    const module = run.program;
    run.paused = true;
    pauseButton.textContent = 'Go on';
    pauseButton.setAttribute('aria-pressed', 'true');
    // Called straight, not through ccall: main sleeps in kbhit(), and
    // none of these sleeps.
    pass = { calls: JSON.parse(module.UTF8ToString(module._bgi_pass_json())) };
    pass.parts = partsOf(pass.calls);
    partsStrip.replaceChildren(...pass.parts.map((part, i) => {
      const button = document.createElement('button');
      button.type = 'button';
      const fn = part.call.function + (part.call.helper ? ` (${part.call.helper})` : '');
      button.textContent = `${fn} ×${part.to - part.from}`;
      button.title = `${part.call.file}:${part.call.line}, calls ${part.from + 1} to ${part.to}`;
      button.dataset.part = String(i);
      return button;
    }));
    slider.max = String(pass.calls.length);
    stepping.hidden = false;
    pausedWrites();
    stepTo(pass.calls.length);
    say('Paused on the last pass. The slider, or the arrows at the canvas, walk it call by call; Page Up and ' +
      'Page Down a part at a time, Home and End either end; from the end, the right arrow starts it over. A press ' +
      'on the canvas, or Shift and the arrows, picks a pixel and shows which calls wrote it. Go on runs the ' +
      'program on.');
  }

  function leaveStepping() {
    stopWalking();
    leftWrites();
    pass = null;
    pauseButton.textContent = 'Pause';
    pauseButton.setAttribute('aria-pressed', 'false');
    stepping.hidden = true;
  }

  function goOn() {
    leaveStepping();
    run.paused = false;
    // The canvas shows the pass's whole picture again, as it did.
    if (run.program && !run.ended) run.program._bgi_pass_show(Number(slider.max));
    if (run.resume) run.resume();
    if (run.drawn && !run.ended) running();
  }

  pauseButton.addEventListener('click', () => {
    if (run === null || run.ended) return;
    if (run.paused) goOn();
    else pause();
  });

  // Index of the part holding call k (from 1), or -1 for k = 0.
  const partOf = (k) => pass.parts.findIndex((p) => k > p.from && k <= p.to);

  function stepTo(k) {
    k = Math.max(0, Math.min(pass.calls.length, k));
    slider.value = String(k);
    stepCount.value = `${k} of ${pass.calls.length}`;
    // The page after the first k drawing calls, on the canvas (or the
    // pass's overdraw, which no step changes), and what call k wrote.
    if (!overdrawBox.checked) run.program._bgi_pass_show(k);
    steppedWrites(k);
    const current = partOf(k);
    for (const button of partsStrip.children) {
      if (Number(button.dataset.part) === current) button.setAttribute('aria-current', 'step');
      else button.removeAttribute('aria-current');
    }
    if (k === 0) {
      callText.textContent = 'Before the first call: the page as the pass found it, the picture shown two ' +
        'passes before (the page not shown is drawn on; its clearviewport makes it black).';
      return;
    }
    const c = pass.calls[k - 1];
    const fill = c.fill[0] === 0 ? 'empty' : colourWords(c.fill[1]);
    callText.textContent = `${callWords(c)}, line colour ${colourWords(c.colour)}` +
      (c.name === 'fillpoly' ? `, fill ${fill}` : '') +
      ` - ${c.file}:${c.line}, in ${c.function}` + (c.helper ? `, through ${c.helper}` : '');
    if (window.codePanel) window.codePanel.goTo(c.file, c.line, true);
  }

  slider.addEventListener('input', () => {
    stopWalking();
    stepTo(Number(slider.value));
  });

  partsStrip.addEventListener('click', (e) => {
    const button = e.target.closest('button[data-part]');
    if (!button) return;
    stopWalking();
    stepTo(pass.parts[Number(button.dataset.part)].from + 1);
  });

  // Paused, the keys at the canvas walk the pass: the arrows a call, Page
  // Down and Page Up a part, Home and End to either end; Shift and the
  // arrows move the picked pixel, Enter picks (pickKey). No key ends the
  // program.
  function stepKey(e) {
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    if (pickKey(e)) return;
    const k = Number(slider.value);
    const part = partOf(k);
    let to = null;
    if (e.key === 'PageDown') to = part + 1 < pass.parts.length ? pass.parts[part + 1].from + 1 : pass.calls.length;
    else if (e.key === 'PageUp') to = part > 0 ? pass.parts[part - 1].from + 1 : 0;
    // At the end of the pass the right arrow starts it over, as Play does,
    // rather than do nothing where a pause leaves the slider.
    else if (e.key === 'ArrowRight' && k === pass.calls.length) to = 1;
    else if (e.key === 'ArrowRight') to = k + 1;
    else if (e.key === 'ArrowLeft') to = k - 1;
    else if (e.key === 'Home') to = 0;
    else if (e.key === 'End') to = pass.calls.length;
    // Any other key (Tab among them) is the browser's, and ends nothing.
    if (to === null) return;
    e.preventDefault();
    stopWalking();
    stepTo(to);
  }

  // "Play" walks the calls from where the slider is to the end, a part in
  // one to two seconds; with reduced motion asked for, a part at a time.
  function stopWalking() {
    if (walking === null) return;
    clearInterval(walking);
    walking = null;
    playButton.textContent = 'Play';
  }

  playButton.addEventListener('click', () => {
    if (walking !== null) {
      stopWalking();
      return;
    }
    if (Number(slider.value) >= pass.calls.length) stepTo(0);
    const still = matchMedia('(prefers-reduced-motion: reduce)').matches;
    const tick = still ? 1500 : 50;
    playButton.textContent = 'Stop';
    walking = setInterval(() => {
      const k = Number(slider.value);
      if (k >= pass.calls.length) {
        stopWalking();
        return;
      }
      // The part of the next call, taking 0.6 s for a single call and up
      // to 1.5 s for a long run.
      const part = pass.parts[partOf(k + 1)];
      const length = part.to - part.from;
      const next = still ? part.to : k + Math.max(1, Math.round(length * tick / Math.min(1500, 600 + 60 * length)));
      stepTo(Math.min(next, part.to));
    }, tick);
  });

  // ---- what the calls wrote -------------------------------------------------

  // The pixel picked ({x, y}, page pixels, y down), kept from pause to
  // pause; where Shift and the arrows move it from when none is.
  let picked = null;
  const keyStart = { x: 400, y: 300 };

  // A call as its line of code made it: name(arguments).
  function callWords(c) {
    const args = c.name === 'fillpoly' ? `${c.args[0]}, {${c.args.slice(1).join(', ')}}` : c.args.join(', ');
    return `${c.name}(${args})`;
  }

  // "#rrggbb" as its palette name where the palette has it, else its RGB.
  let paletteNames = null;
  function rgbWords(hex) {
    const m = run.program;
    if (!paletteNames) {
      paletteNames = new Map(colourNames.map((n, i) => [m._bgi_colour_rgb(i), n]));
    }
    const rgb = parseInt(hex.slice(1), 16);
    return paletteNames.get(rgb) ?? `RGB ${rgb >> 16 & 255}, ${rgb >> 8 & 255}, ${rgb & 255}`;
  }

  const hexOf = (rgb) => `#${rgb.toString(16).padStart(6, '0')}`;

  function swatch(hex) {
    const box = document.createElement('span');
    box.className = 'swatch';
    box.style.backgroundColor = hex;
    const words = document.createElement('span');
    words.textContent = rgbWords(hex);
    const both = document.createElement('span');
    both.className = 'colour';
    both.title = hex;
    both.append(box, words);
    return both;
  }

  // A FILE:LINE link that opens the code panel there.
  function codeLink(c) {
    const link = document.createElement('a');
    link.href = `#${c.file}:${c.line}`;
    link.className = 'site';
    link.textContent = `${c.file}:${c.line}`;
    link.dataset.file = c.file;
    link.dataset.line = String(c.line);
    return link;
  }

  // Links to code in #pixel and #calls open the panel, not a new address.
  function openCode(e) {
    const link = e.target.closest('a[data-file]');
    if (!link) return false;
    e.preventDefault();
    if (window.codePanel) window.codePanel.goTo(link.dataset.file, Number(link.dataset.line), true);
    return true;
  }

  // #pixel: the picked pixel's history in the paused pass, one li a write.
  function showPixel() {
    const [head, list] = [pixelBox.querySelector('.pixel-head'), pixelBox.querySelector('.history')];
    if (!picked || !pass) return;
    const h = JSON.parse(run.program.UTF8ToString(run.program._bgi_pass_pixel(picked.x, picked.y)));
    pixelBox.dataset.x = String(h.x);
    pixelBox.dataset.y = String(h.y);
    pixelBox.dataset.found = h.found;
    const writes = h.writes.length === 1 ? '1 call wrote it' : `${h.writes.length} calls wrote it`;
    head.replaceChildren(`Pixel ${h.x}, ${h.y}: found `, swatch(h.found), `; ${writes}.`);
    list.replaceChildren(...h.writes.map((w) => {
      const c = pass.calls[w.call - 1];
      const item = document.createElement('li');
      item.dataset.call = String(w.call);
      item.dataset.before = w.before;
      item.dataset.after = w.after;
      const step = document.createElement('button');
      step.type = 'button';
      step.className = 'to-call';
      // A fillpoly's part first: the arguments may be cut short.
      step.textContent = `${w.call} ${w.part === 'whole' ? '' : `${w.part} of `}${callWords(c)}`;
      step.title = `Step to call ${w.call}: ${step.textContent}`;
      item.append(step, ' ', swatch(w.before), ' → ', swatch(w.after), ' ', codeLink(c));
      return item;
    }));
    markCurrent(list, Number(slider.value));
    drawMarks();
  }

  // The entry of call k gets aria-current, the others lose it; the one
  // marked is returned.
  function markCurrent(list, k) {
    let current = null;
    for (const item of list.querySelectorAll('[aria-current]')) item.removeAttribute('aria-current');
    for (const item of list.querySelectorAll(`[data-call="${k}"]`)) {
      item.setAttribute('aria-current', 'step');
      current = item;
    }
    return current;
  }

  // Picks page pixel (x, y), clamped to the page; true when it had to be.
  function pick(x, y) {
    const at = { x: Math.max(0, Math.min(canvas.width - 1, x)), y: Math.max(0, Math.min(canvas.height - 1, y)) };
    picked = at;
    showPixel();
    return at.x !== x || at.y !== y;
  }

  // A press on an entry of #pixel or #calls steps to its call; on its
  // FILE:LINE, the code panel opens there.
  function stepToEntry(e) {
    if (openCode(e) || !pass) return;
    const item = e.target.closest('li[data-call]');
    if (!item) return;
    stopWalking();
    stepTo(Number(item.dataset.call));
  }
  pixelBox.addEventListener('click', stepToEntry);

  // Paused, a press or a touch on the canvas picks the pixel under it.
  canvas.addEventListener('pointerdown', (e) => {
    if (run === null || !run.paused || !pass || !e.isPrimary || e.button !== 0) return;
    const at = canvasPixel(e.clientX, e.clientY);
    if (!at) return;
    e.preventDefault();
    canvas.focus({ preventScroll: true });
    pick(at.x, at.y);
  });

  // Shift and an arrow move the picked pixel by one (and pick it); Enter
  // picks it where it is. True when the key was one of them.
  function pickKey(e) {
    const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    const move = e.shiftKey ? moves[e.key] : undefined;
    if (!move && e.key !== 'Enter') return false;
    e.preventDefault();
    const from = picked ?? keyStart;
    if (move) pick(from.x + move[0], from.y + move[1]);
    else pick(from.x, from.y);
    return true;
  }

  // The mark's layer over the canvas: the pixels call k wrote (#mark) and
  // the picked pixel's frame; the canvas under it keeps the step's picture.
  let markContext = null;
  function drawMarks() {
    if (!pass) return;
    markContext = markContext || markLayer.getContext('2d');
    const k = Number(slider.value);
    if (markBox.checked && k > 0) {
      const count = run.program._bgi_pass_mark(k);
      markCount.value = count === 1 ? `call ${k} wrote 1 pixel` : `call ${k} wrote ${count} pixels`;
    } else {
      markContext.clearRect(0, 0, markLayer.width, markLayer.height);
      markCount.value = markBox.checked ? 'no call before the first' : '';
    }
    if (picked) {
      // A frame round the pixel, not over it: dark outside, light inside.
      markContext.lineWidth = 1;
      markContext.strokeStyle = '#000';
      markContext.strokeRect(picked.x - 2.5, picked.y - 2.5, 6, 6);
      markContext.strokeStyle = '#fff';
      markContext.strokeRect(picked.x - 1.5, picked.y - 1.5, 4, 4);
    }
  }

  // Called by the layer (bgi_pass_mark) with the mark's picture.
  Run.prototype.putMark = function (picture) {
    markContext.putImageData(picture, 0, 0);
  };

  markBox.addEventListener('change', () => {
    if (pass) drawMarks();
  });

  // #overdraw: the heat picture of the whole pass on the canvas, and its
  // scale; unset, the step's picture again.
  function showOverdraw() {
    const m = run.program;
    if (!overdrawBox.checked) {
      overdrawScale.hidden = true;
      m._bgi_pass_show(Number(slider.value));
      return;
    }
    const most = m._bgi_pass_overdraw();
    const steps = m._bgi_heat_steps();
    overdrawScale.replaceChildren(...Array.from({ length: steps }, (_, n) => {
      const step = document.createElement('span');
      step.className = 'heat';
      const box = document.createElement('span');
      box.className = 'swatch';
      box.style.backgroundColor = hexOf(m._bgi_heat_rgb(n));
      step.append(box, n === steps - 1 ? `${n}+` : String(n));
      return step;
    }), most === 1 ? ' writes; at most 1 on a pixel' : ` writes; at most ${most} on a pixel`);
    overdrawScale.hidden = false;
  }

  overdrawBox.addEventListener('change', () => {
    if (pass) showOverdraw();
  });

  // #calls: the pass's drawing calls, made when the list is first opened in
  // a pause, and narrowed by #calls-filter.
  let listedPass = null;
  function listCalls() {
    if (!allCalls.open || !pass || listedPass === pass) return;
    listedPass = pass;
    callsList.replaceChildren(...pass.calls.map((c, i) => {
      const item = document.createElement('li');
      item.dataset.call = String(i + 1);
      const fn = c.function + (c.helper ? ` (${c.helper})` : '');
      // Two lines: the call, then where it is.
      const words = document.createElement('span');
      words.className = 'words';
      words.textContent = `${i + 1} ${callWords(c)}`;
      const where = document.createElement('span');
      where.className = 'where';
      where.append(codeLink(c), ` ${fn}`);
      item.append(words, ' ', where);
      item.dataset.text = `${c.name} ${fn} ${c.file}`.toLowerCase();
      return item;
    }));
    filterCalls();
    currentCall(Number(slider.value));
  }

  function filterCalls() {
    const words = callsFilter.value.trim().toLowerCase();
    for (const item of callsList.children) item.hidden = words !== '' && !item.dataset.text.includes(words);
  }

  // The call on #step marked in #calls, and in the list's view.
  function currentCall(k) {
    if (listedPass !== pass || !allCalls.open) return;
    const item = markCurrent(callsList, k);
    if (!item || item.hidden) return;
    const top = item.offsetTop, bottom = top + item.offsetHeight;
    if (top < callsList.scrollTop || bottom > callsList.scrollTop + callsList.clientHeight)
      callsList.scrollTop = top - ((callsList.clientHeight - item.offsetHeight) >> 1);
  }

  allCalls.addEventListener('toggle', () => {
    listCalls();
    currentCall(Number(slider.value));
  });
  callsFilter.addEventListener('input', () => {
    filterCalls();
    currentCall(Number(slider.value));
  });
  callsList.addEventListener('click', stepToEntry);

  // A new pause: the picked pixel's history and the views of this pass.
  // With none picked, a first question is asked while the browser idles:
  // it makes the layer's buffers for them (a few times a question's cost),
  // so the reader's first press shows its history within the frame.
  function pausedWrites() {
    listedPass = null;
    listCalls();
    if (overdrawBox.checked) showOverdraw();
    if (picked) showPixel();
    else (window.requestIdleCallback || setTimeout)(() => {
      if (pass && run.paused) run.program._bgi_pass_pixel(0, 0);
    });
  }

  // The slider at k: the marks of call k, its entries marked.
  function steppedWrites(k) {
    markCurrent(pixelBox.querySelector('.history'), k);
    currentCall(k);
    drawMarks();
  }

  // Going on: the canvas is the program's again, nothing over it.
  function leftWrites() {
    if (markContext) markContext.clearRect(0, 0, markLayer.width, markLayer.height);
    overdrawScale.hidden = true;
  }

  // The moment of a link ({call, pixel}, either null): paused there, clamped
  // to the pass and the page, and #status says where it was clamped.
  function openMoment(moment) {
    if (run.ended || run.paused) return;
    pause();
    const clamped = [];
    if (moment.call !== null) {
      const k = Math.min(moment.call, pass.calls.length);
      if (k !== moment.call) clamped.push(`call ${moment.callText} is past the pass's ${pass.calls.length} calls: at ${k}`);
      stepTo(k);
    }
    if (moment.pixel !== null && pick(moment.pixel.x, moment.pixel.y))
      clamped.push(`pixel ${moment.pixel.text} is off the 800 x 600 page: at ${picked.x},${picked.y}`);
    if (clamped.length) say(`The link's moment is clamped: ${clamped.join('; ')}.`);
  }

  // The moment of the address's words after the script (call=K, pixel=X,Y,
  // in any order, each at most once): {call, pixel}, or a throw saying what
  // cannot be read. Numbers are plain digits; a clamp makes them fit.
  function momentOf(words) {
    const moment = { call: null, pixel: null };
    for (const word of words) {
      let text = word;
      try {
        text = decodeURIComponent(word);
      } catch { /* said as it stands */ }
      const [key, value = ''] = text.split(/=(.*)/s);
      if (key === 'call' && moment.call === null) {
        if (!/^\d+$/.test(value)) throw new Error(`call=${value} is not a call number`);
        moment.call = Number(value);
        moment.callText = value;
      } else if (key === 'pixel' && moment.pixel === null) {
        const m = /^(\d+),(\d+)$/.exec(value);
        if (!m) throw new Error(`pixel=${value} is not X,Y, two whole numbers`);
        moment.pixel = { x: Number(m[1]), y: Number(m[2]), text: value };
      } else {
        throw new Error(key === 'call' || key === 'pixel' ? `${key} is given twice` : `'${key}' is not call or pixel`);
      }
    }
    return moment;
  }

  // The moment's words of the paused page, for its link.
  function momentWords() {
    if (run === null || !run.paused || !pass) return '';
    return `&call=${slider.value}` + (picked ? `&pixel=${picked.x},${picked.y}` : '');
  }

  // ---- the session as a script --------------------------------------------

  saveButton.addEventListener('click', () => {
    const file = new Blob([run.record.text()], { type: 'text/plain' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = `${name}.script`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });

  // A script file plays into a new run; the reader's verdict on it comes
  // from the program's own layer.
  openInput.addEventListener('change', async () => {
    const file = openInput.files[0];
    if (!file) return;
    openInput.value = '';
    const text = file.size > scriptLimit.bytes ? null : await file.text();
    const why = text === null ? `it is larger than ${scriptLimit.words}` : tooLarge(text);
    if (why) {
      // The run goes on as it was; only the line says what was refused.
      say(`${file.name} cannot be played: ${why}, more than a page can play.`);
      return;
    }
    start({ text, name: file.name });
  });

  // Why the text is too large to be a script, or null.
  function tooLarge(text) {
    if (text.length > scriptLimit.bytes || new Blob([text]).size > scriptLimit.bytes)
      return `it is larger than ${scriptLimit.words}`;
    let lines = 1;
    for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) {
      if (++lines > scriptLimit.lines + 1) return `it has more than ${scriptLimit.words}`;
    }
    return null;
  }

  const linkSaid = document.getElementById('link-said');
  let linkSaidTimer = null;

  function sayOfLink(text) {
    linkSaid.textContent = text;
    clearTimeout(linkSaidTimer);
    linkSaidTimer = setTimeout(() => { linkSaid.textContent = ''; }, 4000);
  }

  linkButton.addEventListener('click', async () => {
    const address = `${location.origin}${location.pathname}#script=${await pack(run.record.text())}${momentWords()}`;
    shareLink.value = address;
    shareLink.hidden = false;
    shareLink.focus();
    shareLink.select();
    // Where the browser allows it, the link is on the clipboard too; where
    // not, the field holds it, selected, for copying by hand.
    try {
      await navigator.clipboard.writeText(address);
      sayOfLink('Link copied: pasting it into the address bar plays this session.');
    } catch {
      sayOfLink('The browser kept the clipboard: the link is selected in the field, to copy by hand.');
    }
  });

  // The field closes when it is left or on Escape, and so covers nothing.
  shareLink.addEventListener('blur', () => { shareLink.hidden = true; });
  shareLink.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape') return;
    shareLink.hidden = true;
    linkButton.focus();
  });

  // The script an address of this page carries (#script=..., and the
  // moment's words after it), or null; a link that cannot be read is said
  // in #status, and the program starts as usual; a moment that cannot be
  // read is said too, and the script plays without it.
  async function scriptOfAddress() {
    const m = /^#script=([^&]*)(?:&(.*))?$/s.exec(location.hash);
    if (!m) return null;
    let script;
    try {
      const text = await unpack(m[1], scriptLimit);
      const why = tooLarge(text);
      if (why) throw new Error(`${why}, more than a page can play`);
      script = { text, name: 'the link' };
    } catch (error) {
      return { refused: `This page's link holds no script that can be read (${error.message || error}).` };
    }
    try {
      script.moment = m[2] === undefined ? null : momentOf(m[2].split('&'));
    } catch (error) {
      script.refused = `This page's link holds a moment that cannot be read (${error.message}); the session plays without it.`;
    }
    return script;
  }

  // ---- start ---------------------------------------------------------------

  // The program's code, compiled once for all its starts. Compiled from
  // the bytes, so that any static server will do, whatever type it gives .wasm.
  let compiled = null;

  async function compile() {
    const response = await fetch(`${name}.wasm`);
    if (!response.ok) throw new Error(`cannot load ${name}.wasm (${response.status} ${response.statusText})`);
    return WebAssembly.compile(await response.arrayBuffer());
  }

  // Each start is a new instance of the program, with its globals as they
  // are at its start; the canvas keeps the last picture until the new run
  // opens its window, which shows a black page as a window does.
  async function start(script = null) {
    // A run still going (a script opened meanwhile) stops where it is.
    if (run !== null) {
      if (run.paused) leaveStepping();
      run.ended = true;
    }
    const thisRun = new Run(script);
    thisRun.moment = script?.moment ?? null;
    run = thisRun;
    output.replaceChildren();
    endButton.disabled = true;
    say(`Loading ${name} ...`);
    // The keys go to the program from the start, unless the reader has
    // already put the focus somewhere else on the page.
    const focused = document.activeElement;
    if (!focused || focused === document.body || !document.contains(focused)) canvas.focus({ preventScroll: true });
    try {
      compiled = compiled || compile();
      const module = await compiled;
      const program = await createProgram({
        bgi: thisRun,
        print: (text) => thisRun === run && write(text, 'stdout'),
        printErr: (text) => thisRun === run && write(text, 'stderr'),
        instantiateWasm(imports, ready) {
          WebAssembly.instantiate(module, imports).then((instance) => ready(instance));
          return {};
        },
        onAbort(what) {
          thisRun.ended = true;
          stopped(`${name} has stopped: ${what}`);
        },
      });
      thisRun.program = program;
      const code = await program.ccall('main', 'number', [], [], { async: true });
      thisRun.ended = true;
      sayEnded(code);
    } catch (error) {
      thisRun.ended = true;
      stopped(`${name} could not start: ${error.message || error}`);
    }
  }

  // For the page's tests and measurements: the run in progress.
  Object.defineProperty(window, 'bgiRun', { get: () => run });

  // A new #script= typed into the address of the open page plays it, as
  // opening that address would.
  window.addEventListener('hashchange', () => {
    if (!location.hash.startsWith('#script=')) return;
    scriptOfAddress().then((script) => {
      start(script.text !== undefined ? script : null);
      if (script.refused) run.notice = script.refused;
    });
  });

  if (location.protocol === 'file:') {
    const command = document.createElement('code');
    command.textContent = 'make serve-web';
    say('This page needs a web server: a browser loads no program for a page opened as a file. ',
        command, ' serves the site.');
  } else {
    scriptOfAddress().then((script) => {
      start(script && script.text !== undefined ? script : null);
      if (script && script.refused) run.notice = script.refused;
    });
  }
})();
