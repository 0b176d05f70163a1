#include "beziersurface/viewer.h"

#include <limits>

#include "common/drawing.h"
#include "common/pixel.h"
#include "common/surface_controls.h"

// The view state of this program, with its starting values.
int xBuyut = 100;
int yBuyut = 100;
int xKaydir = 200;
int yKaydir = 200;
bool cizik = true;
bool boya = false;
bool egik = false;
int alfa = 0;
int beta = 0;
int Tip = 0;
bool click = false;
int tmpClickX = 0;
int tmpClickY = 0;
int tmpX = 0;
int tmpY = 0;

Point3 transformed[kPatchSize][kPatchSize];

namespace {

constexpr double kPi = 3.14159;
constexpr int kLast = kPatchSize - 1;

double radians(int degrees) { return degrees * kPi / 180; }

// A face corner: the flip to screen rows comes before the truncation.
bool face_corner(const Point3& p, int* corner) {
    return to_pixel(p.x, corner[0]) && to_pixel(flip_y(static_cast<double>(p.y)), corner[1]);
}

// An edge end: truncated first, and dogru flips it to screen rows.
bool edge_end(const Point3& p, int& x, int& y) {
    return to_pixel(p.x, x) && to_pixel(p.y, y);
}

// Cell (i, j), with corners (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1),
// shaded red to orange by how squarely it faces the viewer, when it does.
void draw_face(int i, int j) {
    int corners[8];
    if (!face_corner(transformed[i][j], corners) || !face_corner(transformed[i + 1][j], corners + 2) ||
        !face_corner(transformed[i + 1][j + 1], corners + 4) || !face_corner(transformed[i][j + 1], corners + 6))
        return;
    const float c = facing(transformed[i][j], transformed[i][j + 1], transformed[i + 1][j]);
    // Strictly: a cell seen edge-on is not filled.
    if (!(c > 0)) return;
    // c <= 1, so green and blue stay within 0-200 and 0-100.
    const int green = static_cast<int>(200 * static_cast<double>(c));
    const int blue = static_cast<int>(100 * static_cast<double>(c));
    Renk(COLOR(255, green, blue));
    fillpoly(4, corners);
}

void draw_edge(const Point3& a, const Point3& b) {
    int x1, y1, x2, y2;
    if (edge_end(a, x1, y1) && edge_end(b, x2, y2)) dogru(x1, y1, x2, y2);
}

// Every grid line segment once: along and across from each point, then the
// far row and the far column, one segment each per i.
void draw_edges() {
    for (int i = 0; i < kLast; ++i) {
        for (int j = 0; j < kLast; ++j) {
            draw_edge(transformed[i][j], transformed[i][j + 1]);
            draw_edge(transformed[i][j], transformed[i + 1][j]);
        }
        draw_edge(transformed[kLast][i], transformed[kLast][i + 1]);
        draw_edge(transformed[i][kLast], transformed[i + 1][kLast]);
    }
}

}  // namespace

void transform_patch() {
    const Turn a = turn_of(radians(alfa));
    const Turn b = turn_of(radians(beta));
    for (int i = 0; i < kPatchSize; ++i) {
        for (int j = 0; j < kPatchSize; ++j) {
            const Point3& p = patch[i][j];
            // Depth is scaled with y, by yBuyut.
            const Point3 s = {static_cast<float>(static_cast<double>(xBuyut) * p.x),
                              static_cast<float>(static_cast<double>(yBuyut) * p.y),
                              static_cast<float>(static_cast<double>(yBuyut) * p.z)};
            Point3 q = turn_about_x(turn_about_y(s, a), b);
            // A point the eye does not see gets no image; NaN keeps every
            // face and edge touching it off the page (to_pixel refuses it).
            if (egik) {
                if (eye_sees(q.z)) project_from_eye(q);
                else q.x = q.y = std::numeric_limits<float>::quiet_NaN();
            }
            transformed[i][j] = {static_cast<float>(static_cast<double>(q.x) + xKaydir),
                                 static_cast<float>(static_cast<double>(q.y) + yKaydir), q.z};
        }
    }
}

void draw_patch() {
    Renk(GREEN);
    dogru(0, yKaydir, 800, yKaydir);
    dogru(xKaydir, 0, xKaydir, 600);

    // No depth sorting: a later cell paints over an earlier one.
    if (boya) {
        for (int i = 0; i < kLast; ++i)
            for (int j = 0; j < kLast; ++j) draw_face(i, j);
    }

    // White stays the current colour at the end of every pass, edges or not.
    Renk(WHITE);
    if (cizik) draw_edges();
}

void SahneCiz() {
    transform_patch();
    SecmeMenusu();
    draw_patch();
}
