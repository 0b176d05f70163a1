// surface_views.h - the fixed view states both surface viewers are timed in.
#pragma once

#include "common/surface_controls.h"

struct View {
    int xBuyut, yBuyut, xKaydir, yKaydir;
    bool cizik, boya, egik;
    int alfa, beta;
};

// Every variable the scene reads, and no drag under way.
inline void set_view(const View& v) {
    xBuyut = v.xBuyut, yBuyut = v.yBuyut, xKaydir = v.xKaydir, yKaydir = v.yKaydir;
    cizik = v.cizik, boya = v.boya, egik = v.egik;
    alfa = v.alfa, beta = v.beta;
    Tip = 0;
    click = false;
}
