// Real X displays for the real-window tests: each test starts its own Xvfb,
// runs programs and X clients (xdotool, xwd) on it, and reads screenshots.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "xwd_image.h"

// Starts argv[0], found on PATH, with extra environment entries ("-NAME"
// removes NAME) and standard input from /dev/null; standard output goes to
// out_fd and standard error to err_fd where they are not -1. The child keeps
// no other descriptor but keep_fd.
pid_t Spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, int out_fd = -1,
            int err_fd = -1, int keep_fd = -1);

// The exit status of pid (128 + the signal when a signal ended it); -1 when
// it did not end within the limit (it is then killed).
int WaitExit(pid_t pid, std::chrono::milliseconds limit);

// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string &path);

// Whether a program of that name is on PATH.
bool OnPath(const std::string &tool);

// The waiting behind the displays' WaitForPicture: calls `shows_now` (take
// a picture; whether it is whole and shows what is awaited) every `pause`
// until it says yes, or fails once `limit` has passed, naming `what` and
// where the last picture is kept: `keep` writes it to the path it gets
// (false when it cannot), a PNG named after the running test (`display`
// outside one) that outlives the test's folder.
::testing::AssertionResult AwaitPicture(const std::function<bool()> &shows_now,
                                        const std::function<bool(const std::string &path)> &keep,
                                        const std::string &what, std::chrono::milliseconds limit,
                                        std::chrono::milliseconds pause, const char *display);

// A private Xvfb of the given screen ("1024x768x24"), started for each test
// with a temporary folder of its own; both are gone after the test.
class XvfbDisplayTest : public ::testing::Test {
protected:
    explicit XvfbDisplayTest(const char *screen) : screen_(screen) {}

    void SetUp() override;
    void TearDown() override;

    // Runs an X client on the display; its exit status, and what it wrote
    // (standard output and error) in *out.
    int XRun(std::vector<std::string> argv, std::string *out = nullptr);
    // The whole display, through xwd.
    XwdImage Shot();
    // Starts a window manager (openbox) on the display and waits until it
    // manages windows; false when it does not come up. Stopped at the end.
    bool StartWindowManager();
    // Takes pictures of the display until `shows` accepts one, or fails once
    // `limit` has passed, naming `what` was awaited and where the last
    // picture is kept (a PNG that outlives the test). *last gets the last
    // picture taken either way. A program under test draws when it gets to
    // it: on busy cores a step's picture comes late, never on time.
    ::testing::AssertionResult WaitForPicture(const std::function<bool(const XwdImage &)> &shows,
                                              const std::string &what, XwdImage *last = nullptr,
                                              std::chrono::milliseconds limit = std::chrono::seconds(10));

    const char *screen_;
    // Set before SetUp: the server starts afresh whenever its last client
    // leaves, as a display without -noreset does (a kiosk session).
    bool reset_when_empty_ = false;
    std::string dir_, display_;  // the folder; ":N"
    pid_t xvfb_ = -1;
    pid_t program_ = -1;  // the program under test, killed at the end if still running
    pid_t wm_ = -1;       // the window manager, when one was started
};
