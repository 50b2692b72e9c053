// The exact drawing with the reasons for its ink, for a checker that wants
// to see each one proven (the fuzz target, the tests).
#ifndef CURVIX_DRAW_EXACT_H
#define CURVIX_DRAW_EXACT_H

#include "plot.h"

// Each reason the exact drawing has for ink in column c, at or inside the
// plot's rows, before the ink of a column goes to the sink as runs.
struct EXACT_PROOF {
    // the value y computed at x
    void (*value)(void *ctx, int c, double x, double y);
    // y_lo .. y_hi, within the enclosure of the piece x_lo .. x_hi, on which
    // the interval evaluator finds the function defined and continuous
    void (*enclosure)(void *ctx, int c, double x_lo, double x_hi, double y_lo, double y_hi);
    void *ctx;
    // the drawing's budget in units per column when above 0 (else its own);
    // the drawing adds the evaluations it made and sets the units they cost
    // (an evaluation at least a unit per code of the program)
    long units_per_column;
    long interval_evaluations, point_evaluations;
    long units;
};

// DrawExactTo, telling proof (when not null) each reason for its ink.
void DrawExactProven(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink, EXACT_PROOF *proof);

#endif
