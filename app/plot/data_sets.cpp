// The data sets of the plot, and what the fit of the y range and the
// read-out ask of their points.
#include "data_sets.h"

unsigned DataSetRgb(int k, int paper) {
    // on grey: deep red, blue, green, purple, brown
    static const unsigned screen[5] = {0xC00000, 0x0000C0, 0x006400, 0x800080, 0x8B4513};
    // on white: bluish green, reddish purple, orange, sky blue, ochre
    static const unsigned white[5] = {0x009E73, 0xCC79A7, 0xE69F00, 0x56B4E9, 0x8C6D00};
    // picked as a pointer: GCC 12's bounds sanitizer miscompiles an index
    // into a conditional of two arrays
    const unsigned *table = paper ? white : screen;
    return table[unsigned(k) % 5];
}

long DataYExtent(const DATA_SET &set, double x_lo, double x_hi, double *lo, double *hi) {
    long n = 0;
    for (size_t i = 0; i < set.x.size(); i++) {
        if (!(set.x[i] >= x_lo && set.x[i] <= x_hi)) continue;
        const double y = set.y[i];
        if (y < *lo) *lo = y;
        if (y > *hi) *hi = y;
        n++;
    }
    return n;
}

long DataNearest(const DATA_SET &set, double x, double y, double x_unit, double y_unit, double radius) {
    long best = -1;
    double best_d2 = radius * radius;
    for (size_t i = 0; i < set.x.size(); i++) {
        const double u = (set.x[i] - x) / x_unit, v = (set.y[i] - y) / y_unit;
        const double d2 = u * u + v * v;
        if (d2 <= best_d2) {
            best_d2 = d2;
            best = long(i);
        }
    }
    return best;
}
