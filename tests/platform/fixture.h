// A headless platform with one window, for the platform suites.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "headless/headless.h"
#include "platform.h"

// Messages seen by the test windows' procedure.
inline std::vector<PlatMsg>& seen() {
    // One static list shared by every window that uses recording_proc; SetUp clears it after the
    // window is made, so messages from creating and showing the window are not counted.
    static std::vector<PlatMsg> v;
    return v;
}

// Keeps a copy of each message, then hands it to the default procedure, so recording does not
// change how the window behaves.
inline std::intptr_t recording_proc(const PlatMsg* m) {
    seen().push_back(*m);
    return plat_default_proc(m);
}

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before plat_open so the opened display takes the chosen mode; a subclass picks
        // palette mode by overriding palette().
        if (palette()) setenv("YALO_PALETTE", "1", 1);
        else unsetenv("YALO_PALETTE");
        ASSERT_TRUE(plat_open("headless"));
        win = make_window(100, 100, 64, 64);
        seen().clear();
    }
    void TearDown() override {
        plat_close();
        unsetenv("YALO_PALETTE");
    }
    virtual bool palette() const { return false; }

    PlatWindow make_window(int x, int y, int w, int h, PlatWndProc proc = recording_proc) {
        PlatWindowDesc d{"test", PLAT_WIN_FRAME, proc, nullptr, x, y, w, h};
        PlatWindow id = plat_window_create(&d);
        plat_window_show(id, true);
        // Validating the whole window leaves no paint pending for it.
        plat_validate(id, nullptr);
        return id;
    }

    // Takes every queued message without waiting; key-downs are translated.
    std::vector<PlatMsg> drain() {
        std::vector<PlatMsg> out;
        PlatMsg m;
        // Paint messages are validated and dropped rather than returned. Translating after pushing
        // lets a character made from a key-down be taken by a later turn of this same loop.
        while (plat_peek_message(&m, true)) {
            if (m.kind == PLAT_MSG_PAINT) {
                plat_validate(m.window, nullptr);
                continue;
            }
            out.push_back(m);
            plat_translate_message(&m);
        }
        return out;
    }

    PlatWindow win = 0;
};
