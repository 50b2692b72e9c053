// curvix as a native Wayland client: its own sway on the headless backend,
// the sdl backend, wtype typing and grim pictures of the output. There is no
// pointer device there: pointer and wheel are tested under Xvfb.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "wayland.h"

namespace {

const PlatColor kAxis = PLAT_RGB(0x38, 0x70, 0x70), kBlack = PLAT_RGB(0, 0, 0);
const char kTitle[] = "Curvix";

PlatColor At(const Picture &p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0xFF000000u;
    return p.pixels[std::size_t(y) * p.width + x];
}

// The plot as found in a picture: its corners from the two axes of the
// start view (-3..3 by -2..2). The x axis is the row with the most pixels of
// thin lines of its colour (a validated field is filled with that colour).
struct Plot {
    int left = 0, top = 0, wsize = 0, hsize = 0;
};

bool FindPlot(const Picture &img, Plot *p) {
    auto thin = [&](int x, int y) {
        return At(img, x, y) == kAxis && At(img, x, y - 3) != kAxis && At(img, x, y + 3) != kAxis;
    };
    int row = -1, best = 0;
    for (int y = 0; y < img.height; y++) {
        int n = 0;
        for (int x = 0; x < img.width; x++) n += thin(x, y);
        if (n > best) best = n, row = y;
    }
    if (best < 200) return false;
    // the axis is the longest run on that row, across the few pixels where
    // the curve crosses it
    int l = 0, r = -1;
    for (int x = 0, start = -1, last = -1; x <= img.width; x++) {
        bool axis = x < img.width && At(img, x, row) == kAxis;
        if (axis && start >= 0 && x - last > 8) start = -1;
        if (axis && start < 0) start = x;
        if (axis) last = x;
        if (start >= 0 && last - start > r - l) l = start, r = last;
    }
    // the y axis crosses it in the middle of -3..3
    int c = (l + r) / 2 - 4;
    while (c < r && At(img, c, row - 10) != kAxis) c++;
    auto axis_within = [&](int y, int step) {
        for (int d = 1; d <= 8; d++)
            if (At(img, c, y + d * step) == kAxis) return d;
        return 0;
    };
    int t = row, b = row;
    while (int d = axis_within(t, -1)) t -= d;
    while (int d = axis_within(b, 1)) b += d;
    *p = {l, t, r - l + 1, b - t};
    return c < r;
}

// How many sampled columns miss the curve of sin(x) over -3..3 by -2..2
// (99 when too few could be checked); `reach` rows up and down.
int SinMisses(const Picture &img, const Plot &p, int reach) {
    int misses = 0, checked = 0;
    for (int c = 5; c < p.wsize - 5; c += 37) {
        const double y = std::sin(-3 + 6.0 * c / p.wsize);
        const int r = p.hsize - int(std::floor((y + 2) / 4 * p.hsize + 0.5));
        if (r < 3 || r > p.hsize - 3) continue;
        checked++;
        bool found = false;
        for (int d = -reach; d <= reach; d++) found = found || At(img, p.left + c, p.top + r + d) == kBlack;
        misses += !found;
    }
    return checked >= 5 ? misses : 99;
}

// 2x2 blocks of the window that are not of one colour: a window the
// compositor enlarged has none.
int MixedBlocks(const Picture &img, int x0, int y0, int w, int h) {
    int mixed = 0;
    for (int y = y0; y + 1 < std::min(y0 + h, img.height); y += 2)
        for (int x = x0; x + 1 < std::min(x0 + w, img.width); x += 2) {
            const PlatColor c = At(img, x, y);
            mixed += At(img, x + 1, y) != c || At(img, x, y + 1) != c || At(img, x + 1, y + 1) != c;
        }
    return mixed;
}

class CurvixWayland : public SwayDisplayTest {
protected:
    explicit CurvixWayland(int scale = 1) : SwayDisplayTest(scale == 1 ? "1280x1024" : "1800x1200", scale) {}

    void SetUp() override {
        SwayDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (Run({"test", "-x", CURVIX_EXE}) != 0)
            GTEST_SKIP() << "the display's user cannot run " << CURVIX_EXE
                         << ": a folder on its way is closed to others (build in a folder others may read)";
    }

    // Starts curvix with args and waits for its window.
    void Start(std::vector<std::string> args) {
        log_ = dir_ + "/curvix.out";
        int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        args.insert(args.begin(), CURVIX_EXE);
        program_ = SpawnClient(args, {"-YALO_BACKEND", "-YALO_SCALE", "-GDK_SCALE", "-SDL_VIDEODRIVER"}, out);
        close(out);
        ASSERT_TRUE(WindowPlace(kTitle, &place_)) << ReadFile(log_);
    }
    // Waits for the plot's axes and `curve` of f drawn on it (its misses
    // among the columns checked at the given thickness): in *plot and *img.
    ::testing::AssertionResult WaitForPlot(Plot *plot, Picture *img, int thickness, bool curve,
                                           const std::string &what) {
        return WaitForPicture(
            [&](const Picture &p) {
                return FindPlot(p, plot) && (curve ? SinMisses(p, *plot, thickness) == 0 : true);
            },
            what, img);
    }
    // Closing the window from the compositor ends the program with status 0.
    void Close() {
        ASSERT_EQ(Run({"swaymsg", std::string("[title=\"^") + kTitle + "\"] kill"}), 0);
        EXPECT_EQ(WaitExit(program_, std::chrono::seconds(10)), 0) << ReadFile(log_);
        program_ = -1;
    }

