// Keyboard selection over hand-made nested forms: Tab and Shift+Tab order,
// arrows with and without wrapping, the selected path, callbacks.
#include "object_fixture.h"

#include <string>

namespace {

// Tests keyboard selection over forms built by hand, with no window realized. SetUp makes top,
// hung under a shell by its parent link, holding form A with three buttons, form B with two
// buttons, and a lone button c. Tests select with YSelectObject, the cousin and brother steps and
// YSelectFirstChild. They then check the chosen object, the per-form selected indexes from PageOf,
// the events recorded by Deliveries and the select_cb calls. Selected() also checks that exactly
// the chosen button carries ST_SELECTED, and Name turns objects back into labels so that failures
// read clearly.
class Selection : public HandMadeObjects {
protected:
    void SetUp() override {
        HandMadeObjects::SetUp();
        shell = Make(T_SHELL);
        top = MakeForm();
        // Only the parent link is set; top is not added to the shell as a child.
        top->parent = shell;
        A = Add(top, MakeForm());
        for (YOBJECT *b : {&a1, &a2, &a3}) *b = Add(A, Button());
        B = Add(top, MakeForm());
        for (YOBJECT *b : {&e1, &e2}) *b = Add(B, Button());
        c = Add(top, Button());
    }
    YOBJECT Button() {
        YOBJECT b = Make(T_PBUTTON);
        // Without AT_SELECTABLE selection skips the object; a bare form, which lacks it, is
        // refused in a later test.
        b->attrib |= AT_SELECTABLE;
        return b;
    }
    // The selected object, and checks that it alone has ST_SELECTED.
    YOBJECT Selected() {
        YOBJECT s = YGetSelectedObject(top);
        for (YOBJECT b : {a1, a2, a3, e1, e2, c})
            EXPECT_EQ(bool(b->flags & ST_SELECTED), b == s) << Name(b);
        return s;
    }
    std::string Name(YOBJECT o) {
        const char *names[] = {"a1", "a2", "a3", "e1", "e2", "c"};
        YOBJECT objs[] = {a1, a2, a3, e1, e2, c};
        for (int i = 0; i < 6; ++i)
            if (objs[i] == o) return names[i];
        // An object outside the six buttons gives "?", and null gives "none".
        return o ? "?" : "none";
    }
    YOBJECT shell, top, A, B, a1, a2, a3, e1, e2, c;
};

// Tab leaves A for the first button of B, then c, then wraps from the last object of top back to
// a1.
TEST_F(Selection, TabLeavesTheGroupAndWrapsAroundTheWindow) {
    EXPECT_EQ(YGetSelectedObject(top), nullptr);
    YSelectObject(a1);
    std::vector<std::string> order{Name(Selected())};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(YSelectNextCousin(Selected()->parent), 1);
        order.push_back(Name(Selected()));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "e1", "c", "a1", "e1"}));
}

// Shift+Tab from a1 wraps to c, then enters each earlier form at its last button: e2, then a3.
TEST_F(Selection, ShiftTabGoesBackToTheLastOfEachGroup) {
    YSelectObject(a1);
    std::vector<std::string> order{Name(Selected())};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(YSelectPreviousCousin(Selected()->parent), 1);
        order.push_back(Name(Selected()));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "c", "e2", "a3", "c"}));
}

// With focus_wrap 0 the arrows wrap inside A (a3 to a1, a1 to a3); with 1 they leave A for the
// next or previous cousin, e1 or c. A step that stays inside the form ignores the flag.
TEST_F(Selection, ArrowsWrapInsideOrLeaveTheFormByFocusWrap) {
    struct Case {
        INT16 focus_wrap;
        bool forward;
        YOBJECT *from, *to;
    } cases[] = {
        {0, true, &a3, &a1}, {1, true, &a3, &e1}, {0, false, &a1, &a3},
        {1, false, &a1, &c}, {1, true, &a1, &a2},
    };
    for (const Case &k : cases) {
        SpecOf(A)->focus_wrap = k.focus_wrap;
        YSelectObject(*k.from);
        if (k.forward)
            YSelectNextBrother(A);
        else
            YSelectPreviousBrother(A);
        EXPECT_EQ(Name(Selected()), Name(*k.to)) << k.focus_wrap << k.forward << Name(*k.from);
    }
}

