// The real-window test: starts its own Xvfb, runs platform_probe on the sdl
// backend, drives it with xdotool (typing, moving, clicking, a captured drag
// out of the window) and checks the printed messages and a screenshot of the
// X display taken with xwd. Run for pixel scale 1 and 2 (YALO_SCALE).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "xvfb.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(20);

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

struct Scenario {
    int scale;
    int x, y;           // client area origin in platform pixels
    bool sdl_by_name;   // YALO_BACKEND=sdl, else the default choice with a display
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << "YALO_SCALE=" << s.scale << ", window at (" << s.x << ", " << s.y << ")"
        << (s.sdl_by_name ? ", YALO_BACKEND=sdl" : ", default backend");
}

// Each test starts its own Xvfb and holds the probe it starts.
class XvfbTest : public XvfbDisplayTest {
protected:
    XvfbTest() : XvfbDisplayTest("1280x1024x24") {}

    // Runs an X client against our display and expects it to succeed.
    void x_run(std::vector<std::string> argv) { ASSERT_EQ(XRun(argv), 0) << argv[0] << " " << argv[1]; }
    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        x_run(args);
    }

    // Waits until the probe has printed a line starting with prefix.
    bool wait_for(const std::string& prefix) {
        auto end = Clock::now() + kTimeout;
        while (Clock::now() < end) {
            for (const std::string& line : lines_of(ReadFile(out_path())))
                if (starts_with(line, prefix)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string out_path() const { return dir_ + "/probe.out"; }

    pid_t &probe_ = program_;
};

class XvfbProbe : public XvfbTest, public ::testing::WithParamInterface<Scenario> {};

// A point of the client area in screen coordinates: the middle of the
// platform pixel (c.x, c.y).
struct Screen {
    Scenario s;
    int sx(int cx) const { return (s.x + cx) * s.scale + s.scale / 2; }
    int sy(int cy) const { return (s.y + cy) * s.scale + s.scale / 2; }
};

std::vector<std::string> of_kinds(const std::vector<std::string>& lines,
                                  std::initializer_list<const char*> kinds) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        for (const char* k : kinds)
            if (starts_with(l, std::string(k) + " ")) out.push_back(l);
    return out;
}

bool has_line(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& l : lines)
        if (starts_with(l, prefix)) return true;
    return false;
}

// The cases of the headless backend's key table (tests/platform/keys_test.cpp),
// typed with xdotool, and what the probe prints for them: the key-downs,
// modifiers included, and exactly the characters translate makes. Enter,
// Control and Alt combinations give no character; the keypad's 8 is the Up
// key's scan code without the extended bit, and a digit while Num Lock is on.
struct KeyCase {
    const char* keys;  // xdotool key names; null: pressed outside the table
    const char* lines[3];
};
const KeyCase kKeys[] = {
    {"a", {"key_down vk=0x41 scan=0x1e ext=0 state=0x0000", "char ch=0x61 scan=0x1e state=0x0000"}},
    {"shift+a",
     {"key_down vk=0x10 scan=0x2a ext=0 state=0x0001", "key_down vk=0x41 scan=0x1e ext=0 state=0x0001",
      "char ch=0x41 scan=0x1e state=0x0001"}},
    {"Return", {"key_down vk=0x0d scan=0x1c ext=0 state=0x0000"}},
    {"BackSpace", {"key_down vk=0x08 scan=0x0e ext=0 state=0x0000"}},
    {"shift+Tab",
     {"key_down vk=0x10 scan=0x2a ext=0 state=0x0001", "key_down vk=0x09 scan=0x0f ext=0 state=0x0001"}},
    {"ctrl+c",
     {"key_down vk=0x11 scan=0x1d ext=0 state=0x0004", "key_down vk=0x43 scan=0x2e ext=0 state=0x0004"}},
    {"ctrl+v",  // the probe prints the clipboard
     {"key_down vk=0x11 scan=0x1d ext=0 state=0x0004", "key_down vk=0x56 scan=0x2f ext=0 state=0x0004"}},
    {"ctrl+F1",
     {"key_down vk=0x11 scan=0x1d ext=0 state=0x0004", "key_down vk=0x70 scan=0x3b ext=0 state=0x0004"}},
    {"F1", {"key_down vk=0x70 scan=0x3b ext=0 state=0x0000"}},
    {"F12", {"key_down vk=0x7b scan=0x58 ext=0 state=0x0000"}},
    {"KP_Up", {"key_down vk=0x26 scan=0x48 ext=0 state=0x0000"}},  // keypad 8, Num Lock off
    {"Up", {"key_down vk=0x26 scan=0x48 ext=1 state=0x0000"}},
    {"Delete", {"key_down vk=0x2e scan=0x53 ext=1 state=0x0000"}},
    {"Num_Lock", {"key_down vk=0x90 scan=0x45 ext=1 state=0x0000"}},
    {"KP_Up", {"key_down vk=0x68 scan=0x48 ext=0 state=0x0000", "char ch=0x38 scan=0x48 state=0x0000"}},
    {"Up", {"key_down vk=0x26 scan=0x48 ext=1 state=0x0000"}},
    {"Num_Lock", {"key_down vk=0x90 scan=0x45 ext=1 state=0x0000"}},
    {"alt+1",
     {"sys_key_down vk=0x12 scan=0x38 ext=0 state=0x0008",
      "sys_key_down vk=0x31 scan=0x02 ext=0 state=0x0008"}},
    {"alt+F4",
     {"sys_key_down vk=0x12 scan=0x38 ext=0 state=0x0008",
      "sys_key_down vk=0x73 scan=0x3e ext=0 state=0x0008"}},
    {"space",  // the probe beeps
     {"key_down vk=0x20 scan=0x39 ext=0 state=0x0000", "char ch=0x20 scan=0x39 state=0x0000"}},
    {"shift+1",
     {"key_down vk=0x10 scan=0x2a ext=0 state=0x0001", "key_down vk=0x31 scan=0x02 ext=0 state=0x0001",
      "char ch=0x21 scan=0x02 state=0x0001"}},
    {nullptr, {"key_down vk=0x1b scan=0x01 ext=0 state=0x0000"}},  // Esc, pressed last: the probe ends
};

