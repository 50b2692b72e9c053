// The parameters of the curves: the letters that f or g reads from outside
// (neither the plot's variable x nor the constants p and e), one value for
// all curves, and the ends of the range the window's slider sweeps.
#ifndef CURVIX_PARAMS_H
#define CURVIX_PARAMS_H

#include "calc.h"

// Rows of parameters at most; further letters keep the language's value.
enum { MAX_PARAMS = 8 };
// Ends of a new parameter's range.
constexpr double PARAM_LO = -10, PARAM_HI = 10;
// A new parameter's value: 1 leaves a factor, an exponent or a frequency as
// if it were not there, so the curve shows as soon as it is entered.
constexpr double PARAM_START = 1;

struct PLOT_PARAM {
    char letter;    // 'a' .. 'z'
    double value;   // in every expression record
    double lo, hi;  // the slider's ends: finite, lo < hi, hi - lo finite; lo <= value <= hi
    // the standard error of a fit that gave value fitted, shown while the
    // value stays (NaN: none)
    double fitted, error;
};

struct PLOT_STATE;

// The letters a compiled expression reads from outside that can be
// parameters, as bits 1 << (letter - 'a').
unsigned ParamLettersOf(const Expression *e);

// Of letters, those that get rows: the first MAX_PARAMS in alphabetical order.
unsigned ParamRows(unsigned letters);


// The state's table made anew from its curves' letters (param_letters): a letter that stays keeps its
// value and ends, a new one starts at PARAM_START between PARAM_LO and PARAM_HI. Every
// parameter's value is then set in every expression record. 1 when the
// letters of the table changed.
int UpdateParams(PLOT_STATE *st);

// The parameter's index, or -1.
int FindParam(const PLOT_STATE *st, int letter);

// Sets parameter i to v in every expression record; the ends widen to take
// it. 0 (and nothing changed) when v is not finite or the range would not be.
int SetParamValue(PLOT_STATE *st, int i, double v);
// New ends; the value is kept within them. 0 (and nothing changed) when the
// range would be empty or not finite.
int SetParamRange(PLOT_STATE *st, int i, double lo, double hi);
// A new end (hi not 0: the right one); the value is kept within the range.
// 0 (and nothing changed) when the range would be empty or not finite.
int SetParamEnd(PLOT_STATE *st, int i, int hi, double v);
// Sets the value steps / 100 of the range further (negative: back), kept
// within the ends.
void StepParam(PLOT_STATE *st, int i, double hundredths);

// The slider's positions: 0 .. PARAM_STEPS from the left end to the right.
constexpr int PARAM_STEPS = 1000;
int ParamPosition(const PLOT_PARAM *p);
double ParamValueAt(const PLOT_PARAM *p, int position);

// One step of a sweep from end to end and back: the value moves
// hundredths / 100 of the range in direction *dir (+1 or -1), turning at an end.
void PlayParam(PLOT_STATE *st, int i, double hundredths, int *dir);

// "a = 2", or "a = 2.345 ± 0.012" while a fitted value stands: the
// parameter as the legend shows it (UTF-8).
void ParamText(const PLOT_PARAM *p, char *text, int size);

#endif
