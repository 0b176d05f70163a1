// overlap.h - the drag state, mouse callbacks and scene of drag_overlap.
//
// Everything is in screen coordinates (y downward). Shapes are four points
// held as eight ints, x0, y0, x1, y1, x2, y2, x3, y3, the form fillpoly takes.
// The rectangle seems to pass through the quadrilateral along x = 350: left
// of that line it lies behind, right of it in front.
#pragma once

extern int x, y;          // offset of the rectangle from its base position
extern bool surukle;      // left button held since a press in the window
extern int refx, refy;    // cursor at the last press
extern int farkx, farky;  // cursor movement since the last press
extern int tx, ty;        // offset at the last press

// A press anywhere starts a drag from the current offset.
void click_handler(int mx, int my);
// During a drag, the offset follows the cursor's movement since the press.
void move_handler(int mx, int my);
// A release ends the drag at the offset of the last move; its own position
// is not used.
void up_handler(int mx, int my);

// Sets quad and box to the shapes of the start: the fixed quadrilateral
// (200, 200), (500, 250), (500, 450), (200, 500) and the rectangle at offset
// (0, 0), (400, 200)-(700, 400).
void BaslangicSekilleri(int* quad, int* box);

// Fills moved with box shifted by the offset, and front with the part of
// moved right of x = 350 (all x set to 0 once nothing is left there).
void Hesapla(int* box, int* moved, int* front);

// One whole scene: the moved rectangle, the quadrilateral over it, then the
// front part of the rectangle over both.
void SahneCiz(int* quad, int* box, int* moved, int* front);
