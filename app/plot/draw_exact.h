// The exact drawing with the reasons for its ink, for a checker that wants
// to see each one proven (the fuzz target, the tests).
#ifndef CURVIX_DRAW_EXACT_H
#define CURVIX_DRAW_EXACT_H

#include "plot.h"

// Each reason the exact drawing has for ink in column c on rows of the
// plot, before the ink of a column goes to the sink as runs. A row is
// inked only for one of these.
struct EXACT_PROOF {
    // the value y computed at x
    void (*value)(void *ctx, int c, double x, double y);
    // the values y_l at x_l and y_r at x_r, as computed there, of a function
    // that the interval evaluator finds defined and continuous over x_from
    // .. x_to, which holds x_l .. x_r: every value between them is taken
    void (*between)(void *ctx, int c, double x_l, double y_l, double x_r, double y_r, double x_from, double x_to);
    // y_lo .. y_hi, strictly inside the enclosure of x_lo .. x_hi in which
    // the interval evaluator finds every value taken (`full`)
    void (*taken)(void *ctx, int c, double x_lo, double x_hi, double y_lo, double y_hi);
    void *ctx;
    // the drawing's budget in units per column when above 0 (else its own);
    // the drawing adds the evaluations it made, sets the units they cost
    // (an evaluation at least a unit per code of the program) and adds the
    // pixels it left undecided
    long units_per_column;
    long interval_evaluations, point_evaluations;
    long units;
    long undecided;
};

// DrawExactTo, telling proof (when not null) each reason for its ink.
// The pixels it left undecided.
int DrawExactProven(PLOT_STATE *st, int ii, int xa, int xb, const CURVE_SINK *sink, EXACT_PROOF *proof);

#endif
