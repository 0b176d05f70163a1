// surface_controls_state.h - puts the shared view variables back to the
// values a viewer starts with; the first call records them.
#pragma once

#include "common/surface_controls.h"

namespace fuzz {

inline void reset_view() {
    struct View {
        int xb, yb, xk, yk;
        bool ciz, boy, eg;
        int a, b, tip;
        bool cl;
        int tcx, tcy, tx, ty;
    };
    static const View start{xBuyut, yBuyut, xKaydir, yKaydir, cizik, boya, egik, alfa, beta, Tip, click,
                            tmpClickX, tmpClickY, tmpX, tmpY};
    xBuyut = start.xb, yBuyut = start.yb, xKaydir = start.xk, yKaydir = start.yk;
    cizik = start.ciz, boya = start.boy, egik = start.eg;
    alfa = start.a, beta = start.b, Tip = start.tip, click = start.cl;
    tmpClickX = start.tcx, tmpClickY = start.tcy, tmpX = start.tx, tmpY = start.ty;
}

}  // namespace fuzz
