/*
 * Carries out drawing calls one at a time. Setting calls only change the CallState; drawing calls
 * read it and paint the active page, so calls must be applied in order. Colours stay BGI values in
 * the state and become RGB when something is drawn.
 */
#include "bgi/calls.h"

#include "bgi/colour.h"
#include "bgi/raster.h"

namespace bgi {

namespace {

constexpr int kEmptyFill = 0;

bool valid_page(int n) { return n >= 0 && n < kPageCount; }

}  // namespace

void apply(const Call& c, const int* corners, CallState& s, Page* pages) {
    switch (c.kind) {
        // A page number out of range leaves the old one in place: s.active indexes pages unchecked
        // below.
        case Call::ActivePage: if (valid_page(c.a[0])) s.active = c.a[0]; break;
        case Call::VisualPage: if (valid_page(c.a[0])) s.visual = c.a[0]; break;
        case Call::Clear: clear_page(pages[s.active]); break;
        case Call::Colour: s.colour = c.a[0]; break;
        case Call::FillStyle: s.fill_pattern = c.a[0], s.fill_colour = c.a[1]; break;
        case Call::Line: draw_line(pages[s.active], c.a[0], c.a[1], c.a[2], c.a[3], colour_rgb(s.colour)); break;
        case Call::Rectangle:
            draw_rectangle(pages[s.active], c.a[0], c.a[1], c.a[2], c.a[3], colour_rgb(s.colour));
            break;
        case Call::Polygon: {
            // No corners given: the program passed none, and nothing was drawn.
            const int n = c.a[2];
            if (n < 1) break;
            // The offset a[1] counts ints, not corners.
            const int* pts = corners + c.a[1];
            // An empty fill still paints the inside, in black.
            const std::uint32_t fill = s.fill_pattern == kEmptyFill ? 0u : colour_rgb(s.fill_colour);
            fill_polygon(pages[s.active], pts, n, fill);
            // Drawn after the fill, which could otherwise cover the outline.
            draw_polygon(pages[s.active], pts, n, colour_rgb(s.colour));
            break;
        }
    }
}

}  // namespace bgi
