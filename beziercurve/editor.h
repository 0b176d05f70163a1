// editor.h - the state, mouse callbacks and scene shared by the two Bezier
// curve editors, bezier_edit and bezier_mirror.
//
// The four control points live in y-up coordinates (screen y = 600 - y) so
// that a point placed with the mouse is drawn under the cursor. They only
// ever hold whole numbers: the start values are whole and the mouse gives
// integers.
#pragma once

extern float x[4];     // x of P0-P3
extern float y[4];     // y of P0-P3, y-up
extern bool yeniTop;   // left button held since a press in the window

// The starting curve: (0, 0), (-200, 300), (400, 200), (400, 400) around the
// axes' crossing at (300, 100).
void BaslangicNoktalari();

// A press moves the nearest control point to the cursor and starts a drag.
void click_handler(int mx, int my);
// During a drag, each move again moves the nearest point to the cursor.
void move_handler(int mx, int my);
// A release ends the drag wherever it is.
void up_handler(int mx, int my);

// Which of the two editors draws.
enum class Egri {
    Duz,   // bezier_edit: the curve alone, light red
    Ayna,  // bezier_mirror: red curve, brown mirror image in the diagonal
};

// One whole scene: axes, control polygon, markers, curve.
void SahneCiz(Egri egri);