// What the probe draws, pixel by pixel.
struct PixelProbe {
    int x, y;
    std::uint32_t rgb;
    const char* what;
};
const PixelProbe kPixels[] = {
    {10, 10, 0x000000, "line start"},       {110, 60, 0x000000, "line end"},
    {60, 35, 0x000000, "line middle"},      {130, 10, 0xFF0000, "box corner"},
    {209, 59, 0xFF0000, "box far corner"},  {170, 35, 0xFFFFFF, "box inside"},
    {270, 35, 0x0000FF, "filled box"},      {229, 35, 0xFFFFFF, "left of filled box"},
    {380, 45, 0x00C800, "polygon inside"},  {10, 120, 0x000000, "ellipse left end"},
    {60, 90, 0x000000, "ellipse top"},      {60, 120, 0xFFFFFF, "ellipse inside"},
    {180, 120, 0xFF00FF, "filled ellipse"}, {340, 130, 0x000000, "arc start (0 deg)"},
    {300, 90, 0x000000, "arc end (90 deg)"}, {300, 130, 0xFFFFFF, "arc centre"},
    {415, 115, 0xFF8000, "pie inside"},     {385, 145, 0xFFFFFF, "outside the pie"},
    {478, 98, 0xFF0000, "image red"},       {494, 98, 0x00FF00, "image green"},
    {478, 114, 0x0000FF, "image blue"},     {494, 114, 0xFFFF00, "image yellow"},
    {521, 91, 0x000000, "1-bit black"},     {525, 91, 0xFFFFFF, "1-bit white"},
};

// The dark pixels of text line i (of eight, from client row 180 down).
int TextInk(const XwdImage& img, const Screen& at, int i) {
    const int heights[8] = {18, 15, 18, 22, 18, 22, 16, 22};
    int top = 180;
    for (int j = 0; j < i; ++j) top += heights[j];
    int ink = 0;
    for (int y = top; y < top + heights[i]; ++y)
        for (int x = 10; x < 400; ++x) {
            const int sx = at.sx(x), sy = at.sy(y);
            if (sx >= img.width || sy >= img.height) continue;
            std::uint32_t v = img.at(sx, sy);
            if ((v >> 16 & 0xFF) + (v >> 8 & 0xFF) + (v & 0xFF) < 384) ++ink;
        }
    return ink;
}

bool ShowsTheProbe(const XwdImage& img, const Screen& at) {
    for (const PixelProbe& p : kPixels) {
        const int sx = at.sx(p.x), sy = at.sy(p.y);
        if (sx >= img.width || sy >= img.height || img.at(sx, sy) != p.rgb) return false;
    }
    for (int i = 0; i < 8; ++i)
        if (TextInk(img, at, i) <= 200) return false;
    return true;
}

