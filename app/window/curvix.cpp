// CURVIX: builds the main window.
#include "curvix.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "curve_rows.h"
#include "curvixcb.h"
#include "param_rows.h"

PLOT_STATE *shown_plot;
YOBJECT mainshell;
YOBJECT drawa;
YTColor bgc, white;
std::vector<CURVE_ROW> curve_rows;
YOBJECT func1_e, func2_e;
YOBJECT x1_e, x2_e, y1_e, y2_e;
YOBJECT y_x_tb;
YOBJECT x_l, y_l, f_l, g_l;
INT16 plot_width = START_PLOT_WIDTH, plot_height = START_PLOT_HEIGHT;

static const char title[] = "Curvix " CURVIX_VERSION " - Copyright (C) 2026 The Curvix developers";

// Window background: red 112, green 168, blue 160.
static void Bg(YOBJECT o) { YObjectSetBackgroundRGB(o, 112, 168, 160); }

YOBJECT ReadOutPair(YOBJECT form, const std::string &caption, YOBJECT *label, int align_left) {
    YOBJECT cap = YCreateLabel(form, caption.c_str(), 7);
    Bg(cap);
    YObjectSetForegroundRGB(cap, 255, 255, 255);
    YObjectSetResize(cap, 0, 0);
    if (!label) return cap;
    *label = YCreateLabel(form, "0.0000000000", 1);
    if (align_left) YLabelSetAlignment(*label, 0);
    YObjectSetResize(*label, 0, 0);
    YObjectSetShadow(*label, 1, 1, 0);
    // the twelve characters fix its width for good: shorter numbers shown
    // when the window is laid out again must not narrow it
    YLabelKeepWidth(*label);
    return cap;
}

// A range caption and its field below it.
static YOBJECT RangeField(YOBJECT form, const char *caption, YOBJECT above, YCallbackProc validate) {
    YOBJECT cap = YCreateLabel(form, caption, 7);
    if (above) YTopAttach(cap, 2, 9, above);
    Bg(cap);
    YObjectSetResize(cap, 0, 0);
    YOBJECT field = YCreateEdit(form, "", RANGE_FIELD_LENGTH, 1);
    // digits and the characters of a number; where each may stand is
    // judged as it is typed
    YEditSetFilter(field, RANGE_FIELD_FILTER, RANGE_FIELD_CHARS);
    YEditSetValueChangeCallback(field, RangeChangeCB, nullptr);
    YEditSetValCallback(field, validate, nullptr);
    YTopAttach(field, 2, 1, cap);
    return field;
}

