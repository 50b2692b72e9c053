// The mouse grab stack: nesting, popping, the capture, enter and leave at
// the grab owner's edges, cancelling.
#include "route_fixture.h"

namespace {

class GrabTest : public RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        s = Shell("grabs");
        a = MakeProbe(s, 40, 30);
        b = MakeProbe(s, 40, 30);
        YShellRealize(s);
        YLoopWhileEvents(0);
        event_log().clear();
    }
    YOBJECT s = nullptr, a = nullptr, b = nullptr;
};

TEST_F(GrabTest, APushedTwiceGrabNeedsTwoResets) {
    Window w = YShellGetWindow(s);
    SetMouseGrab(a);
    SetMouseGrab(a);
    EXPECT_EQ(plat_capture_window(), w);
    ResetMouseGrab(a);
    EXPECT_EQ(MouseGrabOwner(), a);
    EXPECT_EQ(plat_capture_window(), w);
    ResetMouseGrab(a);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
    EXPECT_EQ(plat_capture_window(), 0u);
}

TEST_F(GrabTest, ResetOfNullPopsTheTopAndOthersAreIgnored) {
    SetMouseGrab(a);
    SetMouseGrab(b);
    ResetMouseGrab(a);  // not the owner
    EXPECT_EQ(MouseGrabOwner(), b);
    ResetMouseGrab(nullptr);
    EXPECT_EQ(MouseGrabOwner(), a);
    ResetMouseGrab(nullptr);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
    ResetMouseGrab(nullptr);
    EXPECT_EQ(grab_depth, 0);
}

// An object destroyed under another grab does not get the capture back.
TEST_F(GrabTest, ACoveredGrabOfADestroyedObjectIsDropped) {
    SetMouseGrab(a);
    SetMouseGrab(b);
    YObjectDestroy(a);
    ResetMouseGrab(b);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
    EXPECT_EQ(grab_depth, 0);
    EXPECT_EQ(plat_capture_window(), 0u);
}

TEST_F(GrabTest, AFifthGrabIsIgnored) {
    YOBJECT order[5] = {a, b, a, b, Top(s)};
    for (YOBJECT o : order) SetMouseGrab(o);
    EXPECT_EQ(grab_depth, MAX_GRABS);
    EXPECT_EQ(MouseGrabOwner(), b);
}

// Debug builds stop at a grab owner that is not the top of the stack.
TEST_F(GrabTest, DebugBuildsStopAtABrokenGrabStack) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is compiled into debug builds only (this one has NDEBUG)";
#else
    SetMouseGrab(a);
    grab_owner = b;
    EXPECT_DEATH(CheckRoutingState(), "grab_owner");
    grab_owner = a;
    ResetMouseGrab(a);
    EXPECT_EQ(grab_depth, 0);
#endif
}

// The column x = width and the row y = height still count as inside.
TEST_F(GrabTest, EnterAndLeaveAtTheOwnersEdges) {
    SetMouseGrab(a);
    struct { int x, y; INT16 type; } steps[] = {
        {40, 30, E_POINTER_MOTION}, {41, 30, E_LEAVE}, {60, 30, E_POINTER_MOTION},
        {40, 31, E_POINTER_MOTION}, {40, 30, E_ENTER}, {-1, 0, E_LEAVE},
        {-200, -100, E_POINTER_MOTION},  // outside the window: the capture keeps it coming
        {0, 0, E_ENTER},
    };
    for (auto &st : steps) {
        event_log().clear();
        MoveTo(a, st.x, st.y);
        std::vector<LOGGED> got = Pointer(nullptr);
        ASSERT_EQ(got.size(), 1u) << st.x << "," << st.y;
        EXPECT_EQ(got[0].object, a);
        EXPECT_EQ(got[0].type, st.type) << st.x << "," << st.y;
        EXPECT_EQ(got[0].x, st.x);
        EXPECT_EQ(got[0].y, st.y);
    }
}

TEST_F(GrabTest, ButtonsGoToTheOwnerInItsCoordinates) {
    SetMouseGrab(a);
    Click(b, 2, 3);
    std::vector<LOGGED> got = Pointer(nullptr);
    ASSERT_GE(got.size(), 2u);
    for (const LOGGED &l : got) EXPECT_EQ(l.object, a);
    EXPECT_EQ(got.back().type, E_BUTTON_RELEASE);
    EXPECT_EQ(got.back().x, b->x - a->x + 2);
    EXPECT_EQ(got.back().y, b->y - a->y + 3);
}

TEST_F(GrabTest, CancelTellsEveryOwnerAndEmptiesTheStack) {
    SetMouseGrab(a);
    SetMouseGrab(b);
    CancelGrabs();
    EXPECT_EQ(Types(b, {E_GRAB_CANCEL}).size(), 1u);
    EXPECT_EQ(Types(a, {E_GRAB_CANCEL}).size(), 1u);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
    EXPECT_EQ(plat_capture_window(), 0u);
}

TEST_F(GrabTest, CursorOfTheOwnerChangesAtOnce) {
    SetMouseGrab(a);
    YObjectSetCursor(a, 3);
    EXPECT_EQ(headless_cursor(YShellGetWindow(s)), plat_cursor_standard(PLAT_CURSOR_WAIT));
    YObjectSetCursor(b, 2);  // not the owner: shows when the pointer comes over it
    EXPECT_EQ(headless_cursor(YShellGetWindow(s)), plat_cursor_standard(PLAT_CURSOR_WAIT));
}

// A window that takes the focus cancels the drags in progress.
TEST_F(GrabTest, RealizingAWindowCancelsGrabs) {
    SetMouseGrab(a);
    YOBJECT other = Shell("other");
    MakeProbe(other, 20, 20);
    YShellRealizeXY(other, 0, 0);
    EXPECT_EQ(Types(a, {E_GRAB_CANCEL}).size(), 1u);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
}

// A window shown without the focus (help popups) leaves drags and the active window alone.
TEST_F(GrabTest, ANoFocusWindowKeepsGrabsAndTheFocus) {
    SetMouseGrab(a);
    Window active = plat_active_window();
    YOBJECT tip = Shell("tip", SH_NOFOCUS | SH_POPUP);
    MakeProbe(tip, 20, 10);
    YShellRealizeXY(tip, 0, 0);
    YLoopWhileEvents(0);
    EXPECT_TRUE(plat_window_visible(YShellGetWindow(tip)));
    EXPECT_EQ(MouseGrabOwner(), a);
    EXPECT_TRUE(Types(a, {E_GRAB_CANCEL}).empty());
    EXPECT_EQ(plat_active_window(), active);
    YShellUnrealize(tip);
    EXPECT_EQ(plat_active_window(), active);
}

}  // namespace
