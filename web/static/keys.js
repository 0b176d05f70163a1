// keys.js - which keys typed at the canvas end the program, as in its
// window. No DOM.

// The keys that end a program in its window besides those that type a
// character: the cursor block, F1-F9 and the keypad's centre key (Clear).
// Tab is not among them: on a page it moves the focus, running or paused,
// and a keyboard user's first Tab must not lose the session.
const namedKeys = new Set(['Enter', 'Escape', 'Backspace', 'PageUp', 'PageDown', 'End', 'Home',
  'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Insert', 'Delete', 'Clear',
  'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9']);

// Whether a keydown ({key, ctrlKey, metaKey, altKey, isComposing}) ends the program.
export function isProgramKey(e) {
  // Ctrl and Cmd combinations are the browser's shortcuts, Alt ones the
  // system's; a key still being composed has typed nothing yet.
  if (e.ctrlKey || e.metaKey || e.altKey || e.isComposing) return false;
  // A key that types a character is named by that one character.
  return namedKeys.has(e.key) || [...e.key].length === 1;
}