YOBJECT YDCreatemainshell() {
    mainshell = YCreateShell(title, 0);
    Bg(mainshell);

    // the rows of f and g; those of more curves below them, in a form of their own
    curve_rows.assign(2, CURVE_ROW{});
    for (int ii = 0; ii < 2; ii++) CurveRowBuild(mainshell, ii);
    func1_e = curve_rows[0].field;
    func2_e = curve_rows[1].field;
    CurveRowsForm(mainshell);
    ParamRowsForm(mainshell);

    YOBJECT colform002 = YCreateColForm(mainshell);
    YFormSetSpacing(colform002, 2);
    YFormSetFocusHighlight(colform002, 1);
    Bg(colform002);
    YObjectSetShadow(colform002, 4, 1, 1);
    drawa = YCreateDrawArea(colform002, plot_width, plot_height);
    YDrawAreaSetExposeCallback(drawa, DrawAreaExposeCB, nullptr);
    YDrawAreaSetInputCallback(drawa, DrawAreaInputCB, nullptr);
    YDrawAreaSetResizeCallback(drawa, DrawAreaResizeCB, nullptr);
    YObjectSetResize(drawa, 1, 1);
    // however small the window is made, the plot keeps room for its numbers
    YDrawAreaSetMinSize(drawa, MIN_PLOT_WIDTH, MIN_PLOT_HEIGHT);
    YOBJECT rowform000 = YCreateRowForm(colform002);
    Bg(rowform000);
    x1_e = RangeField(rowform000, "x min", nullptr, ValidateX1CB);
    x2_e = RangeField(rowform000, "x max", x1_e, ValidateX2CB);
    y1_e = RangeField(rowform000, "y min", x2_e, ValidateY1CB);
    y2_e = RangeField(rowform000, "y max", y1_e, ValidateY2CB);
    y_x_tb = YCreateTButton(rowform000, "Y/X=1", 6);
    YTButtonSetCallback(y_x_tb, LockYCB, nullptr);
    YTopAttach(y_x_tb, 0, 0, nullptr);
    Bg(y_x_tb);
    YObjectSetResize(y_x_tb, 0, 0);

    YOBJECT colform003 = YCreateColForm(mainshell);
    Bg(colform003);
    YObjectSetShadow(colform003, 2, 1, 0);
    ReadOutPair(colform003, "X", &x_l, 1);
    ReadOutPair(colform003, "Y", &y_l, 1);
    // g's number stands right, against the buttons; the read-outs of more
    // curves stand on lines below
    for (int ii = 0; ii < 2; ii++)
        curve_rows[ii].read_out = ReadOutPair(colform003, shown_plot->curves[ii].caption, &curve_rows[ii].label, ii == 0);
    f_l = curve_rows[0].label;
    g_l = curve_rows[1].label;
    YOBJECT pbutton000 = YCreatePButton(colform003, "Help", 5);
    YPButtonSetCallback(pbutton000, HelpCB, nullptr);
    YOBJECT pbutton001 = YCreatePButton(colform003, "Info", 5);
    YPButtonSetCallback(pbutton001, InfoCB, nullptr);
    CurveReadOutsForm(mainshell);
    // below the read-out: the derivatives there and the areas marked
    RatesLineForm(mainshell);
    CurveRowsStart();
    return mainshell;
}

int CurveOfWidget(YOBJECT obj) {
    for (int ii = 0; ii < int(curve_rows.size()); ii++)
        if (curve_rows[ii].field == obj || curve_rows[ii].label == obj) return ii;
    return -1;
}

YOBJECT CurvixSetUp(PLOT_STATE *st) {
    CurvixBuild(st);
    YShellRealize(mainshell);
    // shown, the rows of more curves scroll if the screen is too low for them
    CurveRowsFit();
    const VIEW_RANGES start = CurrentView();
    HistoryStart(&start);
    return mainshell;
}

YOBJECT CurvixBuild(PLOT_STATE *st) {
    shown_plot = st;
    white = YWhiteColor();
    bgc = YAllocColor(56, 112, 112);
    PlotStateCurveColors(shown_plot);
    YDCreatemainshell();
    // the plot on its draw area's background, its axes in the window's colour
    shown_plot->background = YObjectBackgroundColor(drawa);
    shown_plot->axes = bgc;
    YShellSetWMCloseCallback(mainshell, WMCloseCB, nullptr);
    YShellSetDropCallback(mainshell, DataDropCB, nullptr);
    YObjectSetCursor(drawa, CURSOR_CROSSHAIR);
    // one paint per change: whatever a change asks for marks the plot, and
    // the window's next paint draws it once
    YDrawAreaSetPaintLater(drawa, 1);
    YOBJECT fields[4] = {x1_e, x2_e, y1_e, y2_e};
    for (YOBJECT f : fields) YEditSetValidatedColors(f, bgc, white);
    YEditSetTextExt(x1_e, "-3.0", 1, 0);
    YEditSetTextExt(x2_e, "3.0", 1, 0);
    YEditSetTextExt(y1_e, "-2.0", 1, 0);
    YEditSetTextExt(y2_e, "2.0", 1, 0);
    YObjectAddEventNotifyCallback(mainshell, ViewHistoryCB, nullptr, E_KEY_PRESS_MASK | E_WHEEL_MASK);
    YObjectAddEventNotifyCallback(mainshell, ShareKeysCB, nullptr, E_KEY_PRESS_MASK);
    YObjectAddEventNotifyCallback(mainshell, NewCurveKeyCB, nullptr, E_KEY_PRESS_MASK);
    // during a drag on the plot the keys go to the plot alone
    YObjectAddEventNotifyCallback(drawa, ShareKeysCB, nullptr, E_KEY_PRESS_MASK);
    ResetPlotInput();
    return mainshell;
}
