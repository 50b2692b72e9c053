// curvix in a real window: its own Xvfb, the sdl backend, xdotool typing
// "sin(x)" and Return into f(x), a zoom box dragged on the plot and an arrow
// key; xwd screenshots of the X display must show the curve in each view.
// Each step waits until the display shows what it expects (or a deadline),
// never a fixed time: the program draws when the busy machine lets it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "curves.h"
#include "xvfb.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kAxis = 0x387070, kBlack = 0x000000, kWhite = 0xFFFFFF;
// The main window's client size at scale 1.
constexpr int kWindowWidth = 673, kWindowHeight = 439;

// The plot as found on the screen: its corners from the two axes of the
// first picture (-3..3 by -2..2), and the view it shows.
struct Plot {
    int left = 0, top = 0, wsize = 0, hsize = 0;
    double xmin = -3, xmax = 3, ymin = -2, ymax = 2;
    double dx() const { return (xmax - xmin) / wsize; }
    double dy() const { return (ymax - ymin) / hsize; }
};

bool FindPlot(const XwdImage &img, Plot *p);
int SinMisses(const XwdImage &img, const Plot &p, std::uint32_t colour = kBlack, int reach = 2);

class CurvixXvfb : public XvfbDisplayTest {
protected:
    explicit CurvixXvfb(const char *screen = "1024x768x24") : XvfbDisplayTest(screen) {}

