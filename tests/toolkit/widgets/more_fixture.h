// The toolkit on the headless display with one window, placed at (100, 100).
#pragma once

#include "toolkit_fixture.h"

class MoreTest : public HeadlessToolkitTest {
protected:
    MoreTest() : HeadlessToolkitTest("more") {}

    void Realize() {
        YShellRealizeXY(shell, 100, 100);
        YLoopWhileEvents(0);
    }
};