    std::string log_;
    Place place_;
};

TEST_F(CurvixWayland, StartsWithTheCurveAndClosesFromTheCompositor) {
    Start({"-f", "sin(x)"});
    EXPECT_EQ(place_.width, 673);
    EXPECT_EQ(place_.height, 439);
    Plot plot;
    Picture img;
    EXPECT_TRUE(WaitForPlot(&plot, &img, 2, true, "the axes and sin(x)"));
    Close();
}

TEST_F(CurvixWayland, TypedExpressionIsDrawn) {
    Start({});
    Plot plot;
    Picture img;
    ASSERT_TRUE(WaitForPlot(&plot, &img, 2, false, "the axes"));
    EXPECT_GE(SinMisses(img, plot, 2), 5) << "a curve before anything was typed";
    // f(x) has the keyboard at the start
    Type({"sin(x)", "-k", "Return"});
    EXPECT_TRUE(WaitForPicture([&](const Picture &p) { return SinMisses(p, plot, 2) == 0; },
                               "sin(x) typed and entered"));
    Close();
}

// An output at scale 2: the window takes as much room in the compositor's
// units as at scale 1, with twice the pixels each way, and its captions are
// drawn at the output's resolution, not enlarged by the compositor; so after
// the compositor resized it.
class CurvixWaylandScaled : public CurvixWayland {
protected:
    CurvixWaylandScaled() : CurvixWayland(2) {}
};

TEST_F(CurvixWaylandScaled, TwiceThePixelsWithCrispText) {
    Start({"-f", "sin(x)"});
    EXPECT_EQ(place_.width, 673);
    EXPECT_EQ(place_.height, 439);
    Picture img;
    Plot plot;
    ASSERT_TRUE(WaitForPlot(&plot, &img, 4, true, "the axes and sin(x)"));
    EXPECT_GT(plot.wsize, 2 * 490);
    EXPECT_NEAR(plot.hsize, 2 * 301, 2) << "the y axis spans the plot's rows at twice the pixels";
    EXPECT_GT(MixedBlocks(img, 2 * place_.x, 2 * place_.y, 2 * place_.width, 2 * place_.height), 300)
        << "the text looks like enlarged pixels";
    // the compositor resizes the window: the plot takes the room, as fine
    ASSERT_EQ(Run({"swaymsg", std::string("[title=\"^") + kTitle + "\"] resize set 800 500"}), 0);
    Plot larger;
    ASSERT_TRUE(WaitForPicture(
        [&](const Picture &p) {
            return FindPlot(p, &larger) && larger.wsize >= plot.wsize + 2 * (800 - 673) - 4 &&
                   larger.hsize >= plot.hsize + 2 * (500 - 439) - 4 && SinMisses(p, larger, 4) == 0;
        },
        "the plot grown by the resize, with sin(x)"));
    plot = larger;
    Type({"-k", "End", "-k", "BackSpace", "-k", "BackSpace", "-k", "BackSpace", "-k", "BackSpace", "-k",
          "BackSpace", "-k", "BackSpace", "-k", "Return"});
    EXPECT_TRUE(WaitForPicture([&](const Picture &p) { return SinMisses(p, plot, 4) >= 5; },
                               "the curve gone once f(x) is emptied"));
    Close();
}

// Every run of wtype is a new virtual keyboard whose keymap reaches the
// program as its keys do, as a switch of keyboard layouts does: keymaps in a
// row while typing, each run with no pause between its keymap and its keys.
// The program lives through every one, and what was typed is drawn.
TEST_F(CurvixWayland, KeymapsInARowWhileTypingCrashNothing) {
    Start({});
    Plot plot;
    Picture img;
    ASSERT_TRUE(WaitForPlot(&plot, &img, 2, false, "the axes"));
    for (int run = 1; run <= 6; run++) {
        SCOPED_TRACE("run " + std::to_string(run));
        // the text typed anew, its keys at once after the keymap
        std::vector<std::string> args{"wtype", "-k", "End"};
        for (int i = 0; i < 6; i++) args.insert(args.end(), {"-k", "BackSpace"});
        args.push_back("sin(x)");
        std::string out;
        ASSERT_EQ(Run(args, &out), 0) << out;
        int status = 0;
        ASSERT_EQ(waitpid(program_, &status, WNOHANG), 0)
            << "the program ended (" << (WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status))
            << "): " << ReadFile(log_);
    }
    // then the expression once more, the keys still reaching the field (a
    // message about a text the window lost the keyboard in the middle of
    // goes with Escape first)
    // A slow program (the sanitized build) may miss keys that come with a
    // keymap, so the field is emptied whole and the typing tried up to three
    // times.
    bool drawn = false;
    for (int attempt = 0; attempt < 3 && !drawn; attempt++) {
        Type({"-k", "Escape"});
        std::vector<std::string> keys{"-k", "End"};
        for (int i = 0; i < 80; i++) keys.insert(keys.end(), {"-k", "BackSpace"});
        keys.insert(keys.end(), {"sin(x)", "-k", "Return"});
        Type(keys);
        drawn = WaitForPicture([&](const Picture &p) { return SinMisses(p, plot, 2) == 0; },
                               "sin(x) typed after six keymaps");
    }
    EXPECT_TRUE(drawn);
    ASSERT_EQ(waitpid(program_, nullptr, WNOHANG), 0) << "the program ended: " << ReadFile(log_);
    Close();
}

}  // namespace
