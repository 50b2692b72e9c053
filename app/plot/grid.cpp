// The numbered grid: the step of each axis, the numbers as exact decimals
// and their drawing in the plot.
#include "grid.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "view.h"


// Room around a number: its box reaches kPad pixels beyond the text each
// side; neighbouring boxes keep kGapX (x) or kGapY (y) pixels apart.
static const int kPad = 2, kGapX = 8, kGapY = 4;
// Lines keep at least this far apart, each way alike, and at ordinary sizes
// no more than about ten lines show per axis.
static const int kMinSpace = 50;

// The room the numbers keep, in the units they are measured in.
struct GRID_ROOM {
    double pad, gap_x, gap_y, min_space;
};
// In the toolkit's pixels; for a figure's font in proportion to its cell:
// about two digits between numbers of x, lines at least two cells apart.
static GRID_ROOM RoomOf(const GRID_METRICS *m) {
    if (!m) return {kPad, kGapX, kGapY, kMinSpace};
    return {0.125 * m->cell, 1.0 * m->cell, 0.25 * m->cell, 2.0 * m->cell};
}

// 10^k as exactly as a double holds it.
static double Pow10(int k) {
    static const double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (k >= 0 && k <= 22) return exact[k];
    return std::pow(10.0, k);
}

// n * 10^k, rounded once where the power is exact.
static double ValueOf(long long n, int k) {
    if (k >= 0) return double(n) * Pow10(k);
    if (k >= -22) return double(n) / Pow10(-k);
    return double(n) * Pow10(k);
}

// ---------------------------------------------------------------- numbers

// Decimals that n * 10^k needs to be written exactly.
static int DecimalsNeeded(long long n, int k) {
    if (n == 0) return 0;
    while (n % 10 == 0) {
        n /= 10;
        k++;
    }
    return k < 0 ? -k : 0;
}

