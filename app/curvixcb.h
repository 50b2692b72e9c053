// CURVIXCB: the view of the plot (ranges, scale, aspect lock), the plotting
// of the two expressions and every callback of the main window.
#ifndef CURVIX_CURVIXCB_H
#define CURVIX_CURVIXCB_H

#include "calc.h"
#include "yalo.h"

// view state
extern double xmin, xmax, ymin, ymax;  // visible ranges, min < max
extern INT16 wsize, hsize;             // last pixel column and row of the plot
extern double dx, dy;                  // plot units per pixel column and row
extern INT16 y_locked;                 // not 0: dy = dx is kept by moving one end of the y range
extern Expression expr[2];             // 0: f(x), 1: g(x)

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
// Draws expression ii (0 f in black, 1 g in white) over columns xa .. xb - 1,
// broken where the evaluation fails or the function jumps between columns.
void DrawFunction(int ii, int xa, int xb);
// With the lock on, moves ymin (change_y1 not 0) or ymax so that dy = dx,
// and shows the moved value in its field.
void CheckYLock(int change_y1);
// 1 when doubles resolve the view: finite bounds and widths, min < max, and
// each pixel step at least 64 units in the last place of the bounds (the y
// range taken as the lock will make it); 0 otherwise.
int ViewResolvable(double x_lo, double x_hi, double y_lo, double y_hi);

// draw area callbacks: call data YEvent * (expose, input) or DRAWAREA_PREF * (resize)
void DrawAreaExposeCB(YOBJECT obj, void *call_data, void *client_data);
void DrawAreaResizeCB(YOBJECT obj, void *call_data, void *client_data);
void DrawAreaInputCB(YOBJECT obj, void *call_data, void *client_data);

// edit field callbacks: call data EDIT_VAL * (validation) or EDIT_CHANGE *;
// the client value of ValidateFuncCB is 0 for f, 1 for g
void ValidateFuncCB(YOBJECT edit, void *call_data, void *client_data);
void FuncChangeCB(YOBJECT edit, void *call_data, void *client_data);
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

// The help window's text and the information box's text.
extern const char help_text[];
extern const char info_text[];

#endif
