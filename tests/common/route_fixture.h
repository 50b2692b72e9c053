// A started toolkit on the headless display and probe objects: plain
// objects of a natural size given by the test, whose class handler logs
// every event it gets (type, coordinates) and keeps the selection bit.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "toolkit_fixture.h"

struct LOGGED {
    YOBJECT object;
    INT16 type;
    INT16 x, y;       // pointer events: in the receiver's coordinates
    CARD16 keycode;
};

inline std::vector<LOGGED> &event_log() {
    static std::vector<LOGGED> log;
    return log;
}

inline std::map<YOBJECT, std::pair<INT16, INT16>> &natural_sizes() {
    static std::map<YOBJECT, std::pair<INT16, INT16>> sizes;
    return sizes;
}

inline void ProbeHandler(YOBJECT o, YEvent *ev) {
    LOGGED l{o, ev->type, 0, 0, 0};
    switch (ev->type) {
    case E_AUTO_SIZE:
        o->width = natural_sizes()[o].first;
        o->height = natural_sizes()[o].second;
        break;
    case E_RESIZE:
        o->width = ev->resize.width;
        o->height = ev->resize.height;
        break;
    case E_SELECT: o->flags |= ST_SELECTED; break;
    case E_DESELECT: o->flags &= CARD16(~ST_SELECTED); break;
    case E_KEY_PRESS: l.keycode = ev->key.keycode; break;
    case E_BUTTON_PRESS:
    case E_BUTTON_RELEASE:
    case E_POINTER_MOTION:
    case E_ENTER:
    case E_LEAVE:
        l.x = ev->mouse.x;
        l.y = ev->mouse.y;
        break;
    case E_DESTROY: natural_sizes().erase(o); break;
    default: break;
    }
    event_log().push_back(l);
}

// A probe of natural size w x h added to parent.
inline YOBJECT MakeProbe(YOBJECT parent, INT16 w, INT16 h, bool selectable = false) {
    YOBJECT o = static_cast<YOBJECT>(Ycalloc(1, sizeof(OBJ_REC)));
    o->type = T_DRAWAREA;
    o->flags = ST_SENSITIVE;
    o->attrib = selectable ? AT_SELECTABLE : 0;
    o->handler = ProbeHandler;
    natural_sizes()[o] = {w, h};
    o->width = w;
    o->height = h;
    DefaultObjColor(o);
    YAddChild(parent, o);
    return o;
}

class RouteTest : public HeadlessToolkitTest {
protected:
    RouteTest() : HeadlessToolkitTest(nullptr) {}

    void SetUp() override {
        HeadlessToolkitTest::SetUp();
        event_log().clear();
    }
    void TearDown() override {
        log_key_disp = nullptr;
        while (MouseGrabOwner()) ResetMouseGrab(nullptr);
        for (YOBJECT s : shells) YShellDestroy(s);
        HeadlessToolkitTest::TearDown();
        event_log().clear();
    }

    YOBJECT Shell(const char *title, INT16 flags = 0) {
        YOBJECT s = YCreateShell(title, flags);
        shells.push_back(s);
        return s;
    }
    static YOBJECT Top(YOBJECT shell) { return static_cast<SHELL_SPEC *>(shell->spec)->child; }
    static SHELL_SPEC *Spec(YOBJECT shell) { return static_cast<SHELL_SPEC *>(shell->spec); }

    // The logged events of one object, or of the types given.
    static std::vector<LOGGED> Of(YOBJECT o) {
        std::vector<LOGGED> v;
        for (const LOGGED &l : event_log())
            if (l.object == o) v.push_back(l);
        return v;
    }
    // The pointer events logged for o (null: for every object), in order.
    static std::vector<LOGGED> Pointer(YOBJECT o) {
        std::vector<LOGGED> v;
        for (const LOGGED &l : event_log())
            if ((!o || l.object == o) && l.type >= E_BUTTON_PRESS && l.type <= E_LEAVE) v.push_back(l);
        return v;
    }
    static std::vector<INT16> Types(YOBJECT o, std::initializer_list<INT16> only) {
        std::vector<INT16> v;
        for (const LOGGED &l : event_log())
            if (l.object == o)
                for (INT16 t : only)
                    if (l.type == t) v.push_back(t);
        return v;
    }

    std::vector<YOBJECT> shells;
};
