// The toolkit on the headless display with one window, placed at (100, 100).
#pragma once

#include "../common/toolkit_fixture.h"

class MoreTest : public HeadlessToolkitTest {
protected:
    MoreTest() : HeadlessToolkitTest("more") {}

    void Realize() {
        YShellRealizeXY(shell, 100, 100);
        YLoopWhileEvents(0);
    }
    static bool Shown(YOBJECT shell) {
        return (static_cast<SHELL_SPEC *>(shell->spec)->shell_flags & SH_REALIZED) != 0;
    }
};
