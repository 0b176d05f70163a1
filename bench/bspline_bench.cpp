// One pass of bspline_edit with 4 to 99 seeded points on the page: the
// growth of a pass with the point count. Scattered points are the heavy
// case (every segment crosses the page); a path of points clicked one after
// another, a few pixels apart, is the usual one.
#include <cmath>
#include <random>
#include <string>

#include "bench/scene_bench.h"
#include "bspline/editor.h"

namespace {

void place(int count) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> px(30, 770), py(40, 570);
    BSpline::NoktaSayisi = count;
    for (int i = 0; i < count; ++i) {
        const int nx = px(rng);
        bSpline.Noktalar[i].Degistir(nx, py(rng));
    }
    NeYapacagiz = Ekle;
    basma = false;
}

// Points clicked along a spiral out from the middle, about 12 pixels apart.
void place_path(int count) {
    BSpline::NoktaSayisi = count;
    double angle = 0, radius = 20;
    for (int i = 0; i < count; ++i) {
        bSpline.Noktalar[i].Degistir(400 + static_cast<int>(radius * std::cos(angle)),
                                     300 + static_cast<int>(radius * std::sin(angle)));
        angle += 12 / radius;
        radius += 1.6;
    }
    NeYapacagiz = Ekle;
    basma = false;
}

void scene() { SahneCiz(); }

}  // namespace

int main(int argc, char** argv) {
    for (int count : {4, 10, 25, 50, 75, 99})
        add_scene("bspline_edit/points_" + std::to_string(count), [count] { place(count); }, scene);
    add_scene("bspline_edit/path_99", [] { place_path(99); }, scene);
    return scene_main(argc, argv);
}
