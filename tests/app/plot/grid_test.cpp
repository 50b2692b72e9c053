// The numbered grid: the step of each axis over a table of views and plot
// sizes, the numbers as exact decimals, and the grid in the plot (G, the
// order of grid, axes and curves, the display scale).
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "app_fixture.h"
#include "grid.h"
#include "pictures.h"

namespace app_test {
namespace {

class GridTest : public AppTest {
protected:
    // Pixels of one colour in the plot.
    static int CountOf(PlatColor c) {
        int n = 0;
        for (int y = 0; y <= shown_plot->hsize; y++)
            for (int x = 0; x <= shown_plot->wsize; x++) n += Plot(x, y) == c;
        return n;
    }
};

struct AxisCase {
    double lo, hi;
    const char *what;
};

// The boxes of the axis's numbers where the drawing places them
// (GridNumberBoxes) on a plot whose axis spans pixels 0 .. last: from the
// lowest value up, as first and last pixel counted from lo's end (columns for
// x, rows upward from the bottom for y).
std::vector<std::pair<int, int>> PlacedBoxes(const GRID_AXIS &a, int last, int vertical) {
    GRID_AXIS none;
    none.count = 0;
    GRID_BOX bx[GRID_MAX_LINES], by[GRID_MAX_LINES];
    char sx[GRID_MAX_LINES], sy[GRID_MAX_LINES];
    shown_plot->wsize = INT16(vertical ? 1000 : last);
    shown_plot->hsize = INT16(vertical ? last : 1000);
    std::vector<std::pair<int, int>> out;
    if (vertical) {
        GridNumberBoxes(*shown_plot, &none, &a, bx, by, sx, sy);
        for (int i = 0; i < a.count; i++) out.push_back({last - (by[i].y + by[i].height - 1), last - by[i].y});
    } else {
        GridNumberBoxes(*shown_plot, &a, &none, bx, by, sx, sy);
        for (int i = 0; i < a.count; i++) out.push_back({bx[i].x, bx[i].x + bx[i].width - 1});
    }
    return out;
}

TEST_F(GridTest, StepsKeepNumbersApartAndExactOverViewsAndSizes) {
    const AxisCase views[] = {
        {-3, 3, "default x"},
        {-2, 2, "default y"},
        {0, 0.9, "tenths"},
        {0.1, 0.7, "sums of tenths"},
        {-1e-3, 2e-3, "small"},
        {1e6, 5e6, "millions"},
        {-7.5e12, 3e12, "huge"},
        {-1e300, 1e300, "near the largest doubles"},
        {1e-300, 3e-300, "near the smallest"},
        {1, 1 + 4e-12, "deep zoom at 1"},
        {-123456.789, -123456.7889, "deep zoom far from 0"},
        {1e15, 1e15 + 4096, "large and narrow"},
        {-2, -2 + 301 * (6.0 / 496), "y range the lock makes"},
    };
    const int sizes[] = {30, 99, 100, 301, 496, 1919, 7999};
    for (const AxisCase &v : views)
        for (int last : sizes)
            for (int vertical : {0, 1}) {
                SCOPED_TRACE(std::string(v.what) + (vertical ? " y " : " x ") + std::to_string(last));
                GRID_AXIS a;
                GridChooseAxis(v.lo, v.hi, last, vertical, &a);
                if (last >= 99) {
                    ASSERT_GE(a.count, 1);
                }
                ASSERT_LE(a.count, GRID_MAX_LINES);
                // about ten lines at most, fewer on a small plot
                EXPECT_LE(a.count, last / 50 + 2);
                if (last >= 400 && last <= 2000) {
                    EXPECT_GE(a.count, 2);
                }
                const std::vector<std::pair<int, int>> boxes = PlacedBoxes(a, last, vertical);
                std::set<std::string> texts;
                for (int i = 0; i < a.count; i++) {
                    const std::string t = a.text[i];
                    SCOPED_TRACE(t);
                    EXPECT_GE(a.value[i], v.lo);
                    EXPECT_LE(a.value[i], v.hi);
                    EXPECT_NEAR(a.pixel[i], (a.value[i] - v.lo) / (v.hi - v.lo) * last, 1e-6 * last);
                    // the text is the value itself, read back to the same double
                    EXPECT_EQ(std::strtod(t.c_str(), nullptr), a.value[i]);
                    EXPECT_FALSE(t[0] == '-' && a.value[i] == 0) << "a negative zero";
                    const bool exponent = t.find('E') != std::string::npos;
                    if (!exponent) {
                        EXPECT_LE(t.size(), 7u);
                    }
                    EXPECT_TRUE(texts.insert(t).second) << "two lines with one number";
                    if (a.extent[i] > last + 1) {
                        // wider than the whole plot: the one number there is
                        EXPECT_EQ(a.count, 1);
                        continue;
                    }
                    EXPECT_GE(boxes[i].first, 0);
                    EXPECT_LE(boxes[i].second, last);
                    if (i > 0) {
                        EXPECT_GT(a.value[i], a.value[i - 1]);
                        EXPECT_GT(boxes[i].first, boxes[i - 1].second + 1) << "numbers touch";
                    }
                }
                // one format for the axis: all fixed or all exponent, one count of decimals
                std::set<size_t> decimals;
                std::set<bool> forms;
                for (const std::string &t : texts) {
                    const bool e = t.find('E') != std::string::npos;
                    forms.insert(e);
                    const size_t dot = t.find('.');
                    const size_t end = e ? t.find('E') : t.size();
                    decimals.insert(dot == std::string::npos ? 0 : end - dot - 1);
                }
                EXPECT_LE(forms.size(), 1u);
                EXPECT_LE(decimals.size(), 1u);
            }
}

TEST_F(GridTest, TheStepsOfTheDefaultPlot) {
    GRID_AXIS gx, gy;
    GridForView(*shown_plot, &gx, &gy);
    ASSERT_EQ(gx.count, 7);
    EXPECT_EQ(gx.mantissa, 1);
    EXPECT_EQ(gx.exponent, 0);
    EXPECT_STREQ(gx.text[0], "-3");
    EXPECT_STREQ(gx.text[3], "0");
    ASSERT_EQ(gy.count, 5);
    EXPECT_STREQ(gy.text[0], "-2");
    EXPECT_STREQ(gy.text[2], "0");
    EXPECT_STREQ(gy.text[4], "2");
}

struct FormatCase {
    std::vector<long long> n;
    int exponent;
    std::vector<const char *> want;
};

TEST(GridFormat, ExactDecimalsInOneFormat) {
    const FormatCase cases[] = {
        {{-5, 0, 5}, -1, {"-0.5", "0.0", "0.5"}},
        {{1, 2, 3}, -1, {"0.1", "0.2", "0.3"}},
        {{-2, 0, 2}, 0, {"-2", "0", "2"}},
        {{-1, 0, 1, 2}, 1, {"-10", "0", "10", "20"}},
        {{-1, 0, 1}, 6, {"-1E+06", "0E+00", "1E+06"}},
        {{20, 25, 30}, -3, {"0.020", "0.025", "0.030"}},
        {{1, 2}, 6, {"1000000", "2000000"}},
        {{1, 2}, 7, {"1E+07", "2E+07"}},
        {{2, 4, 6, 8, 10}, 6, {"2E+06", "4E+06", "6E+06", "8E+06", "1E+07"}},
        {{5, 10, 15}, -7, {"5.0E-07", "1.0E-06", "1.5E-06"}},
        {{-1, 0, 1}, -300, {"-1E-300", "0E+00", "1E-300"}},
        {{1000000000001LL, 1000000000002LL}, -12, {"1.000000000001E+00", "1.000000000002E+00"}},
        {{-1234567888, -1234567889}, -4, {"-1.234567888E+05", "-1.234567889E+05"}},
    };
    for (const FormatCase &c : cases) {
        char text[8][GRID_TEXT];
        GridFormat(c.n.data(), int(c.n.size()), c.exponent, text);
        for (size_t i = 0; i < c.n.size(); i++) EXPECT_STREQ(text[i], c.want[i]) << c.want[i];
    }
}

// ---------------------------------------------------------------- in the plot

constexpr PlatColor kGrid = PLAT_RGB(224, 224, 224), kPlot = PLAT_RGB(192, 192, 192);

TEST_F(GridTest, GOnThePlotShowsAndHidesTheGrid) {
    Enter(func1_e, "sin(x)");
    Click(drawa, 10, 10);
    std::vector<PlatColor> before;
    for (int y = 0; y <= shown_plot->hsize; y++)
        for (int x = 0; x <= shown_plot->wsize; x++) before.push_back(Plot(x, y));
    ASSERT_EQ(CountOf(kGrid), 0);
    Key("g");
    EXPECT_EQ(shown_plot->grid_on, 1);
    EXPECT_GT(CountOf(kGrid), 2 * shown_plot->hsize);
    // a grid line in every x number's column, the zero axes over the grid
    GRID_AXIS gx, gy;
    GridForView(*shown_plot, &gx, &gy);
    const int axis_col = ColumnOf(0), axis_row = RowOf(0);
    EXPECT_EQ(Plot(axis_col, shown_plot->hsize / 3), kAxis);
    EXPECT_EQ(Plot(shown_plot->wsize / 7, axis_row), kAxis);
    // (between two numbers of y, which cover the lines at the left edge)
    const int clear_row = shown_plot->hsize - int(std::floor((gy.pixel[2] + gy.pixel[3]) / 2));
    for (int i = 0; i < gx.count; i++) {
        const int col = int(std::floor(gx.pixel[i] + 0.5));
        if (col == axis_col) continue;
        EXPECT_EQ(Plot(col, clear_row), kGrid) << gx.text[i];
    }
    // the numbers' boxes: the plot's own colour around black digits, over the curve
    GRID_BOX bx[GRID_MAX_LINES], by[GRID_MAX_LINES];
    char sx[GRID_MAX_LINES], sy[GRID_MAX_LINES];
    GridNumberBoxes(*shown_plot, &gx, &gy, bx, by, sx, sy);
    int ink = 0;
    for (int i = 0; i < gy.count; i++) {
        if (!sy[i]) continue;
        for (int y = by[i].y; y < by[i].y + by[i].height; y++)
            for (int x = by[i].x; x < by[i].x + by[i].width; x++) {
                const PlatColor c = Plot(x, y);
                EXPECT_NE(c, kGrid);
                ink += c != kPlot;
            }
    }
    EXPECT_GT(ink, 20 * gy.count);
    // the grid follows the view: a pan moves its lines by half the width
    Key("Right");
    GRID_AXIS gx2, gy2;
    GridForView(*shown_plot, &gx2, &gy2);
    EXPECT_STREQ(gx2.text[0], "0");
    Key("g");
    EXPECT_EQ(shown_plot->grid_on, 0);
    Key("Left");
    std::vector<PlatColor> after;
    for (int y = 0; y <= shown_plot->hsize; y++)
        for (int x = 0; x <= shown_plot->wsize; x++) after.push_back(Plot(x, y));
    EXPECT_TRUE(after == before) << "without the grid the plot is as it was";
}

TEST_F(GridTest, GIsForThePlotOnly) {
    Click(func1_e, 4, 4);
    Key("g");
    EXPECT_EQ(shown_plot->grid_on, 0);
    EXPECT_EQ(Text(func1_e), "g");
}

// G during a drag: the box stays on the new picture (every pixel of its
// edge inverted), and the release still erases it.
TEST_F(GridTest, GDuringADragKeepsTheBox) {
    Click(drawa, 10, 10);
    Press(drawa, 100, 100);
    MoveTo(drawa, 200, 150);
    Key("g");
    // the box's top and bottom edges: the plot's grey inverted, none left plain
    auto on_edges = [](PlatColor c) {
        int n = 0;
        for (int x = 101; x < 199; x++) n += (Plot(x, 100) == c) + (Plot(x, 149) == c);
        return n;
    };
    const PlatColor inverted = PLAT_RGB(63, 63, 63);
    EXPECT_EQ(on_edges(kPlot), 0);
    EXPECT_GT(on_edges(inverted), 150);
    Release(1);
    EXPECT_EQ(shown_plot->grid_on, 1);
    EXPECT_EQ(on_edges(inverted), 0);
}

TEST_F(GridTest, NewCurveGoesUnderTheNumbers) {
    Click(drawa, 10, 10);
    Key("g");
    // a line through the numbers of y at the left edge
    Enter(func1_e, "-1");
    GRID_AXIS gx, gy;
    GridForView(*shown_plot, &gx, &gy);
    GRID_BOX bx[GRID_MAX_LINES], by[GRID_MAX_LINES];
    char sx[GRID_MAX_LINES], sy[GRID_MAX_LINES];
    GridNumberBoxes(*shown_plot, &gx, &gy, bx, by, sx, sy);
    const int row = RowOf(-1);
    int found = 0;
    for (int i = 0; i < gy.count; i++)
        if (sy[i] && std::string(gy.text[i]) == "-1") {
            found++;
            for (int x = 0; x < by[i].width; x++) EXPECT_NE(Plot(x, row), kBlack) << x;
            EXPECT_EQ(Plot(by[i].width + 20, row), kBlack);
        }
    EXPECT_EQ(found, 1);
}

// Near the largest doubles the step's own arithmetic must not overflow:
// every view doubles resolve keeps lines and numbers on both axes, up to
// the widest finite span.
TEST_F(GridTest, LinesAndNumbersUpToTheWidestFiniteSpans) {
    const AxisCase views[] = {
        {-3e306, 3e306, "+-3e306"},
        {-8.9e307, 8.9e307, "+-8.9e307"},
        {-DBL_MAX / 2, DBL_MAX / 2, "the widest finite span"},
        {-1.79e308, 0, "from near the lowest double to 0"},
        {0, 1.79e308, "from 0 to near the largest double"},
        {1e308, 1.79e308, "far above 0"},
        {-1e-300, 1e-300, "near the smallest"},
    };
    for (const AxisCase &v : views)
        for (int last : {99, 301, 581, 1919, 7999})
            for (int vertical : {0, 1}) {
                SCOPED_TRACE(std::string(v.what) + (vertical ? " y " : " x ") + std::to_string(last));
                GRID_AXIS a;
                GridChooseAxis(v.lo, v.hi, last, vertical, &a);
                ASSERT_GE(a.count, last >= 400 && last <= 2000 ? 2 : 1);
                for (int i = 0; i < a.count; i++) {
                    SCOPED_TRACE(a.text[i]);
                    EXPECT_GE(a.value[i], v.lo);
                    EXPECT_LE(a.value[i], v.hi);
                    EXPECT_EQ(std::strtod(a.text[i], nullptr), a.value[i]);
                    EXPECT_GE(a.pixel[i], 0);
                    EXPECT_LE(a.pixel[i], last);
                    if (i > 0) {
                        EXPECT_GT(a.pixel[i], a.pixel[i - 1] + 20);
                    }
                }
            }
    // in the plot: a line in each number's column and row, the numbers shown
    Click(drawa, 10, 10);
    Key("g");
    for (const AxisCase &v : {views[0], views[1], views[2]}) {
        SCOPED_TRACE(v.what);
        SetView(v.lo, v.hi, v.lo, v.hi);
        YObjectRedraw(drawa);
        YLoopWhileEvents(0);
        Key("Shift");  // a message, so that the drawing is presented
        GRID_AXIS gx, gy;
        GridForView(*shown_plot, &gx, &gy);
        ASSERT_GE(gx.count, 2);
        ASSERT_GE(gy.count, 2);
        GRID_BOX bx[GRID_MAX_LINES], by[GRID_MAX_LINES];
        char sx[GRID_MAX_LINES], sy[GRID_MAX_LINES];
        GridNumberBoxes(*shown_plot, &gx, &gy, bx, by, sx, sy);
        int shown_x = 0, shown_y = 0;
        for (int i = 0; i < gx.count; i++) shown_x += sx[i];
        for (int i = 0; i < gy.count; i++) shown_y += sy[i];
        EXPECT_GE(shown_x, 2);
        EXPECT_GE(shown_y, 1);
        int columns = 0, rows = 0;
        for (int i = 0; i < gx.count; i++) {
            const int col = int(std::floor(gx.pixel[i] + 0.5));
            int n = 0;
            for (int y = 0; y <= shown_plot->hsize; y++) n += Plot(col, y) == kGrid;
            columns += n > shown_plot->hsize / 2;
        }
        for (int i = 0; i < gy.count; i++) {
            const int row = shown_plot->hsize - int(std::floor(gy.pixel[i] + 0.5));
            int n = 0;
            for (int x = 0; x <= shown_plot->wsize; x++) n += Plot(x, row) == kGrid;
            rows += n > shown_plot->wsize / 2;
        }
        EXPECT_GE(columns, 1);
        EXPECT_GE(rows, 1);
    }
}

// The grid at the display's scale 2: lines as wide as the axes, the numbers
// drawn at the finer resolution, against a picture looked at once.
class GridScaleTest : public GridTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        setenv("YALO_SCALE", std::to_string(GetParam()).c_str(), 1);
        GridTest::SetUp();
    }
    void TearDown() override {
        GridTest::TearDown();
        unsetenv("YALO_SCALE");
    }
};