TEST_P(XvfbProbe, KeysPointerAndPixels) {
    const Scenario sc = GetParam();
    const Screen at{sc};
    int out = open(out_path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_NE(out, -1);
    probe_ = Spawn({PROBE_PATH, std::to_string(sc.x), std::to_string(sc.y)},
                   {"DISPLAY=" + display_, sc.sdl_by_name ? "YALO_BACKEND=sdl" : "-YALO_BACKEND",
                    "YALO_SCALE=" + std::to_string(sc.scale)},
                   out);
    close(out);
    ASSERT_TRUE(wait_for("ready")) << ReadFile(out_path());
    ASSERT_TRUE(wait_for("paint ")) << ReadFile(out_path());

    // keys, with the pointer resting over the window
    xdotool({"mousemove", "--sync", std::to_string(at.sx(200)), std::to_string(at.sy(300))});
    for (const KeyCase& k : kKeys)
        if (k.keys) xdotool({"key", k.keys});
    // a left click, then a right-button drag out past the top-left corner
    // (the probe captures the pointer while button 3 is down)
    xdotool({"mousemove", "--sync", std::to_string(at.sx(250)), std::to_string(at.sy(350))});
    xdotool({"click", "1"});
    xdotool({"mousemove", "--sync", std::to_string(at.sx(300)), std::to_string(at.sy(360))});
    xdotool({"mousedown", "3"});
    // the probe takes the capture when it gets the press: only then is the
    // motion outside its own (a person's drag takes longer than a busy
    // machine's delay)
    ASSERT_TRUE(wait_for("button_down button=3")) << ReadFile(out_path());
    xdotool({"mousemove", "--sync", std::to_string(at.sx(-15)), std::to_string(at.sy(-10))});
    xdotool({"mouseup", "3"});
    ASSERT_TRUE(wait_for("button_up button=3")) << ReadFile(out_path());

    // the window as drawn, once the display shows its primitives and text
    XwdImage img;
    EXPECT_TRUE(WaitForPicture([&](const XwdImage& i) { return ShowsTheProbe(i, at); }, "the probe's drawing", &img));
    // the window system resizes and moves the window: size, repaint and move
    // messages in platform pixels
    const std::string size = "size x=" + std::to_string(300 / sc.scale) + " y=" + std::to_string(200 / sc.scale);
    xdotool({"search", "--name", "platform probe", "windowsize", "300", "200"});
    EXPECT_TRUE(wait_for(size)) << ReadFile(out_path());
    EXPECT_TRUE(wait_for("paint x=0 y=0 w=" + std::to_string(300 / sc.scale))) << ReadFile(out_path());
    xdotool({"search", "--name", "platform probe", "windowmove", "100", "120"});
    EXPECT_TRUE(wait_for("move x=" + std::to_string(100 / sc.scale) + " y=" + std::to_string(120 / sc.scale)))
        << ReadFile(out_path());

    xdotool({"key", "Escape"});
    EXPECT_EQ(WaitExit(probe_, kTimeout), 0) << "the probe did not end cleanly on Escape";
    probe_ = -1;

    const std::vector<std::string> lines = lines_of(ReadFile(out_path()));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "backend sdl") << "sdl is the backend with a display, also by default";

    std::vector<std::string> keys;
    for (const KeyCase& k : kKeys)
        for (const char* line : k.lines)
            if (line) keys.push_back(line);
    EXPECT_EQ(of_kinds(lines, {"key_down", "sys_key_down", "char"}), keys);

    const std::vector<std::string> buttons = {
        "button_down button=1 x=250 y=350 state=0x0100",
        "button_up button=1 x=250 y=350 state=0x0000",
        "button_down button=3 x=300 y=360 state=0x0400",
        "button_up button=3 x=-15 y=-10 state=0x0000",
    };
    EXPECT_EQ(of_kinds(lines, {"button_down", "button_up"}), buttons);
    EXPECT_TRUE(has_line(lines, "clipboard probe clipboard\\nsecond line"))
        << "Control+C put two lines on the X clipboard, Control+V read them back";
    EXPECT_TRUE(has_line(lines, "mouse_move button=0 x=200 y=300 state=0x0000"));
    EXPECT_TRUE(has_line(lines, "mouse_move button=0 x=-15 y=-10 state=0x0400"))
        << "captured motion outside the window, in client coordinates";

    ASSERT_EQ(img.width, 1280);
    for (const PixelProbe& p : kPixels)
        EXPECT_EQ(img.at(at.sx(p.x), at.sy(p.y)), p.rgb) << p.what << " at client (" << p.x << ", " << p.y << ")";
    // Text: each of the eight lines leaves ink in its band.
    for (int i = 0; i < 8; ++i) EXPECT_GT(TextInk(img, at, i), 200) << "font " << i;
}

