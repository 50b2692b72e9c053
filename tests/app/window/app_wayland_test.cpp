// curvix as a native Wayland client: its own sway on the headless backend,
// the sdl backend, wtype typing and grim pictures of the output. The
// headless backend has no pointer device: the pointer comes from a VNC
// server on the output (wayvnc), driven by the test's own viewer hands; the
// wheel is tested under Xvfb.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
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
    double xmin = -3, xmax = 3, ymin = -2, ymax = 2;  // the view it shows
    double dx() const { return (xmax - xmin) / wsize; }
    double dy() const { return (ymax - ymin) / hsize; }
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
    // the axes run from column 0 to wsize and from row 0 to hsize
    *p = {l, t, r - l, b - t};
    return c < r;
}

// How many sampled columns miss the curve of sin(x) in the plot's view
// (99 when too few could be checked); `reach` rows up and down.
int SinMisses(const Picture &img, const Plot &p, int reach) {
    int misses = 0, checked = 0;
    for (int c = 5; c < p.wsize - 5; c += 37) {
        const double y = std::sin(p.xmin + c * p.dx());
        const int r = p.hsize - int(std::floor((y - p.ymin) / p.dy() + 0.5));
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
    explicit CurvixWayland(double scale = 1, bool tiled = false)
        : SwayDisplayTest(scale == 1 ? "1280x1024" : "1800x1200", scale, tiled) {}

    void SetUp() override {
        SwayDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (Run({"test", "-x", CURVIX_EXE}) != 0)
            GTEST_SKIP() << "the display's user cannot run " << CURVIX_EXE
                         << ": a folder on its way is closed to others (build in a folder others may read)";
    }

    // Starts curvix with args (and environment entries as for Spawn) and
    // waits for its window.
    void Start(std::vector<std::string> args, const std::vector<std::string> &env = {}) {
        log_ = dir_ + "/curvix.out";
        int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        args.insert(args.begin(), CURVIX_EXE);
        std::vector<std::string> environment{"-YALO_BACKEND", "-YALO_SCALE", "-GDK_SCALE", "-SDL_VIDEODRIVER"};
        environment.insert(environment.end(), env.begin(), env.end());
        program_ = SpawnClient(args, environment, out);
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
    // Waits until two pictures in a row agree on the part `part` takes of
    // them (the window drawn to the end); *want holds that part.
    template <class Part>
    ::testing::AssertionResult DrawnToTheEnd(Part part, std::vector<PlatColor> *want, const std::string &what) {
        return WaitForPicture(
            [&](const Picture &p) {
                std::vector<PlatColor> now = part(p);
                const bool same = now == *want;
                want->swap(now);
                return same;
            },
            what);
    }
    // Waits until sway has tiled the window over the whole output (in its
    // units, as `scale` makes them); its place in place_.
    void WaitTiled(double scale) {
        int w = 0, h = 0;
        ASSERT_EQ(std::sscanf(mode_, "%dx%d", &w, &h), 2);
        w = int(std::lround(w / scale));
        h = int(std::lround(h / scale));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((place_.width != w || place_.height != h) && std::chrono::steady_clock::now() < end)
            ASSERT_TRUE(WindowPlace(kTitle, &place_));
        ASSERT_EQ(place_.width, w);
        ASSERT_EQ(place_.height, h);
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

// When the compositor ends, the program ends with it and says why, instead of
// waiting on a connection that is gone while its window's buffers pile up.
TEST_F(CurvixWayland, EndsWhenTheCompositorEnds) {
    Start({"-f", "sin(x)"});
    Plot plot;
    Picture img;
    ASSERT_TRUE(WaitForPlot(&plot, &img, 2, true, "the axes and sin(x)"));
    kill(sway_, SIGTERM);
    ASSERT_GE(WaitExit(sway_, std::chrono::seconds(10)), 0) << "sway did not end";
    sway_ = -1;
    const int status = WaitExit(program_, std::chrono::seconds(10));
    program_ = -1;
    EXPECT_EQ(status, 1) << "-1: still running 10 s after the compositor ended\n" << ReadFile(log_);
    EXPECT_NE(ReadFile(log_).find("the Wayland compositor has gone"), std::string::npos) << ReadFile(log_);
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

// The layout at scale 1 and 2: the compositor makes the window larger (as
// maximising does); a parameter row then comes above the plot, which moves
// down by the row while the read-out stays at the window's foot; made as
// small as the compositor lets it, the window still shows the row, the
// plot and the read-out in their places.
class CurvixWaylandLayout : public CurvixWayland, public ::testing::WithParamInterface<int> {
protected:
    CurvixWaylandLayout() : CurvixWayland(GetParam()) {}
    // Waits for the plot with its top `top` pixels below the window's and
    // `below` pixels between its bottom and the window's, in a window at
    // least `least_width` wide, the window's place read with each picture.
    // A negative `top` takes the first plot found, and both are then set to
    // what it shows.
    ::testing::AssertionResult PlotAt(int *top, int *below, const std::string &what, int least_width = 0) {
        const int k = GetParam();
        Plot p;
        int t = 0, b = 0;
        auto r = WaitForPicture(
            [&](const Picture &img) {
                if (!WindowPlace(kTitle, &place_) || place_.width < least_width || !FindPlot(img, &p)) return false;
                t = p.top - k * place_.y;
                b = k * (place_.y + place_.height) - (p.top + p.hsize);
                return *top < 0 || (std::abs(t - *top) <= k && std::abs(b - *below) <= k);
            },
            what);
        if (*top < 0) *top = t, *below = b;
        return r << " (the plot's top " << t << ", the room below it " << b << ", the window " << place_.width
                 << "x" << place_.height << ")";
    }
    ::testing::AssertionResult PlotAt(int top, int below, const std::string &what, int least_width = 0) {
        return PlotAt(&top, &below, what, least_width);
    }
    // Asks sway for the window's size and waits until its place differs
    // from (w, h) in either way it was asked to change.
    void ResizeTo(int w, int h) {
        const Place before = place_;
        ASSERT_EQ(Run({"swaymsg", std::string("[title=\"^") + kTitle + "\"] resize set " + std::to_string(w) + " " +
                                      std::to_string(h)}),
                  0);
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             std::chrono::steady_clock::now() < end;) {
            ASSERT_TRUE(WindowPlace(kTitle, &place_));
            if ((w != before.width && place_.width != before.width) ||
                (h != before.height && place_.height != before.height))
                return;
        }
        FAIL() << "the window stayed " << place_.width << "x" << place_.height;
    }
};

TEST_P(CurvixWaylandLayout, ARowInALargerWindowAndAtTheLeastSize) {
    const int k = GetParam();
    Start({});
    int top0 = -1, below = 0;
    const int row = 39 * k;
    ASSERT_TRUE(PlotAt(&top0, &below, "the plot at start"));
    ResizeTo(820, 560);
    ASSERT_TRUE(PlotAt(top0, below, "the plot in the larger window"));
    const Place larger = place_;
    // f(x) has the keyboard; a/x is drawn nowhere on the axes
    Type({"a/x", "-k", "Return"});
    EXPECT_TRUE(PlotAt(top0 + row, below, "the plot one row lower, the read-out at the foot"));
    EXPECT_EQ(place_.width, larger.width);
    EXPECT_GE(place_.height, larger.height);
    // as small as the window lets itself be made: nothing hidden or squashed
    // (the compositor may try the size asked for before the window's least)
    ResizeTo(400, 300);
    EXPECT_TRUE(PlotAt(top0 + row, below, "the plot below the row at the least size, the read-out at the foot",
                       673));
    EXPECT_GT(place_.height, 300);
    Close();
}

INSTANTIATE_TEST_SUITE_P(Scales, CurvixWaylandLayout, ::testing::Values(1, 2),
                         [](const auto &info) { return "scale" + std::to_string(info.param); });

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
    // then the expression once more, the keys still reaching the field.
    // A slow program (the sanitized build) may miss keys that come with a
    // keymap and keep a text it refuses; every run of wtype ends with the
    // window losing the keyboard, which checks that text and shows its
    // message, where the next run's keys would go. So one run does it all:
    // Escape answers a message, and once the keyboard is back in the field
    // it is emptied whole and the expression entered; up to three times.
    bool drawn = false;
    for (int attempt = 0; attempt < 3 && !drawn; attempt++) {
        std::vector<std::string> keys{"-k", "Escape", "-s", "300", "-k", "End"};
        for (int i = 0; i < 80; i++) keys.insert(keys.end(), {"-k", "BackSpace"});
        keys.insert(keys.end(), {"sin(x)", "-k", "Return"});
        Type(keys);
        drawn = WaitForPicture([&](const Picture &p) { return SinMisses(p, plot, 2) == 0; },
                               "sin(x) typed after six keymaps");
    }
    EXPECT_TRUE(drawn) << ReadFile(log_);
    ASSERT_EQ(waitpid(program_, nullptr, WNOHANG), 0) << "the program ended: " << ReadFile(log_);
    Close();
}

// ------------------------------------------------------------ the pointer

// A rectangle of the output, in its pixels.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

std::vector<PlatColor> PixelsIn(const Picture &img, const Area &a) {
    std::vector<PlatColor> v;
    for (int y = a.y; y < a.y + a.h; y++)
        for (int x = a.x; x < a.x + a.w; x++) v.push_back(At(img, x, y));
    return v;
}

// Whether a picture of the output shows, over an area, what a picture of
// the window alone shows there, the window's corner at (wx, wy).
bool SameIn(const Picture &output, const Area &a, const Picture &window, int wx, int wy) {
    for (int y = a.y; y < a.y + a.h; y++)
        for (int x = a.x; x < a.x + a.w; x++)
            if (At(output, x, y) != At(window, x - wx, y - wy)) return false;
    return true;
}

const PlatColor kLabel = PLAT_RGB(0xC0, 0xC0, 0xC0);

// The insides of the four read-out labels below the plot (x, y, f(x),
// g(x)): the first row under it with four long runs of the labels' grey,
// each down to where its left edge stops being grey.
bool FindReadOut(const Picture &img, const Plot &plot, Area out[4]) {
    for (int y = plot.top + plot.hsize + 5; y < img.height; y++) {
        std::vector<Area> runs;
        for (int x = 0, start = -1; x <= img.width; x++) {
            const bool grey = x < img.width && At(img, x, y) == kLabel;
            if (grey && start < 0) start = x;
            if (!grey && start >= 0) {
                if (x - start >= 80) runs.push_back({start, y, x - start, 0});
                start = -1;
            }
        }
        if (runs.size() != 4) continue;
        for (int i = 0; i < 4; i++) {
            out[i] = runs[i];
            while (At(img, out[i].x, out[i].y + out[i].h) == kLabel) out[i].h++;
            // at a fractional scale the compositor's fitting may make one a pixel narrower
            if (std::abs(out[i].w - runs[0].w) > 1 || out[i].h < 10) return false;
        }
        return true;
    }
    return false;
}

// Whether the output shows the cross-hair cursor near x, y: a plus of dark
// pixels five pixels each way (the compositor draws the cursor into the
// picture).
bool CrossHairNear(const Picture &img, int x, int y) {
    auto dark = [&](int px, int py) {
        const PlatColor c = At(img, px, py);
        return (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF) < 200;
    };
    for (int cy = y - 2; cy <= y + 2; cy++)
        for (int cx = x - 2; cx <= x + 2; cx++)
            if (dark(cx, cy) && dark(cx - 5, cy) && dark(cx + 5, cy) && dark(cx, cy - 5) && dark(cx, cy + 5)) return true;
    return false;
}

// The text a label shows: the pixels of the smallest box around all that
// is not its grey (the g(x) read-out stands centred, the others left), with
// the box's width first; only the width when it shows nothing.
std::vector<PlatColor> TextIn(const Picture &img, const Area &a) {
    int l = a.x + a.w, r = a.x - 1, t = a.y + a.h, b = a.y - 1;
    for (int y = a.y; y < a.y + a.h; y++)
        for (int x = a.x; x < a.x + a.w; x++)
            if (At(img, x, y) != kLabel) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    std::vector<PlatColor> text{PlatColor(r - l + 1)};
    if (r < l) return text;
    const std::vector<PlatColor> box = PixelsIn(img, {l, t, r - l + 1, b - t + 1});
    text.insert(text.end(), box.begin(), box.end());
    return text;
}

std::string Range(double lo, double hi) {
    char b[64];
    std::snprintf(b, sizeof b, "%.17g:%.17g", lo, hi);
    return b;
}

// The pointer through wayvnc: box zoom, Shift-drag, read-out and Ctrl+C
// as a person does them with a mouse.
class CurvixWaylandPointer : public CurvixWayland {
protected:
    explicit CurvixWaylandPointer(double scale = 1, bool tiled = false) : CurvixWayland(scale, tiled) {}

    void SetUp() override {
        CurvixWayland::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!OnPath("wayvnc"))
            GTEST_SKIP() << "wayvnc is not installed (scripts/deps.sh installs it): sway's headless "
                            "output has no pointer without it";
    }

    // Starts curvix with args, puts its window where the pointer meets its
    // pixels exactly, waits for the plot and connects the pointer.
    void StartWithPointer(std::vector<std::string> args, Plot *plot, Picture *img, bool curve) {
        Start(std::move(args));
        if (HasFatalFailure()) return;
        // sway centres a floating window on half pixels: the pointer's
        // place in it would be rounded
        const std::string window = std::string("[title=\"^") + kTitle + "\"]";
        ASSERT_EQ(Run({"swaymsg", window + " move absolute position 40 60"}), 0);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((place_.x != 40 || place_.y != 60) && std::chrono::steady_clock::now() < end)
            ASSERT_TRUE(WindowPlace(kTitle, &place_));
        ASSERT_EQ(place_.x, 40);
        ASSERT_EQ(place_.y, 60);
        ASSERT_TRUE(WaitForPicture(
            [&](const Picture &p) {
                return FindPlot(p, plot) && plot->left > place_.x * scale_ &&
                       plot->left < (place_.x + place_.width) * scale_ && (!curve || SinMisses(p, *plot, 2) == 0);
            },
            "the plot in the window's new place", img));
        std::string why;
        ASSERT_TRUE(StartVnc(&why)) << why;
        ASSERT_EQ(vnc_.width(), scale_ == 1 ? 1280 : 1800);
        ASSERT_EQ(vnc_.height(), scale_ == 1 ? 1024 : 1200);
    }
    // The pointer over the plot's column c and row r, buttons held.
    void Point(const Plot &p, int c, int r, int buttons = 0) { ASSERT_TRUE(vnc_.Pointer(p.left + c, p.top + r, buttons)); }
    // The pointer moved onto the plot from outside it: the first motion
    // there only enters the plot (its cursor, the cross-hair, shows); the
    // next, once that one is handled (motions still queued are merged into
    // one), moves the pointer over it to column c and row r. Both places
    // away from the curves.
    void MoveTo(const Plot &p, int c, int r) {
        Point(p, c - 4, r);
        ASSERT_TRUE(WaitForPicture(
            [&](const Picture &img) { return CrossHairNear(img, p.left + c - 4, p.top + r); },
            "the cross-hair over the plot"));
        Point(p, c, r);
    }
    // Ctrl+C on the selected plot: the place the read-out shows, "x y", in
    // *x and *y, and the clipboard's text in *copied; false when the
    // clipboard does not get it. The first key of the pointer's keyboard
    // brings its keymap, after which a busy program may lose a key: Ctrl+C
    // again then.
    bool CopiedPlace(double *x, double *y, std::string *copied) {
        for (int attempt = 0; attempt < 3; attempt++) {
            Key(VncHands::kControlL, true);
            Stroke('c');
            Key(VncHands::kControlL, false);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (std::chrono::steady_clock::now() < end) {
                if (Run({"wl-paste", "--no-newline"}, copied) == 0 && std::sscanf(copied->c_str(), "%lf %lf", x, y) == 2)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        return false;
    }
    // Off the window, so that the cursor leaves the pictures alone.
    void Away() { ASSERT_TRUE(vnc_.Pointer(1200, 1000)); }
    void Key(std::uint32_t keysym, bool down) { ASSERT_TRUE(vnc_.Key(keysym, down)); }
    void Stroke(std::uint32_t keysym) {
        Key(keysym, true);
        Key(keysym, false);
    }

    // The right-hand column of the range fields and the lock, on the output.
    Area Fields(const Plot &p) const {
        const int left = p.left + p.wsize + 12;
        return {left, p.top, place_.x + place_.width - 10 - left, p.hsize};
    }
    // The window as curvix draws it off screen with args (no display):
    // what the fields must show.
    Picture Drawn(std::vector<std::string> args) {
        const std::string path = dir_ + "/expected.png";
        args.insert(args.begin(), CURVIX_EXE);
        args.insert(args.end(), {"--screenshot", path});
        int out = open((dir_ + "/expected.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int status =
            WaitExit(Spawn(args, {"YALO_BACKEND=headless", "-WAYLAND_DISPLAY", "-DISPLAY"}, out, out),
                     std::chrono::seconds(30));
        close(out);
        EXPECT_EQ(status, 0) << ReadFile(dir_ + "/expected.out");
        return ReadPicture(path);
    }
    // Waits for sin(x) where the view of `want` puts it, with the fields of
    // that view (as the program draws them for it from the command line).
    ::testing::AssertionResult ShowsView(const Plot &want, const std::string &what) {
        const Picture drawn =
            Drawn({"-f", "sin(x)", "-x", Range(want.xmin, want.xmax), "-y", Range(want.ymin, want.ymax)});
        if (drawn.width != place_.width || drawn.height != place_.height)
            return ::testing::AssertionFailure() << "the window drawn off screen for " << what << " is "
                                                 << drawn.width << "x" << drawn.height;
        return WaitForPicture(
            [&](const Picture &p) {
                return SinMisses(p, want, 2) == 0 && SameIn(p, Fields(want), drawn, place_.x, place_.y);
            },
            what);
    }
};

TEST_F(CurvixWaylandPointer, BoxZoomAndShiftDragFollowThePointer) {
    Plot plot;
    Picture start;
    StartWithPointer({"-f", "sin(x)"}, &plot, &start, true);

    // a left drag from column 100, row 50 to column 300, row 200: the box
    // follows the pointer while the button is held
    MoveTo(plot, 100, 50);
    Point(plot, 100, 50, VncHands::LEFT);
    Point(plot, 200, 120, VncHands::LEFT);
    Point(plot, 300, 200, VncHands::LEFT);
    ASSERT_TRUE(WaitForPicture(
        [&](const Picture &p) {
            // its corners' edges inverted, nothing outside it
            auto changed = [&](int c, int r) { return At(p, plot.left + c, plot.top + r) != At(start, plot.left + c, plot.top + r); };
            return changed(150, 50) && changed(100, 120) && !changed(150, 49) && !changed(99, 120) &&
                   !changed(150, 220);
        },
        "the zoom box from (100, 50) to (300, 200)"));
    // released, the box becomes the view, in the plot and in the fields
    Point(plot, 300, 200);
    Away();
    Plot zoomed = plot;
    zoomed.xmin = plot.xmin + 100 * plot.dx();
    zoomed.xmax = plot.xmin + 300 * plot.dx();
    zoomed.ymin = plot.ymin + (plot.hsize - 200) * plot.dy();
    zoomed.ymax = plot.ymin + (plot.hsize - 50) * plot.dy();
    ASSERT_TRUE(ShowsView(zoomed, "the box as the view"));

    // the keyboard that comes with the pointer reaches the plot (selected by
    // the press): G shows the grid and hides it again. Its first key brings
    // its keymap, after which a busy program may lose a key: G again then.
    Picture zoomed_shot;
    ASSERT_TRUE(WaitForPicture([](const Picture &) { return true; }, "the zoomed view", &zoomed_shot));
    const Area inside{plot.left + 1, plot.top + 1, plot.wsize - 2, plot.hsize - 2};
    const std::vector<PlatColor> plain = PixelsIn(zoomed_shot, inside);
    bool grid = false;
    for (int attempt = 0; attempt < 3 && !grid; attempt++) {
        Stroke('g');
        grid = WaitForPicture([&](const Picture &p) { return PixelsIn(p, inside) != plain; }, "the grid shown by G");
    }
    ASSERT_TRUE(grid);
    Stroke('g');
    ASSERT_TRUE(WaitForPicture([&](const Picture &p) { return PixelsIn(p, inside) == plain; }, "the grid gone again"));

    // Shift with the left button drags the view along: 60 columns left and
    // 40 rows down moves the view 60 columns right and 40 rows down
    MoveTo(plot, 200, 150);
    Key(VncHands::kShiftL, true);
    Point(plot, 200, 150, VncHands::LEFT);
    Point(plot, 170, 170, VncHands::LEFT);
    Point(plot, 140, 190, VncHands::LEFT);
    Point(plot, 140, 190);
    Key(VncHands::kShiftL, false);
    Away();
    Plot dragged = zoomed;
    dragged.xmin += 60 * zoomed.dx();
    dragged.xmax += 60 * zoomed.dx();
    dragged.ymin += 40 * zoomed.dy();
    dragged.ymax += 40 * zoomed.dy();
    EXPECT_TRUE(ShowsView(dragged, "the view dragged along"));
    Close();
}

TEST_F(CurvixWaylandPointer, ReadOutFollowsThePointerAndControlCCopiesIt) {
    if (!OnPath("wl-paste"))
        GTEST_SKIP() << "wl-paste is not installed (wl-clipboard; scripts/deps.sh installs it): the clipboard "
                        "cannot be read";
    Plot plot;
    Picture start;
    // g(x) = x: its read-out shows what the x read-out shows
    StartWithPointer({"-f", "sin(x)", "-g", "x"}, &plot, &start, false);
    Area labels[4];
    ASSERT_TRUE(FindReadOut(start, plot, labels));
    enum { X, Y, F, G };
    auto label = [&](const Picture &p, int i) { return TextIn(p, labels[i]); };

    // x near 1.08 and y near -1: no root, extreme or crossing near enough to
    // be shown instead of the pointer's place
    const int c = plot.wsize * 2 / 3 + 7, r = plot.hsize * 3 / 4;
    MoveTo(plot, c, r);
    EXPECT_TRUE(WaitForPicture(
        [&](const Picture &p) {
            const auto x = label(p, X);
            return x != label(start, X) && label(p, Y) != label(start, Y) && label(p, G) == x &&
                   label(p, F).size() > 1 && label(p, F) != x;
        },
        "the read-out of the pointer's place: x, y, sin(x) and g(x) = x"));

    // a click selects the plot (a box of no size zooms nothing); Ctrl+C
    // copies the place the read-out shows, as "x y"
    Point(plot, c, r, VncHands::LEFT);
    Point(plot, c, r);
    const double x = plot.xmin + c * plot.dx(), y = plot.ymin + (plot.hsize - r) * plot.dy();
    std::string copied;
    double cx = 0, cy = 0;
    ASSERT_TRUE(CopiedPlace(&cx, &cy, &copied)) << "the clipboard holds: " << copied;
    EXPECT_NEAR(cx, x, 1e-12) << copied;
    EXPECT_NEAR(cy, y, 1e-12) << copied;
    // and the click changed nothing in the plot
    Away();
    const Area inside{plot.left + 1, plot.top + 1, plot.wsize - 2, plot.hsize - 2};
    EXPECT_TRUE(WaitForPicture([&](const Picture &p) { return PixelsIn(p, inside) == PixelsIn(start, inside); },
                               "the plot as it was"));
    Close();
}

// ------------------------------------------------------------ fractional scales, a change of scale

// The output's scale as part of a test's name: scale1_25 for 1.25.
std::string ScaleName(double scale) {
    char b[32];
    std::snprintf(b, sizeof b, "scale%g", scale);
    std::string name = b;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

// An output at scale 1, 1.25, 1.5 or 2: the window takes as much room in the
// compositor's units as at scale 1 and fills it at the output's resolution
// (a fractional scale drawn at the next whole one and fitted by the
// compositor), and the pointer meets the plot where it is drawn.
class CurvixWaylandAtScale : public CurvixWaylandPointer, public ::testing::WithParamInterface<double> {
protected:
    CurvixWaylandAtScale() : CurvixWaylandPointer(GetParam()) {}

    // The window's place on the output, in its pixels.
    Area Window() const {
        return {int(std::lround(place_.x * scale_)), int(std::lround(place_.y * scale_)),
                int(std::lround(place_.width * scale_)), int(std::lround(place_.height * scale_))};
    }
};

TEST_P(CurvixWaylandAtScale, WindowFilledAndCrispAndAClickReadOutWhereItIs) {
    if (!OnPath("wl-paste"))
        GTEST_SKIP() << "wl-paste is not installed (wl-clipboard; scripts/deps.sh installs it): the clipboard "
                        "cannot be read";
    Plot plot;
    Picture img;
    StartWithPointer({"-f", "sin(x)"}, &plot, &img, true);
    EXPECT_EQ(place_.width, 673);
    EXPECT_EQ(place_.height, 439);
    // the plot spans its rows at scale 1 (301) times the scale, its axis in
    // its own colour over the whole width (no blur of an enlarged picture)
    EXPECT_NEAR(plot.hsize, scale_ * 301, 3);
    EXPECT_GT(plot.wsize, scale_ * 490);
    EXPECT_EQ(SinMisses(img, plot, 3), 0);
    // nothing of the desktop inside the window's place: the corner the
    // window's buttons stand in is the window's too
    const Area w = Window();
    const PlatColor desktop = At(img, w.x - 5, w.y - 5);
    int bare = 0;
    for (PlatColor c : PixelsIn(img, {w.x + w.w / 2, w.y + w.h / 2, w.w / 2 - 1, w.h / 2 - 1})) bare += c == desktop;
    EXPECT_LT(bare, w.w * w.h / 4 / 200) << "the window's lower right quarter shows the desktop";
    Area labels[4];
    EXPECT_TRUE(FindReadOut(img, plot, labels)) << "the read-out row below the plot";
    // text at the output's resolution: its captions are not scale-1 pixels
    // enlarged, whose 2x2 blocks would be of one colour at scale 2
    if (scale_ == 2) {
        EXPECT_GT(MixedBlocks(img, w.x, w.y, w.w, w.h), 300) << "the text looks like enlarged pixels";
    }

    // a click at x near 1.08, y near -1 selects the plot; Ctrl+C copies the
    // place the read-out shows for the pointer there
    const int c = plot.wsize * 2 / 3 + 7, r = plot.hsize * 3 / 4;
    MoveTo(plot, c, r);
    Point(plot, c, r, VncHands::LEFT);
    Point(plot, c, r);
    double cx = 0, cy = 0;
    std::string copied;
    ASSERT_TRUE(CopiedPlace(&cx, &cy, &copied)) << "the clipboard holds: " << copied;
    // within a pixel of the window's own (the scale's of the output's) of the place
    const double x = plot.xmin + c * plot.dx(), y = plot.ymin + (plot.hsize - r) * plot.dy();
    EXPECT_NEAR(cx, x, (scale_ + 0.5) * plot.dx()) << copied;
    EXPECT_NEAR(cy, y, (scale_ + 0.5) * plot.dy()) << copied;
    Close();
}

INSTANTIATE_TEST_SUITE_P(Scales, CurvixWaylandAtScale, ::testing::Values(1.0, 1.25, 1.5, 2.0),
                         [](const auto &info) { return ScaleName(info.param); });

// A change of the output's scale while the program runs (a window moved to
// another screen) lays the window out and draws it anew at the new scale:
// from 2 to 1, where sway gives the tiled window twice the room in its
// units, and between whole and fractional scales either way, it shows what
// a start at the new scale shows, parameter rows and all.
struct ScaleChange {
    double from, to;
};

class CurvixWaylandScaleChange : public CurvixWayland, public ::testing::WithParamInterface<ScaleChange> {
protected:
    // an output of 1800x1200 pixels, whole units at every scale here; each
    // start sets the scale it wants
    CurvixWaylandScaleChange() : CurvixWayland(2, true) {}

    // Sets the output's scale, at once for a window shown on it.
    void SetScale(double scale) {
        char command[64];
        std::snprintf(command, sizeof command, "output HEADLESS-1 scale %g", scale);
        ASSERT_EQ(Run({"swaymsg", command}), 0);
    }
    // The window as the output shows it at the scale, from its second row
    // of fields down (the first holds the blinking cursor).
    std::vector<PlatColor> Below(const Picture &p, double scale) {
        auto px = [&](int v) { return int(std::lround(v * scale)); };
        return PixelsIn(p, {px(place_.x), px(place_.y + 40), px(place_.width), px(place_.height - 40)});
    }
    // Waits for the plot, then for two pictures in a row alike below the
    // first row: what the window shows at the scale once it is drawn.
    ::testing::AssertionResult Settled(double scale, const std::string &what, std::vector<PlatColor> *shown) {
        Plot plot;
        Picture img;
        ::testing::AssertionResult drawn = WaitForPlot(&plot, &img, int(std::ceil(2 * scale)), true, what);
        if (!drawn) return drawn;
        *shown = Below(img, scale);
        return DrawnToTheEnd([&](const Picture &p) { return Below(p, scale); }, shown, what + ", drawn to the end");
    }
    // with the parameters at 0 the curves are sin(x) and cos(x), by which the plot is found
    const std::vector<std::string> args_{"-f", "a+sin(x)", "-g", "b+cos(x)", "--set", "a=0", "--set", "b=0"};
};

TEST_P(CurvixWaylandScaleChange, AsAFreshStartAtTheNewScale) {
    const ScaleChange change = GetParam();
    // the start at the new scale first: what the change must give
    ASSERT_NO_FATAL_FAILURE(SetScale(change.to));
    Start(args_);
    ASSERT_NO_FATAL_FAILURE(WaitTiled(change.to));
    std::vector<PlatColor> want;
    ASSERT_TRUE(Settled(change.to, "the plot at the new scale", &want));
    const Place fresh = place_;
    Close();

    // then at the old scale, changed while it runs
    ASSERT_NO_FATAL_FAILURE(SetScale(change.from));
    Start(args_);
    ASSERT_NO_FATAL_FAILURE(WaitTiled(change.from));
    std::vector<PlatColor> before;
    ASSERT_TRUE(Settled(change.from, "the plot at the old scale", &before));
    ASSERT_NO_FATAL_FAILURE(SetScale(change.to));
    ASSERT_NO_FATAL_FAILURE(WaitTiled(change.to));
    ASSERT_EQ(place_.x, fresh.x);
    ASSERT_EQ(place_.y, fresh.y);
    ASSERT_EQ(place_.width, fresh.width);
    ASSERT_EQ(place_.height, fresh.height);
    EXPECT_TRUE(WaitForPicture([&](const Picture &p) { return Below(p, change.to) == want; },
                               "the window at the new scale as a start there shows it"));
    Close();
}

INSTANTIATE_TEST_SUITE_P(Changes, CurvixWaylandScaleChange,
                         ::testing::Values(ScaleChange{2, 1}, ScaleChange{1, 2}, ScaleChange{1, 1.5},
                                           ScaleChange{2, 1.25}, ScaleChange{1.5, 1}),
                         [](const auto &info) {
                             return "from_" + ScaleName(info.param.from) + "_to_" + ScaleName(info.param.to);
                         });

// A window moved to another screen of another scale (here from an output
// at scale 2 to one at scale 1) is laid out and drawn anew there, as a start
// on that screen shows it.
class CurvixWaylandTwoOutputs : public CurvixWayland {
protected:
    CurvixWaylandTwoOutputs() : CurvixWayland(2) {}

    void SetUp() override {
        CurvixWayland::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // the second output right of the first (900 units wide at scale 2)
        ASSERT_EQ(Run({"swaymsg", "create_output"}), 0);
        ASSERT_EQ(Run({"swaymsg", "output HEADLESS-1 position 0 0"}), 0);
        ASSERT_EQ(Run({"swaymsg", "output HEADLESS-2 resolution 1280x1024 position 900 0 scale 1"}), 0);
        shot_output_ = "HEADLESS-2";
    }
    // Puts the window at (40, 60) of the second output and waits until sway has it there.
    void MoveToSecond() {
        ASSERT_EQ(Run({"swaymsg", std::string("[title=\"^") + kTitle + "\"] move absolute position 940 60"}), 0);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((place_.x != 940 || place_.y != 60) && std::chrono::steady_clock::now() < end)
            ASSERT_TRUE(WindowPlace(kTitle, &place_));
        ASSERT_EQ(place_.x, 940);
        ASSERT_EQ(place_.y, 60);
    }
    // The window on the second output below its first row of fields (the
    // blinking cursor's).
    std::vector<PlatColor> Below(const Picture &p) {
        return PixelsIn(p, {40, 60 + 40, place_.width, place_.height - 40});
    }
    // a parameter's row, with g drawn above the view
    const std::vector<std::string> args_{"-f", "sin(x)", "-g", "a+2.5"};
};

TEST_F(CurvixWaylandTwoOutputs, AWindowMovedToAScreenOfAnotherScaleAsAStartThere) {
    // the start on the second output first: what the move must give
    ASSERT_EQ(Run({"swaymsg", "focus output HEADLESS-2"}), 0);
    Start(args_);
    ASSERT_NO_FATAL_FAILURE(MoveToSecond());
    Plot plot;
    Picture img;
    ASSERT_TRUE(WaitForPlot(&plot, &img, 2, true, "the plot on the second output"));
    std::vector<PlatColor> want = Below(img);
    ASSERT_TRUE(DrawnToTheEnd([&](const Picture &p) { return Below(p); }, &want,
                              "the window on the second output drawn to the end"));
    const Place fresh = place_;
    Close();

    // then started on the first, at scale 2, and moved over
    ASSERT_EQ(Run({"swaymsg", "focus output HEADLESS-1"}), 0);
    Start(args_);
    ASSERT_LT(place_.x, 900) << "the window starts on the first output";
    shot_output_ = "HEADLESS-1";
    ASSERT_TRUE(WaitForPlot(&plot, &img, 4, true, "the plot at scale 2"));
    shot_output_ = "HEADLESS-2";
    ASSERT_NO_FATAL_FAILURE(MoveToSecond());
    EXPECT_EQ(place_.width, fresh.width);
    EXPECT_EQ(place_.height, fresh.height);
    EXPECT_TRUE(WaitForPicture([&](const Picture &p) { return Below(p) == want; },
                               "the window moved to the second output as a start there shows it"));
    Close();
}

// A scale the user fixed (YALO_SCALE) stays when the output's changes: a
// floating window keeps its pixels and takes their room in the compositor's
// new units, as a start at the new scale does (from 2 to 1, twice the room
// each way, every row and field in it, and back); a tiled one lays itself
// out in the tile it is given, as a start there does.
class CurvixWaylandFixedScale : public CurvixWayland, public ::testing::WithParamInterface<bool> {
protected:
    CurvixWaylandFixedScale() : CurvixWayland(2, GetParam()) {}

    void SetScale(double scale) {
        char command[64];
        std::snprintf(command, sizeof command, "output HEADLESS-1 scale %g", scale);
        ASSERT_EQ(Run({"swaymsg", command}), 0);
    }
    // Waits until the window takes width x height of the compositor's units.
    ::testing::AssertionResult Sized(int width, int height) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            if (!WindowPlace(kTitle, &place_)) break;
            if (place_.width == width && place_.height == height) return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < end);
        return ::testing::AssertionFailure() << "the window is " << place_.width << "x" << place_.height << ", not "
                                             << width << "x" << height;
    }
    // The window as an output at scale 1 shows it, below its first row of
    // fields (the blinking cursor's).
    std::vector<PlatColor> Below(const Picture &p) {
        return PixelsIn(p, {place_.x, place_.y + 90, place_.width, place_.height - 90});
    }
    // a parameter's row, with g drawn above the view
    const std::vector<std::string> args_{"-f", "sin(x)", "-g", "a+2.5"};
    const std::vector<std::string> fixed_{"YALO_SCALE=2"};
};

TEST_P(CurvixWaylandFixedScale, KeepsItsPixelsAcrossAChangeOfTheOutputsScale) {
    const bool tiled = GetParam();
    // the room the window takes at the scale: at a start there
    Place fresh;
    auto sized_at = [&](double scale) {
        if (tiled) return Sized(int(1800 / scale), int(1200 / scale));
        return scale == 1 ? Sized(fresh.width, fresh.height) : Sized(fresh.width / 2, fresh.height / 2);
    };
    // the start at scale 1 first: what the change must give
    ASSERT_NO_FATAL_FAILURE(SetScale(1));
    Start(args_, fixed_);
    fresh = place_;
    ASSERT_TRUE(sized_at(1));
    fresh = place_;
    EXPECT_EQ(fresh.width % 2, 0) << "whole pixels of the program's";
    EXPECT_EQ(fresh.height % 2, 0);
    Plot plot;
    Picture img;
    ASSERT_TRUE(WaitForPlot(&plot, &img, 4, true, "the plot at scale 1"));
    std::vector<PlatColor> want = Below(img);
    ASSERT_TRUE(
        DrawnToTheEnd([&](const Picture &p) { return Below(p); }, &want, "the window at scale 1 drawn to the end"));
    Close();

    ASSERT_NO_FATAL_FAILURE(SetScale(2));
    Start(args_, fixed_);
    ASSERT_TRUE(sized_at(2));
    ASSERT_TRUE(WaitForPlot(&plot, &img, 4, true, "the plot at scale 2"));
    ASSERT_NO_FATAL_FAILURE(SetScale(1));
    ASSERT_TRUE(sized_at(1));
    EXPECT_TRUE(WaitForPicture([&](const Picture &p) { return Below(p) == want; },
                               "the window at scale 1 as a start there shows it"));
    // and back: the room it takes at a start at scale 2
    ASSERT_NO_FATAL_FAILURE(SetScale(2));
    EXPECT_TRUE(sized_at(2));
    Close();
}

INSTANTIATE_TEST_SUITE_P(Placed, CurvixWaylandFixedScale, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "tiled" : "floating"; });

// Dialogs float above the window they belong to, whatever the compositor's
// rules (here sway tiles every window), at every scale, and the
// compositor's close answers a message of one button as its Ok does: the
// Error of a refused expression, then "Plot saved" of Ctrl+S.
class CurvixWaylandTiled : public CurvixWayland, public ::testing::WithParamInterface<double> {
protected:
    CurvixWaylandTiled() : CurvixWayland(GetParam(), true) {}

    // Waits for the dialog whose title starts with `title` and checks that
    // it floats above the main window at a size of its own, the main window
    // keeping its whole tile (`main`); then closes it from the compositor
    // and waits until it is gone, the program still running.
    void FloatsAndClosesFromTheCompositor(const std::string &title, const Place &main) {
        Place dialog;
        bool floating = false;
        ASSERT_TRUE(WindowNode(title, &dialog, &floating)) << ReadFile(log_);
        EXPECT_TRUE(floating) << "the dialog takes a tile of its own";
        EXPECT_GE(dialog.x, main.x);
        EXPECT_GE(dialog.y, main.y);
        EXPECT_LE(dialog.x + dialog.width, main.x + main.width);
        EXPECT_LE(dialog.y + dialog.height, main.y + main.height);
        EXPECT_LT(dialog.width, main.width / 2) << "the dialog keeps its own size";
        Place after;
        ASSERT_TRUE(WindowNode(kTitle, &after, &floating));
        EXPECT_EQ(after.width, main.width) << "the main window keeps its whole tile";
        EXPECT_EQ(after.height, main.height);

        ASSERT_EQ(Run({"swaymsg", "[title=\"^" + title + "\"] kill"}), 0);
        std::string tree;
        const std::string named = "\"" + title;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_EQ(Run({"swaymsg", "-t", "get_tree"}, &tree), 0);
        } while (tree.find(named) != std::string::npos && std::chrono::steady_clock::now() < end);
        EXPECT_EQ(tree.find(named), std::string::npos) << title << " is still open";
        ASSERT_EQ(waitpid(program_, nullptr, WNOHANG), 0) << "the program ended: " << ReadFile(log_);
    }
};

TEST_P(CurvixWaylandTiled, DialogsFloatAboveTheWindowAndCloseFromTheCompositor) {
    Start({});
    ASSERT_NO_FATAL_FAILURE(WaitTiled(scale_));
    Plot plot;
    Picture img;
    const int thickness = int(std::ceil(2 * scale_));
    ASSERT_TRUE(WaitForPlot(&plot, &img, thickness, false, "the axes"));
    bool floating = true;
    Place main;
    ASSERT_TRUE(WindowNode(kTitle, &main, &floating));
    EXPECT_FALSE(floating) << "the main window is tiled";
    // f(x) has the keyboard at the start: a refused expression
    Type({"sin(x", "-k", "Return"});
    ASSERT_NO_FATAL_FAILURE(FloatsAndClosesFromTheCompositor("Error", main));

    // the keys in the field again
    Type({"-k", "End", "-k", "BackSpace", "-k", "BackSpace", "-k", "BackSpace", "-k", "BackSpace", "-k",
          "BackSpace", "sin(x)", "-k", "Return"});
    EXPECT_TRUE(WaitForPicture(
        [&](const Picture &p) { return FindPlot(p, &plot) && SinMisses(p, plot, thickness) == 0; },
        "sin(x) typed after the dialog"));
    // Ctrl+S saves the plot in the display user's home and says so
    Type({"-P", "Control_L", "-k", "s", "-p", "Control_L"});
    ASSERT_NO_FATAL_FAILURE(FloatsAndClosesFromTheCompositor("Plot saved", main));
    Close();
}

INSTANTIATE_TEST_SUITE_P(Scales, CurvixWaylandTiled, ::testing::Values(1.0, 1.25, 1.5, 2.0),
                         [](const auto &info) { return ScaleName(info.param); });

// The help window too: it floats above the main window at the size its
// contents take, which fill it down to its Ok button, and Escape and Return
// close it as they close a message of one button, as does the compositor's
// close; at scales whole and fractional.
enum class HelpClose { kEscape, kReturn, kCompositor };
struct HelpCase {
    double scale;
    HelpClose close;
};
std::string CloseName(HelpClose close) {
    return close == HelpClose::kEscape ? "Escape" : close == HelpClose::kReturn ? "Return" : "Compositor";
}

class CurvixWaylandTiledPointer : public CurvixWaylandPointer, public ::testing::WithParamInterface<HelpCase> {
protected:
    CurvixWaylandTiledPointer() : CurvixWaylandPointer(GetParam().scale, true) {}
};

TEST_P(CurvixWaylandTiledPointer, HelpFloatsAboveTheWindowFilledAndClosesAsAMessage) {
    Start({"-f", "sin(x)"});
    ASSERT_NO_FATAL_FAILURE(WaitTiled(scale_));
    Place main;
    bool floating = true;
    ASSERT_TRUE(WindowNode(kTitle, &main, &floating));
    EXPECT_FALSE(floating) << "the main window is tiled";
    // the read-out row at the bottom of the tile: laid out for it
    Plot plot;
    Area labels[4];
    ASSERT_TRUE(WaitForPicture(
        [&](const Picture &p) {
            return FindPlot(p, &plot) && SinMisses(p, plot, 4) == 0 && FindReadOut(p, plot, labels) &&
                   labels[3].y + labels[3].h > (main.y + main.height) * scale_ - 60;
        },
        "the plot and the read-out row laid out in the tile"));
    std::string why;
    ASSERT_TRUE(StartVnc(&why)) << why;

    // Help stands right of the g(x) read-out, in the first third of the
    // room up to the window's edge, Info after it
    const Area &g = labels[3];
    const int right = int((main.x + main.width) * scale_);
    const int hx = g.x + g.w + (right - g.x - g.w) * 3 / 10, hy = g.y + g.h / 2;
    // the pointer's first motion only enters the window; a busy program may
    // take the press with it as the entering: the press again then, as long
    // as no help has opened
    Place help;
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; attempt++) {
        ASSERT_TRUE(vnc_.Pointer(hx, hy));
        ASSERT_TRUE(vnc_.Pointer(hx, hy, VncHands::LEFT));
        ASSERT_TRUE(vnc_.Pointer(hx, hy));
        opened = WindowNode("Using Curvix", &help, &floating, std::chrono::seconds(5));
    }
    ASSERT_TRUE(opened) << ReadFile(log_);
    EXPECT_TRUE(floating) << "the help window takes a tile of its own";
    EXPECT_GE(help.x, main.x);
    EXPECT_GE(help.y, main.y);
    EXPECT_LE(help.x + help.width, main.x + main.width);
    EXPECT_LE(help.y + help.height, main.y + main.height);
    Place after;
    ASSERT_TRUE(WindowNode(kTitle, &after, &floating));
    EXPECT_EQ(after.width, main.width) << "the main window keeps its whole tile";
    EXPECT_EQ(after.height, main.height);

    // its Ok button (a face of the labels' grey) stands in its last rows,
    // centred: nothing of another colour below the contents
    const Area bottom{int(help.x * scale_), int((help.y + help.height - 30) * scale_), int(help.width * scale_),
                      int(30 * scale_)};
    EXPECT_TRUE(WaitForPicture(
        [&](const Picture &p) {
            const int mid = bottom.x + bottom.w / 2;
            int grey = 0;
            for (int y = bottom.y; y < bottom.y + bottom.h; y++) grey += At(p, mid, y) == kLabel;
            return grey >= 10;
        },
        "the help's Ok button in its last rows"));

    // Escape, Return or the compositor closes it; the main window stays
    const auto gone = [&] {
        std::string tree;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (Run({"swaymsg", "-t", "get_tree"}, &tree) != 0) return false;
        } while (tree.find("\"Using Curvix\"") != std::string::npos && std::chrono::steady_clock::now() < end);
        return tree.find("\"Using Curvix\"") == std::string::npos;
    };
    // the first key of the pointer's keyboard brings its keymap, after which
    // a busy program may lose a key: the key again then
    bool closed = false;
    if (GetParam().close == HelpClose::kCompositor) {
        ASSERT_EQ(Run({"swaymsg", "[title=\"^Using Curvix\"] kill"}), 0);
        closed = gone();
    } else {
        for (int attempt = 0; attempt < 3 && !closed; attempt++) {
            Stroke(GetParam().close == HelpClose::kEscape ? 0xFF1B : 0xFF0D);
            closed = gone();
        }
    }
    EXPECT_TRUE(closed) << "the help window is still open";
    ASSERT_EQ(waitpid(program_, nullptr, WNOHANG), 0) << "the program ended: " << ReadFile(log_);
    Close();
}

INSTANTIATE_TEST_SUITE_P(Closes, CurvixWaylandTiledPointer,
                         ::testing::Values(HelpCase{2, HelpClose::kEscape}, HelpCase{1.25, HelpClose::kReturn},
                                           HelpCase{1.5, HelpClose::kCompositor}),
                         [](const auto &info) { return ScaleName(info.param.scale) + "_" + CloseName(info.param.close); });

}  // namespace
