// names.js - a Turkish name's meaning in the code, on a press or a touch:
// the code panel gives each name of the glossary its meaning on hover
// (code.js), which a touch screen lacks. A press on a name opens a line
// under it with what it means; a press elsewhere, Escape or a scroll of
// the file closes it.
const panel = document.getElementById('code');

const meaning = document.createElement('p');
meaning.className = 'meaning';
meaning.setAttribute('role', 'status');
meaning.hidden = true;

function close() {
  meaning.hidden = true;
}

function open(term) {
  const pre = term.closest('pre');
  const box = term.getBoundingClientRect(), within = pre.getBoundingClientRect();
  meaning.textContent = term.title;
  if (meaning.parentElement !== pre) pre.append(meaning);
  meaning.hidden = false;
  // Under the name, inside the file's box.
  meaning.style.top = `${box.bottom - within.top + pre.scrollTop + 2}px`;
  meaning.style.left = `${Math.max(0, Math.min(box.left - within.left + pre.scrollLeft,
    pre.clientWidth - meaning.offsetWidth))}px`;
  pre.addEventListener('scroll', close, { once: true });
}

panel?.addEventListener('click', (e) => {
  const term = e.target.closest('.term');
  if (term && term.title) open(term);
  else close();
});
document.addEventListener('pointerdown', (e) => {
  if (!e.target.closest?.('#code .term')) close();
});
document.addEventListener('keydown', (e) => {
  if (e.key === 'Escape') close();
});
