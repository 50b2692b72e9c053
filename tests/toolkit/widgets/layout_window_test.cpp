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
#include <string>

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
        ExpectNaturalBoxes(when);
    }
    void ExpectNaturalBoxes(const char *when) {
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

// A window manager that gives less than the window's least size (here its
// natural size): the window's view is cut, and its objects keep the layout
// of the least size instead of being squeezed over each other.
TEST_F(LayoutWindowTest, BelowItsLeastSizeTheWindowKeepsTheLeastLayout) {
    const PlatPoint least = plat_window_min_size(YShellGetWindow(s));
    EXPECT_EQ(least.x, 122);
    EXPECT_EQ(least.y, 112);
    const struct {
        INT16 w, h;
    } sizes[] = {{60, 50}, {122, 20}, {100, 112}, {1, 1}};
    for (const auto &size : sizes) {
        ResizeWindow(size.w, size.h);
        EXPECT_EQ(s->width, size.w);
        EXPECT_EQ(s->height, size.h);
        ExpectNaturalBoxes(std::to_string(size.w).c_str());
    }
    ResizeWindow(122, 112);
    ExpectNatural("back at 122 x 112");
}

// The least size counts a draw area that may grow at the least size it was
// given, and a child held at the foot of its column (detached from the one
// above it) below the chain it would otherwise meet; the window is made
// and laid out at no less.
//
//   top form T (row, no bevel, spacing 3)
//     K column (border 2): D draw area 100x40 resizable, least 30x20
//                          R row (border 2): A 50x20, B 50x20, C 50x10 at the foot
class LeastSizeTest : public FormsTest {
protected:
    static void ResizeWindow(YOBJECT s, INT16 w, INT16 h) {
        YEvent event;
        std::memset(&event, 0, sizeof event);
        event.resize.type = E_RESIZE;
        event.resize.window = YShellGetWindow(s);
        event.resize.width = w;
        event.resize.height = h;
        YProcessEvent(&event);
    }
};

TEST_F(LeastSizeTest, ADrawAreaAtItsLeastAndAFootChildBelowItsChain) {
    YOBJECT s = Shell("least");
    YOBJECT k = YCreateColForm(s);
    YOBJECT d = YCreateDrawArea(k, 100, 40);
    YObjectSetResize(d, 1, 1);
    YDrawAreaSetMinSize(d, 30, 20);
    YOBJECT r = YCreateRowForm(k);
    YOBJECT a = MakeLeaf(r, 50, 20), b = MakeLeaf(r, 50, 20), c = MakeLeaf(r, 50, 10);
    YTopAttach(c, ATTACH_NONE, 0, nullptr);
    YShellRealize(s);
    YLoopWhileEvents(0);
    // natural: 3 + (2 + 3+100+3 + 3+50+3+3 ... ) = 179 wide; R's chain A, B is
    // 2 + 3+20+3+20+3 + 2 = 53 high, so T is 3 + 2+3+53+3+2 + 3 = 69 high.
    // least: R needs C below B: 2 + 49 + 10+3 + 2 = 66, so T 3 + 2+3+66+3+2 + 3 = 82;
    // D at 30 wide: T 3 + 2 + 3+30+3+60+3 + 2 + 3 = 109
    const PlatPoint least = plat_window_min_size(YShellGetWindow(s));
    EXPECT_EQ(least.x, 109);
    EXPECT_EQ(least.y, 82);
    EXPECT_EQ(s->width, 179);
    EXPECT_EQ(s->height, 82);
    const struct {
        INT16 w, h;
        INT16 d_w, d_h;
    } sizes[] = {{179, 82, 100, 66}, {60, 40, 30, 66}, {109, 82, 30, 66}, {300, 200, 221, 184}};
    for (const auto &size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        ResizeWindow(s, size.w, size.h);
        EXPECT_EQ(d->width, size.d_w);
        EXPECT_EQ(d->height, size.d_h);
        EXPECT_GE(c->y, b->y + b->height);  // the foot child below the chain
        EXPECT_EQ(a->y, 5);
        EXPECT_LE(c->y + c->height, r->height - 2);
    }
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
