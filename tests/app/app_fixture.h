// The whole plotter on the headless display, and a person's hands on it:
// clicks, typing, keys and drags at points of the window's objects, and
// dialogs answered from the idle hook.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "curvix.h"
#include "curvixcb.h"
#include "options.h"
#include "toolkit_fixture.h"
#include "widgets/shell.h"

namespace app_test {

// A number as the fields and the read-out show it: five significant digits.
inline std::string Shown(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.5G", v);
    return b;
}

// The view of the window's state (shown_plot, curvix.h) set directly, beyond what
// the range fields take as typed, on the plot's present size.
inline void SetView(double x1, double x2, double y1, double y2) {
    shown_plot->xmin = x1;
    shown_plot->xmax = x2;
    shown_plot->ymin = y1;
    shown_plot->ymax = y2;
    ViewScale(*shown_plot);
}
// A new state on a plot of the default window's size showing the view,
// with no window.
inline void SetPlotView(PLOT_STATE *st, double x1, double x2, double y1, double y2) {
    PlotStateInit(st);
    st->xmin = x1;
    st->xmax = x2;
    st->ymin = y1;
    st->ymax = y2;
    ViewScale(*st);
}

// The plot's pixel column and row of a plot value, as the drawing places
// it (the one mapping of view.h), for values inside the plot or near it.
inline int ColumnOf(double x) { return int(PixelColumnOf(*shown_plot, x)); }
inline int RowOf(double y) { return int(PixelRowOf(*shown_plot, y)); }

// An expression record compiled from text.
inline void Compile(Expression *e, const char *text) {
    std::memset(e, 0, sizeof *e);
    std::snprintf(e->buffer, sizeof e->buffer, "%s", text);
    ASSERT_EQ(ParseExpr(e), 0) << text;
}

// The application makes its own windows: the toolkit starts with none.
class AppTest : public HeadlessToolkitTest {
protected:
    AppTest() : HeadlessToolkitTest(nullptr) {}

    void SetUp() override {
        HeadlessToolkitTest::SetUp();
        // a new plot, and the window's input as at program start
        PlotStateInit(&state_);
        rubber = RUBBER_BAND{};
        StartPlotter();
    }
    virtual void StartPlotter() {
        CurvixSetUp(&state_);
        YLoopWhileEvents(0);
    }
    void TearDown() override {
        if (!closed_) CloseAll();
        HeadlessToolkitTest::TearDown();
        plot_width = 497;
        plot_height = 302;
    }
    // Destroys every window and gives the application's colour back.
    void CloseAll() {
        closed_ = true;
        headless_set_idle_hook(nullptr, nullptr);
        while (MouseGrabOwner()) ResetMouseGrab(nullptr);
        // taking the selection from a field validates it: no dialogs now
        for (YOBJECT f : {func1_e, func2_e, x1_e, x2_e, y1_e, y2_e}) YEditSetValCallback(f, nullptr, nullptr);
        while (n_shells > 0) YShellDestroy(shell_list[n_shells - 1]);
        YLoopWhileEvents(0);
        YFreeColor(bgc);
    }

    // A drag on the plot from one pixel to another, through a midpoint.
    static void Drag(int x1, int y1, int x2, int y2, int button = 1) {
        Press(drawa, x1, y1, button);
        MoveTo(drawa, (x1 + x2) / 2, (y1 + y2) / 2);
        MoveTo(drawa, x2, y2);
        Release(button);
    }
    // Clicks into the field, selects its whole text, types text (replacing it).
    static void TypeInto(YOBJECT field, const char *text) {
        Click(field, 4, field->height / 2);
        YEditSetReplace(field);
        if (*text) {
            ASSERT_TRUE(headless_type(text));
        } else {
            Key("Delete");
        }
        YLoopWhileEvents(0);
    }
    // Types text into the field and presses Enter there.
    static void Enter(YOBJECT field, const char *text) {
        TypeInto(field, text);
        Key("Return");
    }
    static std::string Text(YOBJECT o) {
        return YObjectType(o) == T_EDIT ? YEditValue(o) : YLabelValue(o);
    }
    // Presented pixel of the plot, in the plot's own coordinates.
    static PlatColor Plot(int x, int y) {
        INT16 ax, ay;
        YRECT r;
        GetObjClip(drawa, &r, &ax, &ay);
        return headless_window_pixel(YShellGetWindow(mainshell), ax + x, ay + y);
    }
    static bool Selected(YOBJECT o) { return YGetSelectedObject(ShellSpecOf(mainshell)->child) == o; }
    // Plot columns whose pixels of the given colour are listed row by row.
    static std::vector<std::vector<int>> ColumnsOf(PlatColor c) {
        std::vector<std::vector<int>> cols(shown_plot->wsize + 1);
        for (int x = 0; x <= shown_plot->wsize; x++)
            for (int y = 0; y <= shown_plot->hsize; y++)
                if (Plot(x, y) == c) cols[x].push_back(y);
        return cols;
    }

    PLOT_STATE state_;         // the window's plot
    bool &palette_ = palette;  // set before SetUp: a 256-colour palette display
    bool closed_ = false;

    static constexpr PlatColor kBlack = PLAT_RGB(0, 0, 0);
    static constexpr PlatColor kWhite = PLAT_RGB(255, 255, 255);
    static constexpr PlatColor kAxis = PLAT_RGB(56, 112, 112);
};

// Plots made from command lines without any window, as the command line
// makes them for another process.
class WindowlessPlotTest : public AppTest {
protected:
    void StartPlotter() override { closed_ = true; }  // no window to close
    // The options of a command line (without the program's name), taken.
    static CURVIX_OPTIONS Options(std::vector<const char *> args) {
        args.insert(args.begin(), "curvix");
        CURVIX_OPTIONS opt;
        char message[256];
        EXPECT_EQ(CurvixParseOptions(int(args.size()), const_cast<char **>(args.data()), &opt, message,
                                     sizeof message),
                  OPT_OK)
            << message;
        return opt;
    }
};

}  // namespace app_test
