// Forms tested with the real object core on the headless platform. The
// children are "leaves": plain objects with a fixed natural size that take
// whatever size the layout hands them, and log the events they receive.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <vector>

#include "backend/startup.h"
#include "deliveries.h"
#include "core/object.h"
#include "widgets/form.h"
#include "widgets/layout.h"
#include "yalo.h"

struct LeafSpec {
    INT16 nat_w, nat_h;
};

inline void LeafHandler(YOBJECT object, YEvent *event) {
    Deliveries().push_back({object, event->type});
    const LeafSpec *spec = static_cast<LeafSpec *>(object->spec);
    if (event->type == E_AUTO_SIZE) {
        object->width = spec->nat_w;
        object->height = spec->nat_h;
    } else if (event->type == E_RESIZE) {
        object->width = event->resize.width;
        object->height = event->resize.height;
    }
}

// A leaf of natural size w x h added to parent, as a widget constructor does.
inline YOBJECT MakeLeaf(YOBJECT parent, INT16 w, INT16 h, CARD16 attrib = 0) {
    YOBJECT o = static_cast<YOBJECT>(Ycalloc(1, sizeof(OBJ_REC)));
    o->type = T_LABEL;
    o->flags = ST_SENSITIVE;
    o->attrib = attrib;
    o->width = w;
    o->height = h;
    o->handler = LeafHandler;
    LeafSpec *spec = static_cast<LeafSpec *>(Ymalloc(sizeof(LeafSpec)));
    spec->nat_w = w;
    spec->nat_h = h;
    DefaultObjColor(o);
    o->spec = spec;
    YAddChild(parent, o);
    return o;
}

// Where an object lies in its form, and how large it is.
struct Box {
    INT16 x, y, w, h;
    bool operator==(const Box &) const = default;
};

inline Box BoxOf(YOBJECT o) { return {o->x, o->y, o->width, o->height}; }

inline std::ostream &operator<<(std::ostream &os, const Box &b) {
    return os << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
}

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("YALO_BACKEND", "headless", 1);
        ASSERT_TRUE(Initialize());
        Deliveries().clear();
    }
    void TearDown() override {
        for (YOBJECT o : roots_) {
            if (o->type == T_SHELL)
                YShellDestroy(o);
            else
                YObjectDestroy(o);
        }
        Deliveries().clear();
    }

    // A parentless form, off screen, destroyed with everything in it at the end.
    YOBJECT RootForm(INT16 pref_att = 1) {
        YOBJECT f = CreatePForm(nullptr, 1, pref_att);
        roots_.push_back(f);
        return f;
    }
    // A shell (not yet realized), destroyed at the end.
    YOBJECT Shell(const char *title = "forms") {
        YOBJECT s = YCreateShell(title, 0);
        roots_.push_back(s);
        return s;
    }
    // The test destroys root itself.
    void Forget(YOBJECT root) { std::erase(roots_, root); }

    static FORM_SPEC *Spec(YOBJECT form) { return FormSpecOf(form); }
    static FORM_PAGE *Page(YOBJECT form) { return FormCurrentPage(FormSpecOf(form)); }
    // The attachment record of a child in its form.
    static const FORM_ATT &Att(YOBJECT child) {
        INT16 i = -1, p = -1;
        EXPECT_TRUE(FindChild(child, &i, &p));
        return FormSpecOf(child->parent)->pages[p].att[i];
    }
    static INT16 IndexOf(YOBJECT child) {
        INT16 i = -1, p = -1;
        return FindChild(child, &i, &p) ? i : INT16(-1);
    }

private:
    std::vector<YOBJECT> roots_;
};
