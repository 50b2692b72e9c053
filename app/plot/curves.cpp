// The table of curves: f in black, g in white on screen; on paper a dark
// blue and a vermilion, apart for colour-blind readers and in grey print.
#include "curves.h"

#include "view.h"

PLOT_CURVE curve_table[CURVE_COUNT] = {
    {'f', "f(x)", &expr[0], &black, 0x0B3C8C, nullptr, nullptr},
    {'g', "g(x)", &expr[1], &white, 0xD55E00, nullptr, nullptr},
};

int CurveShown(int ii) {
    const YOBJECT field = curve_table[ii].field;
    return field && YIsEditValidated(field) ? 1 : 0;
}

void CurvesShown(int shown[CURVE_COUNT]) {
    for (int ii = 0; ii < CURVE_COUNT; ii++) shown[ii] = CurveShown(ii);
}
