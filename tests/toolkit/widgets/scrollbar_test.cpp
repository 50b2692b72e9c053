// Scroll bars: layout, positions and ranges, arrow and page clicks with
// their repetition, and dragging the slider.
#include "scroll_fixture.h"
#include "widgets/scrollbar.h"

namespace {

struct PosLog {
    std::vector<INT32> positions;
};

void LogPos(YOBJECT, INT32 pos, void *data) { static_cast<PosLog *>(data)->positions.push_back(pos); }

class ScrollBarTest : public ScrollTest {
protected:
    // A horizontal bar of n 10, max 100, on the screen, stretched to the
    // 200 pixels of the draw area above it.
    YOBJECT Bar() {
        YCreateDrawArea(shell, 200, 10);
        YOBJECT bar = YCreateScrollBar(shell, 0, 10, 100);
        YScrollBarSetPosCallback(bar, LogPos, &log);
        Realize();
        return bar;
    }
    static SCROLLBAR_SPEC *Spec(YOBJECT bar) { return ScrollBarSpecOf(bar); }
    PosLog log;
};

TEST_F(ScrollBarTest, AutoSizeGivesArrowsAndBevelRoom) {
    YOBJECT h = YCreateScrollBar(shell, 0, 1, 1);
    YOBJECT v = YCreateScrollBar(shell, 1, 1, 1);
    YShellAutoSize(shell);
    SendObjEvent(h, E_AUTO_SIZE);
    SendObjEvent(v, E_AUTO_SIZE);
    EXPECT_EQ(h->width, 68);
    EXPECT_EQ(h->height, 21);
    EXPECT_EQ(v->width, 21);
    EXPECT_EQ(v->height, 68);
    EXPECT_TRUE(h->attrib & AT_RESIZE_W);
    EXPECT_TRUE(v->attrib & AT_RESIZE_H);
}

TEST_F(ScrollBarTest, LayoutPlacesArrowsAndSliderAlongTheTrack) {
    YOBJECT bar = Bar();
    ASSERT_EQ(bar->width, 200);
    SCROLLBAR_SPEC *s = Spec(bar);
    EXPECT_EQ(s->track, 158);
    EXPECT_EQ(s->slider.x, 19);
    EXPECT_EQ(s->slider.width, 19);
    EXPECT_EQ(s->up_box.x, 2);
    EXPECT_EQ(s->up_box.y, 2);
    EXPECT_EQ(s->down_box.x, 181);
    YScrollBarSetPos(bar, 45);
    EXPECT_EQ(s->slider.x, 90);
}

TEST_F(ScrollBarTest, SetPosClampsRoundsAndReportsOnlyChanges) {
    YOBJECT bar = Bar();
    struct Case {
        INT16 incr;
        INT32 asked, got;
    } cases[] = {{1, 95, 90}, {1, -3, 0}, {5, 47, 45}, {5, 3, 0}, {1, 33, 33}};
    for (const Case &c : cases) {
        YScrollBarSetIncr(bar, c.incr);
        YScrollBarSetPos(bar, c.asked);
        EXPECT_EQ(YScrollBarGetPos(bar), c.got) << c.asked << " by " << c.incr;
    }
    // 90, 0, 45, 0, 33: every change reported once
    EXPECT_EQ(log.positions, (std::vector<INT32>{90, 0, 45, 0, 33}));
    YScrollBarSetPos(bar, 33);  // where it is already
    EXPECT_EQ(log.positions.size(), 5u);
}

TEST_F(ScrollBarTest, RangeSettersKeepPositionInRange) {
    YOBJECT bar = Bar();
    YScrollBarSetPos(bar, 80);
    YScrollBarSetMax(bar, 50);  // pos pulled back to 40
    EXPECT_EQ(YScrollBarGetPos(bar), 40);
    YScrollBarSetN(bar, 80);  // n at most max
    EXPECT_EQ(YScrollBarGetN(bar), 50);
    EXPECT_EQ(YScrollBarGetPos(bar), 0);
    YScrollBarSetMax(bar, 0);  // ignored
    YScrollBarSetN(bar, -1);   // ignored
    EXPECT_EQ(YScrollBarGetMax(bar), 50);
    EXPECT_EQ(YScrollBarGetN(bar), 50);
    YScrollBarSetValues(bar, 100, 10, 500);  // taken as given
    EXPECT_EQ(YScrollBarGetPos(bar), 500);
    YScrollBarSetValues(bar, 0, 0, -1);  // only pulled back
    EXPECT_EQ(YScrollBarGetPos(bar), 90);
    EXPECT_EQ(YScrollBarGetMax(bar), 100);
    EXPECT_EQ(YScrollBarGetN(bar), 10);
    YScrollBarSetValues(bar, 0, 0, -7);  // kept
    EXPECT_EQ(YScrollBarGetPos(bar), 90);
}

// What the user does and where the bar stands afterwards: from pos 0 of the
// bar above, a press at x (button), held for ms, then released.
struct PointerCase {
    const char *what;
    int button, x, held_ms;
    INT32 pos;
};

class ScrollBarPointerTest : public ScrollBarTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(ScrollBarPointerTest, PressHoldRelease) {
    const PointerCase &c = GetParam();
    YOBJECT bar = Bar();
    Press(bar, c.x, 10, c.button);
    Wait(c.held_ms);
    Release(c.button);
    Wait(1000);  // nothing more after the release
    EXPECT_EQ(YScrollBarGetPos(bar), c.pos) << c.what;
    EXPECT_FALSE(bar->flags & ST_ACTIVE);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScrollBarPointerTest,
    ::testing::Values(
        // the down arrow: once after 50 ms, again 400 ms later, then every 80 ms;
        // a release before the first step takes that step (a tap is a click)
        PointerCase{"down arrow, quick click", 1, 190, 0, 1},
        PointerCase{"down arrow, 30 ms", 1, 190, 30, 1},
        PointerCase{"down arrow, 60 ms", 1, 190, 60, 1},
        PointerCase{"down arrow, 460 ms", 1, 190, 460, 2},
        PointerCase{"up arrow at 0", 1, 8, 700, 0},
        // the track beside the slider: a page of n at a time
        PointerCase{"track right, quick click", 1, 150, 0, 10},
        PointerCase{"track right, 60 ms", 1, 150, 60, 10},
        PointerCase{"track right, 460 ms", 1, 150, 460, 20},
        PointerCase{"track right, 1500 ms", 1, 150, 1500, 90},
        // the right button centres the slider on the pointer: trunc(100 * (100 - 17 - 9) / 158)
        PointerCase{"right button in the track", 3, 100, 60, 46},
        PointerCase{"right button in the track, quick click", 3, 100, 0, 46},
        PointerCase{"left press on the slider", 1, 25, 600, 0},
        PointerCase{"left press on the slider, quick click", 1, 25, 0, 0}),
    [](const auto &info) { return std::to_string(info.index); });

TEST_F(ScrollBarTest, DragFollowsThePointer) {
    YOBJECT bar = Bar();
    Press(bar, 25, 10);  // grab_off 6: the slider does not jump
    Wait(60);
    EXPECT_EQ(Spec(bar)->grab_off, 6);
    EXPECT_EQ(YScrollBarGetPos(bar), 0);
    MoveTo(bar, 35, 10);  // trunc(100 * (35 - 17 - 6) / 158)
    EXPECT_EQ(YScrollBarGetPos(bar), 7);
    MoveTo(bar, 195, 10);  // past the end of the track: clamped
    EXPECT_EQ(YScrollBarGetPos(bar), 90);
    Release();
    MoveTo(bar, 35, 10);  // released: motion does nothing
    EXPECT_EQ(YScrollBarGetPos(bar), 90);
}

TEST_F(ScrollBarTest, HeldArrowRepeatsUntilReleased) {
    YOBJECT bar = Bar();
    Press(bar, 190, 10);
    Wait(1000);
    // steps at 50 and 450 ms, then one each 80 ms as the 50 ms tick allows
    const INT32 held = YScrollBarGetPos(bar);
    EXPECT_GE(held, 6);
    EXPECT_LE(held, 8);
    Release();
    Wait(500);
    EXPECT_EQ(YScrollBarGetPos(bar), held);
}

void DestroyOnFirst(YOBJECT bar, INT32, void *data) {
    ++*static_cast<int *>(data);
    YObjectDestroy(bar);
}
void CountDestroy(YOBJECT, void *, void *data) { ++*static_cast<int *>(data); }

TEST_F(ScrollBarTest, CallbackMayDestroyTheBarWhileHeld) {
    YOBJECT bar = Bar();
    static int calls, destroyed;  // outlive the test: the window goes at its end
    calls = destroyed = 0;
    YScrollBarSetPosCallback(bar, DestroyOnFirst, &calls);
    YObjectAddDestroyCallback(bar, CountDestroy, &destroyed);
    Press(bar, 190, 10);
    Wait(100);  // the first step, 50 ms after the press
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(destroyed, 1);
    Wait(400);  // no repetition calls the gone bar
    Release();
    Wait(500);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
}

TEST_F(ScrollBarTest, ArrowShowsSunkenWhileHeld) {
    YOBJECT bar = Bar();
    int sx, sy;
    Screen(bar, Spec(bar)->down_box.x, Spec(bar)->down_box.y, &sx, &sy);
    const PlatColor raised = headless_screen_pixel(sx, sy);
    Press(bar, 190, 10);
    EXPECT_NE(headless_screen_pixel(sx, sy), raised);
    Release();
    EXPECT_EQ(headless_screen_pixel(sx, sy), raised);
}

}  // namespace

