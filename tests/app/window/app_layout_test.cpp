// The main window's layout as the window manager and the rows change it:
// maximised, restored, shrunk below its minimum, with parameter rows coming
// and going; every object keeps its room, none covers another, the plot
// keeps a usable size, and the read-out keeps the width of its numbers.
#include <cstdio>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "backend.h"
#include "param_rows.h"

namespace app_test {
namespace {

struct Box {
    YOBJECT o;
    int x, y, w, h;  // in the window's client area
};

class LayoutTest : public AppTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        setenv("YALO_SCALE", std::to_string(GetParam()).c_str(), 1);
        AppTest::SetUp();
    }
    void TearDown() override {
        AppTest::TearDown();
        unsetenv("YALO_SCALE");
    }

    static PlatWindow Win() { return YShellGetWindow(mainshell); }
    static PlatRect Client() { return plat_window_rect(Win()); }

    // The window manager gives the window a new client size (as a person
    // dragging its edge, or maximising and restoring it does).
    static void WmResize(int w, int h) {
        const PlatRect r = Client();
        plat_input_moved(Win(), PlatRect{r.left, r.top, r.left + w, r.top + h});
        YLoopWhileEvents(0);
    }
    static void Maximise() { WmResize(YGetScreenWidth(), YGetScreenHeight()); }

    static Box BoxOf(YOBJECT o) {
        INT16 ax, ay;
        YRECT r;
        GetObjClip(o, &r, &ax, &ay);
        return Box{o, ax, ay, o->width, o->height};
    }

    // The objects a person reads and uses.
    static std::vector<YOBJECT> Leaves() {
        std::vector<YOBJECT> v = {func1_e, func2_e, drawa, x1_e, x2_e, y1_e, y2_e, y_x_tb, x_l, y_l, f_l, g_l};
        for (int k = 0; k < n_param_rows; k++) {
            const PARAM_ROW &r = param_rows[k];
            for (YOBJECT o : {r.caption, r.value_e, r.slider, r.lo_e, r.hi_e, r.play_tb}) v.push_back(o);
        }
        for (const char *b : {"Help", "Info"}) v.push_back(ButtonCaptioned(mainshell, b));
        return v;
    }

    // Every object whole inside the window and inside its own form, none
    // over another, the plot no smaller than it may be.
    static void ExpectLaidOut(const char *when) {
        SCOPED_TRACE(when);
        const PlatRect c = Client();
        const int cw = c.right - c.left, ch = c.bottom - c.top;
        EXPECT_EQ(cw, mainshell->width);
        EXPECT_EQ(ch, mainshell->height);
        std::vector<Box> boxes;
        for (YOBJECT o : Leaves()) boxes.push_back(BoxOf(o));
        for (const Box &b : boxes) {
            EXPECT_GT(b.w, 0);
            EXPECT_GT(b.h, 0);
            EXPECT_GE(b.x, 0);
            EXPECT_GE(b.y, 0);
            EXPECT_LE(b.x + b.w, cw) << YObjectType(b.o);
            EXPECT_LE(b.y + b.h, ch) << YObjectType(b.o);
            const Box p = BoxOf(b.o->parent);
            EXPECT_TRUE(b.x >= p.x && b.y >= p.y && b.x + b.w <= p.x + p.w && b.y + b.h <= p.y + p.h)
                << "type " << YObjectType(b.o) << " at " << b.x << "," << b.y << " " << b.w << "x" << b.h
                << " outside its form " << p.x << "," << p.y << " " << p.w << "x" << p.h;
        }
        for (size_t i = 0; i < boxes.size(); i++)
            for (size_t j = i + 1; j < boxes.size(); j++) {
                const Box &a = boxes[i], &b = boxes[j];
                const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << "objects " << i << " and " << j << " overlap";
            }
        EXPECT_GE(YObjectWidth(drawa), MIN_PLOT_WIDTH);
        EXPECT_GE(YObjectHeight(drawa), MIN_PLOT_HEIGHT);
        EXPECT_EQ(shown_plot->wsize, YObjectWidth(drawa) - 1);
        EXPECT_EQ(shown_plot->hsize, YObjectHeight(drawa) - 1);
    }
    static PlatPoint MinSize() { return plat_window_min_size(Win()); }
};