// A window manager may hand the focus to a window whose procedure refuses
// activation (a modal dialog is up): the refusal holds as for a click, the
// focus goes back and keys keep going to the dialog.
TEST_F(XvfbTest, RefusedActivationKeepsTheDialogActive) {
    int out = open(out_path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_NE(out, -1);
    probe_ = Spawn({PROBE_PATH, "40", "40", "dialog"}, {"DISPLAY=" + display_, "YALO_BACKEND=sdl"}, out);
    close(out);
    ASSERT_TRUE(wait_for("ready")) << ReadFile(out_path());

    // the window system focuses the main window, then the user clicks it
    xdotool({"search", "--name", "^platform probe$", "windowfocus"});
    ASSERT_TRUE(wait_for("mouse_activate")) << ReadFile(out_path());
    xdotool({"key", "a"});
    xdotool({"mousemove", "--sync", "100", "100"});
    xdotool({"click", "1"});
    xdotool({"key", "Escape"});
    EXPECT_EQ(WaitExit(probe_, kTimeout), 0) << ReadFile(out_path());
    probe_ = -1;

    // what came between the start and the end (destroying the dialog hands
    // the activation back to the main window)
    const std::vector<std::string> lines = lines_of(ReadFile(out_path()));
    const auto ready = std::find(lines.begin(), lines.end(), "ready");
    const auto end = std::find(lines.begin(), lines.end(), "dialog destroy wparam=0x0");
    ASSERT_TRUE(ready < end) << ReadFile(out_path());
    const std::vector<std::string> between(ready + 1, end);
    const std::vector<std::string> asked = of_kinds(between, {"mouse_activate"});
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), "mouse_activate wparam=0x0") << "asked when the window system gave the focus";
    EXPECT_EQ(of_kinds(between, {"focus_in", "key_down", "char", "button_down"}), std::vector<std::string>{})
        << "the main window got neither the focus, nor keys, nor the click";
    std::vector<std::string> dialog_keys;
    for (const std::string& l : of_kinds(between, {"dialog"}))
        if (starts_with(l, "dialog key_down") || starts_with(l, "dialog char")) dialog_keys.push_back(l);
    EXPECT_EQ(dialog_keys, (std::vector<std::string>{"dialog key_down vk=0x41 scan=0x1e ext=0 state=0x0000",
                                                     "dialog char ch=0x61 scan=0x1e state=0x0000",
                                                     "dialog key_down vk=0x1b scan=0x01 ext=0 state=0x0000"}));
}

// Without a display the program says so in one line and fails; the sdl
// backend is not chosen by a DISPLAY that names no server.
TEST(NoDisplay, OneLineAndNonZeroExit) {
    const std::vector<std::vector<std::string>> cases = {
        {"-DISPLAY", "-WAYLAND_DISPLAY", "-YALO_BACKEND"},
        {"DISPLAY=:4093", "-WAYLAND_DISPLAY", "-YALO_BACKEND"},
    };
    for (const auto& env : cases) {
        char tmpl[] = "/tmp/platform_probe_err.XXXXXX";
        int err = mkstemp(tmpl);
        ASSERT_NE(err, -1);
        int saved = dup(STDERR_FILENO);
        dup2(err, STDERR_FILENO);
        pid_t pid = Spawn({PROBE_PATH}, env, -1);
        dup2(saved, STDERR_FILENO);
        close(saved);
        close(err);
        EXPECT_NE(WaitExit(pid, kTimeout), 0) << env[0];
        std::vector<std::string> lines = lines_of(ReadFile(tmpl));
        unlink(tmpl);
        ASSERT_EQ(lines.size(), 1u) << env[0];
        EXPECT_NE(lines[0].find("display"), std::string::npos) << lines[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, XvfbProbe,
                         ::testing::Values(Scenario{1, 40, 40, false}, Scenario{2, 20, 20, true}),
                         [](const auto& info) { return "scale" + std::to_string(info.param.scale); });

}  // namespace