    // One xdotool command. The X server hands its input to the program in
    // order, so the next command needs no pause; what the program makes of
    // it is awaited on the screen.
    void Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        ASSERT_EQ(XRun(args), 0) << args[1];
    }
    // The window's position (and size) on the screen, once it is there.
    bool WindowAt(int *x, int *y, int *w = nullptr, int *h = nullptr) {
        auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end) {
            std::string out;
            // only a mapped window: the program makes its window hidden at a
            // default place and size and shows it once laid out and centred
            if (XRun({"xdotool", "search", "--onlyvisible", "--name", "^Curvix", "getwindowgeometry", "--shell"},
                     &out) == 0) {
                std::size_t px = out.find("X="), py = out.find("Y=");
                std::size_t pw = out.find("WIDTH="), ph = out.find("HEIGHT=");
                if (px != std::string::npos && py != std::string::npos && pw != std::string::npos &&
                    ph != std::string::npos) {
                    *x = std::atoi(out.c_str() + px + 2);
                    *y = std::atoi(out.c_str() + py + 2);
                    if (w) *w = std::atoi(out.c_str() + pw + 6);
                    if (h) *h = std::atoi(out.c_str() + ph + 7);
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // Sets the keyboard layout of this display; false when it did not take.
    bool Layout(const std::string &layout, const std::string &variant = "") {
        std::vector<std::string> args{"setxkbmap", "-layout", layout};
        if (!variant.empty()) args.insert(args.end(), {"-variant", variant});
        if (XRun(args) != 0) return false;
        std::string out;
        if (XRun({"setxkbmap", "-query"}, &out) != 0) return false;
        return out.find("layout:     " + layout) != std::string::npos &&
               (variant.empty() || out.find("variant:    " + variant) != std::string::npos);
    }
    // Starts curvix on the sdl backend, with extra environment entries, on
    // a desktop of the given scale and with the given arguments; waits for
    // its window at its laid-out size and for the plot's axes in it.
    void Start(Plot *plot, const std::vector<std::string> &env = {}, int scale = 1,
               const std::vector<std::string> &args = {}) {
        scale_ = scale;
        log_ = dir_ + "/curvix.out";
        int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // no session bus: SDL would otherwise try to start one for this display
        std::vector<std::string> all{"DISPLAY=" + display_, "YALO_BACKEND=sdl", "DBUS_SESSION_BUS_ADDRESS=disabled:"};
        all.insert(all.end(), env.begin(), env.end());
        std::vector<std::string> command{CURVIX_EXE};
        command.insert(command.end(), args.begin(), args.end());
        curvix_ = Spawn(command, all, out, out);
        close(out);
        ASSERT_TRUE(WindowAt(&wx_, &wy_, &ww_, &wh_)) << ReadFile(log_);
        // the window is made at a default size first, then given the layout's
        for (auto end = Clock::now() + std::chrono::seconds(10); ww_ != scale * kWindowWidth && Clock::now() < end;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_TRUE(WindowAt(&wx_, &wy_, &ww_, &wh_));
        }
        ASSERT_EQ(ww_, scale * kWindowWidth) << ReadFile(log_);
        ASSERT_TRUE(WaitForPicture([&](const XwdImage &img) { return FindPlot(img, plot); }, "the plot's axes"))
            << ReadFile(log_);
        // the place and height of the window whose plot the picture shows
        ASSERT_TRUE(WindowAt(&wx_, &wy_, &ww_, &wh_));
    }
    // Waits until the display shows sin(x) in the colour where the view puts it.
    ::testing::AssertionResult ShowsSin(const Plot &plot, const std::string &what, std::uint32_t colour = kBlack,
                                        int reach = 2) {
        return WaitForPicture([&](const XwdImage &img) { return SinMisses(img, plot, colour, reach) == 0; }, what);
    }
    // Moves the pointer and waits until the display has it there, so that
    // a press or a release after it happens at that place. No --sync: it
    // would wait for ever when the pointer is there already. `then` are
    // xdotool commands sent before the move in the same connection, which
    // the display therefore has handled too once the pointer is there.
    void MoveTo(int x, int y, std::vector<std::string> then = {}) {
        then.insert(then.end(), {"mousemove", std::to_string(x), std::to_string(y)});
        Xdotool(then);
        const std::string want = "X=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n";
        std::string out;
        for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
            if (XRun({"xdotool", "getmouselocation", "--shell"}, &out) == 0 && out.find(want) != std::string::npos)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the pointer did not reach " << x << "," << y << ": " << out;
    }
    void ClickAt(int x, int y) {
        MoveTo(x, y);
        Xdotool({"click", "1"});
    }
    // A click into f(x) (row 0) or g(x) (row 1), to the right of the caption.
    void ClickField(const Plot &plot, int row) {
        ClickAt(plot.left + 200 * scale_, plot.top + (-60 + 39 * row) * scale_);
    }
    // Waits until the window is taller than wh_ and its height the same
    // twice in a row (the window manager may pass through other heights on
    // the way): the new height, or fails saying what did not come.
    ::testing::AssertionResult TallerAndSettled(int *h, std::chrono::seconds limit, const std::string &what) {
        int was = -1;
        *h = wh_;
        for (auto end = Clock::now() + limit; !(*h > wh_ && *h == was) && Clock::now() < end;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            int x, y, w;
            was = *h;
            if (!WindowAt(&x, &y, &w, h)) return ::testing::AssertionFailure() << "the window is gone";
        }
        if (*h <= wh_) return ::testing::AssertionFailure() << "no " << what;
        if (*h != was) return ::testing::AssertionFailure() << "the window's height did not settle";
        return ::testing::AssertionSuccess();
    }
    // Types text into f(x) as a person would and enters it.
    void EnterF(const Plot &plot, const std::string &text) {
        ClickField(plot, 0);
        Xdotool({"type", "--delay", "30", text});
        Xdotool({"key", "Return"});
    }
    // sin(x) entered into f(x); whether the curve then shows.
    ::testing::AssertionResult EnterSin(const Plot &plot) {
        EnterF(plot, "sin(x)");
        return ShowsSin(plot, "sin(x) drawn");
    }
    // A left drag from column c1, row r1 to c2, r2 of the plot; the view it
    // should give.
    Plot DragZoom(const Plot &plot, int c1, int r1, int c2, int r2) {
        auto at = [&](int c, int r) {
            return std::vector<std::string>{"mousemove", "--sync", std::to_string(plot.left + c),
                                            std::to_string(plot.top + r)};
        };
        Xdotool(at(c1, r1));
        Xdotool({"mousedown", "1"});
        Xdotool(at((c1 + c2) / 2, (r1 + r2) / 2));
        Xdotool(at(c2, r2));
        Xdotool({"mouseup", "1"});
        Plot z = plot;
        z.xmax = c2 * plot.dx() + plot.xmin;
        z.ymax = (plot.hsize - r1) * plot.dy() + plot.ymin;
        z.xmin = c1 * plot.dx() + plot.xmin;
        z.ymin = (plot.hsize - r2) * plot.dy() + plot.ymin;
        return z;
    }
    // The visible window whose title matches, as xdotool names it; "" when
    // none shows within 20 seconds.
    std::string Find(const std::string &title) {
        for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
            std::string out;
            if (XRun({"xdotool", "search", "--onlyvisible", "--name", title}, &out) == 0 && !out.empty())
                return out.substr(0, out.find('\n'));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "";
    }
    // Whether the window whose title matches is gone within 20 seconds.
    bool Closed(const std::string &title) {
        for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
            std::string out;
            if (XRun({"xdotool", "search", "--onlyvisible", "--name", title}, &out) != 0 || out.empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Presses a key by its X key code with the right Alt (AltGr) held.
    void AltGr(int keycode) { Xdotool({"keydown", "108", "key", std::to_string(keycode), "keyup", "108"}); }
    // Alt+F4 closes the window and ends the program with status 0.
    void CloseWithAltF4() {
        Xdotool({"key", "alt+F4"});
        EXPECT_EQ(WaitExit(curvix_, std::chrono::seconds(10)), 0) << ReadFile(log_);
        curvix_ = -1;
    }

    pid_t &curvix_ = program_;
    std::string log_;
    int wx_ = 0, wy_ = 0, ww_ = 0, wh_ = 0;
    int scale_ = 1;  // screen pixels per client pixel, for ClickField
};

// Finds the plot's corners from the axes of the start picture; false on a
// picture without them (one taken before the plot is drawn).
bool FindPlot(const XwdImage &img, Plot *p) {
    int best_row = -1, best_count = 0;
    for (int y = 0; y < img.height; y++) {
        int n = 0;
        for (int x = 0; x < img.width; x++) n += img.at(x, y) == kAxis;
        if (n > best_count) best_count = n, best_row = y;
    }
    if (best_count < 200 || best_row < 5) return false;
    // the axis is the longest run of its colour on that row (the fields'
    // shades have the same colour)
    int l = 0, r = -1;
    for (int x = 0, start = -1; x <= img.width; x++) {
        bool axis = x < img.width && img.at(x, best_row) == kAxis;
        if (axis && start < 0) start = x;
        if (!axis && start >= 0) {
            if (x - 1 - start > r - l) l = start, r = x - 1;
            start = -1;
        }
    }
    const int axis_col = (l + r) / 2 + 1;  // x = 0 lies in the middle of -3..3
    int c = std::max(0, axis_col - 2);
    while (c < img.width && img.at(c, best_row - 5) != kAxis) c++;
    if (c >= img.width) return false;
    int t = best_row, b = best_row;
    while (t > 0 && img.at(c, t - 1) == kAxis) t--;
    while (b + 1 < img.height && img.at(c, b + 1) == kAxis) b++;
    if (b <= t) return false;
    p->left = l;
    p->top = t;
    p->wsize = r - l + 1;  // the axis stops before the last column
    p->hsize = b - t;
    return true;
}

// The curve of sin is where the view says: a pixel of its colour within `reach`
// rows of the expected one in sampled columns whose row is inside the plot.
int SinMisses(const XwdImage &img, const Plot &p, std::uint32_t colour, int reach) {
    int misses = 0, checked = 0;
    for (int c = 5; c < p.wsize - 5; c += 37) {
        double y = std::sin(c * p.dx() + p.xmin);
        int r = p.hsize - int(std::floor((y - p.ymin) / p.dy() + 0.5));
        if (r < 3 || r > p.hsize - 3) continue;
        checked++;
        bool found = false;
        for (int d = -reach; d <= reach; d++) {
            const int x = p.left + c, yy = p.top + r + d;
            found = found || (x < img.width && yy >= 0 && yy < img.height && img.at(x, yy) == colour);
        }
        misses += !found;
    }
    return checked >= 5 ? misses : 99;
}

// Pixels of the screen below the score of 384 (of 765) that counts as ink.
bool Dark(std::uint32_t v) { return (v >> 16 & 0xFF) + (v >> 8 & 0xFF) + (v & 0xFF) < 384; }

TEST_F(CurvixXvfb, TypeZoomAndPanInARealWindow) {
    Plot plot;
    Start(&plot);
    EXPECT_GT(plot.wsize, 490);
    EXPECT_EQ(plot.hsize, 301);

    // f(x): a click into the field (to the right of its caption), typing, Return
    Xdotool({"mousemove", "--sync", std::to_string(plot.left + 200), std::to_string(plot.top - 60)});
    Xdotool({"click", "1"});
    Xdotool({"type", "--delay", "30", "sin(x)"});
    Xdotool({"key", "Return"});
    EXPECT_TRUE(ShowsSin(plot, "sin(x) drawn"));

    // a left drag over columns 100..300 and rows 50..200 zooms in on them
    Plot z = DragZoom(plot, 100, 50, 300, 200);
    EXPECT_TRUE(ShowsSin(z, "the zoomed view with sin(x)"));

    // the plot holds the selection now: Right shifts the view by half its width
    Xdotool({"key", "Right"});
    const double half = z.wsize * z.dx() / 2;
    z.xmin += half;
    z.xmax += half;
    EXPECT_TRUE(ShowsSin(z, "the panned view with sin(x)"));

    CloseWithAltF4();
}

// A desktop scaled to 2x: the X resource Xft.dpi is 192. The program finds
// the scale itself: its window is twice as large, its text is rendered at
// the finer size (not doubled pixels), and typing and zooming work.
class CurvixXvfbScaled : public CurvixXvfb {
protected:
    CurvixXvfbScaled() : CurvixXvfb("1600x1200x24") {}
};

TEST_F(CurvixXvfbScaled, XftDpi192DoublesTheWindowWithCrispText) {
    const std::string resources = dir_ + "/resources";
    std::ofstream(resources) << "Xft.dpi: 192\n";
    ASSERT_EQ(XRun({"xrdb", "-nocpp", "-merge", resources}), 0);
    Plot plot;
    Start(&plot, {"YALO_SCALE=", "GDK_SCALE="}, 2);
    EXPECT_EQ(ww_, 2 * kWindowWidth);
    EXPECT_EQ(wh_, 2 * kWindowHeight);
    // the program's icon is on the window, for task bars and switchers
    std::string icon;
    EXPECT_EQ(XRun({"xprop", "-name", "Curvix 1.1 - Copyright (C) 2026 The Curvix developers", "-notype",
                    "_NET_WM_ICON"},
                   &icon),
              0);
    EXPECT_NE(icon.find("Icon (64 x 64)"), std::string::npos) << icon.substr(0, 200);
    // a window manager is asked not to squeeze the widgets below their natural size
    std::string hints;
    EXPECT_EQ(XRun({"xprop", "-name", "Curvix 1.1 - Copyright (C) 2026 The Curvix developers", "WM_NORMAL_HINTS"},
                   &hints),
              0);
    EXPECT_NE(hints.find("program specified minimum size: 1346 by 794"), std::string::npos) << hints;
    EXPECT_GT(plot.wsize, 2 * 490);

    // pixel doubling would make every 2x2 block of the window one colour;
    // text rendered at the finer size does not
    auto mixed = [&](const XwdImage &img) {
        int n = 0;
        for (int y = wy_; y + 1 < std::min(wy_ + wh_, img.height); y += 2)
            for (int x = wx_; x + 1 < std::min(wx_ + ww_, img.width); x += 2) {
                const std::uint32_t c = img.at(x, y);
                n += img.at(x + 1, y) != c || img.at(x, y + 1) != c || img.at(x + 1, y + 1) != c;
            }
        return n;
    };
    EXPECT_TRUE(WaitForPicture([&](const XwdImage &img) { return mixed(img) > 300; },
                               "text rendered at the finer size, not as enlarged pixels"));

    EXPECT_TRUE(EnterSin(plot));

    // a drag in screen pixels zooms in on the plot's own pixels under it
    Plot z = DragZoom(plot, 200, 100, 600, 400);
    // the view the drag gives, measured on the screen, is known to a
    // client pixel each way: twice as many screen pixels here
    EXPECT_TRUE(ShowsSin(z, "the zoomed view with sin(x)", kBlack, 5));

    CloseWithAltF4();
}

// A German keyboard: the brackets and braces of the function fields come
// with AltGr (8, 9, 7, 0), the circumflex from its dead key and a space.
TEST_F(CurvixXvfb, GermanLayoutTypesBracketsAndBracesWithAltGr) {
    ASSERT_TRUE(Layout("de")) << "setxkbmap could not set the German layout";
    Plot plot;
    Start(&plot);
    ClickField(plot, 0);
    Xdotool({"type", "--delay", "30", "sin"});
    AltGr(17);  // [
    Xdotool({"type", "x"});
    AltGr(18);  // ]
    Xdotool({"key", "49", "space"});  // dead circumflex, then space: ^
    Xdotool({"type", "1"});
    Xdotool({"key", "Return"});
    EXPECT_TRUE(ShowsSin(plot, "sin[x]^1 typed into f(x)"));
    ClickField(plot, 1);
    Xdotool({"type", "--delay", "30", "sin"});
    AltGr(16);  // {
    Xdotool({"type", "x"});
    AltGr(19);  // }
    Xdotool({"key", "Return"});
    EXPECT_TRUE(ShowsSin(plot, "sin{x} typed into g(x)", kWhite));
    // left Alt + F4 still ends the program
    CloseWithAltF4();
}

// Dvorak: Control with the keys that type a, c and v selects, copies and
// pastes, wherever those keys lie.
TEST_F(CurvixXvfb, DvorakControlKeysFollowTheLetters) {
    ASSERT_TRUE(Layout("us", "dvorak")) << "setxkbmap could not set the Dvorak layout";
    Plot plot;
    Start(&plot);
    ASSERT_TRUE(EnterSin(plot));
    ClickField(plot, 0);
    Xdotool({"key", "ctrl+a"});
    Xdotool({"key", "ctrl+c"});
    ClickField(plot, 1);
    Xdotool({"key", "ctrl+v"});
    Xdotool({"key", "Return"});
    EXPECT_TRUE(ShowsSin(plot, "the copy of f(x) drawn as g(x)", kWhite));
}

// After a zoom, Alt+Left goes back to the view before it, Alt+Right forward
// again, and the mouse's back button (X button 8) back once more.
TEST_F(CurvixXvfb, AltLeftAndTheBackButtonReturnToThePreviousView) {
    Plot plot;
    Start(&plot);
    ASSERT_TRUE(EnterSin(plot));
    const Plot z = DragZoom(plot, 100, 50, 300, 200);
    ASSERT_TRUE(ShowsSin(z, "the zoomed view"));
    Xdotool({"key", "alt+Left"});
    EXPECT_TRUE(ShowsSin(plot, "the first view again after Alt+Left"));
    Xdotool({"key", "alt+Right"});
    EXPECT_TRUE(ShowsSin(z, "the zoomed view again after Alt+Right"));
    Xdotool({"mousemove", "--sync", std::to_string(plot.left + 150), std::to_string(plot.top + 100)});
    Xdotool({"click", "8"});
    EXPECT_TRUE(ShowsSin(plot, "the first view again after the back button"));
    Xdotool({"click", "9"});
    EXPECT_TRUE(ShowsSin(z, "the zoomed view again after the forward button"));
}

// Of the plot's columns where cos(x) lies inside the plot and well apart
// from sin(x), the share that have a pixel of the colour on cos(x)'s row (or
// one beside it).
double CosShare(const XwdImage &img, const Plot &p, std::uint32_t colour = kBlack) {
    int checked = 0, found = 0;
    for (int c = 2; c < p.wsize - 2; c++) {
        const double x = c * p.dx() + p.xmin;
        const int r = p.hsize - int(std::floor((std::cos(x) - p.ymin) / p.dy() + 0.5));
        const int rs = p.hsize - int(std::floor((std::sin(x) - p.ymin) / p.dy() + 0.5));
        if (r < 3 || r > p.hsize - 3 || std::abs(r - rs) < 6 || std::abs(r - p.hsize / 2) < 3) continue;
        checked++;
        bool ink = false;
        for (int d = -1; d <= 1; d++) ink = ink || img.at(p.left + c, p.top + r + d) == colour;
        found += ink;
    }
    return checked > 100 ? double(found) / checked : -1;
}

// D with the plot selected draws the derivative of sin(x), dashed, where
// cos(x) lies; D again takes it away.
TEST_F(CurvixXvfb, DDrawsTheDerivativeWhereCosineLies) {
    Plot plot;
    Start(&plot);
    ASSERT_TRUE(EnterSin(plot));
    // a click selects the plot (a press and release in place zooms nothing)
    ClickAt(plot.left + 150, plot.top + 40);
    Xdotool({"key", "d"});
    double share = -1;
    EXPECT_TRUE(WaitForPicture(
        [&](const XwdImage &img) {
            share = CosShare(img, plot);
            return share > 0.4 && share < 0.9;  // dashes: ink and gaps along it
        },
        "the derivative dashed on cos(x)"))
        << share;
    EXPECT_TRUE(ShowsSin(plot, "sin(x) still drawn"));
    Xdotool({"key", "d"});
    EXPECT_TRUE(WaitForPicture(
        [&](const XwdImage &img) {
            share = CosShare(img, plot);
            return share >= 0 && share < 0.05;
        },
        "the derivative gone after D again"))
        << share;
}

// Ctrl+N in the real window: a row f3 below g, the keyboard in its field;
// sin(x) typed there is drawn in f3's own colour. Emptied and left, the
// row goes, and the curve with it.
TEST_F(CurvixXvfb, ControlNAddsARowWhoseCurveIsDrawnInItsColour) {
    Plot plot;
    Start(&plot);
    ClickField(plot, 0);
    Xdotool({"key", "ctrl+n"});
    // the window grows by the row: the plot lies a row lower
    Plot lower = plot;
    ASSERT_TRUE(WaitForPicture([&](const XwdImage &img) { return FindPlot(img, &lower) && lower.top > plot.top; },
                               "the plot below a new row"))
        << ReadFile(log_);
    const std::uint32_t colour = CurveLook(2).screen_rgb;
    Xdotool({"type", "--delay", "30", "sin(x)"});
    Xdotool({"key", "Return"});
    EXPECT_TRUE(ShowsSin(lower, "sin(x) drawn in f3's colour", colour)) << ReadFile(log_);
    // f3's field lies above the plot where g's lay before; emptied, then
    // f(x) clicked, which stayed where it was
    ClickAt(lower.left + 200 * scale_, lower.top - 21 * scale_);
    Xdotool({"key", "ctrl+a", "Delete"});
    ClickField(plot, 0);
    int left = -1;
    EXPECT_TRUE(WaitForPicture(
        [&](const XwdImage &img) {
            Plot back = plot;
            if (!FindPlot(img, &back) || back.top != plot.top) return false;
            left = 0;
            for (int y = back.top; y < back.top + back.hsize; y++)
                for (int x = back.left; x < back.left + back.wsize; x++) left += img.at(x, y) == colour;
            return left == 0;
        },
        "the row gone and its curve with it"))
        << left << " pixels of f3's colour; " << ReadFile(log_);
}

// Ctrl with a left drag across the real plot marks an interval: between
// sin(x) and the x axis over it the plot is shaded (darker than its
// background under the black curve, and only there), and a line of text
// below the read-out, which the window grows by, reads the area out.
TEST_F(CurvixXvfb, ControlDragShadesAndReadsOutTheArea) {
    Plot plot;
    Start(&plot);
    ASSERT_TRUE(EnterSin(plot));
    std::uint32_t bg = 0;
    ASSERT_TRUE(WaitForPicture([&](const XwdImage &img) { return (bg = img.at(plot.left + 5, plot.top + 5)) != 0; },
                               "the plot's background"));
    const int c1 = plot.wsize / 2 + 30, c2 = plot.wsize - 60, r = 40;
    const auto at = [&](int c) {
        return std::vector<std::string>{"mousemove", "--sync", std::to_string(plot.left + c), std::to_string(plot.top + r)};
    };
    Xdotool(at(c1));
    Xdotool({"keydown", "ctrl", "mousedown", "1"});
    Xdotool(at((c1 + c2) / 2));
    Xdotool(at(c2));
    Xdotool({"mouseup", "1", "keyup", "ctrl"});
    // the rows strictly between the axis and sin(x) in column c: all shaded, or all clear
    const int axis = plot.hsize - int(std::floor(-plot.ymin / plot.dy() + 0.5));
    const auto rows_between = [&](const XwdImage &img, int c, bool shaded) {
        const int curve = plot.hsize - int(std::floor((std::sin(c * plot.dx() + plot.xmin) - plot.ymin) / plot.dy() + 0.5));
        int n = 0;
        for (int y = std::min(axis, curve) + 2; y <= std::max(axis, curve) - 2; y++, n++) {
            const std::uint32_t v = img.at(plot.left + c, plot.top + y);
            const bool darker = (v >> 16 & 0xFF) < (bg >> 16 & 0xFF) && (v >> 8 & 0xFF) < (bg >> 8 & 0xFF) &&
                                (v & 0xFF) < (bg & 0xFF) && v != kBlack;
            if (shaded ? !darker : v != bg) return false;
        }
        return n >= 5;
    };
    EXPECT_TRUE(WaitForPicture(
        [&](const XwdImage &img) {
            for (int c = c1 + 4; c < c2 - 4; c += 9)
                if (!rows_between(img, c, true)) return false;
            return rows_between(img, c1 - 40, false) && rows_between(img, c1 - 90, false);
        },
        "the area over the marks shaded, and only there"));
    // the window grows by the line
    int h;
    ASSERT_TRUE(TallerAndSettled(&h, std::chrono::seconds(10), "line for the area"));
    // its text: dark ink across the rows the window gained
    int ink = 0;
    EXPECT_TRUE(WaitForPicture(
        [&](const XwdImage &img) {
            ink = 0;
            for (int y = wy_ + wh_; y < wy_ + h - 3 && y < img.height; y++)
                for (int x = wx_ + 20; x < wx_ + ww_ - 20 && x < img.width; x++) ink += Dark(img.at(x, y));
            return ink > 150;
        },
        "the area read out below the read-out"))
        << ink;
    CloseWithAltF4();
}

// Ctrl+S in the real window, with HOME and XDG_CONFIG_HOME in the test's
// folder: the PDF and the PNG land in the pictures folder the user-dirs
// file names (made when missing), and a message box says so; Return closes it.
TEST_F(CurvixXvfb, ControlSSavesTheFigureAndSaysWhere) {
    const std::string home = dir_ + "/home";
    ASSERT_EQ(std::system(("mkdir -p '" + home + "/config'").c_str()), 0);
    std::ofstream(home + "/config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    Plot plot;
    Start(&plot, {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config"});
    ASSERT_TRUE(EnterSin(plot));
    Xdotool({"key", "ctrl+s"});
    const std::string pictures = home + "/Bilder";
    // both files written (their names are kept by empty files until then),
    // and the message box over the y axis above the curve
    auto saved = [&](const XwdImage &img) {
        std::string out;
        if (XRun({"sh", "-c", "cd '" + pictures + "' && head -c 5 curvix-*.pdf && head -c 4 curvix-*.png"}, &out) != 0)
            return false;
        const std::uint32_t mid = img.at(plot.left + plot.wsize / 2, plot.top + 100);
        return out == "%PDF-\x89PNG" && mid != kAxis && mid != 0xC0C0C0;
    };
    ASSERT_TRUE(WaitForPicture(saved, "the files and the message box")) << ReadFile(log_);
    Xdotool({"key", "Return"});
    EXPECT_TRUE(WaitForPicture(
        [&](const XwdImage &img) { return img.at(plot.left + plot.wsize / 2, plot.top + 100) == kAxis; },
        "the message box closed"));
}

// With no window manager to keep the window at its minimum size, the window
// is shrunk below its rows: Ctrl+S then says why it saves nothing, leaves no
// file behind, and the program goes on.
TEST_F(CurvixXvfb, ControlSInAWindowShrunkBelowItsRowsLeavesNoFile) {
    const std::string home = dir_ + "/home";
    ASSERT_EQ(std::system(("mkdir -p '" + home + "/config'").c_str()), 0);
    std::ofstream(home + "/config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    Plot plot;
    Start(&plot, {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config"});
    EnterF(plot, "a+b+c+d+f+g+h+i");
    Xdotool({"search", "--name", "^Curvix", "windowsize", "%@", "300", "120"});
    int x, y, w = 0, h = 0;
    for (auto end = Clock::now() + std::chrono::seconds(10); h != 120 && Clock::now() < end;) {
        ASSERT_TRUE(WindowAt(&x, &y, &w, &h));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(h, 120);
    Xdotool({"key", "ctrl+s"});
    // the message box comes up, and the program is still there under it
    std::string out;
    for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
        if (XRun({"xdotool", "search", "--onlyvisible", "--name", "^(Error|Plot saved)$"}, &out) == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(XRun({"xdotool", "search", "--onlyvisible", "--name", "^(Error|Plot saved)$"}), 0) << ReadFile(log_);
    EXPECT_EQ(waitpid(curvix_, nullptr, WNOHANG), 0) << ReadFile(log_);
    // no file, or both whole
    std::size_t files = 0;
    if (std::filesystem::exists(home + "/Bilder"))
        for (const auto &e : std::filesystem::directory_iterator(home + "/Bilder")) {
            files++;
            EXPECT_GT(std::filesystem::file_size(e.path()), 0u) << e.path();
        }
    EXPECT_TRUE(files == 0 || files == 2) << files;
}

// The wheel over the plot zooms around the pointer and pans sideways; over
// the help window's text it scrolls, and back.
TEST_F(CurvixXvfb, WheelZoomsThePlotAndScrollsTheHelp) {
    Plot plot;
    Start(&plot);
    EnterF(plot, "sin(x)");
    const int c = 150, r = 120;
    Xdotool({"mousemove", "--sync", std::to_string(plot.left + c), std::to_string(plot.top + r)});
    Xdotool({"click", "4"});  // away from the user: in
    Plot z = plot;
    auto zoom = [&](double f) {
        const double X = c * z.dx() + z.xmin, Y = (z.hsize - r) * z.dy() + z.ymin;
        const double ndx = z.dx() * f, ndy = z.dy() * f;
        z.xmin = X - c * ndx;
        z.xmax = z.xmin + z.wsize * ndx;
        z.ymin = Y - (z.hsize - r) * ndy;
        z.ymax = z.ymin + z.hsize * ndy;
    };
    zoom(1 / 1.25);
    EXPECT_TRUE(ShowsSin(z, "the view one notch in"));
    Xdotool({"click", "5"});
    Xdotool({"click", "5"});
    zoom(1.25);
    zoom(1.25);
    EXPECT_TRUE(ShowsSin(z, "the view two notches out"));
    Xdotool({"click", "7"});  // sideways: a tenth of the width to the right
    const double tenth = (z.xmax - z.xmin) / 10;
    z.xmin += tenth;
    z.xmax += tenth;
    EXPECT_TRUE(ShowsSin(z, "the view panned a tenth"));

    // Help, at the right end of the read-out row
    Xdotool({"mousemove", "--sync", std::to_string(wx_ + 585), std::to_string(wy_ + 414)});
    Xdotool({"click", "1"});
    int hx = 0, hy = 0;
    bool found = false;
    for (auto end = Clock::now() + std::chrono::seconds(20); !found && Clock::now() < end;) {
        std::string out;
        if (XRun({"xdotool", "search", "--name", "^Using Curvix", "getwindowgeometry", "--shell"}, &out) == 0 &&
            out.find("X=") != std::string::npos) {
            hx = std::atoi(out.c_str() + out.find("X=") + 2);
            hy = std::atoi(out.c_str() + out.find("Y=") + 2);
            found = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(found) << "no help window";
    auto text_rows = [&](const XwdImage &img) {
        std::vector<std::uint32_t> px;
        for (int y = hy + 20; y < std::min(hy + 300, img.height); ++y)
            for (int x = hx + 20; x < std::min(hx + 600, img.width); x += 3) px.push_back(img.at(x, y));
        return px;
    };
    // the help text is there once two pictures in a row show the same ink
    // (its parts are drawn one after the other)
    std::vector<std::uint32_t> top, before;
    EXPECT_TRUE(WaitForPicture(
        [&](const XwdImage &img) {
            std::vector<std::uint32_t> now = text_rows(img);
            int ink = 0;
            for (std::uint32_t v : now) ink += Dark(v);
            const bool settled = ink > 100 && now == before;
            before = std::move(now);
            if (settled) top = before;
            return settled;
        },
        "the help text"));
    Xdotool({"mousemove", "--sync", std::to_string(hx + 300), std::to_string(hy + 150)});
    Xdotool({"click", "--repeat", "3", "--delay", "50", "5"});
    EXPECT_TRUE(WaitForPicture([&](const XwdImage &img) { return text_rows(img) != top; }, "the help text scrolled"));
    Xdotool({"click", "--repeat", "3", "--delay", "50", "4"});
    EXPECT_TRUE(WaitForPicture([&](const XwdImage &img) { return text_rows(img) == top; },
                               "the help text scrolled back"));
}

// A display with no window manager that starts afresh whenever its last
// client leaves (a kiosk session): a start right after the previous one
// ended finds it between clients, and must wait for it rather than report
// it unreachable.
class CurvixXvfbResetting : public CurvixXvfb {
protected:
    void SetUp() override {
        reset_when_empty_ = true;
        CurvixXvfb::SetUp();
    }
};

TEST_F(CurvixXvfbResetting, StartsRightAfterTheLastClientLeft) {
    const std::string log = dir_ + "/starts.out";
    for (int run = 0; run < 12; run++) {
        SCOPED_TRACE(run);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // ends by itself once its window is painted: the server is then empty
        // and starts afresh as the next one starts
        program_ = Spawn({CURVIX_EXE},
                         {"DISPLAY=" + display_, "-YALO_BACKEND", "DBUS_SESSION_BUS_ADDRESS=disabled:",
                          "YALO_EXIT_AT_FIRST_FRAME=1"},
                         out, out);
        close(out);
        const int status = WaitExit(program_, std::chrono::seconds(30));
        program_ = -1;
        ASSERT_EQ(status, 0) << ReadFile(log);
    }
}

// Without a display at all: the one line says SDL's reason too.
TEST(CurvixDisplayMissing, SaysWhySdlFoundNone) {
    const std::string log = ::testing::TempDir() + "curvix_nodisplay." + std::to_string(getpid());
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t p = Spawn({CURVIX_EXE}, {"DISPLAY=:9876", "-WAYLAND_DISPLAY", "-YALO_BACKEND"}, out, out);
    close(out);
    EXPECT_NE(WaitExit(p, std::chrono::seconds(30)), 0);
    const std::string said = ReadFile(log);
    std::remove(log.c_str());
    // one line, SDL's own reason in it
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_NE(said.find("no display available (DISPLAY/WAYLAND_DISPLAY unset or unreachable: sdl: "),
              std::string::npos)
        << said;
}

// Under a window manager (openbox): the error dialog belongs to the main
// window and stays above it when the main window is clicked, raised and
// focused, and Return and Escape still answer it; Info and Help open above
// the main window and stay there when it is raised.
class CurvixXvfbWm : public CurvixXvfb {
protected:
    void SetUp() override {
        CurvixXvfb::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(StartWindowManager()) << ReadFile(dir_ + "/wm.out");
    }
    // Whether the window whose title matches goes within 20 seconds and the
    // window manager then hands the keyboard back to the main window: keys
    // typed before that would reach no window of the program.
    // Waits for the error dialog and then until it has the keyboard, so
    // that a key sent next reaches it (the window manager focuses it a
    // moment after it shows): its window, or "" when either did not come.
    std::string ErrorWithKeyboard() {
        const std::string id = Find("^Error$");
        for (auto end = Clock::now() + std::chrono::seconds(20); !id.empty() && Clock::now() < end;) {
            std::string out;
            if (XRun({"xdotool", "getwindowfocus"}, &out) == 0 && out.substr(0, out.find('\n')) == id) return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }
    ::testing::AssertionResult Gone(const std::string &title) {
        const std::string main_id = Find("^Curvix");
        bool gone = false;
        std::string focus;
        for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
            std::string out;
            if (!gone) {
                gone = XRun({"xdotool", "search", "--onlyvisible", "--name", title}, &out) != 0 || out.empty();
            } else if (XRun({"xdotool", "getwindowfocus"}, &out) == 0) {
                focus = out.substr(0, out.find('\n'));
                if (focus == main_id) return ::testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!gone) return ::testing::AssertionFailure() << title << " still shows";
        return ::testing::AssertionFailure() << "the keyboard is in window " << focus << ", not in the main window "
                                             << main_id;
    }
    // The window an X window property names, in xdotool's decimal form.
    std::string PropertyWindow(const std::string &id, const char *property) {
        std::string out;
        XRun({"xprop", "-id", id, property}, &out);
        std::size_t p = out.find("0x");
        return p == std::string::npos ? "" : std::to_string(std::strtoul(out.c_str() + p, nullptr, 16));
    }
    // Whether the window manager stacks `top` above `below`.
    bool Above(const std::string &top, const std::string &below) {
        std::string out;
        XRun({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}, &out);
        std::vector<std::string> order;
        for (std::size_t p = out.find("0x"); p != std::string::npos; p = out.find("0x", p + 2))
            order.push_back(std::to_string(std::strtoul(out.c_str() + p, nullptr, 16)));
        auto at = [&](const std::string &id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
        return at(top) < long(order.size()) && at(below) < at(top);
    }
    // Share of the window's area that shows the colour: what is on the screen there.
    double Shows(const std::string &id, std::uint32_t colour) {
        std::string out;
        XRun({"xdotool", "getwindowgeometry", "--shell", id}, &out);
        auto field = [&](const char *name) { return std::atoi(out.c_str() + out.find(name) + std::strlen(name)); };
        const int x = field("X="), y = field("Y="), w = field("WIDTH="), h = field("HEIGHT=");
        const XwdImage img = Shot();
        int n = 0, total = 0;
        for (int j = y; j < y + h; j += 2)
            for (int i = x; i < x + w; i += 2) ++total, n += img.at(i, j) == colour;
        return total ? double(n) / total : 0;
    }
    void Click(int x, int y) {
        Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
        Xdotool({"click", "1"});
    }
    // Succeeds once the window manager has handled everything sent to it so
    // far: it handles its requests in order, and answers one more after them
    // (one desktop more) where it can be seen.
    ::testing::AssertionResult ManagerCaughtUp() {
        auto desktops = [&] {
            std::string out;
            return XRun({"xdotool", "get_num_desktops"}, &out) == 0 ? std::atoi(out.c_str()) : -1;
        };
        const int want = desktops() + 1;
        XRun({"xdotool", "set_num_desktops", std::to_string(want)});
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (desktops() != want) {
            if (std::chrono::steady_clock::now() > end)
                return ::testing::AssertionFailure() << "the window manager did not answer within 10 s";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return ::testing::AssertionSuccess();
    }
};

constexpr std::uint32_t kDialog = 0x707050;

TEST_F(CurvixXvfbWm, DialogsStayAboveTheMainWindow) {
    Plot plot;
    Start(&plot);
    const std::string main_id = Find("^Curvix");
    ASSERT_FALSE(main_id.empty());
    // an expression with an error: its message in a modal dialog
    auto error_dialog = [&] {
        ClickField(plot, 0);
        Xdotool({"key", "End"});
        Xdotool({"type", "--delay", "30", "("});
        Xdotool({"key", "Return"});
        return Find("^Error$");
    };
    std::string dialog = error_dialog();
    ASSERT_FALSE(dialog.empty()) << ReadFile(log_);
    EXPECT_EQ(PropertyWindow(dialog, "WM_TRANSIENT_FOR"), main_id);
    const struct {
        const char *what;
        std::vector<std::string> how;  // xdotool, or a click at the plot's corner with no arguments
    } pokes[] = {
        {"a click on the main window's plot", {}},
        {"the main window raised", {"windowraise", main_id}},
        {"the main window focused", {"windowfocus", main_id}},
        {"the main window activated", {"windowactivate", main_id}},
    };
    for (const auto &poke : pokes) {
        SCOPED_TRACE(poke.what);
        if (poke.how.empty()) Click(plot.left + 10, plot.top + 10);
        else XRun([&] { auto a = poke.how; a.insert(a.begin(), "xdotool"); return a; }());
        ASSERT_TRUE(ManagerCaughtUp());
        EXPECT_TRUE(Above(dialog, main_id));
        EXPECT_GT(Shows(dialog, kDialog), 0.3) << "the dialog is hidden";
    }
    // the keys still reach the dialog
    Xdotool({"key", "Return"});
    EXPECT_TRUE(Gone("^Error$")) << "Return did not answer the dialog";
    dialog = error_dialog();
    ASSERT_FALSE(dialog.empty());
    Click(plot.left + 10, plot.top + 10);
    Xdotool({"key", "Escape"});
    EXPECT_TRUE(Gone("^Error$")) << "Escape did not answer the dialog";
    // a click on a button leaves f(x), which is checked then: emptied, it says nothing
    Xdotool({"key", "ctrl+a"});
    Xdotool({"key", "BackSpace"});

    // Info (a message dialog) and Help, at the right end of the read-out row
    for (const auto &[title, x] : {std::pair<const char *, int>{"^About Curvix$", 634}, {"^Using Curvix$", 580}}) {
        SCOPED_TRACE(title);
        Click(plot.left + x, plot.top + 329);
        const std::string id = Find(title);
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(PropertyWindow(id, "WM_TRANSIENT_FOR"), main_id);
        XRun({"xdotool", "windowraise", main_id});
        ASSERT_TRUE(ManagerCaughtUp());
        EXPECT_TRUE(Above(id, main_id));
        if (title[1] == 'A') {
            EXPECT_GT(Shows(id, kDialog), 0.3) << "Info is hidden";
            Xdotool({"key", "Return"});
            EXPECT_TRUE(Gone(title));
        }
    }
    ASSERT_EQ(kill(curvix_, 0), 0) << "the program ended: " << ReadFile(log_);
}

// The press that leaves a field holding a refused expression, under openbox:
// the click on the plot opens f's error dialog, which takes the release.
// After Return the plot holds no drag: the pointer over it draws no box,
// a click into g(x) and typing reach g(x), and the view is the first one.
// The second way in: g(x) refused, f(x) entered (the keys move on to g),
// a click on the plot raises g's error.
TEST_F(CurvixXvfbWm, AnErrorDialogOpenedByAClickOnThePlotLeavesNoDrag) {
    Plot plot;
    Start(&plot);
    // pixels of the plot that are neither background nor axes: a box, a curve
    auto ink = [&](const XwdImage &img) {
        int n = 0;
        for (int y = plot.top + 2; y < plot.top + plot.hsize - 2; y += 2)
            for (int x = plot.left + 2; x < plot.left + plot.wsize - 2; x += 2) {
                const std::uint32_t c = img.at(x, y);
                n += c != kAxis && c != img.at(plot.left + 5, plot.top + 5);
            }
        return n;
    };
    auto click_plot_and_answer = [&](const char *what) {
        SCOPED_TRACE(what);
        const int before = ink(Shot());
        Click(plot.left + 100, plot.top + 80);
        ASSERT_FALSE(ErrorWithKeyboard().empty()) << "no error dialog";
        Xdotool({"key", "Return"});
        ASSERT_TRUE(Gone("^Error$"));
        // the pointer goes over the plot with no button held: nothing follows it
        Xdotool({"mousemove", "--sync", std::to_string(plot.left + 300), std::to_string(plot.top + 200)});
        Xdotool({"mousemove", "--sync", std::to_string(plot.left + 350), std::to_string(plot.top + 250)});
        XwdImage last;
        EXPECT_FALSE(WaitForPicture([&](const XwdImage &img) { return ink(img) != before; }, "a box nobody drags",
                                    &last, std::chrono::milliseconds(1500)));
    };
    ClickField(plot, 0);
    Xdotool({"type", "--delay", "30", "sin("});
    click_plot_and_answer("f(x) refused");
    // a click into g(x) and typing reach it: its curve in the first view
    ClickField(plot, 1);
    Xdotool({"type", "--delay", "30", "sin(x)"});
    Xdotool({"key", "Return"});
    EXPECT_TRUE(ShowsSin(plot, "sin(x) typed into g(x) after the dialog", kWhite));

    // the second way in
    ClickField(plot, 1);
    Xdotool({"key", "End"});
    Xdotool({"type", "--delay", "30", "+("});
    Xdotool({"key", "Return"});
    ASSERT_FALSE(ErrorWithKeyboard().empty()) << "g(x) was not refused";
    Xdotool({"key", "Return"});
    ASSERT_TRUE(Gone("^Error$"));
    ClickField(plot, 0);  // leaving g(x) says it again
    ASSERT_FALSE(ErrorWithKeyboard().empty()) << "leaving the refused g(x) said nothing";
    Xdotool({"key", "Return"});
    ASSERT_TRUE(Gone("^Error$"));
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "--delay", "30", "sin(x)"});
    Xdotool({"key", "Return"});  // f(x) entered: the keys move on to g(x)
    EXPECT_TRUE(ShowsSin(plot, "sin(x) in f(x)"));
    click_plot_and_answer("g(x) refused, f(x) entered");
    // a click into f(x) and typing reach it
    ClickField(plot, 0);
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "--delay", "30", "cos(x)"});
    Xdotool({"key", "Return"});
    Plot shifted = plot;  // cos(x) is sin(x + pi/2): the curve half a period on
    shifted.xmin += M_PI / 2;
    shifted.xmax += M_PI / 2;
    EXPECT_TRUE(ShowsSin(shifted, "cos(x) typed into f(x) after the dialog"));
    ASSERT_EQ(kill(curvix_, 0), 0) << "the program ended: " << ReadFile(log_);
}

// On an X display without a window manager: x min set to 3 while x max is
// 3 is refused with its message; Return closes it, and a click into x max to
// mend the range from the other end leaves x min without a second message:
// x max 4 typed there and entered gives the view -3 .. 4.
TEST_F(CurvixXvfb, ARefusedRangeEndSaysItOnceWithoutAWindowManager) {
    Plot plot;
    Start(&plot);
    // the middles of the x min and x max fields, from the plot's corner
    const int field_x = plot.left + 601, x1_y = plot.top + 43, x2_y = plot.top + 102;
    ClickAt(field_x, x1_y);
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "3"});
    Xdotool({"key", "Return"});
    ASSERT_FALSE(Find("^Error$").empty()) << "x min 3 was not refused";
    Xdotool({"key", "Return"});
    ASSERT_TRUE(Closed("^Error$"));
    ClickAt(field_x, x2_y);
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "4"});
    Xdotool({"key", "Return"});
    // the vertical axis, x = 0, three sevenths across the plot
    const auto axis_near = [&](const XwdImage &img, int c) {
        for (int d = -1; d <= 1; d++)
            if (img.at(plot.left + c + d, plot.top + 10) == kAxis) return true;
        return false;
    };
    const int now = int(std::lround(3.0 * plot.wsize / 7)), before = plot.wsize / 2;
    EXPECT_TRUE(WaitForPicture([&](const XwdImage &img) { return axis_near(img, now) && !axis_near(img, before); },
                               "the view -3 .. 4 after x max 4 was entered"));
    std::string out;
    XRun({"xdotool", "search", "--onlyvisible", "--name", "^Error$"}, &out);
    EXPECT_EQ(out, "") << "a second message for x min";
    CloseWithAltF4();
}

// The amplitude of a*sin(x) on the screen: where the curve crosses the
// column of x = pi/2 (NaN when no pixel of it is there).
double Amplitude(const XwdImage &img, const Plot &p) {
    const int c = int(std::floor((M_PI / 2 - p.xmin) / p.dx() + 0.5));
    for (int r = 0; r <= p.hsize; r++)
        if (img.at(p.left + c, p.top + r) == kBlack) return (p.hsize - r) * p.dy() + p.ymin;
    return NAN;
}

// A parameter in a real window: a*sin(x) entered gets a's row above the
// plot, which moves down by it; the slider dragged with the pointer, a value
// typed, Page Down, Ctrl+Page Down and Page Up in the value field and the
// play toggle change the amplitude on the screen; pressed again, the play
// stops.
TEST_F(CurvixXvfb, AParameterRowDraggedTypedSteppedAndPlayed) {
    Plot plot;
    Start(&plot);
    EnterF(plot, "a*sin(x)");
    // the window grows by the row; the plot keeps its size, one row lower
    int h;
    ASSERT_TRUE(TallerAndSettled(&h, std::chrono::seconds(10), "row for a"));
    plot.top += h - wh_;
    const auto amplitude_near = [&](double a, double tolerance) {
        return [&plot, a, tolerance](const XwdImage &img) { return std::fabs(Amplitude(img, plot) - a) <= tolerance; };
    };
    // a starts at 1: the curve is sin(x)
    ASSERT_TRUE(ShowsSin(plot, "a*sin(x) at a = 1"));

    // the row's parts, from the plot's corner: its middle 26 pixels above
    // the plot; the value field's middle 88 to the right of the plot's left
    // edge, the slider's left arrow at 154 and its thumb at 294 (a = 1, a
    // twentieth right of the middle), the fields of the ends at 462 and
    // 539, the play toggle at 591
    const int row_y = plot.top - 26, value_x = plot.left + 88, thumb_x = plot.left + 294, play_x = plot.left + 591;
    const int lo_x = plot.left + 462, hi_x = plot.left + 539, left_arrow_x = plot.left + 154;
    const auto shrunk = [&](const XwdImage &img) {
        const double a = Amplitude(img, plot);
        return a > -0.7 && a < 0.5;
    };
    // the thumb taken and dragged about 12 pixels to the left: an amplitude
    // near 0. The bar follows the pointer only after its first step, on the
    // toolkit's timer some 50 ms after the press, which shows nothing on the
    // screen: until the curve shows the value has followed, the pointer
    // keeps moving, to and fro between 12 and 13 pixels left.
    MoveTo(thumb_x, row_y);
    MoveTo(thumb_x - 12, row_y, {"mousedown", "1"});
    bool followed = false;
    for (auto [end, dx] = std::pair{Clock::now() + std::chrono::seconds(10), 13}; !followed && Clock::now() < end;
         dx = 25 - dx) {
        MoveTo(thumb_x - dx, row_y);
        const XwdImage img = Shot();
        followed = img.width > 0 && img.rgb.size() == std::size_t(img.width) * std::size_t(img.height) && shrunk(img);
    }
    // released where it was: the value stays
    MoveTo(thumb_x - 12, row_y, {"mouseup", "1"});
    EXPECT_TRUE(WaitForPicture(shrunk, "the amplitude shrunk by the drag"));

    // a value typed and entered
    ClickAt(value_x, row_y);
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "--delay", "30", "1"});
    Xdotool({"key", "Return"});
    EXPECT_TRUE(ShowsSin(plot, "a = 1 typed: sin(x)"));
    // the wheel up over the slider raises a: five notches of three of its
    // thousand positions, 0.06 each
    MoveTo(plot.left + 250, row_y);
    Xdotool({"click", "--repeat", "5", "--delay", "60", "4"});
    EXPECT_TRUE(WaitForPicture(amplitude_near(1.3, plot.dy()), "a = 1.3 after five notches of the wheel up"));
    // quick clicks on the slider's left arrow, each far shorter than the
    // bar's first step: one position back each, 0.02
    MoveTo(left_arrow_x, row_y);
    Xdotool({"click", "--repeat", "15", "--delay", "80", "1"});
    EXPECT_TRUE(ShowsSin(plot, "a = 1 again after fifteen quick clicks on the left arrow"));
    // Page Down twice in the value field: a hundredth of -10..10 each
    ClickAt(value_x, row_y);
    Xdotool({"key", "Next", "Next"});
    EXPECT_TRUE(WaitForPicture(amplitude_near(0.6, 2 * plot.dy()), "a = 0.6 after Page Down twice"));
    Xdotool({"key", "ctrl+Next"});
    EXPECT_TRUE(WaitForPicture(amplitude_near(-1.4, 2 * plot.dy()), "a = -1.4 after Ctrl+Page Down"));
    Xdotool({"key", "Prior"});
    EXPECT_TRUE(WaitForPicture(amplitude_near(-1.2, 2 * plot.dy()), "a = -1.2 after Page Up"));

    // the slider's ends narrowed to -1 .. 1, which takes a along, so that a
    // play keeps the curve inside the plot
    for (const auto &[x, text] : {std::pair<int, const char *>{hi_x, "1"}, {lo_x, "-1"}}) {
        ClickAt(x, row_y);
        Xdotool({"key", "ctrl+a"});
        Xdotool({"type", "--delay", "30", "--", text});  // "-1" is no option
        Xdotool({"key", "Return"});
    }
    EXPECT_TRUE(WaitForPicture(amplitude_near(-1, 2 * plot.dy()), "a = -1 at the new left end"));
    // play: the amplitude moves on its own
    ClickAt(play_x, row_y);
    double first = NAN;
    EXPECT_TRUE(WaitForPicture(
        [&](const XwdImage &img) {
            const double a = Amplitude(img, plot);
            if (std::isnan(first)) first = a;
            return !std::isnan(a) && std::fabs(a - first) > 0.3;
        },
        "the amplitude moving while a plays"));
    // pressed again: it stands (five pictures in a row alike)
    ClickAt(play_x, row_y);
    double last = NAN;
    int same = 0;
    EXPECT_TRUE(WaitForPicture(
        [&](const XwdImage &img) {
            const double a = Amplitude(img, plot);
            same = a == last ? same + 1 : 0;
            last = a;
            return same >= 4;
        },
        "the amplitude standing after the second press"));
    CloseWithAltF4();
}

// Data in a real window: the points of --data drawn as discs in their own
// colour where the view puts them; with a*sin(x) typed in, Fit on a's row
// moves its slider to the least squares' value, the curve through the
// points.
TEST_F(CurvixXvfb, DataPointsShownAndFitMovesASlider) {
    const std::string data = dir_ + "/half_period.txt";
    {
        std::ofstream out(data);
        // none at x = 0, where the axes that find the plot cross
        for (int i = 1; i <= 12; i++) out << (i * 0.25) << " " << 1.5 * std::sin(i * 0.25) << "\n";
    }
    Plot plot;
    Start(&plot, {}, 1, {"--data", data});
    constexpr std::uint32_t kPoints = 0xC00000;
    const auto point_shown = [&](const XwdImage &img, double x, double y) {
        const int c = int(std::floor((x - plot.xmin) / plot.dx() + 0.5));
        const int r = plot.hsize - int(std::floor((y - plot.ymin) / plot.dy() + 0.5));
        // a disc 5 pixels across around it, however the view's rounding falls
        int ink = 0;
        for (int d = -1; d <= 1; d++)
            ink += (img.at(plot.left + c + d, plot.top + r) == kPoints) + (img.at(plot.left + c, plot.top + r + d) == kPoints);
        return ink == 6;
    };
    const auto all_points = [&](const XwdImage &img) {
        for (int i = 1; i <= 10; i += 3)
            if (!point_shown(img, i * 0.25, 1.5 * std::sin(i * 0.25))) return false;
        return true;
    };
    ASSERT_TRUE(WaitForPicture(all_points, "the data's points")) << ReadFile(log_);
    // a*sin(x) typed in: a's row above the plot, the plot one row lower
    EnterF(plot, "a*sin(x)");
    // on a busy machine typing and the new row's layout take their time
    int h;
    ASSERT_TRUE(TallerAndSettled(&h, std::chrono::seconds(30), "row for a"));
    plot.top += h - wh_;
    const auto amplitude_near = [&](double a) {
        return [&plot, a](const XwdImage &img) { return std::fabs(Amplitude(img, plot) - a) <= 2 * plot.dy(); };
    };
    ASSERT_TRUE(WaitForPicture(amplitude_near(1), "a*sin(x) at a = 1, a new parameter's start"));
    // the Fit button, right of the row's play toggle: its middle 639 pixels
    // right of the plot's left edge, on the row 26 above the plot
    ClickAt(plot.left + 639, plot.top - 26);
    EXPECT_TRUE(WaitForPicture(amplitude_near(1.5), "a*sin(x) through the points after Fit")) << ReadFile(log_);
    ASSERT_EQ(kill(curvix_, 0), 0) << "the program ended: " << ReadFile(log_);
}

// The layout under a window manager (openbox) at scale 1 and 2: maximised
// by a double click on the title bar, a row added, restored: the f field,
// the row and the plot stay where they were, nothing is stretched but the
// plot, the read-out stays in the window, and the window's minimum grows by
// the row; asked for a tiny size, the window manager keeps it at that minimum.
class CurvixXvfbLayout : public CurvixXvfb, public ::testing::WithParamInterface<int> {
protected:
    CurvixXvfbLayout() : CurvixXvfb(GetParam() == 2 ? "1600x1200x24" : "1024x768x24") {}
    void SetUp() override {
        CurvixXvfb::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(StartWindowManager()) << ReadFile(dir_ + "/wm.out");
    }
    // The window's minimum as its hints ask the window manager.
    void MinSize(int *w, int *h) {
        std::string hints;
        XRun({"xprop", "-name", "Curvix 1.1 - Copyright (C) 2026 The Curvix developers", "WM_NORMAL_HINTS"}, &hints);
        const std::size_t p = hints.find("minimum size: ");
        *w = *h = 0;
        if (p != std::string::npos) std::sscanf(hints.c_str() + p, "minimum size: %d by %d", w, h);
    }
    // The window's client area on the screen as the X server has it
    // (xdotool's geometry counts the window manager's frame in twice).
    bool ClientAt() {
        std::string out;
        if (XRun({"xwininfo", "-name", "Curvix 1.1 - Copyright (C) 2026 The Curvix developers"}, &out) != 0)
            return false;
        auto field = [&](const char *name, int *v) {
            const std::size_t p = out.find(name);
            if (p != std::string::npos) *v = std::atoi(out.c_str() + p + std::strlen(name));
            return p != std::string::npos;
        };
        return field("Absolute upper-left X:", &wx_) && field("Absolute upper-left Y:", &wy_) &&
               field("Width:", &ww_) && field("Height:", &wh_);
    }
    // Waits until the window's size differs from (w, h); its new place.
    bool WindowResized(int w, int h) {
        for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
            if (ClientAt() && (ww_ != w || wh_ != h)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Waits until the window has the size (w, h). A resize can come in
    // steps (the window manager enforces a grown minimum before the
    // program's own request arrives), so only the final size counts.
    ::testing::AssertionResult WindowSizeBecomes(int w, int h) {
        for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
            if (ClientAt() && ww_ == w && wh_ == h) return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return ::testing::AssertionFailure() << "the window is " << ww_ << "x" << wh_ << ", not " << w << "x" << h;
    }
    // A double click on the title bar, just above the client area.
    void ToggleMaximised() {
        MoveTo(wx_ + 100 * scale_, wy_ - 10);
        Xdotool({"click", "--repeat", "2", "--delay", "100", "1"});
    }
    // Waits until the window shows the plot with its top `top` below the
    // window's top and `below` above the window's bottom (the read-out's
    // row); a negative `top` takes the first plot found, and both are then
    // set to what it shows.
    ::testing::AssertionResult PlotAt(int *top, int *below, const std::string &what) {
        int t = 0, b = 0;
        auto r = WaitForPicture(
            [&](const XwdImage &img) {
                // the y axis: the longest run of the axes' colour down one
                // column (a validated field is as long a run across)
                int best = 0, first = 0;
                for (int x = 0; x < img.width; x++)
                    for (int y = 0, start = -1; y <= img.height; y++) {
                        const bool axis = y < img.height && img.at(x, y) == kAxis;
                        if (axis && start < 0) start = y;
                        if (!axis && start >= 0) {
                            if (y - start > best) best = y - start, first = start;
                            start = -1;
                        }
                    }
                if (best < 100) return false;
                // where a curve crosses it, the axis goes on a few rows further
                int column = 0;
                for (int x = 0; x < img.width && !column; x++)
                    if (img.at(x, first) == kAxis && img.at(x, first + best - 1) == kAxis &&
                        img.at(x, first + best / 2) == kAxis)
                        column = x;
                auto axis_within = [&](int y, int step) {
                    for (int d = 1; d <= 8; d++) {
                        const int yy = y + d * step;
                        if (yy >= 0 && yy < img.height && img.at(column, yy) == kAxis) return d;
                    }
                    return 0;
                };
                int y0 = first, y1 = first + best - 1;
                while (int d = axis_within(y0, -1)) y0 -= d;
                while (int d = axis_within(y1, 1)) y1 += d;
                t = y0 - wy_;
                b = wy_ + wh_ - (y1 + 1);
                return *top < 0 || (std::abs(t - *top) <= scale_ && std::abs(b - *below) <= scale_);
            },
            what);
        if (*top < 0) *top = t, *below = b;
        return r << " (the plot's top " << t << ", the room below it " << b << ")";
    }
    ::testing::AssertionResult PlotAt(int top, int below, const std::string &what) {
        return PlotAt(&top, &below, what);
    }
};

TEST_P(CurvixXvfbLayout, MaximisedARowAddedRestoredEverythingStaysInPlace) {
    const int k = GetParam();
    std::vector<std::string> env;
    if (k == 2) {
        const std::string resources = dir_ + "/resources";
        std::ofstream(resources) << "Xft.dpi: 192\n";
        ASSERT_EQ(XRun({"xrdb", "-nocpp", "-merge", resources}), 0);
        env = {"YALO_SCALE=", "GDK_SCALE="};
    }
    Plot plot;
    Start(&plot, env, k);
    ASSERT_TRUE(ClientAt());
    // the plot below two rows of fields, above the read-out
    int top0 = -1, below = 0;
    const int row = 39 * k;
    ASSERT_TRUE(PlotAt(&top0, &below, "the plot at start"));
    int min_w, min_h;
    MinSize(&min_w, &min_h);
    EXPECT_EQ(min_w, ww_);
    EXPECT_LT(min_h, wh_);

    ToggleMaximised();
    ASSERT_TRUE(WindowResized(kWindowWidth * k, kWindowHeight * k)) << "not maximised";
    EXPECT_TRUE(PlotAt(top0, below, "the plot maximised"));
    const int max_w = ww_, max_h = wh_;
    ClickAt(wx_ + 200 * k, wy_ + 21 * k);  // f(x)
    // a/x is drawn nowhere on the y axis
    Xdotool({"type", "--delay", "30", "a/x"});
    Xdotool({"key", "Return"});
    // the row above the plot, which gives up its room; the window keeps its size
    EXPECT_TRUE(PlotAt(top0 + row, below, "the plot maximised, one row lower"));
    ASSERT_TRUE(ClientAt());
    EXPECT_EQ(ww_, max_w);
    EXPECT_EQ(wh_, max_h);
    int min_h1;
    MinSize(&min_w, &min_h1);
    EXPECT_EQ(min_h1, min_h + row);

    ToggleMaximised();
    ASSERT_TRUE(WindowResized(max_w, max_h)) << "not restored";
    const int restored_h = wh_;
    EXPECT_GE(wh_, min_h1);
    EXPECT_TRUE(PlotAt(top0 + row, below, "the plot restored, below the row"));

    // asked for the least size with two rows: the window manager keeps the
    // minimum, and everything keeps its place
    ClickAt(wx_ + 200 * k, wy_ + 60 * k);  // g(x)
    Xdotool({"type", "--delay", "30", "b/x"});
    Xdotool({"key", "Return"});
    // the window grows by the second row
    ASSERT_TRUE(WindowSizeBecomes(ww_, restored_h + row)) << "no second row";
    EXPECT_TRUE(PlotAt(top0 + 2 * row, below, "the plot below two rows"));
    int min_h2;
    MinSize(&min_w, &min_h2);
    EXPECT_EQ(min_h2, min_h + 2 * row);
    Xdotool({"search", "--name", "^Curvix", "windowsize", "1", "1"});
    ASSERT_TRUE(WindowSizeBecomes(min_w, min_h2)) << "not resized";
    EXPECT_TRUE(PlotAt(top0 + 2 * row, below, "the plot at the least size"));
    CloseWithAltF4();
}

INSTANTIATE_TEST_SUITE_P(Scales, CurvixXvfbLayout, ::testing::Values(1, 2),
                         [](const auto &info) { return "scale" + std::to_string(info.param); });

}  // namespace
