// Popup and label help: the times kept, one record and one popup per
// object, the popup shown after its delay near the pointer and hidden on
// leave, press and time-out, and label help following the pointer.
#include <cstring>

#include "core/help.h"
#include "toolkit_fixture.h"

namespace {

// Walks the object's whole callback list and adds one for each node whose function matches, so a
// result above 1 means the same callback was registered more than once.
int CountCallbacks(YOBJECT o, YCallbackProc func) {
    int n = 0;
    for (CB_NODE *c = o->callbacks; c; c = c->next) n += c->func == func;
    return n;
}

class HelpTest : public HeadlessToolkitTest {
protected:
    HelpTest() : HeadlessToolkitTest("more") {}

    // Two push buttons share a column form, and the label beside them on the shell is the target
    // that label help writes into.
    void SetUp() override {
        HeadlessToolkitTest::SetUp();
        YOBJECT row = YCreateColForm(shell);
        a = YCreatePButton(row, "  first  ", 0);
        b = YCreatePButton(row, "  second  ", 0);
        status = YCreateLabel(shell, "ready", 0);
    }
    // Draining pending events with YLoopWhileEvents(0) finishes realizing the shell, so the
    // pointer moves that follow land on mapped windows.
    void Realize() {
        YShellRealizeXY(shell, 100, 100);
        YLoopWhileEvents(0);
    }

