// The parameters of the curves and their ranges.
#include "params.h"

#include <cmath>
#include <cstdio>

#include "plot_state.h"

namespace {

// The bit of a lowercase letter, with 'a' as bit 0, so Bit('x') is 1u << 23.
constexpr unsigned Bit(char letter) { return 1u << (letter - 'a'); }

// The value in every record, so that every curve reads the same.
void Apply(PLOT_STATE *st, const PLOT_PARAM &p) {
    // Every curve gets the value, including curves whose expression does not read this letter.
    for (PLOT_CURVE &c : st->curves) SetExprParameter(&c.expr, p.letter, p.value);
}

bool RangeUsable(double lo, double hi) {
    // The width check turns away ends such as -1e308 and 1e308, whose difference overflows to
    // infinity and would break the share and position arithmetic below.
    return std::isfinite(lo) && std::isfinite(hi) && lo < hi && std::isfinite(hi - lo);
}

}  // namespace

unsigned ParamLettersOf(const Expression *e) {
    // x is the plot's own variable; p and e hold pi and Euler's number; a
    // letter the expression stores into is its own, whatever value it
    // started from
    return ExprReadsFirst(e) & ~ExprStores(e) & ~(Bit('x') | Bit('p') | Bit('e'));
}

// Keeps at most MAX_PARAMS letters, taken in alphabetical order, so any letters beyond that get no
// row.
unsigned ParamRows(unsigned letters) {
    unsigned rows = 0;
    for (int b = 0, n = 0; b < 26 && n < MAX_PARAMS; b++)
        if (letters & (1u << b)) {
            rows |= 1u << b;
            n++;
        }
    return rows;
}

// Rebuilds the list in letter order from all curves' letters. A letter already present keeps its
// record, and a new one starts at PARAM_START over PARAM_LO..PARAM_HI with NaN fitted and error.
// It returns 1 only when the letters or their order change.
int UpdateParams(PLOT_STATE *st) {
    unsigned letters = 0;
    for (const PLOT_CURVE &c : st->curves) letters |= c.param_letters;
    letters = ParamRows(letters);
    // The rebuilt list is built apart, because FindParam still reads the old st->params while the
    // loop runs.
    PLOT_PARAM kept[MAX_PARAMS];
    int n = 0, changed = 0;
    for (int b = 0; b < 26; b++) {
        if (!(letters & (1u << b))) continue;
        const char letter = char('a' + b);
        const int old = FindParam(st, letter);
        kept[n] = old >= 0 ? st->params[old] : PLOT_PARAM{letter, PARAM_START, PARAM_LO, PARAM_HI, NAN, NAN};
        // The comparison is slot by slot, so adding a letter before others shifts them and counts
        // as a change.
        if (n >= st->n_params || st->params[n].letter != letter) changed = 1;
        n++;
    }
    if (n != st->n_params) changed = 1;
    for (int i = 0; i < n; i++) st->params[i] = kept[i];
    st->n_params = n;
    for (int i = 0; i < st->n_params; i++) Apply(st, st->params[i]);
    return changed;
}

int FindParam(const PLOT_STATE *st, int letter) {
    for (int i = 0; i < st->n_params; i++)
        if (st->params[i].letter == letter) return i;
    return -1;
}

int SetParamValue(PLOT_STATE *st, int i, double v) {
    PLOT_PARAM &p = st->params[i];
    // The range widens to take v in rather than clamping it: with a range of 0..10, a v of 12
    // gives 0..12.
    const double lo = std::fmin(p.lo, v), hi = std::fmax(p.hi, v);
    if (!std::isfinite(v) || !RangeUsable(lo, hi)) return 0;
    p.lo = lo;
    p.hi = hi;
    p.value = v;
    Apply(st, p);
    return 1;
}

// The new end goes through SetParamRange, so an end that would pass the other is refused there.
int SetParamEnd(PLOT_STATE *st, int i, int hi, double v) {
    const PLOT_PARAM &p = st->params[i];
    return SetParamRange(st, i, hi ? p.lo : v, hi ? v : p.hi);
}

int SetParamRange(PLOT_STATE *st, int i, double new_lo, double new_hi) {
    PLOT_PARAM &p = st->params[i];
    if (!RangeUsable(new_lo, new_hi)) return 0;
    p.lo = new_lo;
    p.hi = new_hi;
    // A value left outside the new range moves to its nearest end.
    p.value = std::fmin(std::fmax(p.value, p.lo), p.hi);
    Apply(st, p);
    return 1;
}

void StepParam(PLOT_STATE *st, int i, double hundredths) {
    PLOT_PARAM &p = st->params[i];
    // the share first: a range near the largest doubles times a hundredth
    // count would overflow
    const double v = p.value + (p.hi - p.lo) * (hundredths / 100);
    p.value = std::fmin(std::fmax(v, p.lo), p.hi);
    Apply(st, p);
}

int ParamPosition(const PLOT_PARAM *p) {
    const double t = (p->value - p->lo) / (p->hi - p->lo);
    const long pos = std::lround(t * PARAM_STEPS);
    return pos < 0 ? 0 : pos > PARAM_STEPS ? PARAM_STEPS : int(pos);
}

// The two ends are returned exactly, not through the product, which could round past them.
double ParamValueAt(const PLOT_PARAM *p, int position) {
    if (position <= 0) return p->lo;
    if (position >= PARAM_STEPS) return p->hi;
    return p->lo + (p->hi - p->lo) * (double(position) / PARAM_STEPS);
}

void PlayParam(PLOT_STATE *st, int i, double hundredths, int *dir) {
    PLOT_PARAM &p = st->params[i];
    const double span = p.hi - p.lo;
    // For example, with a range of 0..1, a value of 0.95, *dir = 1 and 10 hundredths, v is 1.05,
    // which reflects to 0.95 and sets *dir to -1.
    double v = p.value + *dir * span * (hundredths / 100);
    // bounce off the ends for what goes past them
    for (int turns = 0; (v > p.hi || v < p.lo) && turns < 4; turns++) {
        if (v > p.hi) {
            v = p.hi - (v - p.hi);
            *dir = -1;
        } else {
            v = p.lo + (p.lo - v);
            *dir = 1;
        }
    }
    p.value = std::fmin(std::fmax(v, p.lo), p.hi);
    Apply(st, p);
}

void ParamText(const PLOT_PARAM *p, char *text, int size) {
    // The error shows only while the value equals the fitted one exactly, so any step or drag
    // drops it.
    if (p->value == p->fitted && std::isfinite(p->error))
        std::snprintf(text, size, "%c = %.7G \u00b1 %.2G", p->letter, p->value, p->error);
    else
        std::snprintf(text, size, "%c = %.5G", p->letter, p->value);
}
