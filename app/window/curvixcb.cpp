// CURVIXCB: the plot's resize and expose, the lock, and the validation of
// the six fields.
#include "curvixcb.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "curvix.h"

void SetObjectText(YOBJECT obj, double val) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5G", val);
    if (YObjectType(obj) == T_EDIT)
        YEditSetTextExt(obj, text, 1, 0);
    else
        YObjectSetText(obj, text);
}

void CheckYLock(int change_y1) {
    if (!y_locked) return;
    if (change_y1) {
        ymin = ymax - hsize * dx;
        SetObjectText(y1_e, ymin);
    } else {
        ymax = ymin + hsize * dx;
        SetObjectText(y2_e, ymax);
    }
    dy = (ymax - ymin) / hsize;
}

void DrawAreaResizeCB(YOBJECT, void *call_data, void *) {
    const DRAWAREA_PREF *pref = static_cast<const DRAWAREA_PREF *>(call_data);
    wsize = pref->new_w - 1;
    hsize = pref->new_h - 1;
    dx = (xmax - xmin) / wsize;
    dy = (ymax - ymin) / hsize;
    CheckYLock(0);
}

void DrawAreaExposeCB(YOBJECT, void *call_data, void *client_data) {
    const YExposeEvent *pe = &static_cast<YEvent *>(call_data)->expose;
    GRID_AXIS gx, gy;
    if (grid_on) {
        // the grid under everything, the zero axes over the grid
        GridForView(&gx, &gy);
        GridDrawLines(drawa, &gx, &gy);
    }
    DrawAxes();
    if (YIsEditValidated(func1_e)) DrawFunction(0, pe->x, pe->x + pe->width);
    if (YIsEditValidated(func2_e)) DrawFunction(1, pe->x, pe->x + pe->width);
    // the numbers over the curves, unless a picture puts them beside the plot
    if (grid_on && client_data != PLOT_NUMBERS_OUTSIDE) GridDrawNumbers(drawa, &gx, &gy);
}

// ---------------------------------------------------------------- function fields

void ValidateFuncCB(YOBJECT edit, void *call_data, void *client_data) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    int ii = int(reinterpret_cast<std::intptr_t>(client_data));
    if (pev->text[0] == '\0') {
        pev->text_validated = 0;
        return;
    }
    std::snprintf(expr[ii].buffer, sizeof expr[ii].buffer, "%s", pev->text);
    if (ParseExpr(&expr[ii]) != 0) {
        // the compiler's message may fill its whole buffer: cut what does not fit
        char msg[128];
        std::snprintf(msg, sizeof msg, "Error in function %c:\n%.*s", 'f' + ii, int(sizeof msg) - 22, serror);
        YMessageDialog("Error", msg, " Ok ", nullptr);
        pev->text_validated = 0;
        pev->focus_leave = 0;
        return;
    }
    pev->text_validated = 1;
    YObjectSetUserData(edit, reinterpret_cast<void *>(1));
    DrawFunction(ii, 0, YObjectWidth(drawa));
    if (grid_on) {
        // the new curve goes under the numbers, as on every expose
        GRID_AXIS gx, gy;
        GridForView(&gx, &gy);
        GridDrawNumbers(drawa, &gx, &gy);
    }
}

void FuncChangeCB(YOBJECT edit, void *, void *) {
    if (YObjectGetUserData(edit) == nullptr) return;
    YEditSetValidationStatus(edit, 0);
    YObjectRedraw(drawa);
    YObjectSetUserData(edit, nullptr);
}

// ---------------------------------------------------------------- range fields

// Whether the view stays resolvable with v stored through target; with the
// lock, a new y max moves y min instead of y max.
static bool ResolvableWith(const double *target, double v, int change_y1) {
    double x1 = xmin, x2 = xmax, y1 = ymin, y2 = ymax;
    if (target == &xmin) x1 = v;
    if (target == &xmax) x2 = v;
    if (target == &ymin) y1 = v;
    if (target == &ymax) y2 = v;
    if (y_locked && change_y1) y1 = y2 - hsize * ((x2 - x1) / wsize);
    return ViewResolvable(x1, x2, y1, y2) != 0;
}

// The pattern of the four range checks: v = the text's value (empty: 0);
// when accepted it is stored through target, else the message is shown and
// the selection stays in the field.
static void ValidateRange(EDIT_VAL *pev, bool ok, const char *message, double v, double *target,
                          int is_y, int change_y1) {
    if (!ok) {
        YMessageDialog("Error", message, "Ok", nullptr);
        pev->focus_leave = 0;
        pev->text_validated = 0;
        return;
    }
    if (!ResolvableWith(target, v, change_y1)) {
        // a range narrower than doubles resolve, or not finite: refused
        // like any other mistake, without a message of its own
        YBeep();
        pev->focus_leave = 0;
        pev->text_validated = 0;
        return;
    }
    *target = v;
    if (is_y)
        dy = (ymax - ymin) / hsize;
    else
        dx = (xmax - xmin) / wsize;
    pev->text_validated = 1;
    CheckYLock(change_y1);
    YObjectRedraw(drawa);
}

void ValidateX1CB(YOBJECT, void *call_data, void *) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    double v = std::atof(pev->text);
    ValidateRange(pev, v < xmax, "x1 must be smaller\nthan x2!!!", v, &xmin, 0, 0);
}

void ValidateX2CB(YOBJECT, void *call_data, void *) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    double v = std::atof(pev->text);
    ValidateRange(pev, v > xmin, "x2 must be bigger\nthan x1!!!", v, &xmax, 0, 0);
}

void ValidateY1CB(YOBJECT, void *call_data, void *) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    double v = std::atof(pev->text);
    ValidateRange(pev, v < ymax, "y1 must be smaller\nthan y2!!!", v, &ymin, 1, 0);
}

void ValidateY2CB(YOBJECT, void *call_data, void *) {
    EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
    double v = std::atof(pev->text);
    ValidateRange(pev, v > ymin, "y2 must be bigger\nthan y1!!!", v, &ymax, 1, 1);
}

void LockYCB(YOBJECT, INT32 state, void *) {
    y_locked = INT16(state);
    CheckYLock(0);
    if (y_locked) YObjectRedraw(drawa);
}