// A drag or a held arrow whose release never comes to the bar: a window
// that takes the focus cancels it, and a motion with no button held (its
// release went elsewhere) ends it. The slider stays, the repeat stops, and
// a later motion with a button held (pressed elsewhere) moves nothing.
TEST_F(ScrollBarTest, PressesWhoseReleaseGoesElsewhereEnd) {
    YOBJECT bar = Bar();
    Press(bar, 25, 10);
    Wait(60);
    MoveTo(bar, 35, 10);
    ASSERT_EQ(YScrollBarGetPos(bar), 7);
    CancelGrabs();  // as when a new window takes the focus
    MoveTo(bar, 120, 10);
    EXPECT_EQ(YScrollBarGetPos(bar), 7) << "the slider follows a drag that was cancelled";
    Release();

    // a tap on the arrow cancelled before its release: no step
    Press(bar, 190, 10);
    CancelGrabs();
    Release();
    Wait(500);
    EXPECT_EQ(YScrollBarGetPos(bar), 7) << "a cancelled press took its step";

    Press(bar, 190, 10);  // the right arrow, held
    Wait(100);
    const INT32 held = YScrollBarGetPos(bar);
    EXPECT_GT(held, 7);
    // the button is up: its release went elsewhere
    MotionWithNoButton(YShellGetWindow(shell), bar->x + 100, bar->y + 10);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
    Wait(1000);
    EXPECT_EQ(YScrollBarGetPos(bar), held) << "the arrow repeats without a button held";
    Release();
}
