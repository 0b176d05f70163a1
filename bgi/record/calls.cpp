/*
 * Carries out one call through its kCalls entry.
 */
#include "bgi/record/calls.h"

namespace bgi {

void apply(const Call& c, const int* pool, CallState& s, Page* pages) {
    const CallEntry& e = kCalls[c.kind];
    if (e.set) e.set(s, c);
    // Calls that draw nothing may pass null pages.
    if (e.draw.onto_page) {
        PageTarget t(pages[s.active]);
        e.draw(t, c, pool, s);
    }
}

}  // namespace bgi
