// CURVIXCB: every callback of the main window; the view they change and the
// drawings they call are the plot's (view.h, plot.h).
#ifndef CURVIX_CURVIXCB_H
#define CURVIX_CURVIXCB_H

#include "grid.h"
#include "history.h"
#include "plot.h"
#include "plot_state.h"
#include "yalo.h"

// rubber-band state of a drag on the plot
struct RUBBER_BAND {
    INT16 zooming;  // 1 while a drag is in progress
    INT16 zoom_in;  // 1: began with the left button (zoom in); 0: zoom out
    INT16 x1, y1;   // where the drag began
    INT16 x2, y2;   // where the pointer last moved during the drag
};
extern RUBBER_BAND rubber;

// Shows val with "%.5G": an edit field gets it validated, without callbacks;
// any other object through YObjectSetText.
void SetObjectText(YOBJECT obj, double val);
// With the lock on, moves ymin (change_y1 not 0) or ymax so that dy = dx,
// and shows the moved value in its field.
void CheckYLock(int change_y1);
// A number field's entry refused: the message in an error box (null: a
// beep), and the selection stays in the field. One error per mistake: when
// a key's check refused the field, leaving it with the text unchanged is
// refused without a word (the value-change callback RangeChangeCB notes
// changes).
void RefuseEntry(YOBJECT field, EDIT_VAL *pev, const char *message);
// A number field that goes away: a refusal of it is forgotten.
void ForgetRefusal(YOBJECT field);
// After a new view: its scale, its four fields and the lock.
void ShowRanges();

// The view has changed (a zoom, the wheel, a pan, a range field, the lock,
// a fit): it is remembered in the history and the plot is redrawn.
void ViewChanged();
// The current view as the history keeps it.
VIEW_RANGES CurrentView();
// Shows a view of the history: ranges, their fields and the lock.
void GoToView(const VIEW_RANGES *v);
// Sets the y range to what the curves shown do over the visible x range
// (centred on them at the locked scale when the lock is on); beeps and
// changes nothing when there is nothing to fit. 1 when the view changed.
int FitView();
// State of the plot's input as at start: no drag, no point marked.
void ResetPlotInput();
// The curves changed while the view stayed (a parameter): the plot is drawn
// again, a marked point is followed to where the same kind of point of its
// curve now lies nearest, and the read-out shows the curves anew there, or
// at the place it showed.
void CurvesChanged();
// Curve ii was entered anew (or emptied): as CurvesChanged, but a point of
// that curve is no longer marked; the read-out shows the new curve where it
// showed the old one, or nothing.
void CurveEntered(int ii);
// Curve ii is about to be taken away: a point of it is no longer marked,
// one of a later curve is that curve's at its new place. Draws nothing.
void CurveRemoved(int ii);
// The plot drawn again, by the window's next paint (a box being dragged
// stays on it).
void RedrawPlot();
// Over the plot just drawn: the ring that marks the point the read-out
// shows, and the box or the band being dragged, if any.
void DrawPlotMarks();
// Set while a ring is erased: the curves are redrawn one column past the
// exposed ones on each side, so that the segments crossing its edges stay.
extern int expose_joins_edges;

// main window: Alt+Left, Alt+Right and Alt+Home, and the mouse's back and
// forward buttons, go through the views wherever the keyboard or the
// pointer is (event-notify callback of mainshell for keys and the wheel)
void ViewHistoryCB(YOBJECT shell, void *call_data, void *client_data);

// main window: Ctrl+Shift+C copies the command line that gives the view
// shown, Ctrl+S saves the plot as a figure (event-notify callback of
// mainshell for keys)
void ShareKeysCB(YOBJECT shell, void *call_data, void *client_data);
// The command line's side of them, set before the window runs (null: the
// key beeps): writes the line into text, its length or 0 when it does not
// fit; saves the figures, 1 with message saying where, 0 with why not.
extern int (*view_command_line)(const PLOT_STATE *st, char *text, int size);
extern int (*save_view_figures)(PLOT_STATE *st, char *message, int size);

// draw area callbacks: call data YEvent * (expose, input) or DRAWAREA_PREF * (resize)
void DrawAreaExposeCB(YOBJECT obj, void *call_data, void *client_data);
void DrawAreaResizeCB(YOBJECT obj, void *call_data, void *client_data);
void DrawAreaInputCB(YOBJECT obj, void *call_data, void *client_data);

// edit field callbacks: call data EDIT_VAL * (validation) or EDIT_CHANGE *;
// a curve's field tells its curve (CurveOfWidget)
void ValidateFuncCB(YOBJECT edit, void *call_data, void *client_data);
void FuncChangeCB(YOBJECT edit, void *call_data, void *client_data);
// value change of the four range fields: a sign, a point or an exponent
// typed where a number cannot have it is refused with a beep
void RangeChangeCB(YOBJECT edit, void *call_data, void *client_data);
void ValidateX1CB(YOBJECT edit, void *call_data, void *client_data);
void ValidateX2CB(YOBJECT edit, void *call_data, void *client_data);
void ValidateY1CB(YOBJECT edit, void *call_data, void *client_data);
void ValidateY2CB(YOBJECT edit, void *call_data, void *client_data);

// the "Y/X=1" toggle
void LockYCB(YOBJECT button, INT32 state, void *client_data);

// buttons and the main window's close
void HelpCB(YOBJECT button, void *call_data, void *client_data);
void InfoCB(YOBJECT button, void *call_data, void *client_data);
void CloseDialogCB(YOBJECT button, void *call_data, void *client_data);
// Stops the toolkit and ends the program with status 0; does not return.
void WMCloseCB(YOBJECT shell, void *call_data, void *client_data);
// A file dropped on the window (call data its path): a new data set, or a
// message box saying why the file cannot be read, and nothing else changes.
void DataDropCB(YOBJECT shell, void *call_data, void *client_data);

// The line below the read-out (curvixcb_areas.cpp): the derivatives of the
// curves at the read-out's x while D draws them, and the areas over the
// marks; it takes no room while it has nothing to say. RatesLineForm builds
// its empty form in the window's builder; ShowRatesLine shows it anew (after
// the curves, the marks or D changed); ShowRatesAt moves it to the read-out's
// x (full: as many digits as fit).
YOBJECT RatesLineForm(YOBJECT parent);
// The line (a draw area), null while it takes no room, and what it says
// (UTF-8; "" while it takes none).
YOBJECT RatesLine();
const char *RatesLineText();
void ShowRatesLine();
void ShowRatesAt(double x, int full);
// The marks of an area: a drag with Ctrl and the left button across the plot
// marks the columns it spans (AreaDragStart at the press, AreaDragMotion,
// AreaDragEnd at the release; a click clears them); AreaDragCancel ends it
// with nothing done. ClearAreaMarks takes the marks away (Escape): 1 when
// there were some. Each change is a view of the history.
int AreaDragging();
void AreaDragStart(INT16 x);
void AreaDragMotion(INT16 x);
void AreaDragEnd();
void AreaDragCancel();
int ClearAreaMarks();
void AreaMarksChanged();
// The band of a drag with Ctrl drawn again over a plot just drawn.
void RedrawAreaBand();

// The help window's text and the information box's text.
extern const char help_text[];
extern const char info_text[];

#endif
