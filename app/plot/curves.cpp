// The table of curves: f in black, g in white, on screen and in reports.
#include "curves.h"

#include "view.h"

PLOT_CURVE curve_table[CURVE_COUNT] = {
    {'f', "f(x)", &expr[0], &black, 0x000000, nullptr, nullptr},
    {'g', "g(x)", &expr[1], &white, 0xFFFFFF, nullptr, nullptr},
};

int CurveShown(int ii) {
    const YOBJECT field = curve_table[ii].field;
    return field && YIsEditValidated(field) ? 1 : 0;
}

void CurvesShown(int shown[CURVE_COUNT]) {
    for (int ii = 0; ii < CURVE_COUNT; ii++) shown[ii] = CurveShown(ii);
}
