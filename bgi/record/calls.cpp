#include "bgi/record/calls.h"

#include "bgi/raster/raster.h"

namespace bgi {

void apply(const Call& c, const int* corners, CallState& s, Page* pages) {
    switch (c.kind) {
        case Call::ActivePage: if (valid_page(c.a[0])) s.active = c.a[0]; break;
        case Call::VisualPage: if (valid_page(c.a[0])) s.visual = c.a[0]; break;
        case Call::Clear: clear_page(pages[s.active]); break;
        case Call::Colour: s.colour = c.a[0]; break;
        case Call::FillStyle: s.fill_pattern = c.a[0], s.fill_colour = c.a[1]; break;
        case Call::Line: draw_line(pages[s.active], c.a[0], c.a[1], c.a[2], c.a[3], line_rgb(s)); break;
        case Call::Rectangle: draw_rectangle(pages[s.active], c.a[0], c.a[1], c.a[2], c.a[3], line_rgb(s)); break;
        case Call::Polygon: {
            // No corners given: the program passed none, and nothing was drawn.
            const int n = c.a[2];
            if (n < 1) break;
            const int* pts = corners + c.a[1];
            fill_polygon(pages[s.active], pts, n, fill_rgb(s));
            draw_polygon(pages[s.active], pts, n, line_rgb(s));
            break;
        }
    }
}

}  // namespace bgi
