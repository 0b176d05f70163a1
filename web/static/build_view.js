// build_view.js - #build, the last Run: the compiler coming (its bytes of
// the total, in a progress bar), compiling, built (with the time each step
// took) or failed, and one entry a diagnostic: file, line and message,
// pressing it opens the editor there. data-state says which.
import { buildEvents } from './builder.js';
import { goTo } from './code.js';
import { focusLine, showDiagnostics } from './editor.js';

const section = document.getElementById('build');
const said = section?.querySelector('.build-said');
const bar = section?.querySelector('progress');
const list = section?.querySelector('.diagnostics');

const megabytes = (n) => (n / 1e6).toFixed(1);

function state(name, text) {
  section.hidden = false;
  section.dataset.state = name;
  said.textContent = text;
}

function showList(diagnostics) {
  showDiagnostics(diagnostics);
  list.replaceChildren(...diagnostics.map((d) => {
    const li = document.createElement('li');
    li.dataset.path = d.path;
    li.dataset.line = String(d.line);
    li.dataset.severity = d.severity;
    const button = document.createElement('button');
    button.type = 'button';
    const where = d.path ? `${d.path}${d.line ? `:${d.line}` : ''}` : 'the build';
    button.textContent = `${where}: ${d.severity}: ${d.message}`;
    li.append(button);
    return li;
  }));
}

list?.addEventListener('click', (e) => {
  const li = e.target.closest('li[data-path]');
  if (!li || !li.dataset.path) return;
  const line = Number(li.dataset.line);
  if (line > 0 && goTo(li.dataset.path, line, true)) focusLine(li.dataset.path, line);
});

// The builder's events, said.
export function showBuilds(builder) {
  builder.addEventListener(buildEvents.loading, ({ detail: { done, total, cached } }) => {
    if (section.dataset.state !== 'loading' && section.dataset.state !== 'compiling') return;
    bar.hidden = done >= total;
    bar.max = total;
    bar.value = done;
    const from = cached >= done && done > 0 ? ', from this browser\'s cache' : '';
    state('loading', `Loading the compiler: ${megabytes(done)} of ${megabytes(total)} MB${from} (kept for the next visit) ...`);
  });
  builder.addEventListener(buildEvents.compiling, ({ detail: { units } }) => {
    bar.hidden = true;
    state('compiling', units.length ? `Compiling ${units.join(', ')} ...` : 'Building the shipped files ...');
  });
  builder.addEventListener(buildEvents.built, ({ detail: { diagnostics, ms } }) => {
    const steps = [['compile', ms.compile], ['archive', ms.archive], ['link', ms.link], ['binaryen', ms.instrument]]
      .filter(([, t]) => t > 0).map(([what, t]) => `${what} ${Math.round(t)} ms`).join(', ');
    const warnings = diagnostics.length ? ` with ${diagnostics.length} warning${diagnostics.length > 1 ? 's' : ''}` : '';
    state('built', `Built${warnings} (${steps}${ms.load ? `; the compiler loaded in ${(ms.load / 1000).toFixed(1)} s` : ''}): ` +
      'the edited program runs.');
    showList(diagnostics);
  });
  builder.addEventListener(buildEvents.failed, ({ detail }) => {
    bar.hidden = true;
    if (detail.why) {
      state('failed', `Not built: ${detail.why}. The program that ran goes on.`);
      showList([]);
      return;
    }
    const errors = detail.diagnostics.filter((d) => d.severity === 'error').length;
    state('failed', `Not built: ${errors} error${errors === 1 ? '' : 's'}, at ${errors === 1 ? 'its line' : 'their lines'}` +
      ' below and in the code. The program that ran goes on.');
    showList(detail.diagnostics.length ? detail.diagnostics
      : [{ path: '', line: 0, column: 0, severity: 'error', message: detail.output.trim() || 'the compiler failed' }]);
  });
}

// Before the compiler is asked: the build is said to be coming.
export function sayAsked() {
  state('compiling', 'Building ...');
}
