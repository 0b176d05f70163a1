// One pass of bezier_edit and bezier_mirror at their start curve.
#include "bench/scene_bench.h"
#include "beziercurve/editor.h"

int main(int argc, char** argv) {
    add_scene("bezier_edit/start", [] { BaslangicNoktalari(); yeniTop = false; }, [] { SahneCiz(Egri::Duz); });
    add_scene("bezier_mirror/start", [] { BaslangicNoktalari(); yeniTop = false; }, [] { SahneCiz(Egri::Ayna); });
    return scene_main(argc, argv);
}
