// Child management: how children are chained when added, inserted and
// removed, array growth, iteration, and the operations that must do nothing.
#include "forms_fixture.h"

namespace {

// One expected attachment: which side, its kind, the sibling index when the kind is ATTACH_OBJECT,
// and the offset.
struct Link {
    int side;
    CARD8 kind;
    INT16 obj;   // sibling index, checked only for ATTACH_OBJECT
    INT16 off;
};

// Checks every side of the child against the expected links (sides not
// listed must be ATTACH_FORM).
void ExpectLinks(const FORM_ATT &att, std::initializer_list<Link> links, const char *what) {
    // Sides not listed default to ATTACH_FORM, and their offsets are not checked.
    CARD8 kinds[4] = {ATTACH_FORM, ATTACH_FORM, ATTACH_FORM, ATTACH_FORM};
    for (const Link &l : links) {
        kinds[l.side] = l.kind;
        if (l.kind == ATTACH_OBJECT) {
            EXPECT_EQ(att.obj[l.side], l.obj) << what << " side " << l.side;
        }
        EXPECT_EQ(att.off[l.side], l.off) << what << " side " << l.side;
    }
    // The kind is checked on all four sides, listed or not.
    for (int side = 0; side < 4; ++side) EXPECT_EQ(att.kind[side], kinds[side]) << what << " side " << side;
}

using ChildrenTest = FormsTest;

// In a row form with spacing 4, each child's top follows the previous child and its bottom the
// next. The first child's top and the last child's bottom stay on the form, and every offset is 4.
TEST_F(ChildrenTest, RowFormChainsEachChildBelowThePrevious) {
    YOBJECT f = RootForm(1);
    YFormSetSpacing(f, 4);
    YOBJECT a = MakeLeaf(f, 10, 10), b = MakeLeaf(f, 10, 10), c = MakeLeaf(f, 10, 10);
    ExpectLinks(Att(a), {{SIDE_TOP, ATTACH_FORM, -1, 4}, {SIDE_BOTTOM, ATTACH_OBJECT, 1, 4},
                         {SIDE_LEFT, ATTACH_FORM, -1, 4}, {SIDE_RIGHT, ATTACH_FORM, -1, 4}}, "a");
    ExpectLinks(Att(b), {{SIDE_TOP, ATTACH_OBJECT, 0, 4}, {SIDE_BOTTOM, ATTACH_OBJECT, 2, 4}}, "b");
    ExpectLinks(Att(c), {{SIDE_TOP, ATTACH_OBJECT, 1, 4}, {SIDE_BOTTOM, ATTACH_FORM, -1, 4}}, "c");
    for (YOBJECT o : {a, b, c}) {
        EXPECT_EQ(o->parent, f);
        EXPECT_TRUE(o->flags & ST_MAPPED);
        // The children are mapped but not realized, and the form only marks its geometry as
        // pending.
        EXPECT_FALSE(o->flags & ST_REALIZED);  // the form is not on screen
    }
    EXPECT_TRUE(f->flags & ST_GEOMETRY_PENDING);
}

// Offsets are taken when a child is added, so a keeps 3 from the default spacing; adding b under
// spacing 6 rewrites only the link between them.
TEST_F(ChildrenTest, ColumnFormChainsSideBySideWithTheSpacingOfTheMoment) {
    YOBJECT f = RootForm(2);
    YOBJECT a = MakeLeaf(f, 10, 10);
    YFormSetSpacing(f, 6);  // a keeps 3 on its own sides; its right offset follows b
    YOBJECT b = MakeLeaf(f, 10, 10);
    ExpectLinks(Att(a), {{SIDE_TOP, ATTACH_FORM, -1, 3}, {SIDE_BOTTOM, ATTACH_FORM, -1, 3},
                         {SIDE_LEFT, ATTACH_FORM, -1, 3}, {SIDE_RIGHT, ATTACH_OBJECT, 1, 6}}, "a");
    ExpectLinks(Att(b), {{SIDE_TOP, ATTACH_FORM, -1, 6}, {SIDE_BOTTOM, ATTACH_FORM, -1, 6},
                         {SIDE_LEFT, ATTACH_OBJECT, 0, 6}, {SIDE_RIGHT, ATTACH_FORM, -1, 6}}, "b");
}

// With preference 0, no chain is made and every side stays on the form at the default 3.
TEST_F(ChildrenTest, OtherPreferenceLeavesEverySideOnTheForm) {
    YOBJECT f = RootForm(0);
    MakeLeaf(f, 10, 10);
    YOBJECT b = MakeLeaf(f, 10, 10);
    ExpectLinks(Att(b), {{SIDE_TOP, ATTACH_FORM, -1, 3}, {SIDE_BOTTOM, ATTACH_FORM, -1, 3},
                         {SIDE_LEFT, ATTACH_FORM, -1, 3}, {SIDE_RIGHT, ATTACH_FORM, -1, 3}}, "b");
}

// x goes in at b's index 1, b and c move up to 2 and 3, and every sibling index in the chain is
// renumbered.
TEST_F(ChildrenTest, InsertBeforeAChildLeadsThroughTheNewOne) {
    YOBJECT f = RootForm(1);
    YOBJECT a = MakeLeaf(f, 10, 10), b = MakeLeaf(f, 10, 10), c = MakeLeaf(f, 10, 10);
    YOBJECT x = MakeLeaf(nullptr, 10, 10);  // parentless, as after YDeleteObject
    YInsertObject(f, x, b, 1);
    ASSERT_EQ(Page(f)->count, 4);
    EXPECT_EQ(Page(f)->children[1], x);
    EXPECT_EQ(x->parent, f);
    ExpectLinks(Att(a), {{SIDE_TOP, ATTACH_FORM, -1, 3}, {SIDE_BOTTOM, ATTACH_OBJECT, 1, 3}}, "a");
    ExpectLinks(Att(x), {{SIDE_TOP, ATTACH_OBJECT, 0, 3}, {SIDE_BOTTOM, ATTACH_OBJECT, 2, 3}}, "x");
    ExpectLinks(Att(b), {{SIDE_TOP, ATTACH_OBJECT, 1, 3}, {SIDE_BOTTOM, ATTACH_OBJECT, 3, 3}}, "b");
    ExpectLinks(Att(c), {{SIDE_TOP, ATTACH_OBJECT, 2, 3}, {SIDE_BOTTOM, ATTACH_FORM, -1, 3}}, "c");
}

// A null reference appends x at the end and chains it below a.
TEST_F(ChildrenTest, InsertWithoutReferenceAppendsAndLinks) {
    YOBJECT f = RootForm(1);
    YOBJECT a = MakeLeaf(f, 10, 10);
    YOBJECT x = MakeLeaf(nullptr, 10, 10);
    YInsertObject(f, x, nullptr, 1);
    ASSERT_EQ(IndexOf(x), 1);
    ExpectLinks(Att(a), {{SIDE_TOP, ATTACH_FORM, -1, 3}, {SIDE_BOTTOM, ATTACH_OBJECT, 1, 3}}, "a");
    ExpectLinks(Att(x), {{SIDE_TOP, ATTACH_OBJECT, 0, 3}, {SIDE_BOTTOM, ATTACH_FORM, -1, 3}}, "x");
    EXPECT_TRUE(x->flags & ST_MAPPED);
}

TEST_F(ChildrenTest, DeleteClosesTheChainWithTheRemovedChildsOffsets) {
    YOBJECT f = RootForm(1);
    YOBJECT a = MakeLeaf(f, 10, 10), b = MakeLeaf(f, 10, 10), c = MakeLeaf(f, 10, 10);
    YObjectSetOffset(b, 7, 9, -1, -1);  // also a's bottom (7) and c's top (9)
    // b leaves the form unmapped and without a parent, and the count drops to 2.
    YDeleteObject(b, 1);
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_FALSE(b->flags & (ST_MAPPED | ST_REALIZED));
    ASSERT_EQ(Page(f)->count, 2);
    // The gap is closed with b's own offsets: a's bottom takes b's bottom offset of 9, and c's top
    // takes b's top offset of 7.
    ExpectLinks(Att(a), {{SIDE_TOP, ATTACH_FORM, -1, 3}, {SIDE_BOTTOM, ATTACH_OBJECT, 1, 9}}, "a");
    ExpectLinks(Att(c), {{SIDE_TOP, ATTACH_OBJECT, 0, 7}, {SIDE_BOTTOM, ATTACH_FORM, -1, 3}}, "c");
    // not freed: it can go elsewhere
    YInsertObject(f, b, a, 1);
    // Inserted before a, b takes index 0.
    EXPECT_EQ(IndexOf(b), 0);
}

TEST_F(ChildrenTest, ReparentMovesTheObjectBetweenForms) {
    YOBJECT f = RootForm(1);
    YOBJECT g = YCreateColForm(f);
    YOBJECT a = MakeLeaf(f, 10, 10);
    YOBJECT b = MakeLeaf(g, 10, 10);
    // a leaves f and goes into g at b's index, and in the column form a's right side is then
    // chained to b.
    YReparentObject(g, a, b);
    EXPECT_EQ(a->parent, g);
    EXPECT_EQ(IndexOf(a), 0);
    EXPECT_EQ(IndexOf(b), 1);
    EXPECT_EQ(Page(f)->count, 1);
    EXPECT_EQ(Att(a).kind[SIDE_RIGHT], ATTACH_OBJECT);
}

// Capacity grows in steps of four: 5 children need 8 slots, and 9 need 12.
TEST_F(ChildrenTest, ArraysGrowByFourChildren) {
    struct Case {
        int children;
        INT16 capacity;
    };
    const Case cases[] = {{1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 12}};
    for (const Case &c : cases) {
        YOBJECT f = RootForm(1);
        for (int i = 0; i < c.children; ++i) MakeLeaf(f, 10, 10);
        EXPECT_EQ(Page(f)->capacity, c.capacity) << c.children << " children";
        EXPECT_EQ(Page(f)->count, c.children);
        // the chain survives the move of the arrays
        EXPECT_EQ(Att(Page(f)->children[c.children - 1]).obj[SIDE_TOP], c.children - 2);
    }
}

// The iteration position lives in the form: past the end, each further call gives null, and
// YFormGetFirstChild starts again.
TEST_F(ChildrenTest, IterationStopsAtTheEndAndStaysThere) {
    YOBJECT f = RootForm(1);
    EXPECT_EQ(YFormGetFirstChild(f), nullptr);
    YOBJECT a = MakeLeaf(f, 10, 10), b = MakeLeaf(f, 10, 10);
    EXPECT_EQ(YFormGetNChildren(f), 2);
    EXPECT_EQ(YFormGetFirstChild(f), a);
    EXPECT_EQ(YFormGetNextChild(f), b);
    EXPECT_EQ(YFormGetNextChild(f), nullptr);
    EXPECT_EQ(YFormGetNextChild(f), nullptr);
    EXPECT_EQ(YFormGetFirstChild(f), a);  // restarts
}

// Each call here is refused and changes nothing: inserting a child that still has a parent,
// deleting an object that is in no form, and adding to a non-form or to null. FindChild finds
// nothing for a parentless object or a null one.
TEST_F(ChildrenTest, OperationsOutsideAFormDoNothing) {
    YOBJECT f = RootForm(1);
    YOBJECT a = MakeLeaf(f, 10, 10);
    YOBJECT loose = MakeLeaf(nullptr, 10, 10);
    YOBJECT g = RootForm(1);
    YInsertObject(g, a, nullptr, 1);  // a still has a parent
    YDeleteObject(loose, 1);          // in no form
    YAddChild(a, loose);              // a is not a form
    YAddChild(nullptr, loose);
    EXPECT_EQ(Page(f)->count, 1);
    EXPECT_EQ(Page(g)->count, 0);
    EXPECT_EQ(loose->parent, nullptr);
    INT16 i, p;
    EXPECT_FALSE(FindChild(loose, &i, &p));
    EXPECT_FALSE(FindChild(f, &i, &p));
    EXPECT_FALSE(FindChild(nullptr, &i, &p));
    YObjectDestroy(loose);  // parentless: destroyed and freed
}

// The shell's spec holds a top work form. Forms created on the shell and objects inserted into the
// shell both land in that form.
TEST_F(ChildrenTest, FormOnAShellGoesIntoItsWorkForm) {
    YOBJECT s = Shell();
    YOBJECT top = static_cast<SHELL_SPEC *>(s->spec)->child;
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->parent, s);
    YOBJECT f = YCreateRowForm(s);
    EXPECT_EQ(f->parent, top);
    EXPECT_EQ(IndexOf(f), 0);
    YOBJECT x = MakeLeaf(nullptr, 10, 10);
    YInsertObject(s, x, nullptr, 1);  // a shell stands for its top form
    EXPECT_EQ(x->parent, top);
}

// The selected index is adjusted whenever children move.
TEST_F(ChildrenTest, SelectedIndexFollowsItsChild) {
    YOBJECT f = RootForm(1);
    YOBJECT a = MakeLeaf(f, 10, 10);
    MakeLeaf(f, 10, 10);
    YOBJECT c = MakeLeaf(f, 10, 10);
    Page(f)->selected = 2;  // c
    // Deleting a at 0 moves c to index 1, and the selection follows it.
    YDeleteObject(a, 1);
    EXPECT_EQ(Page(f)->children[Page(f)->selected], c);
    // Putting a back at the front moves c to 2 again, and the selection follows again.
    YInsertObject(f, a, Page(f)->children[0], 1);
    EXPECT_EQ(Page(f)->children[Page(f)->selected], c);
    YDeleteObject(c, 1);  // the selected child itself: no selection left behind
    EXPECT_EQ(Page(f)->selected, -1);
    // After deletion c has no parent, so destroying it frees it.
    YObjectDestroy(c);
}

}  // namespace
