// Objects made by hand, without any widget class: a record, a handler that
// logs what it receives, and forms with pages, so that the object core and
// the selection can be tested on their own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "core/object.h"
#include "core/selection.h"
#include "deliveries.h"

// Logs the event; takes the size of E_RESIZE; a form answers E_DESELECT as
// the form class does, and E_SELECT / E_DESELECT set ST_SELECTED.
inline void LoggingHandler(YOBJECT object, YEvent *event) {
    Deliveries().push_back({object, event->type});
    switch (event->type) {
    case E_RESIZE:
        object->width = event->resize.width;
        object->height = event->resize.height;
        break;
    case E_SELECT:
        object->flags |= ST_SELECTED;
        break;
    case E_DESELECT:
        object->flags &= ~ST_SELECTED;
        if (object->type == T_FORM) DeSelectForm(object);
        break;
    default:
        break;
    }
}

class HandMadeObjects : public ::testing::Test {
protected:
    void SetUp() override { Deliveries().clear(); }
    void TearDown() override {
        for (YOBJECT f : forms_) {
            if (!IsMade(f)) continue;
            std::free(PageOf(f).children);
            std::free(SpecOf(f)->pages);
        }
        for (YOBJECT o : made_) FreeObjectRecord(o);
        Deliveries().clear();
    }

    // A mapped, sensitive object, parentless unless added to a form.
    YOBJECT Make(INT16 type = T_LABEL, INT16 w = 20, INT16 h = 10) {
        YOBJECT o = static_cast<YOBJECT>(Ycalloc(1, sizeof(OBJ_REC)));
        o->type = type;
        o->flags = ST_MAPPED | ST_SENSITIVE | ST_PARENT_SENSITIVE;
        o->width = w;
        o->height = h;
        o->handler = LoggingHandler;
        made_.push_back(o);
        return o;
    }

    // A one-page form with an empty children array of room for 16.
    YOBJECT MakeForm(INT16 w = 200, INT16 h = 160) {
        YOBJECT f = Make(T_FORM, w, h);
        FORM_SPEC *spec = static_cast<FORM_SPEC *>(Ycalloc(1, sizeof(FORM_SPEC)));
        spec->focus_wrap = 1;
        spec->n_pages = 1;
        spec->pages = static_cast<FORM_PAGE *>(Ycalloc(1, sizeof(FORM_PAGE)));
        spec->pages[0].children = static_cast<YOBJECT *>(Ycalloc(16, sizeof(YOBJECT)));
        spec->pages[0].capacity = 16;
        spec->pages[0].selected = -1;
        f->spec = spec;
        forms_.push_back(f);
        return f;
    }

    static FORM_SPEC *SpecOf(YOBJECT form) { return static_cast<FORM_SPEC *>(form->spec); }
    static FORM_PAGE &PageOf(YOBJECT form) { return SpecOf(form)->pages[0]; }

    // Appends child to form at (x, y).
    static YOBJECT Add(YOBJECT form, YOBJECT child, INT16 x = 0, INT16 y = 0) {
        FORM_PAGE &page = PageOf(form);
        page.children[page.count++] = child;
        child->parent = form;
        child->x = x;
        child->y = y;
        return child;
    }

    // Forgets o: a test that frees it itself.
    void Forget(YOBJECT o) {
        for (auto &m : made_)
            if (m == o) m = nullptr;
    }

private:
    bool IsMade(YOBJECT o) const {
        for (YOBJECT m : made_)
            if (m == o) return true;
        return false;
    }

    std::vector<YOBJECT> made_;
    std::vector<YOBJECT> forms_;
};
