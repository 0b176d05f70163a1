// bare - the floor of a page's passes: the programs' frame loop, each pass
// clearing a page and showing it, with nothing drawn and no mouse handlers.
#include "common/drawing.h"

int main() {
    return run_frame(nullptr, nullptr, nullptr, [] {});
}
