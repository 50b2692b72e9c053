// curvix in a real window: its own Xvfb, the sdl backend, xdotool typing
// "sin(x)" and Return into f(x), a zoom box dragged on the plot and an arrow
// key; xwd screenshots of the X display must show the curve in each view.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "xwd_image.h"

namespace {

using Clock = std::chrono::steady_clock;

// Starts argv with extra environment entries; standard output to out_fd.
pid_t Spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, int out_fd,
            int keep_fd = -1) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string &e : env) putenv(const_cast<char *>(e.c_str()));
    if (out_fd != -1) {
        dup2(out_fd, STDOUT_FILENO);
        dup2(out_fd, STDERR_FILENO);
    }
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keep_fd) close(fd);
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
    auto end = Clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr std::uint32_t kAxis = 0x387070, kBlack = 0x000000, kWhite = 0xFFFFFF;

// The plot as found on the screen: its corners from the two axes of the
// first picture (-3..3 by -2..2), and the view it shows.
struct Plot {
    int left = 0, top = 0, wsize = 0, hsize = 0;
    double xmin = -3, xmax = 3, ymin = -2, ymax = 2;
    double dx() const { return (xmax - xmin) / wsize; }
    double dy() const { return (ymax - ymin) / hsize; }
};

bool FindPlot(const XwdImage &img, Plot *p);

class CurvixXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/curvix_xvfb.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // -noreset: a layout set with setxkbmap outlives that client
        xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                       "-nolisten", "tcp", "-noreset"},
                      {}, -1, fds[1]);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) == 1) {
            char buf[16];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, std::size_t(n));
        }
        close(fds[0]);
        ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not start";
        display_ = ":" + number.substr(0, number.find('\n'));
    }
    void TearDown() override {
        if (curvix_ > 0) {
            kill(curvix_, SIGKILL);
            waitpid(curvix_, nullptr, 0);
        }
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            WaitExit(xvfb_, std::chrono::seconds(5));
        }
        if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
    }

    // Runs an X client; its exit status, its output in *out.
    int XRun(std::vector<std::string> argv, std::string *out = nullptr) {
        const std::string path = dir_ + "/x.out";
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = Spawn(argv, {"DISPLAY=" + display_}, fd);
        close(fd);
        int status = WaitExit(pid, std::chrono::seconds(10));
        if (out) *out = ReadFile(path);
        return status;
    }
    void Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        ASSERT_EQ(XRun(args), 0) << args[1];
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    XwdImage Shot() {
        const std::string path = dir_ + "/screen.xwd";
        EXPECT_EQ(XRun({"xwd", "-root", "-silent", "-out", path}), 0);
        const std::string bytes = ReadFile(path);
        XwdImage img;
        std::string error;
        EXPECT_TRUE(read_xwd(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), &img, &error)) << error;
        return img;
    }
    // The window's position on the screen, once it is there.
    bool WindowAt(int *x, int *y) {
        auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end) {
            std::string out;
            if (XRun({"xdotool", "search", "--name", "^Curvix", "getwindowgeometry", "--shell"}, &out) == 0) {
                std::size_t px = out.find("X="), py = out.find("Y=");
                if (px != std::string::npos && py != std::string::npos) {
                    *x = std::atoi(out.c_str() + px + 2);
                    *y = std::atoi(out.c_str() + py + 2);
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
    // Starts curvix on the sdl backend and finds its window and plot.
    void Start(Plot *plot) {
        log_ = dir_ + "/curvix.out";
        int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        curvix_ = Spawn({CURVIX_EXE}, {"DISPLAY=" + display_, "YALO_BACKEND=sdl", "DBUS_SESSION_BUS_ADDRESS=disabled:"},
                        out);
        close(out);
        ASSERT_TRUE(WindowAt(&wx_, &wy_)) << ReadFile(log_);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(FindPlot(Shot(), plot)) << "no axes on the screen";
    }
    // A click into f(x) (row 0) or g(x) (row 1), to the right of the caption.
    void ClickField(const Plot &plot, int row) {
        // no --sync: it would wait for ever when the pointer is there already
        Xdotool({"mousemove", std::to_string(plot.left + 200), std::to_string(plot.top - 60 + 39 * row)});
        Xdotool({"click", "1"});
    }
    // Presses a key by its X key code with the right Alt (AltGr) held.
    void AltGr(int keycode) { Xdotool({"keydown", "108", "key", std::to_string(keycode), "keyup", "108"}); }

    std::string dir_, display_, log_;
    pid_t xvfb_ = -1, curvix_ = -1;
    int wx_ = 0, wy_ = 0;
};

// Finds the plot's corners from the axes of the start picture.
bool FindPlot(const XwdImage &img, Plot *p) {
    int best_row = -1, best_count = 0;
    for (int y = 0; y < img.height; y++) {
        int n = 0;
        for (int x = 0; x < img.width; x++) n += img.at(x, y) == kAxis;
        if (n > best_count) best_count = n, best_row = y;
    }
    if (best_count < 200) return false;
    int l = 0, r = img.width - 1;
    while (img.at(l, best_row) != kAxis) l++;
    while (img.at(r, best_row) != kAxis) r--;
    const int axis_col = (l + r) / 2 + 1;  // x = 0 lies in the middle of -3..3
    int c = axis_col - 2;
    while (img.at(c, best_row - 5) != kAxis) c++;
    int t = best_row, b = best_row;
    while (img.at(c, t - 1) == kAxis) t--;
    while (img.at(c, b + 1) == kAxis) b++;
    p->left = l;
    p->top = t;
    p->wsize = r - l + 1;  // the axis stops before the last column
    p->hsize = b - t;
    return true;
}

// The curve of sin is where the view says: a black pixel within two rows
// of the expected one in sampled columns whose row is inside the plot.
int SinMisses(const XwdImage &img, const Plot &p, std::uint32_t colour = kBlack) {
    int misses = 0, checked = 0;
    for (int c = 5; c < p.wsize - 5; c += 37) {
        double y = std::sin(c * p.dx() + p.xmin);
        int r = p.hsize - int(std::floor((y - p.ymin) / p.dy() + 0.5));
        if (r < 3 || r > p.hsize - 3) continue;
        checked++;
        bool found = false;
        for (int d = -2; d <= 2; d++) found = found || img.at(p.left + c, p.top + r + d) == colour;
        misses += !found;
    }
    return checked >= 5 ? misses : 99;
}

TEST_F(CurvixXvfb, TypeZoomAndPanInARealWindow) {
    const std::string log = dir_ + "/curvix.out";
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // no session bus: SDL would otherwise try to start one for this display
    curvix_ = Spawn({CURVIX_EXE}, {"DISPLAY=" + display_, "YALO_BACKEND=sdl", "DBUS_SESSION_BUS_ADDRESS=disabled:"}, out);
    close(out);
    int wx = 0, wy = 0;
    ASSERT_TRUE(WindowAt(&wx, &wy)) << ReadFile(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Plot plot;
    ASSERT_TRUE(FindPlot(Shot(), &plot)) << "no axes on the screen";
    EXPECT_GT(plot.wsize, 490);
    EXPECT_EQ(plot.hsize, 301);

    // f(x): a click into the field (to the right of its caption), typing, Return
    Xdotool({"mousemove", "--sync", std::to_string(plot.left + 200), std::to_string(plot.top - 60)});
    Xdotool({"click", "1"});
    Xdotool({"type", "--delay", "30", "sin(x)"});
    Xdotool({"key", "Return"});
    EXPECT_EQ(SinMisses(Shot(), plot), 0) << "sin(x) is not drawn";

    // a left drag over columns 100..300 and rows 50..200 zooms in on them
    auto at = [&](int c, int r) {
        return std::vector<std::string>{"mousemove", "--sync", std::to_string(plot.left + c),
                                        std::to_string(plot.top + r)};
    };
    Xdotool(at(100, 50));
    Xdotool({"mousedown", "1"});
    Xdotool(at(200, 120));
    Xdotool(at(300, 200));
    Xdotool({"mouseup", "1"});
    Plot z = plot;
    z.xmax = 300 * plot.dx() + plot.xmin;
    z.ymax = (plot.hsize - 50) * plot.dy() + plot.ymin;
    z.xmin = 100 * plot.dx() + plot.xmin;
    z.ymin = (plot.hsize - 200) * plot.dy() + plot.ymin;
    EXPECT_EQ(SinMisses(Shot(), z), 0) << "the zoomed view does not show sin(x)";

    // the plot holds the selection now: Right shifts the view by half its width
    Xdotool({"key", "Right"});
    const double half = z.wsize * z.dx() / 2;
    z.xmin += half;
    z.xmax += half;
    EXPECT_EQ(SinMisses(Shot(), z), 0) << "the panned view does not show sin(x)";

    // Alt+F4 closes the window and ends the program with status 0
    Xdotool({"key", "alt+F4"});
    EXPECT_EQ(WaitExit(curvix_, std::chrono::seconds(10)), 0) << ReadFile(log);
    curvix_ = -1;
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
    EXPECT_EQ(SinMisses(Shot(), plot), 0) << "sin[x]^1 was not typed into f(x)";
    ClickField(plot, 1);
    Xdotool({"type", "--delay", "30", "sin"});
    AltGr(16);  // {
    Xdotool({"type", "x"});
    AltGr(19);  // }
    Xdotool({"key", "Return"});
    EXPECT_EQ(SinMisses(Shot(), plot, kWhite), 0) << "sin{x} was not typed into g(x)";
    // left Alt + F4 still ends the program
    Xdotool({"key", "alt+F4"});
    EXPECT_EQ(WaitExit(curvix_, std::chrono::seconds(10)), 0) << ReadFile(log_);
    curvix_ = -1;
}

// Dvorak: Control with the keys that type a, c and v selects, copies and
// pastes, wherever those keys lie.
TEST_F(CurvixXvfb, DvorakControlKeysFollowTheLetters) {
    ASSERT_TRUE(Layout("us", "dvorak")) << "setxkbmap could not set the Dvorak layout";
    Plot plot;
    Start(&plot);
    ClickField(plot, 0);
    Xdotool({"type", "--delay", "30", "sin(x)"});
    Xdotool({"key", "Return"});
    ASSERT_EQ(SinMisses(Shot(), plot), 0) << "sin(x) is not drawn";
    ClickField(plot, 0);
    Xdotool({"key", "ctrl+a"});
    Xdotool({"key", "ctrl+c"});
    ClickField(plot, 1);
    Xdotool({"key", "ctrl+v"});
    Xdotool({"key", "Return"});
    EXPECT_EQ(SinMisses(Shot(), plot, kWhite), 0) << "the copy of f(x) did not reach g(x)";
}

// The wheel over the plot zooms around the pointer and pans sideways; over
// the help window's text it scrolls, and back.
TEST_F(CurvixXvfb, WheelZoomsThePlotAndScrollsTheHelp) {
    Plot plot;
    Start(&plot);
    ClickField(plot, 0);
    Xdotool({"type", "--delay", "30", "sin(x)"});
    Xdotool({"key", "Return"});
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
    EXPECT_EQ(SinMisses(Shot(), z), 0) << "one notch in";
    Xdotool({"click", "5"});
    Xdotool({"click", "5"});
    zoom(1.25);
    zoom(1.25);
    EXPECT_EQ(SinMisses(Shot(), z), 0) << "two notches out";
    Xdotool({"click", "7"});  // sideways: a tenth of the width to the right
    const double tenth = (z.xmax - z.xmin) / 10;
    z.xmin += tenth;
    z.xmax += tenth;
    EXPECT_EQ(SinMisses(Shot(), z), 0) << "panned";

    // Help, at the right end of the read-out row
    Xdotool({"mousemove", "--sync", std::to_string(wx_ + 585), std::to_string(wy_ + 414)});
    Xdotool({"click", "1"});
    int hx = 0, hy = 0;
    bool found = false;
    for (int i = 0; i < 50 && !found; ++i) {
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
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto text_rows = [&](const XwdImage &img) {
        std::vector<std::uint32_t> px;
        for (int y = hy + 20; y < hy + 300; ++y)
            for (int x = hx + 20; x < hx + 600; x += 3) px.push_back(img.at(x, y));
        return px;
    };
    const auto top = text_rows(Shot());
    Xdotool({"mousemove", "--sync", std::to_string(hx + 300), std::to_string(hy + 150)});
    Xdotool({"click", "--repeat", "3", "--delay", "50", "5"});
    const auto scrolled = text_rows(Shot());
    EXPECT_NE(scrolled, top) << "the help text did not scroll";
    Xdotool({"click", "--repeat", "3", "--delay", "50", "4"});
    EXPECT_EQ(text_rows(Shot()), top) << "the help text did not scroll back";
}

}  // namespace
