// One pass of drag_overlap with the rectangle at several offsets: at rest,
// pushed up, straddling the cut at x = 350, wholly behind, and far off the page.
#include <string>

#include "bench/scene_bench.h"
#include "overlap/overlap.h"

namespace {

int quad[8], box[8], moved[8], front[8];

void add(const std::string& name, int ox, int oy) {
    add_scene(
        "drag_overlap/" + name, [ox, oy] {
            BaslangicSekilleri(quad, box);
            x = ox, y = oy, surukle = false;
        },
        [] { SahneCiz(quad, box, moved, front); });
}

}  // namespace

int main(int argc, char** argv) {
    add("rest", 0, 0);
    add("up_100_150", 100, -150);
    add("straddling_-200_50", -200, 50);
    add("behind_-400_100", -400, 100);
    add("off_page_-5000_-5000", -5000, -5000);
    return scene_main(argc, argv);
}
