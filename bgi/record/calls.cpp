#include "bgi/record/calls.h"

#include "bgi/raster/raster.h"

namespace bgi {

template <class Target>
void draw_call(const Call& c, const int* corners, const CallState& s, Target& t) {
    switch (c.kind) {
        case Call::Clear: t.span(0, kWidth * kHeight, 0u); break;
        case Call::Line: draw_line(t, c.a[0], c.a[1], c.a[2], c.a[3], line_rgb(s)); break;
        case Call::Rectangle: draw_rectangle(t, c.a[0], c.a[1], c.a[2], c.a[3], line_rgb(s)); break;
        case Call::Polygon: {
            // No corners given: the program passed none, and nothing was drawn.
            const int n = c.a[2];
            if (n < 1) break;
            const int* pts = corners + c.a[1];
            fill_polygon(t, pts, n, fill_rgb(s));
            t.outline();
            draw_polygon(t, pts, n, line_rgb(s));
            break;
        }
        default: break;
    }
}

template void draw_call(const Call&, const int*, const CallState&, PageTarget&);
template void draw_call(const Call&, const int*, const CallState&, CoverTarget&);

void apply(const Call& c, const int* corners, CallState& s, Page* pages) {
    switch (c.kind) {
        case Call::ActivePage: if (valid_page(c.a[0])) s.active = c.a[0]; break;
        case Call::VisualPage: if (valid_page(c.a[0])) s.visual = c.a[0]; break;
        case Call::Colour: s.colour = c.a[0]; break;
        case Call::FillStyle: s.fill_pattern = c.a[0], s.fill_colour = c.a[1]; break;
        default: {
            PageTarget t(pages[s.active]);
            draw_call(c, corners, s, t);
            break;
        }
    }
}

}  // namespace bgi
