// Any number of curves on one plot: each its own colour on screen and on
// paper, its name in pictures and in the legend, its crossings with every
// other curve; given on the command line in order.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "options.h"
#include "picture.h"
#include "pictures.h"
#include "plot_picture.h"
#include "points.h"
#include "xvfb.h"  // ReadFile

namespace app_test {
namespace {

// Plots made from command lines, with no window.
class Curves : public WindowlessPlotTest {
protected:
    static std::string Folder(const std::string &name) {
        const std::string dir = ::testing::TempDir() + "curvix_curves." + std::to_string(getpid()) + "/" + name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
    // The plot of the options written to path by the command line's picture.
    static void Write(std::vector<const char *> args, const std::string &path, PLOT_STATE *st) {
        for (const char *a : {"--plot-only", "--screenshot"}) args.push_back(a);
        args.push_back(path.c_str());
        const CURVIX_OPTIONS opt = Options(args);
        CurvixPlotFromOptions(&opt, st);
        PlotStateColors(st);
        ASSERT_EQ(CurvixPicture(&opt, st, nullptr), 0);
    }
};

// Sixteen level lines, f at the bottom to f16 at the top, a quarter apart.
std::vector<std::string> SixteenLines() {
    std::vector<std::string> args;
    for (int k = 0; k < 16; k++) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", -1.875 + 0.25 * k);
        args.push_back(k == 0 ? "-f" : k == 1 ? "-g" : "--curve");
        args.push_back(text);
    }
    return args;
}

PlatColor Ink(CARD32 rgb) { return PLAT_RGB(int(rgb >> 16 & 255), int(rgb >> 8 & 255), int(rgb & 255)); }

// Sixteen curves are sixteen colours on screen and sixteen on paper, none
// the plot's background, axes or grid, and each curve is drawn in its own.
TEST_F(Curves, SixteenCurvesInSixteenColours) {
    const std::vector<std::string> lines = SixteenLines();
    const std::string dir = Folder("sixteen");
    for (const bool paper : {false, true}) {
        SCOPED_TRACE(paper ? "paper" : "screen");
        std::vector<const char *> args;
        for (const std::string &a : lines) args.push_back(a.c_str());
        if (!paper)
            for (const char *a : {"--style", "screen"}) args.push_back(a);
        PLOT_STATE st;
        const std::string path = dir + (paper ? "/paper.png" : "/screen.png");
        Write(args, path, &st);
        ASSERT_EQ(st.curves.size(), 16u);
        std::set<CARD32> colours;
        for (const PLOT_CURVE &c : st.curves) colours.insert(paper ? c.report_rgb : c.screen_rgb);
        EXPECT_EQ(colours.size(), 16u);
        // apart from what else the plot is drawn with
        const std::vector<CARD32> others =
            paper ? std::vector<CARD32>{PICTURE_MARGIN_RGB, PAPER_INK_RGB, PAPER_GRID_RGB, PAPER_AXES_RGB}
                  : std::vector<CARD32>{0xC0C0C0, 0x387070, 0xE0E0E0};
        for (CARD32 o : others) EXPECT_EQ(colours.count(o), 0u) << std::hex << o;
        const Picture got = ReadPicture(path);
        ASSERT_FALSE(got.empty());
        // each curve's level line: most of a row of the plot in its colour,
        // the rows in the curves' order from the bottom up
        int last_row = got.height;
        for (int ii = 0; ii < 16; ii++) {
            const PlatColor ink = Ink(paper ? st.curves[ii].report_rgb : st.curves[ii].screen_rgb);
            int best_row = -1, best = 0;
            for (int y = 0; y < got.height; y++) {
                int n = 0;
                for (int x = 0; x < got.width; x++) n += (got.at(x, y) & 0xFFFFFF) == ink;
                if (n > best) {
                    best = n;
                    best_row = y;
                }
            }
            SCOPED_TRACE(st.curves[ii].name);
            EXPECT_GT(best, st.wsize / 2) << "pixels of its colour in one row";
            EXPECT_LT(best_row, last_row) << "above the curve before it";
            last_row = best_row;
        }
    }
}

// --curve adds f3, f4 ... in the order given; an empty one keeps its place.
// A picture names each curve's path by its curve, and its legend lists
// every curve drawn.
TEST_F(Curves, CurveOptionsInOrderWithTheirNames) {
    const CURVIX_OPTIONS opt = Options({"--curve", "x/2", "-g", "x^2", "--curve", "", "--curve", "SIN(X)", "-f", "1"});
    EXPECT_EQ(opt.func, (std::vector<std::string>{"1", "x^2", "x/2", "", "sin(x)"}));
    const std::string dir = Folder("order");
    PLOT_STATE st;
    Write({"--curve", "x/2", "-g", "x^2", "--curve", "", "--curve", "sin(x)", "--grid"}, dir + "/c.svg", &st);
    ASSERT_EQ(st.curves.size(), 5u);
    EXPECT_EQ(st.curves[4].name, "f5");
    EXPECT_EQ(st.curves[4].caption, "f5(x)");
    EXPECT_EQ(st.curves[3].shown, 0);
    const std::string svg = ReadFile(dir + "/c.svg");
    std::vector<std::string> ids;
    const std::regex path_id("<path id=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path_id); it != std::sregex_iterator(); ++it)
        ids.push_back((*it)[1]);
    EXPECT_EQ(ids, (std::vector<std::string>{"g", "f3", "f5"}));
    PLOT_PICTURE layout;
    const PLOT_FIGURE figure = {1, nullptr, nullptr, nullptr, 0, 0, 0, nullptr};
    PlotFigureLayout(&st, &figure, &layout);
    EXPECT_EQ(layout.legend, (std::vector<std::string>{"g(x) = x^2", "f3(x) = x/2", "f5(x) = sin(x)"}));
    EXPECT_EQ(layout.legend_ii, (std::vector<int>{1, 2, 4}));
    PlotFigureFree(&layout);
    // a --curve that is not an expression names its curve
    const char *bad[] = {"curvix", "--curve", "x", "--curve", "sin(", nullptr};
    CURVIX_OPTIONS refused;
    char message[256];
    EXPECT_EQ(CurvixParseOptions(5, const_cast<char **>(bad), &refused, message, sizeof message), OPT_BAD_VALUE);
    EXPECT_EQ(std::string(message).rfind("Error in function f4: ", 0), 0u) << message;
}

// Crossings are found between every two curves drawn, f and g or not; a
// curve not drawn has none.
TEST_F(Curves, CrossingsOfEveryPair) {
    PLOT_STATE st;
    PlotStateInit(&st);
    for (int k = 0; k < 3; k++) AddCurve(&st, CURVE_EXPRESSION);
    const char *texts[] = {"", "x^2+3", "x", "1-x", "x+5"};
    for (int ii = 0; ii < 5; ii++) ASSERT_EQ(SetCurveText(&st, ii, texts[ii]), 1);
    st.curves[4].shown = 0;  // entered, then changed: not drawn
    std::vector<std::pair<int, int>> pairs;
    for (const PLOT_POINT &p : ViewPoints(&st))
        if (p.kind == POINT_CROSSING) {
            pairs.push_back({p.curve, p.other});
            if (p.curve == 2 && p.other == 3) {
                EXPECT_NEAR(p.x, 0.5, 1e-15);
                EXPECT_NEAR(p.y, 0.5, 1e-15);
            }
        }
    // x and 1 - x cross at 0.5; x^2 + 3 meets neither
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{2, 3}}));
    // with f drawn as x^2 - 2, it crosses g nowhere, x twice and 1 - x once
    // (the other crossing lies above the view)
    ASSERT_EQ(SetCurveText(&st, 0, "x^2-2"), 1);
    pairs.clear();
    for (const PLOT_POINT &p : ViewPoints(&st))
        if (p.kind == POINT_CROSSING) pairs.push_back({p.curve, p.other});
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, 2}, {0, 2}, {0, 3}, {2, 3}}));
}

}  // namespace
}  // namespace app_test
