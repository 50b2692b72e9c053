// A press that takes the keyboard from a field makes the field check its
// text, and the check may destroy the very widget pressed (a row that goes
// with the field's new text). Whatever kind it is, the press ends there:
// no grab, no capture, no timeout left to a widget that is gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "toolkit_fixture.h"

namespace {

class PressDestroysTest : public HeadlessToolkitTest {
protected:
    PressDestroysTest() : HeadlessToolkitTest("press") {}

    // Leaving the guard field destroys the row of widgets below it.
    static void DestroyRowCB(YOBJECT, void *call_data, void *client) {
        EDIT_VAL *pev = static_cast<EDIT_VAL *>(call_data);
        YOBJECT *row = static_cast<YOBJECT *>(client);
        pev->text_validated = 1;
        if (*row) YObjectDestroy(*row);
        *row = nullptr;
    }
    static void InputCB(YOBJECT, void *, void *) {}
};

TEST_F(PressDestroysTest, EveryKindOfWidgetDestroyedByItsOwnPress) {
    struct Case {
        const char *name;
        std::function<YOBJECT(YOBJECT)> make;
        int button;
    };
    const Case cases[] = {
        {"edit field", [](YOBJECT f) { return YCreateEdit(f, "text", 10, 0); }, 1},
        {"push button", [](YOBJECT f) { return YCreatePButton(f, "Push", 0); }, 1},
        {"toggle button", [](YOBJECT f) { return YCreateTButton(f, "Toggle", 0); }, 1},
        {"draw area",
         [](YOBJECT f) {
             YOBJECT a = YCreateDrawArea(f, 60, 30);
             YDrawAreaSetInputCallback(a, InputCB, nullptr);
             return a;
         },
         1},
    };
    YOBJECT guard = YCreateEdit(shell, "guard", 20, 0);
    YOBJECT row = nullptr;
    YEditSetValCallback(guard, DestroyRowCB, &row);
    YOBJECT holder = YCreateRowForm(shell);
    YShellRealize(shell);
    YLoopWhileEvents(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        row = YCreateRowForm(holder);
        YOBJECT w = c.make(row);
        YObjectResize(holder, -1, -1);
        YLoopWhileEvents(0);
        // the guard holds the keyboard with a change not yet checked
        Click(guard, 4, 4);
        Type("x");
        ASSERT_NE(row, nullptr);
        Press(w, 5, 5, c.button);
        EXPECT_EQ(row, nullptr) << "the check ran and destroyed the row";
        EXPECT_EQ(MouseGrabOwner(), nullptr);
        EXPECT_EQ(plat_capture_window(), 0u);
        // the hand moves on and lets go; time passes for any repeat
        MoveTo(guard, 8, 4);
        MoveTo(holder, 2, 2);
        Release(c.button);
        Wait(600);
        EXPECT_EQ(MouseGrabOwner(), nullptr);
        EXPECT_EQ(grab_depth, 0);
    }
}

// A grab taken by an object on its way out is refused; one held by an
// object destroyed goes with it, and the capture to the grab below.
TEST_F(PressDestroysTest, AGrabNeverOutlivesItsObject) {
    YOBJECT a = YCreatePButton(shell, "a", 0), b = YCreatePButton(shell, "b", 0);
    YShellRealize(shell);
    YLoopWhileEvents(0);
    SetMouseGrab(a);
    SetMouseGrab(b);
    YObjectDestroy(b);
    EXPECT_EQ(MouseGrabOwner(), a);
    EXPECT_EQ(grab_depth, 1);
    EXPECT_EQ(plat_capture_window(), YShellGetWindow(shell));
    YObjectDestroy(a);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
    EXPECT_EQ(grab_depth, 0);
    EXPECT_EQ(plat_capture_window(), 0u);
}

}  // namespace