static int Digits(long long n, char *out) {
    unsigned long long u = n < 0 ? 0ULL - (unsigned long long)n : (unsigned long long)n;
    char rev[24];
    int len = 0;
    do {
        rev[len++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    for (int i = 0; i < len; i++) out[i] = rev[len - 1 - i];
    out[len] = '\0';
    return len;
}

// Fixed form with d decimals (d >= the decimals n * 10^k needs).
static void FixedText(long long n, int k, int d, char *text) {
    char digits[24];
    int len = Digits(n, digits);
    char *p = text;
    if (n < 0) *p++ = '-';
    if (k >= 0) {
        std::memcpy(p, digits, len);
        p += len;
        // zero is one digit whatever the step's power
        for (int i = 0; n != 0 && i < k && p - text < GRID_TEXT - 2 - d; i++) *p++ = '0';
        if (d > 0) {
            *p++ = '.';
            for (int i = 0; i < d; i++) *p++ = '0';
        }
    } else {
        // the point sits -k digits from the right; leading zeros as needed
        int frac = -k;
        int whole = len - frac;
        if (whole <= 0) {
            *p++ = '0';
        } else {
            std::memcpy(p, digits, whole);
            p += whole;
        }
        if (d > 0) {
            *p++ = '.';
            for (int i = 0; i < d; i++) {
                int idx = whole + i;  // digit index in `digits`; negative: a leading zero
                *p++ = (idx >= 0 && idx < len) ? digits[idx] : '0';
            }
        }
    }
    *p = '\0';
}

// Exponent form with d decimals in the mantissa.
static void ExponentText(long long n, int k, int d, char *text) {
    char digits[24];
    int len = Digits(n, digits);
    int e = n == 0 ? 0 : len - 1 + k;
    char *p = text;
    if (n < 0) *p++ = '-';
    *p++ = digits[0];
    if (d > 0) {
        *p++ = '.';
        for (int i = 1; i <= d; i++) *p++ = i < len ? digits[i] : '0';
    }
    std::snprintf(p, GRID_TEXT - (p - text), "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
}

// Mantissa decimals of n * 10^k in exponent form, to be exact.
static int MantissaDecimals(long long n) {
    if (n == 0) return 0;
    char digits[24];
    int len = Digits(n, digits);
    while (len > 1 && digits[len - 1] == '0') len--;
    return len - 1;
}

void GridFormat(const long long *n, int count, int k, char (*text)[GRID_TEXT]) {
    int d = 0;
    for (int i = 0; i < count; i++) {
        int need = DecimalsNeeded(n[i], k);
        if (need > d) d = need;
    }
    bool fits = true;
    for (int i = 0; i < count && fits; i++) {
        // digits before the point, the sign, the point and the decimals
        char digits[24];
        int len = Digits(n[i], digits);
        int whole = n[i] == 0 ? 1 : k >= 0 ? len + k : (len + k > 0 ? len + k : 1);
        int chars = whole + (n[i] < 0) + (d > 0 ? d + 1 : 0);
        if (chars > 7) fits = false;
    }
    if (fits) {
        for (int i = 0; i < count; i++) FixedText(n[i], k, d, text[i]);
        return;
    }
    int md = 0;
    for (int i = 0; i < count; i++) {
        int need = MantissaDecimals(n[i]);
        if (need > md) md = need;
    }
    for (int i = 0; i < count; i++) ExponentText(n[i], k, md, text[i]);
}

// ---------------------------------------------------------------- step

// Box of a number along its axis, kept inside pixels 0 .. last: from *lo to
// *hi inclusive, centred on pixel p where it can be.
static void Place(double p, int size, int last, int *lo, int *hi) {
    int start = int(std::floor(p + 0.5)) - size / 2;
    if (start + size - 1 > last) start = last - size + 1;
    if (start < 0) start = 0;
    *lo = start;
    *hi = start + size - 1;
}

// The numbers of the axis at step mantissa * 10^k, measured; false when the
// step gives no line or too many.
static bool Fill(double lo, double hi, int last, int vertical, int mantissa, int k, const GRID_METRICS *m,
                 GRID_AXIS *axis) {
    const double step = mantissa * Pow10(k);
    if (!std::isfinite(step) || step <= 0) return false;
    const double i_lo = std::ceil(lo / step), i_hi = std::floor(hi / step);
    if (!(i_hi >= i_lo) || i_hi - i_lo + 1 > double(GRID_MAX_LINES) || std::fabs(i_lo) > 1e15 ||
        std::fabs(i_hi) > 1e15)
        return false;
    long long n[GRID_MAX_LINES];
    int count = 0;
    for (double i = i_lo; i <= i_hi; i++) {
        long long ni = (long long)i * mantissa;
        // i * step may round just outside the range at its ends
        double v = ValueOf(ni, k);
        if (v < lo || v > hi) continue;
        n[count++] = ni;
    }
    if (count == 0) return false;
    axis->count = count;
    axis->mantissa = mantissa;
    axis->exponent = k;
    GridFormat(n, count, k, axis->text);
    // each line where its number says, to the last bit
    const double scale = last / (hi - lo);
    for (int i = 0; i < count; i++) {
        axis->value[i] = std::strtod(axis->text[i], nullptr);
        axis->pixel[i] = (axis->value[i] - lo) * scale;
    }
    if (m) {
        const INT16 th = INT16(std::ceil(m->cell));
        const double pad = RoomOf(m).pad;
        for (int i = 0; i < count; i++)
            axis->extent[i] = vertical ? th : INT16(std::ceil(m->width(axis->text[i], m->cell) + 2 * pad));
        return true;
    }
    const INT16 th = YTextHeight("0", GRID_FONT);
    for (int i = 0; i < count; i++)
        axis->extent[i] = vertical ? th : INT16(YTextWidth(axis->text[i], GRID_FONT) + 2 * kPad);
    return true;
}

// Whether neighbouring numbers keep their distance, placed as drawn.
static bool KeepApart(const GRID_AXIS *axis, int last, int vertical, const GRID_METRICS *m) {
    const GRID_ROOM room = RoomOf(m);
    const double gap = vertical ? room.gap_y : room.gap_x;
    int prev_hi = 0;
    for (int i = 0; i < axis->count; i++) {
        int lo, hi;
        Place(axis->pixel[i], axis->extent[i], last, &lo, &hi);
        if (i > 0 && lo - prev_hi - 1 < gap) return false;
        prev_hi = hi;
    }
    return true;
}

void GridChooseAxis(double lo, double hi, int last, int vertical, GRID_AXIS *axis) {
    GridChooseAxisIn(lo, hi, last, vertical, nullptr, axis);
}

void GridChooseAxisIn(double lo, double hi, int last, int vertical, const GRID_METRICS *m, GRID_AXIS *axis) {
    axis->count = 0;
    if (!(lo < hi) || !std::isfinite(hi - lo) || last < 1) return;
    const double width = hi - lo;
    double min_space = RoomOf(m).min_space;
    if (last / 10.0 > min_space) min_space = last / 10.0;
    // the smallest step that keeps lines min_space pixels apart (divided
    // first where the product would pass the largest double)
    double least = width * min_space / last;
    if (!std::isfinite(least)) least = width / last * min_space;
    int k = int(std::floor(std::log10(least))) - 1;
    static const int mantissas[3] = {1, 2, 5};
    GRID_AXIS fallback;
    fallback.count = 0;
    bool beyond = false;  // the steps have grown past the range
    for (int tries = 0; tries < 60 && !beyond; tries++, k++) {
        for (int mantissa : mantissas) {
            const double step = mantissa * Pow10(k);
            if (step < least) continue;
            if (!Fill(lo, hi, last, vertical, mantissa, k, m, axis)) {
                // a step larger than the range may give no line at all
                beyond = step > width;
                if (beyond) break;
                continue;
            }
            if (KeepApart(axis, last, vertical, m)) return;
            fallback = *axis;
        }
    }
    // a plot too small for two numbers: one line, the one nearest the middle
    if (fallback.count == 0) {
        axis->count = 0;
        return;
    }
    *axis = fallback;
    int best = 0;
    for (int i = 1; i < axis->count; i++)
        if (std::fabs(axis->pixel[i] - last / 2.0) < std::fabs(axis->pixel[best] - last / 2.0)) best = i;
    axis->value[0] = axis->value[best];
    axis->pixel[0] = axis->pixel[best];
    axis->extent[0] = axis->extent[best];
    std::memcpy(axis->text[0], axis->text[best], GRID_TEXT);
    axis->count = 1;
}

void GridForView(const PLOT_VIEW &v, GRID_AXIS *gx, GRID_AXIS *gy, const GRID_METRICS *m) {
    GridChooseAxisIn(v.xmin, v.xmax, v.wsize, 0, m, gx);
    GridChooseAxisIn(v.ymin, v.ymax, v.hsize, 1, m, gy);
}

// ---------------------------------------------------------------- placing and drawing

void GridNumberBoxes(const PLOT_VIEW &v, const GRID_AXIS *gx, const GRID_AXIS *gy, GRID_BOX *bx, GRID_BOX *by, char *shown_x,
                     char *shown_y) {
    const INT16 th = YTextHeight("0", GRID_FONT);
    const INT16 wsize = v.wsize, hsize = v.hsize;
    const int band_top = hsize - th;  // first row of the numbers along the bottom
    int left_width = 0;               // widest number along the left edge
    for (int i = 0; i < gx->count; i++) {
        int lo, hi;
        Place(gx->pixel[i], gx->extent[i], wsize, &lo, &hi);
        bx[i] = {INT16(lo), INT16(band_top), gx->extent[i], th};
        shown_x[i] = 1;
    }
    int kept_y = 0;
    for (int i = 0; i < gy->count; i++) {
        int lo, hi;
        // rows count downward from the top
        Place(hsize - gy->pixel[i], th, hsize, &lo, &hi);
        INT16 w = INT16(YTextWidth(gy->text[i], GRID_FONT) + 2 * kPad);
        by[i] = {0, INT16(lo), w, th};
        // clear of the numbers along the bottom
        shown_y[i] = hi < band_top - kGapY ? 1 : 0;
        if (shown_y[i]) {
            kept_y++;
            if (w > left_width) left_width = w;
        }
    }
    if (kept_y == 0 && gy->count > 0) {
        // the only number of y stays; the numbers of x beside it give way
        for (int i = 0; i < gy->count; i++) shown_y[i] = 1;
        for (int i = 0; i < gy->count; i++)
            if (by[i].width > left_width) left_width = by[i].width;
        for (int i = 0; i < gx->count; i++)
            if (bx[i].x < left_width + kGapX) shown_x[i] = 0;
    }
}

YTColor GridColor() {
    static YTColor color;
    static bool made;
    if (!made) {
        color = YAllocColor(224, 224, 224);
        made = true;
    }
    return color;
}
