// A small window of row and column forms on the headless screen: its
// natural size, where everything is, what a window resize does to each
// chain, a size change carried up to the window, and a click over an
// unmapped child. Every number is worked out by hand:
//
//   top form T (row, no bevel, spacing 3)
//     C1 column: L1 40x20, L2 60x30 width-resizable
//     C2 column: L3 50x25, L4 30x25, L5 20x25
//     R  row:    L6 80x15 height-resizable
//   child forms have the etched bevel 1 + 1 (border 2) and spacing 3.
#include "core/route.h"
#include "headless/headless.h"
#include "forms_fixture.h"

namespace {

class LayoutWindowTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        s = Shell("layout");
        c1 = YCreateColForm(s);
        l1 = MakeLeaf(c1, 40, 20);
        l2 = MakeLeaf(c1, 60, 30, AT_RESIZE_W);
        c2 = YCreateColForm(s);
        l3 = MakeLeaf(c2, 50, 25);
        l4 = MakeLeaf(c2, 30, 25);
        l5 = MakeLeaf(c2, 20, 25);
        r = YCreateRowForm(s);
        l6 = MakeLeaf(r, 80, 15, AT_RESIZE_H);
        YShellRealize(s);
        YLoopWhileEvents(0);
    }

    // What the window system does when the user drags the window's frame.
    void ResizeWindow(INT16 w, INT16 h) {
        YEvent event;
        std::memset(&event, 0, sizeof event);
        event.resize.type = E_RESIZE;
        event.resize.window = YShellGetWindow(s);
        event.resize.width = w;
        event.resize.height = h;
        YProcessEvent(&event);
    }

    struct Expect {
        YOBJECT *object;
        Box box;
    };
    void ExpectBoxes(std::initializer_list<Expect> expected, const char *when) {
        for (const Expect &e : expected) EXPECT_EQ(BoxOf(*e.object), e.box) << when;
    }

    void ExpectNatural(const char *when) {
        EXPECT_EQ(s->width, 122) << when;
        EXPECT_EQ(s->height, 112) << when;
        ExpectBoxes({{&c1, {3, 3, 116, 40}},  // width-resizable: as wide as the widest sibling
                     {&l1, {5, 10, 40, 20}},  // padded, centred in a 30-pixel cell
                     {&l2, {48, 5, 63, 30}},  // takes C1's 3 spare pixels
                     {&c2, {3, 46, 116, 35}},
                     {&l3, {5, 5, 50, 25}},
                     {&l4, {58, 5, 30, 25}},
                     {&l5, {91, 5, 20, 25}},
                     {&r, {3, 84, 116, 25}},
                     {&l6, {18, 5, 80, 15}}},  // centred in the 106-pixel cell
                    when);
    }

    YOBJECT s, c1, c2, r, l1, l2, l3, l4, l5, l6;
};

TEST_F(LayoutWindowTest, NaturalSizeCentredOnTheScreen) {
    ExpectNatural("at first");
    EXPECT_EQ(s->x, (1024 - 122) / 2);
    EXPECT_EQ(s->y, (768 - 112) / 2);
    for (YOBJECT o : {c1, c2, r}) EXPECT_TRUE(o->attrib & AT_RESIZE_W);
    EXPECT_TRUE(r->attrib & AT_RESIZE_H);
    EXPECT_FALSE(c1->attrib & AT_RESIZE_H);
    for (YOBJECT o : {l1, l6}) EXPECT_TRUE(o->flags & ST_REALIZED);
}

TEST_F(LayoutWindowTest, WindowResizeFeedsEachChainsResizableChildren) {
    ResizeWindow(222, 152);
    ExpectBoxes({{&c1, {3, 3, 216, 40}},
                 {&l1, {5, 10, 40, 20}},
                 {&l2, {48, 5, 163, 30}},   // the whole 103 spare pixels
                 {&c2, {3, 46, 216, 35}},   // heights kept: R takes the height
                 {&l3, {21, 5, 50, 25}},    // 100 spare, 33 to each cell, centred
                 {&l4, {107, 5, 30, 25}},
                 {&l5, {173, 5, 20, 25}},
                 {&r, {3, 84, 216, 65}},
                 {&l6, {68, 5, 80, 55}}},
                "at 222 x 152");
    // back and forth through odd sizes ends where it started
    for (INT16 w : {131, 250, 177}) ResizeWindow(w, INT16(w - 9));
    ResizeWindow(122, 112);
    ExpectNatural("back at 122 x 112");
}

TEST_F(LayoutWindowTest, LargerChildCarriesItsSizeUpToTheWindow) {
    static_cast<LeafSpec *>(l1->spec)->nat_w = 70;
    YObjectResize(l1, -1, -1);
    EXPECT_EQ(c1->width, 149 - 6);  // 2*2 + 3+70 + 3+60 + 3
    EXPECT_EQ(s->width, 149);
    EXPECT_EQ(s->height, 112);
    EXPECT_EQ(c2->width, 143);
    EXPECT_EQ(l2->x, 5 + 70 + 3);
}

// An unmapped child shields what lies behind it: the press goes to its form.
std::vector<YOBJECT> &Presses() {
    static std::vector<YOBJECT> presses;
    return presses;
}

void NotePress(YOBJECT object, void *, void *) { Presses().push_back(object); }

TEST_F(LayoutWindowTest, PressOverAnUnmappedChildGoesToTheForm) {
    Presses().clear();
    YObjectAddEventNotifyCallback(c2, NotePress, nullptr, E_BUTTON_PRESS_MASK);
    auto click = [this](YOBJECT target) {
        INT16 ax, ay;
        AbsoluteObjXY(target, &ax, &ay);
        headless_click(1, s->x + ax + 2, s->y + ay + 2);
        YLoopWhileEvents(0);
    };
    Deliveries().clear();
    click(l4);
    std::vector<INT16> got = TypesOf(l4);
    EXPECT_NE(std::find(got.begin(), got.end(), E_BUTTON_PRESS), got.end());
    EXPECT_TRUE(Presses().empty());

    YObjectUnmap(l3);
    click(l3);
    ASSERT_EQ(Presses().size(), 1u);
    EXPECT_EQ(Presses()[0], c2);
    for (INT16 type : TypesOf(l3)) EXPECT_NE(type, E_BUTTON_PRESS);
}

}  // namespace
