// Objects in real forms of a realized shell: Tab and Shift+Tab order across
// nested row and column forms, forms linked for navigation, the focus frame
// drawn and erased on the window, and a size change climbing to the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backend/startup.h"
#include "core/object.h"
#include "toolkit_fixture.h"

namespace {

// The current page of the parent when the object was last told E_SELECT.
INT16 page_at_select = -1;

// A selectable object with no class of its own; its natural size is the
// size it was last given, as for a draw area.
void PlainHandler(YOBJECT object, YEvent *event) {
    switch (event->type) {
    case E_AUTO_SIZE:
        break;
    case E_RESIZE:
        object->width = event->resize.width;
        object->height = event->resize.height;
        break;
    case E_SELECT:
        object->flags |= ST_SELECTED;
        page_at_select = static_cast<FORM_SPEC *>(object->parent->spec)->cur_page;
        break;
    case E_DESELECT: object->flags &= ~ST_SELECTED; break;
    default: break;
    }
}

class FormSelection : public ToolkitPerSuiteTest<> {
protected:

    // top: [ A (column: a1 a2) | B (row: b1, C (column: c1 c2)) | d ]
    void SetUp() override {
        shell = YCreateShell("selection", 0);
        top = GetCompMainObject(shell);
        A = YCreateColForm(top);
        a1 = Item(A, "a1"), a2 = Item(A, "a2");
        B = YCreateRowForm(top);
        b1 = Item(B, "b1");
        C = YCreateColForm(B);
        c1 = Item(C, "c1"), c2 = Item(C, "c2");
        d = Item(top, "d");
        YShellRealize(shell);
    }
    void TearDown() override {
        UngrabDrawing();
        YShellDestroy(shell);
    }

    YOBJECT Item(YOBJECT parent, const char *name) {
        YOBJECT o = static_cast<YOBJECT>(Ycalloc(1, sizeof(OBJ_REC)));
        o->type = T_DRAWAREA;
        o->flags = ST_SENSITIVE;
        o->attrib = AT_SELECTABLE;
        o->handler = PlainHandler;
        o->width = 20, o->height = 12;
        DefaultObjColor(o);
        YObjectSetName(o, name);
        YAddChild(parent, o);
        return o;
    }
    std::string Selected() {
        YOBJECT s = YGetSelectedObject(top);
        return s ? s->name : "none";
    }
    std::vector<std::string> Walk(int steps, bool forward) {
        std::vector<std::string> seen{Selected()};
        for (int i = 0; i < steps; ++i) {
            YOBJECT s = YGetSelectedObject(top);
            if (forward)
                YSelectNextCousin(s->parent);
            else
                YSelectPreviousCousin(s->parent);
            seen.push_back(Selected());
        }
        return seen;
    }
    PlatColor At(YOBJECT obj, int x, int y) {
        INT16 ax, ay;
        AbsoluteObjXY(obj, &ax, &ay);
        PlatDC *dc = plat_get_dc(YShellGetWindow(obj));
        PlatColor c = plat_dc_get_pixel(dc, ax + x, ay + y);
        plat_release_dc(dc);
        return c;
    }

    YOBJECT shell, top, A, B, C, a1, a2, b1, c1, c2, d;
};

TEST_F(FormSelection, TabAndShiftTabAcrossNestedForms) {
    YSelectObject(a1);
    EXPECT_EQ(Walk(5, true), (std::vector<std::string>{"a1", "b1", "c1", "d", "a1", "b1"}));
    YSelectObject(d);
    EXPECT_EQ(Walk(4, false), (std::vector<std::string>{"d", "c2", "b1", "a2", "d"}));
}

TEST_F(FormSelection, TabFromALinkedFormContinuesInItsPartner) {
    YFormFocusLink(C, A);
    YSelectObject(c2);
    YSelectNextCousin(C);
    EXPECT_EQ(Selected(), "a1");
}

TEST_F(FormSelection, FocusFrameFollowsTheSelectedPath) {
    YFormSetFocusHighlight(A, 1);
    const PlatColor black = PLAT_RGB(0, 0, 0);
    const PlatColor before = At(A, 1, 1);
    ASSERT_NE(before, black);
    YSelectObject(a2);
    UngrabDrawing();
    EXPECT_EQ(At(A, 0, 0), black);
    EXPECT_EQ(At(A, 1, 1), black);
    EXPECT_EQ(At(A, A->width - 2, A->height - 2), black);
    YSelectObject(c1);  // A loses its selection: its bevel comes back
    UngrabDrawing();
    EXPECT_EQ(At(A, 1, 1), before);
    EXPECT_NE(At(A, 0, 0), black);
}

TEST_F(FormSelection, GrowingAnObjectGrowsItsFormsAndTheShellWindow) {
    const INT16 top_w = top->width;
    YObjectResize(d, 300, 40);
    EXPECT_EQ(d->width, 300);
    EXPECT_GT(top->width, top_w);
    EXPECT_GE(top->width, 300);
    const INT16 border = 2 * (shell->in_thick + shell->out_thick);
    EXPECT_EQ(shell->width, top->width + border);
    EXPECT_EQ(shell->height, top->height + border);
}

TEST_F(FormSelection, SelectingScrollsAClippedFormToShowTheObject) {
    YOBJECT K = YCreateClippedForm(top, 60, 30);
    YOBJECT items[5];
    for (YOBJECT &item : items) {
        item = Item(K, "k");
        item->attrib |= AT_SHOW_ON_SELECT;
    }
    YOBJECT last = items[4];
    ASSERT_GT(last->y + last->height, K->height) << "the last item must start out of view";
    YSelectObject(last);  // below: its bottom edge goes to the bottom of the view
    EXPECT_EQ(YFormGetClipY(K), last->y + last->height - K->height);
    YRECT rect;
    INT16 ax, ay;
    GetObjClip(last, &rect, &ax, &ay);
    EXPECT_EQ(rect.height, last->height);
    YSelectObject(items[1]);  // above: its top edge goes to the top
    EXPECT_EQ(YFormGetClipY(K), items[1]->y);
    YSelectObject(items[2]);  // fully visible already: no scrolling
    EXPECT_EQ(YFormGetClipY(K), items[1]->y);
}

TEST_F(FormSelection, PagedFormShowsThePageOfTheSelectedObject) {
    YOBJECT P = YCreatePagedForm(top, 2);
    YOBJECT first = Item(P, "p1");
    YPagedFormSetActivePage(P, 1);
    YOBJECT second = Item(P, "p2");
    YPagedFormSetActivePage(P, 0);
    FORM_SPEC *spec = static_cast<FORM_SPEC *>(P->spec);
    YSelectObject(second);  // told first, then its page is shown
    EXPECT_EQ(page_at_select, 0);
    EXPECT_EQ(spec->cur_page, 1);
    EXPECT_TRUE(second->flags & ST_SELECTED);
    YPagedFormSetActivePage(P, 0);
    YSelectObject(first);
    EXPECT_EQ(YSelectNextCousin(P), 1);  // Tab at the end of a page turns it
    EXPECT_EQ(spec->cur_page, 1);
    EXPECT_EQ(YSelectPreviousCousin(P), 1);
    EXPECT_EQ(spec->cur_page, 0);
}

}  // namespace
