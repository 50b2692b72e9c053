// The rows of the parameters below the g field: for each parameter of the
// curves (params.h) its letter, a value field, a slider, the slider's two
// ends and a toggle that plays the value from end to end and back. Row k
// shows parameter k; rows come and go at the end as parameters do.
#ifndef CURVIX_PARAM_ROWS_H
#define CURVIX_PARAM_ROWS_H

#include "params.h"
#include "yalo.h"

// A play moves the value by PLAY_STEP_HUNDREDTHS of the range
// PLAY_STEPS_PER_SECOND times a second (by the toolkit's clock, however
// often its timer lets the plot be drawn).
constexpr int PLAY_STEPS_PER_SECOND = 30;
constexpr double PLAY_STEP_HUNDREDTHS = 1.0;
// Page Up and Page Down in a value field step by 1 hundredth of the range,
// with Ctrl by 10.
constexpr double PARAM_PAGE_HUNDREDTHS = 1.0, PARAM_CTRL_PAGE_HUNDREDTHS = 10.0;

// One row's objects.
struct PARAM_ROW {
    YOBJECT form;        // the row, in the form of the rows
    YOBJECT caption;     // the letter
    YOBJECT value_e;     // the value
    YOBJECT slider;      // a horizontal scroll bar of PARAM_STEPS + 1 positions
    YOBJECT lo_e, hi_e;  // the slider's ends
    YOBJECT play_tb;     // the play toggle
    YOBJECT fit_pb;      // the first row's: "Fit", while there are data to fit (else null)
};
extern PARAM_ROW param_rows[MAX_PARAMS];
extern int n_param_rows;

// Builds the empty form of the rows in the window's builder, where the rows
// are to go (below the g field): it takes no room while it holds none.
YOBJECT ParamRowsForm(YOBJECT parent);

// After a function field was entered: the parameters found again from the
// curves, rows made and taken away to match (the window grows and shrinks,
// the plot keeps its size), each row showing its parameter.
void ParamRowsUpdate();

// Parameter k set from outside the rows (the command line): its row shows it
// and the curves are drawn again.
void ParamRowShow(int k);

// After data sets came: the first row gets its "Fit" button when there are
// data and parameters both (the rows are made anew for it).
void ParamRowsDataChanged();

// 1 while parameter k plays.
int ParamPlaying(int k);

#endif
