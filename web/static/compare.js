// compare.js - #compare and #compare-pass, a pause view: the paused pass
// of an edited program against the shipped program's pass at the same
// point of the same session (#compare), or the paused pass against the pass
// before it (#compare-pass: the latest one shown before it that made other
// calls, bgi/record/pass.h). Both are compared by the layer's own alignment
// and difference picture, in the worker of the program on the page: for
// #compare, the shipped program runs the session's script in a worker of
// its own, its pictures going nowhere, as fast as it runs, and pauses on
// its last pass, which it hands over as words (pass_words) with its calls
// in words; it ends then. While set, the canvas shows
// the pixels where the pages the two passes showed differ, marked over this
// pass's picture dimmed, with their count in #compare-count; #diff-calls
// lists the two passes' drawing calls aligned, the first difference in
// view, and pressing an entry steps there; #pixel shows the picked pixel's
// history in both passes side by side (pixel.js).
//
// The list is one tab stop, the arrows, Page Up and Down, Home and End
// moving inside it, and is made as #calls is (calls.js, rows.js), so that a
// pass of 7,412 calls stays quick: every entry is a row of one height with
// its data-change, data-call and data-other-call, and only the rows in the
// box's view (and the tab stop) hold their button and words.
import { events, ProgramRun } from './bridge.js';
import { comparisonWords, firstDifference, readComparison, stepsOf } from './comparison.js';
import { callWords, whereWords } from './words.js';
import { registerPauseView, step, stepBy } from './stepping.js';
import { markCurrent, setComparison } from './pixel.js';
import { emptyRow, fillRow, rowMoveTarget, rowsInView, scrollToRow } from './rows.js';

const programBox = document.getElementById('compare');
const passBox = document.getElementById('compare-pass');
const countText = document.getElementById('compare-count');
const section = document.getElementById('comparing');
const list = document.getElementById('diff-calls');
const overdrawBox = document.getElementById('overdraw');

// The comparison shown: the pass it is of, the entries, the calls of both
// passes, the call each entry steps to, the rows filled and the tab stop
// (a row).
const shown = { pass: null, entries: [], calls: [], others: [], steps: [], filled: new Set(), stop: 0 };
const margin = 8;
let asking = 0;  // the newest comparison asked for

const rows = () => list.children;
let row = 0;
const rowHeight = () => (row ||= rows()[0]?.getBoundingClientRect().height) || 1;

const signs = { same: '=', added: '+', removed: '−', changed: '~' };

// Row j's button: the entry's change and call in words, then where it is;
// for a call of the other pass, its words and place there.
function fill(j) {
  if (shown.filled.has(j)) return;
  const e = shown.entries[j];
  const mine = e.call && shown.calls[e.call - 1], theirs = e.other && shown.others[e.other - 1];
  const c = mine || theirs;
  const numbers = e.change === 'changed' ? `${e.call} (was ${e.other})` : String(e.call ?? `(was ${e.other})`);
  const words = `${signs[e.change]} ${numbers} ${callWords(c)}`;
  const where = e.change === 'changed' ? `${whereWords(mine)}; was ${callWords(theirs)} ${whereWords(theirs)}`
    : whereWords(c);
  fillRow(rows()[j], words, where, j === shown.stop ? 0 : -1).title = `${e.change}: ${words}`;
  shown.filled.add(j);
}

function empty(j) {
  emptyRow(rows()[j]);
  shown.filled.delete(j);
}

function fillView() {
  if (shown.entries.length === 0) return;
  const [from, to] = rowsInView(list, rowHeight(), shown.entries.length, margin);
  const keep = new Set([shown.stop]);
  for (let j = from; j < to; ++j) keep.add(j);
  const focused = document.activeElement?.closest('#diff-calls li');
  if (focused) keep.add([...rows()].indexOf(focused));
  for (const j of shown.filled) if (!keep.has(j)) empty(j);
  for (const j of keep) fill(j);
}

function tabStop(j) {
  list.querySelector('button[tabindex="0"]')?.setAttribute('tabindex', '-1');
  shown.stop = j;
  fill(j);
  rows()[j].firstElementChild.tabIndex = 0;
}

// Scrolls the list alone (never the page) so that row j is in view.
function reveal(j) {
  scrollToRow(list, j, rowHeight());
  fillView();
}

function showList(comparison) {
  shown.entries = comparison.entries;
  shown.steps = stepsOf(comparison.entries);
  shown.filled.clear();
  // Rows of a list on show are each let go and laid out again, many times
  // slower than those of a list put away (7,412 rows: 350 ms against 40).
  section.hidden = true;
  list.replaceChildren(...comparison.entries.map((e) => {
    const item = document.createElement('li');
    item.dataset.change = e.change;
    if (e.call) item.dataset.call = String(e.call);
    if (e.other) item.dataset.otherCall = String(e.other);
    item.setAttribute('aria-hidden', 'true');
    return item;
  }));
  section.hidden = false;
  const first = firstDifference(comparison.entries);
  shown.stop = Math.max(0, first);
  if (shown.entries.length === 0) return;
  tabStop(shown.stop);
  reveal(shown.stop);
  markCurrent(list, step.k);
}

function hide() {
  section.hidden = true;
  countText.value = '';
  list.replaceChildren();
  shown.pass = null;
  setComparison(null);
}

// The shipped program: its name, how it waits, and a promise of its
// compiled module (page.js's listen).
let shipped = null;

