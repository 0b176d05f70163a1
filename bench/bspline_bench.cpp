// One pass of bspline_edit with 4 to 99 seeded points on the page: the
// growth of a pass with the point count.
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

void scene() { SahneCiz(); }

}  // namespace

int main(int argc, char** argv) {
    for (int count : {4, 10, 25, 50, 75, 99})
        add_scene("bspline_edit/points_" + std::to_string(count), [count] { place(count); }, scene);
    return scene_main(argc, argv);
}