TEST_F(Selection, NewObjectIsSelectedBeforeTheOldIsDeselected) {
    YSelectObject(a2);
    Deliveries().clear();
    YSelectObject(e2);
    std::vector<std::pair<std::string, INT16>> seen;
    for (const Delivery &d : Deliveries())
        if (d.object != A && d.object != B) seen.push_back({Name(d.object), d.type});
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, INT16>>{{"e2", E_SELECT}, {"a2", E_DESELECT}}));
    EXPECT_EQ(PageOf(A).selected, -1);  // the old branch is cleared all the way down
    // Indexes of the new path: top selects B at index 1, and B selects e2 at index 1.
    EXPECT_EQ(PageOf(top).selected, 1);
    EXPECT_EQ(PageOf(B).selected, 1);
}

std::vector<std::pair<YOBJECT, INT32>> told;
void SelectCB(YOBJECT o, INT32 index, void *) { told.push_back({o, index}); }

TEST_F(Selection, ChildSelectCallbacksAndFirstChildAlreadySelected) {
    SpecOf(A)->select_cb = SelectCB;
    SpecOf(top)->select_cb = SelectCB;
    told.clear();
    EXPECT_EQ(YSelectFirstChild(top), 1);
    // Selecting top's first child tells the innermost form first. A reports index 0 for a1, then
    // top reports index 0 for A.
    EXPECT_EQ(told, (std::vector<std::pair<YOBJECT, INT32>>{{A, 0}, {top, 0}}));
    Deliveries().clear();
    told.clear();
    EXPECT_EQ(YSelectFirstChild(top), 1);  // already there: nothing sent
    EXPECT_TRUE(Deliveries().empty());
    // Selecting from the object tells only A, with a3's index 2. top already named A, so it gets
    // no callback.
    YSelectObject(a3);  // from the object: the callback gets the new child
    EXPECT_EQ(told, (std::vector<std::pair<YOBJECT, INT32>>{{a3, 2}}));
    told.clear();
    SendObjEvent(top, E_DESELECT);  // as when the window loses the focus
    // Deselection runs innermost first as well, with -1 for each form, and leaves nothing
    // selected.
    EXPECT_EQ(told, (std::vector<std::pair<YOBJECT, INT32>>{{A, -1}, {top, -1}}));
    EXPECT_EQ(Selected(), nullptr);
}

TEST_F(Selection, OnlySelectableObjectsAreTakenWhateverTheirState) {
    YSelectObject(A);  // a form is not selectable
    EXPECT_EQ(Selected(), nullptr);
    // e1 is made unmapped and insensitive, yet YSelectObject still takes it: only AT_SELECTABLE
    // counts.
    e1->flags &= ~(ST_MAPPED | ST_SENSITIVE);
    YSelectObject(e1);
    EXPECT_EQ(Name(Selected()), "e1");
    // The cousin steps return 0 for an object that is not a form and for null, and change nothing.
    EXPECT_EQ(YSelectNextCousin(c), 0);  // not a form
    EXPECT_EQ(YSelectNextCousin(nullptr), 0);
}

// A has dropped its own selection while top still points at A; selecting a2 must still leave a2
// selected.
TEST_F(Selection, SubFormStandingForThePathDoesNotUndoTheNewSelection) {
    YSelectObject(a1);
    // A forgets its selection while top still names A
    PageOf(A).selected = -1;
    a1->flags &= ~ST_SELECTED;
    YSelectObject(a2);
    EXPECT_EQ(Name(Selected()), "a2");
}

TEST_F(Selection, LinkedFormsInARingDoNotLoopForEver) {
    YOBJECT x = Add(top, MakeForm()), y = Add(top, MakeForm());
    SpecOf(x)->focus_next = y;
    SpecOf(y)->focus_next = x;
    PageOf(top).selected = 3;  // x, with nothing selectable in either
    // x and y name each other as focus_next and hold nothing selectable. The step must break out
    // of the ring and fall to the top form's wrap, which picks a1.
    EXPECT_EQ(YSelectNextCousin(x), 1);  // ends at the top form's wrap
    EXPECT_EQ(Name(Selected()), "a1");
}

}  // namespace
