// The view variables with surface_view's starting values: scales 200 and
// 150, origin (200, 300), edges on, fill and perspective off, shift mode.
#include "common/surface_controls.h"

int xBuyut = 200;
int yBuyut = 150;
int xKaydir = 200;
int yKaydir = 300;
bool cizik = true;
bool boya = false;
bool egik = false;
int alfa = 0;
int beta = 0;
int Tip = 0;
bool click = false;
int tmpClickX = 0;
int tmpClickY = 0;
int tmpX = 0;
int tmpY = 0;
