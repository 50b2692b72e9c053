// Presses whose release the plot never gets (an error dialog opened by the
// press itself, a window taking the focus, the window hidden) and fields
// left by every way there is: no drag is left behind, every field and key
// works afterwards, and a field is checked the same way however it is left.
#include "app_fixture.h"

namespace app_test {
namespace {

class InterruptedTest : public AppTest {
protected:
    // The view as four numbers.
    struct View {
        double x1, x2, y1, y2;
        bool operator==(const View &o) const { return x1 == o.x1 && x2 == o.x2 && y1 == o.y1 && y2 == o.y2; }
    };
    static View Now() { return {shown_plot->xmin, shown_plot->xmax, shown_plot->ymin, shown_plot->ymax}; }
    // Every presented pixel of the plot, row by row.
    static std::vector<PlatColor> PlotPixels() {
        std::vector<PlatColor> all;
        for (int y = 0; y <= shown_plot->hsize; y++)
            for (int x = 0; x <= shown_plot->wsize; x++) all.push_back(Plot(x, y));
        return all;
    }

    // Nothing of a drag is left: no grab, no box, the cross-hair; the
    // pointer over the plot changes nothing; a click into g(x) selects it
    // and typed text goes there; Tab then reaches the next field.
    void NothingStuck(const View &view) {
        EXPECT_EQ(MouseGrabOwner(), nullptr) << "the plot keeps the pointer";
        EXPECT_EQ(rubber.zooming, 0) << "a zoom box is being dragged";
        EXPECT_EQ(drawa->cursor, CURSOR_CROSSHAIR);
        MoveTo(drawa, 300, 200);
        MoveTo(drawa, 350, 250);
        EXPECT_TRUE(Now() == view) << "the view moved with nothing held";
        // no box on the plot: every pixel is that of a fresh drawing (a box
        // drawn with exclusive-or is in no colour of the plot's own)
        const std::vector<PlatColor> before = PlotPixels();
        YObjectRedraw(drawa);
        YLoopWhileEvents(0);
        const std::vector<PlatColor> after = PlotPixels();
        std::size_t differ = 0;
        for (std::size_t i = 0; i < before.size(); i++) differ += before[i] != after[i];
        EXPECT_EQ(differ, 0u) << "pixels of a box stay drawn on the plot";
        Click(func2_e, 5, 5);
        EXPECT_TRUE(Selected(func2_e)) << "a click does not reach g(x)";
        YEditSetReplace(func2_e);
        Type("x");
        EXPECT_EQ(Text(func2_e), "x");
        Key("Tab");
        EXPECT_FALSE(Selected(func2_e)) << "Tab does not leave g(x)";
        EXPECT_TRUE(Now() == view);
    }
};

// Answers the dialog on top with Return or with a click on its button.
struct Answer {
    bool with_return;
    int count = 0;
};

void AnswerWith(void *data) {
    Answer *a = static_cast<Answer *>(data);
    ASSERT_GT(n_shells, 1) << "the loop waits with no dialog open";
    a->count++;
    ASSERT_LT(a->count, 50) << "the dialog does not go";
    YOBJECT dialog = shell_list[n_shells - 1];
    if (a->with_return) {
        if (a->count == 1) headless_key_press("Return");
    } else {
        YOBJECT ok = ButtonCaptioned(dialog, " Ok ");
        ASSERT_NE(ok, nullptr);
        ClickObject(ok, ok->width / 2, ok->height / 2);
    }
    headless_advance(50);
}

// The press on the plot takes the selection from f(x), whose check opens
// the error dialog; the dialog takes the release.
TEST_F(InterruptedTest, ErrorDialogOpenedByThePressLeavesNoDrag) {
    for (bool with_return : {true, false}) {
        for (int button : {1, 3}) {
            SCOPED_TRACE(std::string(with_return ? "Return" : "Ok") + ", button " + std::to_string(button));
            Answer answer{with_return};
            headless_set_idle_hook(AnswerWith, &answer);
            TypeInto(func1_e, "sin(");
            ASSERT_EQ(answer.count, 0);
            const View view = Now();
            QuickClick(drawa, 100, 80, button);
            headless_set_idle_hook(nullptr, nullptr);
            EXPECT_EQ(answer.count > 0, true) << "no error dialog";
            EXPECT_EQ(n_shells, 1);
            NothingStuck(view);
        }
    }
}

// The same with the Shift-drag that moves the view: it ends where it began.
TEST_F(InterruptedTest, ErrorDialogOpenedByAShiftPressLeavesTheViewAlone) {
    Answer answer{true};
    headless_set_idle_hook(AnswerWith, &answer);
    TypeInto(func1_e, "sin(");
    const View view = Now();
    headless_key("Shift", true);
    QuickClick(drawa, 100, 80);
    MoveTo(drawa, 200, 150);
    headless_key("Shift", false);
    YLoopWhileEvents(0);
    headless_set_idle_hook(nullptr, nullptr);
    EXPECT_GT(answer.count, 0);
    NothingStuck(view);
}

// The second way in: g(x) holds a refused expression, Return in f(x) hands
// the keys on to g(x), and a click on the plot raises g's error.
TEST_F(InterruptedTest, RefusedGAndAClickOnThePlot) {
    DialogSeen seen{" Ok "};
    headless_set_idle_hook(AnswerDialog, &seen);
    Enter(func2_e, "cos(");
    ASSERT_EQ(seen.count, 1);
    // f(x) holds a refused text too: a click into it leaves g(x), which says
    // its message again, while f(x), only entered, says nothing
    YEditSetTextExt(func1_e, "sin(", 0, 0);
    Click(func1_e, 5, 5);
    ASSERT_EQ(seen.count, 2);
    EXPECT_EQ(seen.lines, std::vector<std::string>{"Error in function g:\nBrackets Error : ("});
    ASSERT_TRUE(Selected(func1_e));
    YEditSetReplace(func1_e);
    Type("sin(x)");
    Key("Return");
    ASSERT_EQ(seen.count, 2);
    ASSERT_TRUE(Selected(func2_e));
    const View view = Now();
    QuickClick(drawa, 100, 80);
    headless_set_idle_hook(nullptr, nullptr);
    EXPECT_EQ(seen.count, 3) << "g's error is not shown";
    EXPECT_EQ(seen.lines, std::vector<std::string>{"Error in function g:\nBrackets Error : ("});
    NothingStuck(view);
}

// A drag that another window interrupts: a window that takes the focus, the
// main window losing the focus or being hidden. The drag ends with nothing
// done, and the plot takes the next drag as usual.
TEST_F(InterruptedTest, DragsInterruptedFromOutsideEndWithNothingDone) {
    Enter(func1_e, "sin(x)");
    const struct {
        const char *what;
        void (*interrupt)();
    } ways[] = {
        {"a dialog opened", [] { YMessageDialog("Error", "meanwhile", " Ok ", nullptr); }},
        {"the focus gone", [] {
             FocusEvent(YShellGetWindow(mainshell), E_FOCUS_OUT);
             FocusEvent(YShellGetWindow(mainshell), E_FOCUS_IN);
         }},
        {"the window hidden", [] {
             YShellUnrealize(mainshell);
             YLoopWhileEvents(0);
             YShellRealize(mainshell);
             YLoopWhileEvents(0);
         }},
    };
    for (const auto &way : ways) {
        for (bool shift : {false, true}) {
            SCOPED_TRACE(std::string(way.what) + (shift ? ", Shift-drag" : ", zoom box"));
            const View view = Now();
            Answer answer{false};
            headless_set_idle_hook(AnswerWith, &answer);
            if (shift) headless_key("Shift", true);
            Press(drawa, 100, 80);
            MoveTo(drawa, 200, 150);
            way.interrupt();
            YLoopWhileEvents(0);
            MoveTo(drawa, 250, 200);
            Release();
            if (shift) headless_key("Shift", false);
            YLoopWhileEvents(0);
            headless_set_idle_hook(nullptr, nullptr);
            EXPECT_TRUE(Now() == view) << "the interrupted drag changed the view";
            NothingStuck(view);
            // the next drag zooms
            Drag(100, 50, 300, 200);
            EXPECT_FALSE(Now() == view);
            const VIEW_RANGES back{view.x1, view.x2, view.y1, view.y2, 0};
            GoToView(&back);
        }
    }
}

// Leaving f(x) by any means checks it, with the same message.
TEST_F(InterruptedTest, LeavingAFunctionFieldAnyWayChecksIt) {
    const struct {
        const char *how;
        void (*leave)();
    } ways[] = {
        {"Tab", [] { Key("Tab"); }},
        {"a click into g(x)", [] { Click(func2_e, 5, 5); }},
        {"a click on the plot", [] { Click(drawa, 100, 80); }},
        {"a click on the lock", [] { Click(y_x_tb, 5, 5); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        for (bool entered_before : {false, true}) {
            SCOPED_TRACE(entered_before ? "after Return refused it" : "typed only");
            DialogSeen seen{" Ok "};
            headless_set_idle_hook(AnswerDialog, &seen);
            TypeInto(func1_e, "sin(x)+x1");
            if (entered_before) {
                Key("Return");
                ASSERT_EQ(seen.count, 1);
                seen.count = 0;
            }
            const bool locked = shown_plot->y_locked;
            way.leave();
            headless_set_idle_hook(nullptr, nullptr);
            EXPECT_EQ(seen.count, 1) << "no message";
            EXPECT_EQ(seen.lines, std::vector<std::string>{"Error in function f:\nUnknown Function : +x1"});
            EXPECT_EQ(YIsEditValidated(func1_e), 0);
            EXPECT_EQ(MouseGrabOwner(), nullptr);
            if (shown_plot->y_locked != locked) Click(y_x_tb, 5, 5);
            // an expression that compiles is compiled on the way out
            TypeInto(func1_e, "sin(x)");
            way.leave();
            EXPECT_EQ(YIsEditValidated(func1_e), 1);
            if (shown_plot->y_locked != locked) Click(y_x_tb, 5, 5);
        }
    }
}

}  // namespace
}  // namespace app_test
