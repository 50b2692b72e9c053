// Data sets in the window: their points drawn as small discs in a colour of
// their own, the read-out of the point under the pointer, the fit of the y
// range taking them in, and the command line of the view naming them.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "app_fixture.h"
#include "command_line.h"
#include "param_rows.h"
#include "plot_picture.h"
#include "widgets/scrollbar.h"

namespace app_test {
namespace {

class DataTest : public AppTest {
  protected:
    // A data set of the points (xs[i], ys[i]) shown on the plot of -3..3 by -2..2.
    void Show(std::vector<double> xs, std::vector<double> ys, const char *file = "m.csv") {
        DATA_SET set;
        set.source.file = file;
        set.source.y_column = "volt";
        set.name = file;
        set.x = std::move(xs);
        set.y = std::move(ys);
        AddDataSet(shown_plot, set);
        SetView(-3, 3, -2, 2);
        YObjectRedraw(drawa);
        YLoopWhileEvents(0);
        Key("Shift");  // a message, so that the drawing is presented
    }
    static constexpr PlatColor kFirstSet = PLAT_RGB(0xC0, 0, 0), kSecondSet = PLAT_RGB(0, 0, 0xC0);
};

TEST_F(DataTest, PointsAreCrispDiscsInTheirSetsColours) {
    Show({-2, 0.5, 1.5, 10}, {1, 0.25, -1, 100});
    Show({-1}, {-1.5}, "n.txt");
    struct {
        double x, y;
        PlatColor ink;
    } points[] = {{-2, 1, kFirstSet}, {0.5, 0.25, kFirstSet}, {1.5, -1, kFirstSet}, {-1, -1.5, kSecondSet}};
    for (const auto &p : points) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        const int c = ColumnOf(p.x), r = RowOf(p.y);
        // five pixels across each way, the corners cut
        for (int d = -2; d <= 2; d++) {
            EXPECT_EQ(Plot(c + d, r), p.ink) << "row, " << d;
            EXPECT_EQ(Plot(c, r + d), p.ink) << "column, " << d;
        }
        for (int dc : {-2, 2})
            for (int dr : {-2, 2}) EXPECT_NE(Plot(c + dc, r + dr), p.ink) << "corner " << dc << ", " << dr;
        EXPECT_NE(Plot(c + 3, r), p.ink);
    }
    // nothing else of theirs: 21 pixels a point in view, the far one unseen
    int first = 0, second = 0;
    for (const auto &col : ColumnsOf(kFirstSet)) first += int(col.size());
    for (const auto &col : ColumnsOf(kSecondSet)) second += int(col.size());
    EXPECT_EQ(first, 3 * 21);
    EXPECT_EQ(second, 21);
}

// On a palette display too each set's points keep their own colour when
// another set is drawn after them.
class DataOnPaletteTest : public DataTest {
  protected:
    void SetUp() override {
        palette_ = true;
        DataTest::SetUp();
    }
};

TEST_F(DataOnPaletteTest, PointsKeepTheirSetsColours) {
    Show({-2, 1.5}, {1, -1});
    Show({-1}, {-1.5}, "n.txt");
    EXPECT_EQ(Plot(ColumnOf(-2), RowOf(1)), kFirstSet);
    EXPECT_EQ(Plot(ColumnOf(1.5), RowOf(-1)), kFirstSet);
    EXPECT_EQ(Plot(ColumnOf(-1), RowOf(-1.5)), kSecondSet);
}

// A data set is a curve of the plot: data sets stand after the
// expressions in the order they came and before the derivatives, whatever
// comes when; a legend lists them all in that order, each as its kind
// names it.
TEST_F(DataTest, DataSetsAndCurvesInOneOrder) {
    Enter(func1_e, "sin(x)");
    Show({-2, 1.5}, {1, -1});
    Click(drawa, 5, 5);
    Key("d");
    Show({-1}, {-0.5}, "n.txt");
    Key("Control+n");
    ASSERT_TRUE(headless_type("x/2"));
    Key("Return");
    std::string names;
    for (const PLOT_CURVE &c : shown_plot->curves) names += c.name + " ";
    EXPECT_EQ(names, "f g f3 data1 data2 f' g' f3' ");
    PLOT_PICTURE layout;
    PlotPictureLayout(shown_plot, 1, &layout);
    EXPECT_EQ(layout.legend, (std::vector<std::string>{"f(x) = sin(x)", "f3(x) = x/2", "m.csv", "n.txt", "f'(x)",
                                                        "f3'(x)"}));
    EXPECT_EQ(layout.legend_ii, (std::vector<int>{0, 2, 3, 4, 5, 7}));
    PlotFigureFree(&layout);
    // the point drawn over f3, which passes through it
    YLoopWhileEvents(0);
    EXPECT_EQ(Plot(ColumnOf(-1), RowOf(-0.5)), kSecondSet);
}

TEST_F(DataTest, ReadOutShowsTheNearestPointWithinAFewPixels) {
    Show({-2, 0.5, 0.5625}, {1, 0.25, 0.3});
    const int c = ColumnOf(0.5), r = RowOf(0.25);
    MoveTo(drawa, 1, 1);  // the pointer onto the plot first
    struct {
        int dc, dr;
        bool on_point;
        double x, y;
    } cases[] = {
        {0, 0, true, 0.5, 0.25},
        {-3, 2, true, 0.5, 0.25},  // within reach
        {-7, 0, false, 0, 0},      // beyond it: the pointer's own place
        {0, -12, false, 0, 0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(std::to_string(k.dc) + ", " + std::to_string(k.dr));
        MoveTo(drawa, c + k.dc, r + k.dr);
        const double x = std::atof(Text(x_l).c_str()), y = std::atof(Text(y_l).c_str());
        if (k.on_point) {
            EXPECT_EQ(x, k.x);
            EXPECT_EQ(y, k.y);
        } else {
            EXPECT_NEAR(x, XOfColumn(*shown_plot, c + k.dc), 1e-4);
            EXPECT_NEAR(y, YOfRow(*shown_plot, r + k.dr), 1e-4);
        }
    }
    // of two points within reach, the nearer: (0.5625, 0.3) lies right of the pointer
    MoveTo(drawa, ColumnOf(0.5625) + 1, RowOf(0.3));
    EXPECT_EQ(std::atof(Text(x_l).c_str()), 0.5625);
}

TEST_F(DataTest, FTakesInThePointsOverTheVisibleXRange) {
    Show({-2, 0, 2, 10}, {-4, 1, 6, 1000});  // x = 10 lies beyond the view
    Click(drawa, 5, 5);
    Key("f");
    EXPECT_NEAR(shown_plot->ymin, -4 - 0.5, 1e-9);
    EXPECT_NEAR(shown_plot->ymax, 6 + 0.5, 1e-9);
    // with a curve: both together
    Enter(func1_e, "x-10");
    Click(drawa, 5, 5);
    Key("f");
    EXPECT_NEAR(shown_plot->ymin, -13 - 0.05 * 19, 1e-9);
    EXPECT_NEAR(shown_plot->ymax, 6 + 0.05 * 19, 1e-9);
}

TEST_F(DataTest, TheViewsCommandLineNamesTheDataSets) {
    Show({1}, {1}, "run 1.csv");
    char line[2048];
    ASSERT_GT(ViewCommandLine(shown_plot, line, sizeof line), 0);
    EXPECT_NE(std::string(line).find(" --data 'run 1.csv:1:volt' -x "), std::string::npos) << line;
}

// A file dropped on the window adds a data set; a bad one says why in a
// box and changes nothing.
TEST_F(DataTest, DroppedFilesAddDataSetsOrSayWhyNot) {
    const std::string dir = ::testing::TempDir(), pid = std::to_string(getpid());
    const std::string good = dir + "drop_good." + pid + ".csv", bad = dir + "drop_bad." + pid + ".csv";
    std::ofstream(good) << "x,volt\n-2,1\n1,-1\n";
    std::ofstream(bad) << "x;volt\n1,5;2\n";
    SetView(-3, 3, -2, 2);
    const PlatWindow window = YShellGetWindow(mainshell);
    headless_drop_file(window, good.c_str());
    YLoopWhileEvents(0);
    Key("Shift");
    ASSERT_EQ(DataSets(*shown_plot), 1);
    EXPECT_EQ(DataSetOf(*shown_plot, 0)->name, "drop_good." + pid + ".csv (volt)");
    EXPECT_EQ(Plot(ColumnOf(-2), RowOf(1)), kFirstSet);
    EXPECT_EQ(Plot(ColumnOf(1), RowOf(-1)), kFirstSet);

    DialogSeen seen{" Ok "};
    headless_set_idle_hook(AnswerDialog, &seen);
    headless_drop_file(window, bad.c_str());
    YLoopWhileEvents(0);
    headless_set_idle_hook(nullptr, nullptr);
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, "Error");
    ASSERT_EQ(seen.lines.size(), 1u);
    EXPECT_EQ(seen.lines[0], bad + ":2: '1,5' has a decimal comma; numbers need a decimal point");
    EXPECT_EQ(DataSets(*shown_plot), 1);
    std::remove(good.c_str());
    std::remove(bad.c_str());
}

// "Fit" comes on the first parameter row once there are data; it moves the
// sliders to the least squares' values (their ends widened) and the legend
// gives the errors. One that cannot converge says so and moves nothing.
TEST_F(DataTest, FitMovesTheSlidersToTheLeastSquares) {
    Enter(func1_e, "a*x+b");
    ASSERT_EQ(n_param_rows, 2);
    EXPECT_EQ(param_rows[0].fit_pb, nullptr) << "no data, no Fit";
    const std::string file = ::testing::TempDir() + "fit_line." + std::to_string(getpid()) + ".txt";
    std::ofstream(file) << "0 1\n1 26\n2 51.5\n3 75.5\n";
    headless_drop_file(YShellGetWindow(mainshell), file.c_str());
    YLoopWhileEvents(0);
    ASSERT_EQ(n_param_rows, 2);
    ASSERT_NE(param_rows[0].fit_pb, nullptr);
    EXPECT_EQ(param_rows[1].fit_pb, nullptr);
    // the line through the points by least squares
    const double sx = 6, sy = 154, sxx = 14, sxy = 26 + 103 + 226.5, m = 4;
    const double slope = (m * sxy - sx * sy) / (m * sxx - sx * sx), icept = (sy - slope * sx) / m;
    Click(param_rows[0].fit_pb, 5, 5);
    EXPECT_NEAR(shown_plot->params[0].value, slope, 1e-9);
    EXPECT_NEAR(shown_plot->params[1].value, icept, 1e-9);
    EXPECT_GE(shown_plot->params[0].hi, slope) << "the end widened to the value";
    for (int k = 0; k < 2; k++) {
        EXPECT_EQ(ScrollBarSpecOf(param_rows[k].slider)->pos, ParamPosition(&shown_plot->params[k]));
        EXPECT_EQ(Text(param_rows[k].value_e), Shown(shown_plot->params[k].value));
        char text[64];
        ParamText(&shown_plot->params[k], text, sizeof text);
        EXPECT_NE(std::string(text).find(" \u00b1 "), std::string::npos) << text;
    }
    // a slider moved by hand: the error no longer stands
    Click(param_rows[1].value_e, 4, 4);
    Key("Prior");
    char text[64];
    ParamText(&shown_plot->params[1], text, sizeof text);
    EXPECT_EQ(std::string(text).find("\u00b1"), std::string::npos) << text;

    // no slope of sqrt(a) at a = 0: the steps cannot go on
    Enter(func1_e, "sqrt(a)*x-b");
    Enter(param_rows[0].value_e, "0");
    const double a = shown_plot->params[0].value, b = shown_plot->params[1].value;
    DialogSeen seen{" Ok "};
    headless_set_idle_hook(AnswerDialog, &seen);
    Click(param_rows[0].fit_pb, 5, 5);
    headless_set_idle_hook(nullptr, nullptr);
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, "Fit");
    ASSERT_EQ(seen.lines.size(), 1u);
    EXPECT_EQ(seen.lines[0].rfind("No fit: the fit stopped: the model has no value or no slope at a = 0, b = ", 0), 0u)
        << seen.lines[0];
    EXPECT_EQ(shown_plot->params[0].value, a);
    EXPECT_EQ(shown_plot->params[1].value, b);
    std::remove(file.c_str());
}

}  // namespace
}  // namespace app_test
