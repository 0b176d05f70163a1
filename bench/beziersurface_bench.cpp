// One pass of bezier_surface at fixed views: the start view (edges only),
// fill on, perspective on, turned.
#include <string>

#include "bench/scene_bench.h"
#include "bench/surface_views.h"
#include "beziersurface/patch.h"
#include "beziersurface/viewer.h"

namespace {

void add(const std::string& name, const View& v) {
    add_scene("bezier_surface/" + name, [v] { set_view(v); }, SahneCiz);
}

}  // namespace

int main(int argc, char** argv) {
    build_patch();
    add("start_edges", {100, 100, 200, 200, true, false, false, 0, 0});
    add("fill_edges", {100, 100, 200, 200, true, true, false, 0, 0});
    add("fill_perspective", {100, 100, 200, 200, true, true, true, 0, 0});
    add("fill_turned", {100, 100, 400, 300, true, true, false, -30, 30});
    add("fill_perspective_turned", {100, 100, 400, 300, true, true, true, -30, 30});
    return scene_main(argc, argv);
}
