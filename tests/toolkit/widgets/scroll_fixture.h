// The toolkit on the headless display with one centred window, and the
// objects of a tree found by type.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/toolkit_fixture.h"

// The objects of a tree of the given type, depth first, in order.
inline void Collect(YOBJECT o, INT16 type, std::vector<YOBJECT> *out) {
    if (o->type == type) out->push_back(o);
    if (o->type != T_FORM && o->type != T_SHELL) return;
    if (o->type == T_SHELL) {
        Collect(static_cast<SHELL_SPEC *>(o->spec)->child, type, out);
        return;
    }
    for (YOBJECT c = YFormGetFirstChild(o); c;) {
        Collect(c, type, out);
        // the iteration of o was restarted by the nested calls: find c again
        YOBJECT next = nullptr;
        bool seen = false;
        for (YOBJECT d = YFormGetFirstChild(o); d; d = YFormGetNextChild(o)) {
            if (seen) {
                next = d;
                break;
            }
            seen = d == c;
        }
        c = next;
    }
}

// A click at the point (x, y) of the object's box, scripted for the next loop.
inline void ClickObject(YOBJECT o, int x, int y) {
    INT16 ax, ay;
    YRECT r;
    GetObjClip(o, &r, &ax, &ay);
    YOBJECT s = YObjectShell(o);
    headless_click(1, s->x + ax + x, s->y + ay + y);
}

class ScrollTest : public HeadlessToolkitTest {
protected:
    ScrollTest() : HeadlessToolkitTest("scroll") {}

    void Realize() {
        YShellRealize(shell);
        YLoopWhileEvents(0);
    }
};
