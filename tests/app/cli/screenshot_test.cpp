// --screenshot draws the picture it writes once: the options entered into a
// window that is not shown, then one drawing of the plot for the file, for
// every kind of picture.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "options.h"
#include "plot.h"

namespace app_test {
namespace {

struct PictureCase {
    const char *name;
    std::vector<const char *> args;  // --screenshot FILE.<suffix> is added
    const char *suffix;
};

class ScreenshotOnce : public AppTest, public ::testing::WithParamInterface<PictureCase> {
protected:
    void StartPlotter() override {}
};

TEST_P(ScreenshotOnce, DrawsThePlotOnceAndWritesIt) {
    const PictureCase &c = GetParam();
    const std::string path =
        ::testing::TempDir() + "screenshot_once." + std::to_string(getpid()) + "." + c.name + "." + c.suffix;
    std::vector<const char *> args = {"curvix"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("--screenshot");
    args.push_back(path.c_str());
    CURVIX_OPTIONS opt;
    char message[256];
    ASSERT_EQ(CurvixParseOptions(int(args.size()), const_cast<char **>(args.data()), &opt, message, sizeof message),
              OPT_OK)
        << message;
    if (opt.width) {
        plot_width = INT16(opt.width);
        plot_height = INT16(opt.height);
    }
    const long before = PlotDrawingsMade();
    EXPECT_EQ(CurvixScreenshot(&opt, &state_), 0);
    EXPECT_EQ(PlotDrawingsMade() - before, 1) << "drawings of the plot for one picture";
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 100);
    std::remove(path.c_str());
}

const PictureCase cases[] = {
    {"window", {"-f", "sin(x)", "-g", "cos(x)"}, "png"},
    // each option entered through a field would redraw a shown window
    {"window_options", {"-f", "a*sin(x)", "--set", "a=2", "-x", "-1:5", "-y", "-2:2", "--lock", "--grid", "--derivative"}, "png"},
    {"window_size", {"-f", "sin(x)", "--size", "300x200", "--exact"}, "png"},
    {"alone", {"-f", "sin(x)", "--plot-only"}, "png"},
    {"alone_grid_labels", {"-f", "sin(x)", "--plot-only", "--grid", "--title", "T", "--ylabel", "y"}, "png"},
    {"alone_screen", {"-f", "sin(x)", "--plot-only", "--style", "screen"}, "png"},
    {"alone_svg", {"-f", "sin(x)", "-g", "x/2", "--plot-only", "--grid"}, "svg"},
    {"alone_pdf", {"-f", "sin(x)", "--plot-only", "--figure", "8cmx6cm"}, "pdf"},
    // the window's pixels with the plot as vectors over them
    {"window_svg", {"-f", "sin(x)", "-g", "cos(x)", "--grid"}, "svg"},
    {"window_pdf", {"-f", "a*sin(x)", "--set", "a=2", "--derivative", "-x", "-1:5"}, "pdf"},
};

INSTANTIATE_TEST_SUITE_P(EveryKind, ScreenshotOnce, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<PictureCase> &i) { return std::string(i.param.name); });

}  // namespace
}  // namespace app_test
