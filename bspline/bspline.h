// bspline.h - the point list of the B-spline editor and the drawing of its
// uniform cubic B-spline.
//
// Points are window pixels (origin top left, y downward), stored exactly as
// the mouse gives them: no clipping, no rounding, duplicates allowed. The list
// keeps them in the order they were added, which is the curve order.
//
// Every add and every removal writes one line on standard output, "Ekle N" or
// "Cikar N" with the new count N, flushed at once. Refusals (an add at 99
// points, a remove or move on an empty list) are silent.
#pragma once

// One control point in pixels. No constructor: a slot holds whatever its
// storage held until Degistir writes it.
class Nokta {
public:
    int getX() const { return x; }
    int getY() const { return y; }
    void Degistir(int x, int y);

private:
    int x;
    int y;
};

class BSpline {
public:
    static constexpr int kKapasite = 100;  // slots allocated
    static constexpr int kEnFazla = 99;    // points the list ever holds

    // Allocates the storage for 100 points, zeroed; it is kept for the life
    // of the process. The count is not touched.
    BSpline();
    BSpline(const BSpline&) = delete;
    BSpline& operator=(const BSpline&) = delete;

    // Empties the list.
    static void Basla();

    // Appends (x, y) unless 99 points are present.
    void NoktaEkle(int x, int y);
    // Removes the point nearest to (x, y), keeping the order of the rest.
    void NoktaCikar(int x, int y);
    // Moves the point nearest to (x, y) onto (x, y).
    void NoktaDegistir(int x, int y);

    // Each point as a white 5 x 5 square outline.
    void NoktaCiz() const;
    // The control polygon in dark gray, through the points in list order.
    void DogruCiz() const;
    // One segment per four consecutive points, 100 lines each, alternating
    // light red and yellow from the first segment on.
    void SplineCiz() const;

    Nokta* Noktalar;         // slots 0 .. NoktaSayisi - 1 in use
    static int NoktaSayisi;  // shared by the class: the program has one list

private:
    // Index of the point nearest to (x, y); the lowest index wins a tie.
    int EnYakin(int x, int y) const;
};

// One coordinate of a uniform cubic B-spline segment at parameter t, from the
// same coordinate p[0..3] of its four (IV) control points: in power form,
// (k3 t^3) / 6 + (k2 t^2) / 2 + (k1 t) / 2 + k0 / 6 in double with t a float,
// truncated toward zero. The coefficients are 32-bit integers: control points
// within +-2^28 keep them in range (mouse positions are 0-65535). A value
// beyond +-2^30, which only a t far outside 0-1 can give, comes back as 0.
int spline_IV(const int* p, float t);
