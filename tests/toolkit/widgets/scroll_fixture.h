// The toolkit on the headless display with one window, centred when realized.
#pragma once

#include "toolkit_fixture.h"

class ScrollTest : public HeadlessToolkitTest {
protected:
    ScrollTest() : HeadlessToolkitTest("scroll") {}
};
