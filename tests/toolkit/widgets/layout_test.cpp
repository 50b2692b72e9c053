// Layout of single forms, off screen: natural sizes, positions, the
// spare room handed to resizable children or as padding, attach operations,
// chains cut where they loop, and no drift after many resizes. Expected
// numbers are worked out by hand: border 2 (bevel 1 + 1), spacing 3.
#include "forms_fixture.h"

namespace {

using LayoutTest = FormsTest;

TEST_F(LayoutTest, RowFormStacksAndPadsItsChildren) {
    YOBJECT f = RootForm(1);
    YOBJECT a = MakeLeaf(f, 40, 20), b = MakeLeaf(f, 40, 30), c = MakeLeaf(f, 40, 10);
    YObjectResize(f, -1, -1);
    EXPECT_FALSE(f->flags & ST_GEOMETRY_PENDING);
    EXPECT_EQ(f->width, 2 * 2 + 3 + 40 + 3);
    EXPECT_EQ(f->height, 76);  // 2*2 + 3+20 + 3+30 + 3+10 + 3
    EXPECT_EQ(BoxOf(a), (Box{5, 5, 40, 20}));
    EXPECT_EQ(BoxOf(b), (Box{5, 28, 40, 30}));
    EXPECT_EQ(BoxOf(c), (Box{5, 61, 40, 10}));

    // 30 pixels more and nobody resizable: every cell grows by 10, children centred
    YObjectResize(f, f->width, 106);
    EXPECT_EQ(BoxOf(a), (Box{5, 10, 40, 20}));
    EXPECT_EQ(BoxOf(b), (Box{5, 43, 40, 30}));
    EXPECT_EQ(BoxOf(c), (Box{5, 86, 40, 10}));
    EXPECT_EQ(f->height, 106);
}

TEST_F(LayoutTest, SpareRoomGoesToTheResizableChildren) {
    struct Case {
        const char *what;
        INT16 pref_att;
        INT16 give;        // the new length along the chain
        Box first, second;
    };
    // horizontally every resizable child gets the same truncated share (one
    // pixel stays unused); vertically the shares add up, the last the largest
    const Case cases[] = {
        {"column", 2, 300, {5, 5, 143, 10}, {151, 5, 143, 10}},
        {"row", 1, 300, {5, 5, 10, 143}, {5, 151, 10, 144}},
        {"row, smaller than natural", 1, 100, {5, 5, 10, 44}, {5, 52, 10, 43}},
    };
    for (const Case &c : cases) {
        YOBJECT f = RootForm(c.pref_att);
        CARD16 bit = c.pref_att == 2 ? AT_RESIZE_W : AT_RESIZE_H;
        INT16 w = c.pref_att == 2 ? 50 : 10, h = c.pref_att == 2 ? 10 : 50;
        YOBJECT a = MakeLeaf(f, w, h, bit), b = MakeLeaf(f, w, h, bit);
        YObjectResize(f, -1, -1);
        EXPECT_EQ(c.pref_att == 2 ? f->width : f->height, 113) << c.what;
        EXPECT_TRUE(f->attrib & bit) << c.what << ": a spanning chain that can grow";
        if (c.pref_att == 2)
            YObjectResize(f, c.give, f->height);
        else
            YObjectResize(f, f->width, c.give);
        EXPECT_EQ(BoxOf(a), c.first) << c.what;
        EXPECT_EQ(BoxOf(b), c.second) << c.what;
    }
}

TEST_F(LayoutTest, FormSpanningItsParentFollowsItsHeight) {
    YOBJECT col = RootForm(2);
    MakeLeaf(col, 20, 80);
    YOBJECT inner = YCreateRowForm(col);
    YOBJECT leaf = MakeLeaf(inner, 30, 10);
    YObjectResize(col, -1, -1);
    EXPECT_EQ(col->height, 90);  // 2*2 + 3+80+3
    EXPECT_TRUE(inner->attrib & AT_RESIZE_H);
    EXPECT_TRUE(col->attrib & AT_RESIZE_H);
    EXPECT_EQ(BoxOf(inner), (Box{5 + 20 + 3, 5, 40, 80}));
    // the inner form places its own child for the height it was given: padded, centred
    EXPECT_EQ(leaf->y, 5 + (10 + 60 - 10) / 2);
}

TEST_F(LayoutTest, DetachedLastChildSitsAtTheBottomEdge) {
    YOBJECT f = RootForm(1);
    YOBJECT a = MakeLeaf(f, 40, 20), b = MakeLeaf(f, 40, 30), c = MakeLeaf(f, 40, 10);
    YTopAttach(c, ATTACH_NONE, 0, nullptr);
    EXPECT_EQ(Att(b).kind[SIDE_BOTTOM], ATTACH_NONE);
    EXPECT_EQ(Att(c).obj[SIDE_TOP], 1);  // still names b: not measured as a chain of its own
    YObjectResize(f, -1, -1);
    EXPECT_EQ(f->height, 63);  // 2*2 + 3+20 + 3+30 + 3: c adds nothing
    EXPECT_EQ(a->y, 5);
    EXPECT_EQ(b->y, 28);
    EXPECT_EQ(c->y, 63 - 2 - 3 - 10);  // its bottom offset above the bottom border
    YObjectResize(f, f->width, 100);
    EXPECT_EQ(b->y, 28);  // the chain above is not held at its end: stays packed
    EXPECT_EQ(c->y, 100 - 2 - 3 - 10);
}

TEST_F(LayoutTest, AttachToAnObjectOutsideThePageChangesNothing) {
    YOBJECT f = RootForm(1);
    YOBJECT a = MakeLeaf(f, 40, 20);
    MakeLeaf(f, 40, 20);
    YOBJECT other = MakeLeaf(RootForm(1), 10, 10);
    const FORM_ATT before = Att(a);
    YTopAttach(a, ATTACH_OBJECT, 5, other);
    YTopAttach(a, ATTACH_OBJECT, 5, nullptr);
    YTopAttach(a, 7, 5, nullptr);  // no such kind
    EXPECT_EQ(std::memcmp(&before, &Att(a), sizeof before), 0);
}

TEST_F(LayoutTest, ChainRunningBackToItsStartIsCut) {
    YOBJECT f = RootForm(1);
    YOBJECT a = MakeLeaf(f, 40, 20);
    MakeLeaf(f, 40, 30);
    YOBJECT c = MakeLeaf(f, 40, 10);
    YBottomAttach(c, ATTACH_OBJECT, 4, a);  // c's bottom -> a, a's top -> c
    YObjectResize(f, -1, -1);
    EXPECT_EQ(Att(c).kind[SIDE_BOTTOM], ATTACH_FORM);
    EXPECT_EQ(f->height, 2 * 2 + 4 + 20 + 3 + 30 + 3 + 10 + 4);
}

TEST_F(LayoutTest, LoopNotThroughTheFirstChildStillEnds) {
    YOBJECT f = RootForm(1);
    MakeLeaf(f, 40, 20);
    YOBJECT b = MakeLeaf(f, 40, 30);
    YOBJECT c = MakeLeaf(f, 40, 10);
    YBottomAttach(c, ATTACH_OBJECT, 3, b);  // b -> c -> b: no way back to a
    YObjectResize(f, -1, -1);               // must return
    YObjectResize(f, f->width, 200);
    EXPECT_GT(f->height, 0);
}

TEST_F(LayoutTest, OffsetsAndAttachmentsChangeOnlyTheNamedSides) {
    YOBJECT f = RootForm(1);
    YOBJECT a = MakeLeaf(f, 40, 20), b = MakeLeaf(f, 40, 20);
    MakeLeaf(f, 40, 20);
    YObjectSetOffset(b, -1, -1, 8, -1);
    EXPECT_EQ(Att(b).off[SIDE_LEFT], 8);
    EXPECT_EQ(Att(b).off[SIDE_TOP], 3);
    EXPECT_EQ(Att(b).off[SIDE_RIGHT], 3);
    EXPECT_EQ(Att(b).kind[SIDE_LEFT], ATTACH_FORM);

    YObjectSetOffset(b, 7, -1, -1, -1);  // linked side: the sibling's facing offset follows
    EXPECT_EQ(Att(b).off[SIDE_TOP], 7);
    EXPECT_EQ(Att(a).off[SIDE_BOTTOM], 7);
    EXPECT_EQ(Att(b).kind[SIDE_TOP], ATTACH_OBJECT);

    YObjectSetAttachment(b, 1, 1, 0, 0);
    EXPECT_EQ(Att(b).kind[SIDE_LEFT], ATTACH_NONE);
    EXPECT_EQ(Att(b).kind[SIDE_RIGHT], ATTACH_NONE);
    EXPECT_EQ(Att(b).off[SIDE_LEFT], 0);
    EXPECT_EQ(Att(b).kind[SIDE_TOP], ATTACH_OBJECT);
    EXPECT_EQ(Att(b).kind[SIDE_BOTTOM], ATTACH_OBJECT);
}

TEST_F(LayoutTest, ManyResizesEndWhereOneResizeWould) {
    // two resizable children share odd amounts: with positions nudged from
    // the last layout, a pixel would be gained or lost on the way
    auto build = [this](YOBJECT *kids) {
        YOBJECT f = RootForm(2);
        kids[0] = MakeLeaf(f, 50, 10, AT_RESIZE_W);
        kids[1] = MakeLeaf(f, 40, 10, AT_RESIZE_W);
        kids[2] = MakeLeaf(f, 30, 10);
        YObjectResize(f, -1, -1);
        return f;
    };
    YOBJECT travelled[3], direct[3];
    YOBJECT f = build(travelled);
    for (INT16 w : {301, 250, 333, 139, 137}) YObjectResize(f, w, f->height);
    YOBJECT g = build(direct);
    YObjectResize(g, 137, g->height);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(BoxOf(travelled[i]), BoxOf(direct[i])) << "child " << i;
    YObjectResize(f, -1, -1);  // and back to the natural size
    EXPECT_EQ(BoxOf(travelled[0]), (Box{5, 5, 50, 10}));
    EXPECT_EQ(BoxOf(travelled[1]), (Box{58, 5, 40, 10}));
}

}  // namespace
