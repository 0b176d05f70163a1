// output.js - what the program writes, in #output, a line at a time, as a
// terminal shows it: newest at the bottom, the last `keptLines` of them,
// standard error marked.
import { events } from './bridge.js';

const output = document.getElementById('output');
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

// A new run's output, in place of the last one's.
export function showOutput(run) {
  output.replaceChildren();
  run.addEventListener(events.output, ({ detail }) => write(detail.text, detail.stream));
}