    YOBJECT a = nullptr, b = nullptr, status = nullptr;
};

// Delays of 0 and 32000 are kept while -5 and 32001 come back as 500; durations of 1001 and 32000
// are kept while 1000 and 32001 come back as 5000.
TEST_F(HelpTest, TimesOutOfRangeTakeTheirDefaults) {
    struct Case {
        INT16 delay, duration, want_delay, want_duration;
    } cases[] = {
        {-5, 1000, 500, 5000}, {0, 1001, 0, 1001}, {32000, 32000, 32000, 32000}, {32001, 32001, 500, 5000},
    };
    for (const Case &c : cases) {
        YObjectSetPopupHelp(a, "tip", c.delay, c.duration);
        ASSERT_NE(a->help, nullptr);
        EXPECT_EQ(a->help->delay, c.want_delay) << c.delay;
        EXPECT_EQ(a->help->duration, c.want_duration) << c.duration;
    }
}

// Repeated setters must reuse the object's single help record and popup window, replacing only the
// texts.
TEST_F(HelpTest, SecondCallsKeepOneWindowOneRecordAndOneDestroyCallback) {
    YObjectSetLabelHelp(a, "status a", status);
    HELP_REC *rec = a->help;
    YObjectSetPopupHelp(a, "one", 100, 2000);
    YOBJECT popup = a->help->popup;
    YObjectSetPopupHelp(a, "two", 200, 3000);
    YObjectSetLabelHelp(a, "status a2", status);
    EXPECT_EQ(a->help, rec);
    EXPECT_EQ(a->help->popup, popup);
    EXPECT_STREQ(YLabelValue(a->help->popup_label), "two");
    EXPECT_STREQ(a->help->label_text, "status a2");
    EXPECT_EQ(CountCallbacks(a, PopupHelpCB), 1);
    EXPECT_EQ(CountCallbacks(a, LabelHelpCB), 1);
    EXPECT_EQ(CountCallbacks(a, HelpDestroyCB), 1);
}

// The second motion resets the 500 ms wait, so at 490 ms after it nothing shows, and 560 ms after
// it the next tick has fired; the popup's corner is then the pointer's screen position plus 8
// across and 10 down.
TEST_F(HelpTest, PopupShowsAfterItsDelayNearThePointerAndHidesOnPress) {
    YObjectSetPopupHelp(a, "press me", 500, 2000);
    Realize();
    YOBJECT popup = a->help->popup;
    MoveTo(a, 10, 5);
    Wait(300);
    MoveTo(a, 12, 6);  // motion restarts the wait
    Wait(490);
    EXPECT_FALSE(Shown(popup));
    Wait(70);  // timeouts fire on the 50 ms tick
    ASSERT_TRUE(Shown(popup));
    int sx, sy;
    Screen(a, 12, 6, &sx, &sy);
    EXPECT_EQ(popup->x, sx + 8);
    EXPECT_EQ(popup->y, sy + 10);
    EXPECT_STREQ(YLabelValue(a->help->popup_label), "press me");
    // The press both hides the popup and clears the pending timeout; the release afterwards leaves
    // no button held for later events.
    headless_button(1, true);
    YLoopWhileEvents(0);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(a->help->timeout, 0u);
    headless_button(1, false);
    YLoopWhileEvents(0);
}

// With delay 100, a 160 ms wait covers the delay plus one 50 ms tick; at 1400 ms after showing the
// 1500 ms duration has not run out, while 160 ms more passes it.
TEST_F(HelpTest, PopupHidesOnLeaveAndAfterItsDuration) {
    YObjectSetPopupHelp(a, "tip", 100, 1500);
    Realize();
    YOBJECT popup = a->help->popup;
    MoveTo(a, 10, 5);
    Wait(160);
    ASSERT_TRUE(Shown(popup));
    MoveTo(b, 10, 5);  // leaving hides it at once
    EXPECT_FALSE(Shown(popup));
    Wait(300);
    EXPECT_FALSE(Shown(popup));

    MoveTo(a, 10, 5);
    Wait(160);
    ASSERT_TRUE(Shown(popup));
    Wait(1400);
    EXPECT_TRUE(Shown(popup));
    Wait(160);
    EXPECT_FALSE(Shown(popup));
    MoveTo(a, 11, 5);  // after the time-out motion does nothing until the next enter
    Wait(300);
    EXPECT_FALSE(Shown(popup));
}

// Events go straight to the object, bypassing the pointer; if the second enter left a timer that
// the leave did not cancel, the popup would show within the 300 ms wait.
TEST_F(HelpTest, TwoEntersWithoutLeaveLeaveNoStrayWait) {
    YObjectSetPopupHelp(a, "tip", 100, 2000);
    Realize();
    YEvent ev{};
    ev.mouse.type = E_ENTER;
    YDispatchObjEvent(a, &ev);
    YDispatchObjEvent(a, &ev);
    ev.mouse.type = E_LEAVE;
    YDispatchObjEvent(a, &ev);
    Wait(300);
    EXPECT_FALSE(Shown(a->help->popup));
}

// Entering a or b writes that object's label text into status, and leaving b for status, which has
// no help of its own, empties it.
TEST_F(HelpTest, LabelFollowsThePointer) {
    YObjectSetLabelHelp(a, "the first button", status);
    YObjectSetLabelHelp(b, "the second button", status);
    Realize();
    MoveTo(a, 5, 5);
    EXPECT_STREQ(YLabelValue(status), "the first button");
    MoveTo(b, 5, 5);
    EXPECT_STREQ(YLabelValue(status), "the second button");
    MoveTo(status, 2, 2);
    EXPECT_STREQ(YLabelValue(status), "");
    // a changed text shows from the next enter on
    YObjectChangeHelpText(b, "a much longer text than the first one it replaces");
    MoveTo(b, 5, 5);
    EXPECT_STREQ(YLabelValue(status), "a much longer text than the first one it replaces");
}

// Only popup help exists on a, so the label-only change leaves label_text null and the combined
// change reaches the popup; b has no record, and no record is created for it.
TEST_F(HelpTest, ChangesActOnlyOnTheKindsPresent) {
    YObjectSetPopupHelp(a, "popup", 0, 0);
    YObjectChangeLabelHelpText(a, "label");  // no label help: nothing
    EXPECT_EQ(a->help->label_text, nullptr);
    YObjectChangeHelpText(a, "both");
    EXPECT_STREQ(YLabelValue(a->help->popup_label), "both");
    YObjectChangeHelpText(b, "none");  // no help at all
    EXPECT_EQ(b->help, nullptr);
}

// The window handle is taken before destroying, since a's help record goes with it; 2500 ms
// outlasts the 2000 ms duration, so a timeout left behind would have fired.
TEST_F(HelpTest, DestroyingTheObjectTakesItsPopupAndPendingTimeoutAlong) {
    YObjectSetPopupHelp(a, "tip", 100, 2000);
    YObjectSetLabelHelp(a, "status", status);
    Realize();
    MoveTo(a, 10, 5);
    Wait(160);
    ASSERT_TRUE(Shown(a->help->popup));
    const Window popup_window = YShellGetWindow(a->help->popup);
    YObjectDestroy(a);
    YLoopWhileEvents(0);
    EXPECT_EQ(ShellOfWindow(popup_window), nullptr);
    Wait(2500);  // the hide timeout went with the record: nothing fires on freed memory
}

}  // namespace