// The shipped program's pass at the end of the session of `run`: {words,
// calls} (its pass as words, its calls as JSON text), or {why}.
async function shippedPass(run) {
  // Its pictures go nowhere: the port's other end is closed.
  const { port1, port2 } = new MessageChannel();
  port2.close();
  const other = new ProgramRun({ name: shipped.name, module: shipped.module(), sleeps: shipped.sleeps, screen: port1,
    script: { text: run.record.text(), name: 'the session', moment: { call: null, pixel: null }, quick: true } });
  try {
    const why = await new Promise((resolve) => {
      other.addEventListener(events.momentDue, () => {
        other.pause();
        resolve(null);
      });
      other.addEventListener(events.ended, ({ detail }) => resolve(detail.failed?.message ?? detail.unstarted ??
        (detail.status !== undefined ? `it ended with status ${detail.status} before the session's end` : 'it stopped')));
    });
    if (why) return { why };
    const [words, calls] = await Promise.all([other.ask('passWords'), other.ask('pass')]);
    return words && calls ? { words, calls } : { why: 'it ended before it answered' };
  } finally {
    other.stop();
  }
}

// What each box compares: its name in words, the comparison asked of the
// program on the page ({text, others} or {why}; `current()` says whether
// it is still wanted), and a pixel's history in the other pass.
const modes = {
  program: {
    box: programBox,
    what: 'the shipped program',
    async compare(run, current) {
      const other = await shippedPass(run);
      if (other.why || !current()) return other;
      // (Asked only while still wanted: its answer puts the difference on the canvas.)
      const text = await run.askWith(other.words, 'compareOther');
      if (text === '') return { why: 'its pass could not be read' };
      return { text, others: other.calls };
    },
    history: (run, x, y) => run.ask('otherPixel', x, y),
  },
  pass: {
    box: passBox,
    what: 'the pass before',
    async compare(run) {
      // Where every pass so far drew the same, there is none to compare
      // with (an empty pass would have all of this one's calls added).
      const others = await run.ask('beforePass');
      if (others === '[]') return { why: 'every pass so far drew the same' };
      return { text: await run.ask('comparePass'), others };
    },
    history: (run, x, y) => run.ask('beforePixel', x, y),
  },
};
const modeOn = () => Object.values(modes).find((m) => m.box.checked) ?? null;

async function compare() {
  const { run, pass } = step;
  if (!pass) return;
  const asked = ++asking;
  const mode = modeOn();
  if (!mode) {
    hide();
    if (!overdrawBox.checked) run.ask('show', step.k);
    return;
  }
  if (overdrawBox.checked) {
    overdrawBox.checked = false;
    overdrawBox.dispatchEvent(new Event('change'));
  }
  countText.value = `Comparing with ${mode.what}…`;
  const current = () => asked === asking && step.pass === pass && mode.box.checked;
  const answer = await mode.compare(run, current);
  if (!current()) return;
  if (answer.why || answer.text === null || answer.others === null) {
    countText.value = `${mode.what[0].toUpperCase()}${mode.what.slice(1)} could not be compared: ` +
      `${answer.why ?? 'the program ended'}.`;
    return;
  }
  const comparison = readComparison(answer.text);
  shown.pass = pass;
  shown.calls = pass.calls;
  shown.others = JSON.parse(answer.others);
  countText.value = comparisonWords(comparison, mode.what);
  showList(comparison);
  const stepOfOther = new Map(shown.entries.map((e, j) => [e.other, shown.steps[j]]));
  setComparison({ others: shown.others, history: (x, y) => mode.history(run, x, y), name: mode.what,
    stepOfOther: (k) => stepOfOther.get(k) ?? 0 });
}

// One box at a time: checking one unchecks the other.
for (const mode of Object.values(modes)) {
  mode.box.addEventListener('change', () => {
    if (mode.box.checked) for (const m of Object.values(modes)) if (m !== mode) m.box.checked = false;
    compare();
  });
}
// The overdraw's heat and the difference both take the canvas: one at a time.
overdrawBox.addEventListener('change', () => {
  if (overdrawBox.checked && modeOn()) {
    for (const m of Object.values(modes)) m.box.checked = false;
    ++asking;
    hide();
  }
});

list.addEventListener('click', (e) => {
  const item = e.target.closest('li[data-change]');
  if (!item || !step.pass) return;
  const j = [...rows()].indexOf(item);
  tabStop(j);
  stepBy(shown.steps[j]);
});

list.addEventListener('keydown', (e) => {
  const item = e.target.closest('li[data-change]');
  if (!item || e.ctrlKey || e.metaKey || e.altKey) return;
  const to = rowMoveTarget(e.key, [...rows()].indexOf(item), shown.entries.length, list, rowHeight());
  if (to === null) return;
  e.preventDefault();
  tabStop(to);
  rows()[to].firstElementChild.focus({ preventScroll: true });
  reveal(to);
});
list.addEventListener('scroll', fillView, { passive: true });

// The program on the page, for #compare: its name, how it waits, and its
// compiled module (a promise).
export function listen(program) {
  shipped = program;
}

registerPauseView({
  pause() {
    // #compare is there while an edit runs.
    programBox.closest('label').hidden = !step.run.edited;
    if (!step.run.edited && programBox.checked) {
      // A link's &compare without edits that run (or that built).
      programBox.checked = false;
      countText.value = 'No edit runs: there is no shipped program to compare it with.';
    }
    if (modeOn()) compare();
  },
  step(k) {
    if (shown.pass === step.pass) markCurrent(list, k);
  },
  leave() {
    ++asking;
    hide();
  },
  covers: () => modeOn() !== null,
  save(view) {
    view.compare = programBox.checked;
    view.comparePass = passBox.checked;
  },
  open(view) {
    programBox.checked = view.compare;
    passBox.checked = view.comparePass && !view.compare;
  },
});
