// CURVIXCB: the line below the read-out, for the derivatives of the curves
// at the read-out's x (while D draws them) and the areas over the marks,
// and the drag with Ctrl that marks them.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "curvix.h"
#include "curvixcb.h"
#include "marked_areas.h"

namespace {

// The line is a draw area rather than a label: a label is never narrower
// than its text, and a long line must not widen the window.
YOBJECT line_form;  // the line's form: empty, taking no room, while there is nothing to say
YOBJECT line_da;    // the line, while it has something to say
std::string line_text;  // what it says (UTF-8)

// Room around the text, as the read-out's labels have it.
constexpr INT16 kLineMargin = 3;

// Where the read-out shows the derivatives, and with how many digits.
struct {
    bool at;
    double x;
    bool full;
} rates;

// A drag with Ctrl and the left button: the columns it spans, as an
// exclusive-or band across the plot's height.
struct {
    bool on;
    INT16 x1, x2;
} area_drag;

void Bg(YOBJECT o) { YObjectSetBackgroundRGB(o, 112, 168, 160); }

// Whether curve ii reads out on this line: a curve drawn without a row
// of its own (a derivative) that has values at x.
bool ReadsOutOnLine(int ii) {
    return ii >= int(curve_rows.size()) && shown_plot->curves[ii].kind->value_at && CurveShown(*shown_plot, ii);
}

bool AnyReadsOutOnLine() {
    for (int ii = 0; ii < int(shown_plot->curves.size()); ii++)
        if (ReadsOutOnLine(ii)) return true;
    return false;
}

// Those curves' values at x, each with its caption: "f'(x) 0.5403  g'(x) -0.84147";
// blank where a curve has none there.
std::string RatesText() {
    std::string text;
    for (int ii = 0; ii < int(shown_plot->curves.size()); ii++) {
        if (!ReadsOutOnLine(ii)) continue;
        const PLOT_CURVE &c = shown_plot->curves[ii];
        char value[40] = "";
        double v;
        if (rates.at && c.kind->value_at(shown_plot, ii, rates.x, &v))
            std::snprintf(value, sizeof value, rates.full ? "%.12G" : "%.5G", v);
        if (!text.empty()) text += "   ";
        text += c.caption + " " + value;
    }
    return text;
}

void LineExposeCB(YOBJECT area, void *, void *) {
    char latin1[512];
    Latin1Of(line_text.c_str(), latin1, sizeof latin1);
    YDrawText(area, kLineMargin, 0, INT16(YObjectWidth(area) - 2 * kLineMargin), YObjectHeight(area), latin1, 1,
              YBlackColor(), 0);
}

// The line shows text; with nothing to show it takes no room (the window
// shrinks, the plot keeps its size), as the parameters' rows do.
void ShowLine(const std::string &text) {
    if (!line_form) return;
    if (text.empty() != (line_da == nullptr)) {
        YObjectUnmap(line_form);
        if (line_da) {
            YObjectDestroy(line_da);
            line_da = nullptr;
        } else {
            line_da = YCreateDrawArea(line_form, 2 * kLineMargin, INT16(YTextHeight("0", 1) + 2));
            YDrawAreaSetExposeCallback(line_da, LineExposeCB, nullptr);
            YObjectSetShadow(line_da, 1, 1, 0);
            YObjectSetResize(line_da, 1, 0);
            YObjectSetOffset(line_da, 3, 3, 8, 8);
        }
        YObjectMap(line_form);
    }
    if (text == line_text) return;
    line_text = text;
    if (line_da) YObjectRedraw(line_da);
}

void DrawAreaBand() {
    const INT16 x = area_drag.x1 < area_drag.x2 ? area_drag.x1 : area_drag.x2;
    const INT16 w = INT16(std::abs(area_drag.x2 - area_drag.x1));
    YDrawXorBox(drawa, x, 0, w, shown_plot->hsize);
}

}  // namespace

YOBJECT RatesLineForm(YOBJECT parent) {
    line_da = nullptr;
    line_text.clear();
    rates.at = false;
    area_drag.on = false;
    line_form = YCreateRowForm(parent);
    Bg(line_form);
    YObjectSetShadow(line_form, 0, 0, 0);
    // no room while empty: nothing between the forms around it
    YObjectSetOffset(line_form, 0, -1, -1, -1);
    return line_form;
}

YOBJECT RatesLine() { return line_da; }
const char *RatesLineText() { return line_da ? line_text.c_str() : ""; }

void ShowRatesLine() {
    std::string text = RatesText();
    const std::string areas = MarkedAreasText(shown_plot);
    if (!areas.empty()) text += (text.empty() ? "" : "      ") + areas;
    ShowLine(text);
}

void ShowRatesAt(double x, int full) {
    rates.at = true;
    rates.x = x;
    rates.full = full != 0;
    if (AnyReadsOutOnLine()) ShowRatesLine();
}

void AreaMarksChanged() {
    ViewChanged();
    ShowRatesLine();
}

int ClearAreaMarks() {
    if (!shown_plot->area_on) return 0;
    SetAreaMarks(shown_plot, 0, 0, 0);
    AreaMarksChanged();
    return 1;
}

int AreaDragging() { return area_drag.on; }

void AreaDragStart(INT16 x) {
    area_drag.on = true;
    area_drag.x1 = area_drag.x2 = x;
    DrawAreaBand();
    YObjectSetCursor(drawa, CURSOR_ARROW);
}

void AreaDragMotion(INT16 x) {
    if (!area_drag.on || x == area_drag.x2) return;
    DrawAreaBand();  // erase the old band
    area_drag.x2 = x;
    DrawAreaBand();
}

void AreaDragEnd() {
    if (!area_drag.on) return;
    AreaDragCancel();
    // a click marks nothing: it clears the marks
    if (area_drag.x1 == area_drag.x2) {
        ClearAreaMarks();
        return;
    }
    SetAreaMarks(shown_plot, 1, XOfColumn(*shown_plot, area_drag.x1), XOfColumn(*shown_plot, area_drag.x2));
    AreaMarksChanged();
}

void AreaDragCancel() {
    if (!area_drag.on) return;
    area_drag.on = false;
    DrawAreaBand();
    YObjectSetCursor(drawa, CURSOR_CROSSHAIR);
}

void RedrawAreaBand() {
    if (area_drag.on) DrawAreaBand();
}
