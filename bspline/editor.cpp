/*
 * Turns mouse events into edits of one global point list and draws it. A press sets the mode or
 * edits a point, the held flag lets later moves drag, and each pass redraws from the list.
 */
#include "bspline/editor.h"

#include "bgi/graphics.h"

Mod NeYapacagiz = Ekle;
bool basma = false;
BSpline bSpline;

void SecmeMenusu() {
    setcolor(GREEN);
    rectangle(10, 10, 20, 20);
    setcolor(RED);
    rectangle(24, 10, 34, 20);
    setcolor(BLUE);
    rectangle(38, 10, 48, 20);
}

void click_handler(int x, int y) {
    if (10 < y && y < 20) {
        // Box interiors only: the outline pixels select nothing.
        if (38 < x && x < 48)
            NeYapacagiz = Tasi;
        else if (24 < x && x < 34)
            NeYapacagiz = Cikar;
        else if (10 < x && x < 20)
            NeYapacagiz = Ekle;
        // Leaves before basma is set, so a press in the band, even between boxes (x = 22, y = 15),
        // starts no drag.
        return;
    }
    basma = true;
    switch (NeYapacagiz) {
    case Ekle: bSpline.NoktaEkle(x, y); break;
    case Cikar: bSpline.NoktaCikar(x, y); break;
    case Tasi: bSpline.NoktaDegistir(x, y); break;
    }
}

void move_handler(int x, int y) {
    // No band test: a dragged point may go into the menu rows.
    if (basma && NeYapacagiz == Tasi) bSpline.NoktaDegistir(x, y);
}

void up_handler(int, int) { basma = false; }

// Later calls paint over earlier ones, so the curve lies on top.
void SahneCiz() {
    SecmeMenusu();
    bSpline.NoktaCiz();
    bSpline.DogruCiz();
    bSpline.SplineCiz();
}