// Maximise, add a row, restore; maximise again, add another; drag the
// edge to the minimum with two rows.
TEST_P(LayoutTest, MaximiseAddARowRestore) {
    const int w0 = mainshell->width, h0 = mainshell->height;
    ExpectLaidOut("at start");
    // the least window: as wide, the plot as low as the column beside it
    const PlatPoint min0 = MinSize();
    EXPECT_EQ(min0.x, w0);
    EXPECT_LT(min0.y, h0);
    WmResize(min0.x, min0.y);
    ExpectLaidOut("at the least size");
    EXPECT_EQ(YObjectHeight(drawa), START_PLOT_HEIGHT - (h0 - min0.y));
    WmResize(w0, h0);
    EXPECT_EQ(YObjectHeight(drawa), START_PLOT_HEIGHT);

    Maximise();
    ExpectLaidOut("maximised");
    Enter(func1_e, "a*x+1");
    ASSERT_EQ(n_param_rows, 1);
    EXPECT_EQ(mainshell->height, YGetScreenHeight());
    ExpectLaidOut("maximised with a row");
    const int row_h = MinSize().y - min0.y;
    EXPECT_GT(row_h, 0);
    EXPECT_EQ(MinSize().x, min0.x);

    WmResize(w0, h0);  // restored: the window manager may hand back the old size
    ExpectLaidOut("restored");
    WmResize(w0, h0 + row_h);
    ExpectLaidOut("restored at the new minimum");
    EXPECT_EQ(YObjectHeight(drawa), START_PLOT_HEIGHT);

    Maximise();
    Enter(func2_e, "b*x");
    ASSERT_EQ(n_param_rows, 2);
    ExpectLaidOut("maximised with two rows");
    EXPECT_EQ(param_rows[0].form->height, param_rows[1].form->height);
    EXPECT_EQ(MinSize().y, min0.y + 2 * row_h);
    const PlatPoint min2 = MinSize();
    WmResize(min2.x, min2.y);
    ExpectLaidOut("dragged to the minimum with two rows");

    // rows going give their room back
    Enter(func1_e, "x");
    Enter(func2_e, "");
    EXPECT_EQ(MinSize().y, min0.y);
    ExpectLaidOut("rows gone");
}

// A window manager that ignores the minimum: the plot keeps a usable size
// and the window shows what fits; the copied command line's size runs.
TEST_P(LayoutTest, ShrunkBelowTheMinimumThePlotStaysUsable) {
    Enter(func1_e, "a+b+c+d+f+g+h+i");
    ASSERT_EQ(n_param_rows, 8);
    ExpectLaidOut("eight rows");
    for (const auto &size : {std::pair{300, 200}, std::pair{10, 10}, std::pair{1, 1}}) {
        WmResize(size.first, size.second);
        SCOPED_TRACE(size.first);
        EXPECT_GE(YObjectWidth(drawa), MIN_PLOT_WIDTH);
        EXPECT_GE(YObjectHeight(drawa), MIN_PLOT_HEIGHT);
        EXPECT_GT(shown_plot->wsize, 0);
        EXPECT_GT(shown_plot->hsize, 0);
    }
    const PlatPoint min = MinSize();
    WmResize(min.x, min.y);
    ExpectLaidOut("back at the minimum");
}

// The read-out shows short numbers while the window is laid out again (a
// row comes and goes): its labels keep the width of twelve characters.
TEST_P(LayoutTest, ReadOutLabelsKeepTheirWidthWhenTheWindowIsLaidOutAgain) {
    const YOBJECT labels[] = {x_l, y_l, f_l, g_l};
    std::vector<INT16> widths;
    for (YOBJECT l : labels) widths.push_back(YObjectWidth(l));
    Enter(func1_e, "1/2");
    MoveTo(drawa, ColumnOf(-1.5) + 1, RowOf(0.5));
    MoveTo(drawa, ColumnOf(-1.5), RowOf(0.5));
    ASSERT_EQ(Text(f_l), "0.5");
    Enter(func1_e, "a*sin(x)");
    Enter(func1_e, "sin(x)");
    ASSERT_EQ(n_param_rows, 0);
    for (size_t i = 0; i < widths.size(); i++) EXPECT_EQ(YObjectWidth(labels[i]), widths[i]) << "label " << i;
    ExpectLaidOut("after the row came and went");
}

INSTANTIATE_TEST_SUITE_P(Scales, LayoutTest, ::testing::Values(1, 2),
                         [](const auto &info) { return "scale" + std::to_string(info.param); });

}  // namespace
}  // namespace app_test
