// surface_controls.h - the menu strip, view variables and mouse callbacks that
// both surface viewers share.
//
// The strip: six boxes in the top-left corner, box k spanning x 10+14k to
// 20+14k and y 10 to 20 (screen coordinates, y down). A press strictly inside
// box 0, 1 or 2 picks the drag mode (shift, scale, rotate); boxes 3, 4 and 5
// toggle fill, perspective and edges. Any press in the strip's row (y 11-19)
// is a menu press, even one that misses every box; a press outside that row
// starts a drag, which sets the mode's pair of variables from the press
// position and the values saved at the press, so a drag never drifts.
//
// The view variables are declared here and defined by each viewer program in
// its own source file, with that program's starting values: the code below
// is the same for both viewers, only the definitions differ.
#pragma once

extern int xBuyut;     // scale factor for model x
extern int yBuyut;     // scale factor for model y and z
extern int xKaydir;    // drawing origin, pixels from the left edge
extern int yKaydir;    // drawing origin, pixels from the bottom edge (y up)
extern bool cizik;     // draw the mesh edges
extern bool boya;      // fill the mesh quads
extern bool egik;      // apply the perspective division
extern int alfa;       // turn about the y axis, whole degrees
extern int beta;       // turn about the x axis, whole degrees
extern int Tip;        // drag mode: 0 shift, 1 scale, 2 rotate
extern bool click;     // a drag is under way
extern int tmpClickX;  // window x of the press that began the drag
extern int tmpClickY;  // window y of that press (y down)
extern int tmpX;       // first of the mode's pair at that press
extern int tmpY;       // second of the mode's pair at that press

// Draws the six boxes and the white markers of the current state.
void SecmeMenusu();

// Mouse callbacks: left button pressed, cursor moved, left button released.
void click_handler(int x, int y);
void move_handler(int x, int y);
void up_handler(int x, int y);
