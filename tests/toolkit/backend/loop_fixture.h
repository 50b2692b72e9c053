// A started toolkit on the headless display with one realized shell whose
// key, button and close events are recorded.
#pragma once

#include <vector>

#include "toolkit_fixture.h"

struct SEEN_EVENT {
    INT16 type;
    CARD16 code;   // keycode, or button
    CARD16 state;
};

class LoopTest : public HeadlessToolkitTest {
protected:
    LoopTest() : HeadlessToolkitTest("loop") {}

    void SetUp() override {
        HeadlessToolkitTest::SetUp();
        YObjectAddEventNotifyCallback(shell, Record, this,
                                      E_KEY_PRESS_MASK | E_BUTTON_PRESS_MASK | E_BUTTON_RELEASE_MASK);
        YShellSetWMCloseCallback(shell, CloseCB, this);
        YShellRealizeXYWH(shell, 100, 80, 200, 150);
        YLoopWhileEvents(0);
        seen.clear();
    }

    static void Record(YOBJECT, void *call, void *self) {
        const YEvent *ev = static_cast<YEvent *>(call);
        SEEN_EVENT s{ev->type, 0, 0};
        if (ev->type == E_KEY_PRESS) s = {ev->type, ev->key.keycode, ev->key.state};
        else s = {ev->type, ev->mouse.button, ev->mouse.state};
        LoopTest *t = static_cast<LoopTest *>(self);
        t->seen.push_back(s);
        if (t->stop_flag) *t->stop_flag = 1;
    }
    static void CloseCB(YOBJECT, void *, void *self) { ++static_cast<LoopTest *>(self)->closes; }

    // Screen position of a point of the shell's client area.
    int sx(int x) const { return shell->x + x; }
    int sy(int y) const { return shell->y + y; }

    std::vector<SEEN_EVENT> seen;
    int closes = 0;
    INT16 *stop_flag = nullptr;  // set to 1 by the next recorded event
};