TEST_P(GridScaleTest, HeadlessPictureOfTheGrid) {
    Enter(func1_e, "sin(x)");
    Enter(func2_e, "cos(x)");
    Click(drawa, 10, 10);
    Key("g");
    const std::string name = "grid_scale" + std::to_string(GetParam()) + ".png";
    const std::string now = ::testing::TempDir() + name;
    ASSERT_TRUE(YObjectWritePNG(drawa, now.c_str()));
    const std::string ref = std::string(APP_TEST_DATA) + "/" + name;
    if (UpdatingReferences()) {
        ASSERT_TRUE(YObjectWritePNG(drawa, ref.c_str()));
    }
    const Picture got = ReadPicture(now);
    ASSERT_EQ(got.width, (shown_plot->wsize + 1) * GetParam());
    ASSERT_EQ(got.height, (shown_plot->hsize + 1) * GetParam());
    EXPECT_EQ(PictureDifference(got, ReadPicture(ref)), "") << now;
    // a vertical grid line is one scaled pixel wide, as the axes are
    GRID_AXIS gx, gy;
    GridForView(*shown_plot, &gx, &gy);
    const int k = GetParam(), col = int(std::floor(gx.pixel[1] + 0.5)) * k, y = 3 * k;
    auto px = [&](int x) { return got.pixels[std::size_t(y) * got.width + x] & 0xFFFFFF; };
    for (int i = 0; i < k; i++) EXPECT_EQ(px(col + i), kGrid & 0xFFFFFF);
    EXPECT_NE(px(col + k), kGrid & 0xFFFFFF);
    EXPECT_NE(px(col - 1), kGrid & 0xFFFFFF);
}

INSTANTIATE_TEST_SUITE_P(Scales, GridScaleTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace app_test
