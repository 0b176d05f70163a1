// pictures.js - which pictures the page's screen (screen_worker.js) puts on
// the canvas, and when it may answer a read of the canvas. No DOM: the
// screen hands it the canvas's two calls, and node's tests hand it fakes.
//
// Each start of the program is a run with a port of its own, on which its
// worker posts its pictures. Only the newest run's go on the canvas: a
// picture of a stopped or replaced run that comes late would paint over
// the new one's. A read names how many of the run's pictures the page knows
// of (the worker says so in its own messages to the page, which cross
// another channel and may come first): it is answered once that many are
// on the canvas, or at once if a newer run has begun, whose pictures
// the read could not have meant.
export class Screen {
  // `put(picture)` puts {top, bottom, rgba} on the canvas; `read()` gives
  // the canvas's picture.
  constructor({ put, read }) {
    this.put = put;
    this.readCanvas = read;
    this.run = null;   // the newest run's port
    this.drawn = 0;    // its pictures on the canvas
    this.waiting = []; // reads not answered yet: {pictures, answer}
  }

  // A new start of the program: from now on only the pictures of `run`
  // (its port) go on the canvas.
  newRun(run) {
    this.run = run;
    this.drawn = 0;
    for (const { answer } of this.waiting.splice(0)) answer(this.readCanvas());
  }

  // A picture posted on a run's port.
  picture(run, picture) {
    if (run !== this.run) return;
    this.put(picture);
    ++this.drawn;
    this.answerReads();
  }

  // The canvas's picture to `answer`, once `pictures` of the newest run's
  // pictures are on it.
  read(pictures, answer) {
    this.waiting.push({ pictures, answer });
    this.answerReads();
  }

  answerReads() {
    const due = this.waiting.filter((r) => r.pictures <= this.drawn);
    if (due.length === 0) return;
    this.waiting = this.waiting.filter((r) => r.pictures > this.drawn);
    for (const { answer } of due) answer(this.readCanvas());
  }
}
