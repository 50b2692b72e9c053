// Real Wayland displays for the real-window tests: each test starts its own
// sway on its headless backend (no screen, no input devices, drawing in
// software), with one output at the scale the test asks for and every window
// floating. sway refuses to run as root: run as root, the fixture runs sway
// and every client as the unprivileged user "curvixtest", made when missing.
// Keys come from wtype, pictures from grim, window places from swaymsg; a
// pointer (and a keyboard that goes with it) from a VNC server, wayvnc, on
// the output, for the tests that ask for one.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "pictures.h"
#include "vnc.h"
#include "xvfb.h"  // Spawn, WaitExit, ReadFile, OnPath

class SwayDisplayTest : public ::testing::Test {
protected:
    // The output: its size in pixels ("1800x1200") and its scale (1.5 too).
    // Tiled: windows take the places sway's tiling gives them, unless they
    // ask to float (dialogs); otherwise every window floats.
    SwayDisplayTest(const char *mode, double scale, bool tiled = false)
        : mode_(mode), scale_(scale), tiled_(tiled) {}

    void SetUp() override;
    void TearDown() override;

    // Starts argv as the display's user on it (WAYLAND_DISPLAY set, DISPLAY
    // not), with extra environment entries as for Spawn; output and errors
    // to out_fd where it is not -1.
    pid_t SpawnClient(std::vector<std::string> argv, std::vector<std::string> env = {}, int out_fd = -1);
    // Runs a client to its end; its exit status, and what it wrote in *out.
    int Run(std::vector<std::string> argv, std::string *out = nullptr);
    // Types text and keys through a virtual keyboard: wtype's arguments.
    void Type(std::vector<std::string> args);
    // The whole output, through grim, in pixels (the output named in
    // shot_output_ when there are more).
    Picture Shot();
    // Takes pictures of the output until `shows` accepts one, or fails once
    // `limit` has passed, naming what was awaited and where the last picture
    // is kept (a PNG that outlives the test); *last gets the last picture
    // either way. A client draws when it gets to it: never a fixed sleep.
    ::testing::AssertionResult WaitForPicture(const std::function<bool(const Picture &)> &shows,
                                              const std::string &what, Picture *last = nullptr,
                                              std::chrono::milliseconds limit = std::chrono::seconds(10));

    struct Place {
        int x = 0, y = 0, width = 0, height = 0;  // in the output's units (pixels / scale)
    };
    // The place of the window whose title starts with `title`, once it is
    // mapped; false when none shows within the limit.
    bool WindowPlace(const std::string &title, Place *place);

    // Starts wayvnc on the output and connects vnc_ to it: the pointer the
    // headless backend lacks, in the output's pixels. False, and why, when
    // it does not come up.
    bool StartVnc(std::string *why);

    // The window whose title starts with `title` in sway's tree, once it is
    // mapped: its place, and whether it floats; false when none shows
    // within the limit.
    bool WindowNode(const std::string &title, Place *place, bool *floating,
                    std::chrono::milliseconds limit = std::chrono::seconds(20));

    const char *mode_;
    double scale_;
    bool tiled_;
    std::string dir_;  // the runtime folder: sockets, config, pictures, logs
    std::string shot_output_;  // the output pictures are taken of, when not the only one
    std::string wayland_display_, sway_socket_;
    uid_t uid_ = 0;  // whom the clients run as
    gid_t gid_ = 0;
    bool as_other_user_ = false;
    pid_t sway_ = -1;
    pid_t program_ = -1;  // the program under test, killed at the end if still running
    pid_t vnc_server_ = -1;
    VncHands vnc_;
};
