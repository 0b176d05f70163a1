// One pass of surface_view at fixed views: the start view (edges only), fill
// on, perspective on, turned; and fill with edges from a quarter to eight
// times the start scale, where most of the tube leaves the page.
#include <string>

#include "bench/scene_bench.h"
#include "bench/surface_views.h"
#include "surface/surface_mesh.h"
#include "surface/surface_render.h"

namespace {

SurfaceMesh mesh;

void scene() { SahneCiz(mesh); }

void add(const std::string& name, const View& v) {
    add_scene("surface_view/" + name, [v] { set_view(v); }, scene);
}

}  // namespace

int main(int argc, char** argv) {
    add("start_edges", {200, 150, 200, 300, true, false, false, 0, 0});
    add("fill_edges", {200, 150, 200, 300, true, true, false, 0, 0});
    add("fill_only", {200, 150, 200, 300, false, true, false, 0, 0});
    add("fill_perspective", {200, 150, 200, 300, true, true, true, 0, 0});
    add("fill_turned", {200, 150, 200, 300, true, true, false, -30, 25});
    add("fill_perspective_turned", {200, 150, 200, 300, true, true, true, -30, 25});
    // Scale in eighths of the start view, centred.
    for (int eighths : {2, 4, 8, 16, 32, 64})
        add("scale_x" + std::to_string(eighths) + "_8",
            {200 * eighths / 8, 150 * eighths / 8, 400, 300, true, true, false, -30, 25});
    return scene_main(argc, argv);
}
