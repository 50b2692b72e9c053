// Message dialogs: buttons and lines as given, the pressed button's index,
// modal refusal of the other windows, texts cut at the limit, and a picture
// of a dialog over a window against a reference image.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "core/route.h"
#include "scroll_fixture.h"
#include "widgets/label.h"
#include "widgets/push_button.h"

namespace {

// What the idle hook saw of the dialog, and what it does: press a button.
struct Answer {
    int button = 0;              // index of the button to press
    bool click_main_first = false;
    bool close_first = false;      // Alt+F4 to the dialog first
    YOBJECT main_probe = nullptr;  // clicked (and must hear nothing) first
    std::vector<std::string> lines, captions;
    std::string title;
    int calls = 0;
    std::function<void()> before;  // extra look at the screen, once
};

void AnswerHook(void *data) {
    Answer *a = static_cast<Answer *>(data);
    ASSERT_GT(n_shells, 0);
    YOBJECT dialog = shell_list[n_shells - 1];
    if (a->calls++ == 0) {
        char title[256];
        YShellGetTitle(dialog, title);
        a->title = title;
        std::vector<YOBJECT> labels, buttons;
        Collect(dialog, T_LABEL, &labels);
        Collect(dialog, T_PBUTTON, &buttons);
        for (YOBJECT l : labels) a->lines.push_back(YLabelValue(l));
        for (YOBJECT b : buttons) a->captions.push_back(PButtonSpecOf(b)->text);
        if (a->before) a->before();
        if (a->close_first) {
            headless_key_press("Alt+F4");
            return;
        }
        if (a->click_main_first) {
            ClickObject(a->main_probe, 5, 5);
            return;
        }
    }
    std::vector<YOBJECT> buttons;
    Collect(dialog, T_PBUTTON, &buttons);
    ASSERT_LT(a->button, int(buttons.size()));
    ClickObject(buttons[std::size_t(a->button)], 4, 4);
}

struct Clicks {
    int count = 0;
};

void CountClick(YOBJECT, void *call_data, void *data) {
    if (static_cast<YEvent *>(call_data)->type == E_BUTTON_PRESS) ++static_cast<Clicks *>(data)->count;
}

class DialogTest : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        main_probe = YCreateDrawArea(shell, 300, 200);
        YDrawAreaSetInputCallback(main_probe, CountClick, &clicks);
        Realize();
        headless_set_idle_hook(AnswerHook, &answer);
        answer.main_probe = main_probe;
    }
    YOBJECT main_probe = nullptr;
    Clicks clicks;
    Answer answer;
};

TEST_F(DialogTest, ReturnsThePressedButtonWithCaptionsInOrder) {
    for (int pressed = 0; pressed < 3; ++pressed) {
        answer = {};
        answer.button = pressed;
        EXPECT_EQ(YMessageDialog("Question", "Go on?", "Yes", "No", "Cancel", nullptr), pressed);
        EXPECT_EQ(answer.captions, (std::vector<std::string>{"Yes", "No", "Cancel"}));
        EXPECT_EQ(answer.title, "Question");
    }
    EXPECT_EQ(n_shells, 1);  // every dialog is gone again
}

TEST_F(DialogTest, TextLinesAndButtonListAsIFA) {
    EXPECT_EQ(YMessageDialog("t", "a|b", " Ok ", nullptr), 0);
    EXPECT_EQ(answer.lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(answer.captions, (std::vector<std::string>{" Ok "}));
    answer = {};
    answer.button = 1;
    EXPECT_EQ(IFA("t", "Error in function f:\nmissing )", "Yes|No"), 1);
    EXPECT_EQ(answer.lines, (std::vector<std::string>{"Error in function f:\nmissing )"}));
    EXPECT_EQ(answer.captions, (std::vector<std::string>{"Yes", "No"}));
    answer = {};
    EXPECT_EQ(IFA("t", "", "Ok"), 0);  // an empty text still gives one line
    EXPECT_EQ(answer.lines, (std::vector<std::string>{""}));
}

TEST_F(DialogTest, ClicksOnTheMainWindowBeepAndDoNothing) {
    answer.click_main_first = true;
    const int beeps = headless_beep_count();
    EXPECT_EQ(YMessageDialog("Modal", "Wait", " Ok ", nullptr), 0);
    EXPECT_EQ(answer.calls, 2);  // the click on the main window did not end it
    EXPECT_EQ(clicks.count, 0);
    EXPECT_GE(headless_beep_count(), beeps + 1);
    // afterwards the main window takes clicks again
    headless_set_idle_hook(nullptr, nullptr);
    ClickObject(main_probe, 5, 5);
    YLoopWhileEvents(0);
    EXPECT_EQ(clicks.count, 1);
}

// A close of a box that offers one answer gives that answer, as its button
// would; a box of more answers only beeps and stays open.
TEST_F(DialogTest, WindowCloseAnswersOneButtonAndOnlyBeepsWithMore) {
    struct Case {
        const char *buttons;
        int pressed;  // the button pressed when the close leaves the box open
        int result, calls, beeps;
    } cases[] = {
        {"Ok", 0, 0, 1, 0},
        {"Yes|No", 1, 1, 2, 1},
        {"Yes|No|Cancel", 0, 0, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.buttons);
        answer = {};
        answer.close_first = true;
        answer.button = c.pressed;
        const int beeps = headless_beep_count();
        EXPECT_EQ(IFA("Close", "Try to close me", c.buttons), c.result);
        EXPECT_EQ(answer.calls, c.calls);  // 2: still open after Alt+F4
        EXPECT_EQ(headless_beep_count(), beeps + c.beeps);
        EXPECT_EQ(n_shells, 1) << "the dialog is gone";
    }
}

TEST_F(DialogTest, DialogIsCentredOverTheWindow) {
    answer.before = [&] {
        YOBJECT d = shell_list[n_shells - 1];
        EXPECT_NEAR(d->x + d->width / 2, shell->x + shell->width / 2, 1);
        EXPECT_NEAR(d->y + d->height / 2, shell->y + shell->height / 2, 1);
    };
    IFA("Centre", "Over the window", "Ok");
}

// Window managers keep a window above the one it belongs to: a dialog
// belongs to the window it is centred over, a plain second window (a help
// text) to the main window; raising that one keeps both above it.
TEST_F(DialogTest, DialogAndSecondWindowBelongToTheWindowsBelow) {
    const Window main_w = YShellGetWindow(shell);
    EXPECT_EQ(plat_window_owner(main_w), 0u);
    YOBJECT help = YCreateShell("Help", 0);
    YCreateLabel(help, "text", 7);
    YShellRealize(help);
    const Window help_w = YShellGetWindow(help);
    EXPECT_EQ(plat_window_owner(help_w), main_w);
    answer.before = [&] {
        const Window dialog_w = YShellGetWindow(shell_list[n_shells - 1]);
        EXPECT_EQ(plat_window_owner(dialog_w), help_w);
        plat_window_raise(main_w);
        PlatWindow z[8];
        const int n = plat_window_zorder(z, 8);
        ASSERT_EQ(n, 3);
        EXPECT_EQ(z[0], main_w);
        EXPECT_EQ(z[1], help_w);
        EXPECT_EQ(z[2], dialog_w);
    };
    EXPECT_EQ(IFA("Owned", "Above", "Ok"), 0);
    YShellDestroy(help);
}

TEST_F(DialogTest, TextAndButtonsLongerThanTheLimitAreCut) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line" + std::to_string(i) + "|";
    std::string buttons;
    for (int i = 0; i < 60; ++i) buttons += (i ? "|b" : "b") + std::to_string(i);
    answer.button = 0;
    EXPECT_EQ(IFA("Long", text.c_str(), buttons.c_str()), 0);
    std::string shown;
    for (std::size_t i = 0; i < answer.lines.size(); ++i) shown += (i ? "|" : "") + answer.lines[i];
    EXPECT_EQ(shown, text.substr(0, 255));
    std::string captions;
    for (std::size_t i = 0; i < answer.captions.size(); ++i) captions += (i ? "|" : "") + answer.captions[i];
    EXPECT_EQ(captions, buttons.substr(0, 255));
    // the same list given caption by caption is cut the same way
    std::vector<std::string> many(80, "Button");
    answer = {};
    EXPECT_EQ(YMessageDialog("Long", "x", many[0].c_str(), many[1].c_str(), many[2].c_str(), many[3].c_str(),
                             many[4].c_str(), many[5].c_str(), many[6].c_str(), many[7].c_str(), many[8].c_str(),
                             many[9].c_str(), many[10].c_str(), many[11].c_str(), many[12].c_str(),
                             many[13].c_str(), many[14].c_str(), many[15].c_str(), many[16].c_str(),
                             many[17].c_str(), many[18].c_str(), many[19].c_str(), many[20].c_str(),
                             many[21].c_str(), many[22].c_str(), many[23].c_str(), many[24].c_str(),
                             many[25].c_str(), many[26].c_str(), many[27].c_str(), many[28].c_str(),
                             many[29].c_str(), many[30].c_str(), many[31].c_str(), many[32].c_str(),
                             many[33].c_str(), many[34].c_str(), many[35].c_str(), many[36].c_str(),
                             many[37].c_str(), many[38].c_str(), many[39].c_str(), nullptr),
              0);
    std::size_t total = 0;
    for (const std::string &c : answer.captions) total += c.size() + 1;
    EXPECT_EQ(total - 1, 255u);  // 36 whole captions and the first 3 letters of one more
    EXPECT_EQ(answer.captions.back(), "But");
}

TEST_F(DialogTest, ColourIsKeptForLaterDialogs) {
    INT16 r, g, b;
    YGetMessageDialogRGB(&r, &g, &b);
    EXPECT_EQ(r, 112);
    EXPECT_EQ(g, 112);
    EXPECT_EQ(b, 80);
    YSetMessageDialogRGB(0, 0, 128);
    answer.before = [&] {
        YOBJECT d = shell_list[n_shells - 1];
        CARD16 cr, cg, cb;
        YQueryColor(YObjectBackgroundColor(d), &cr, &cg, &cb);
        EXPECT_EQ(cb, 128);
        EXPECT_EQ(cr, 0);
    };
    IFA("Blue", "dark blue", "Ok");
    YGetMessageDialogRGB(&r, &g, &b);
    EXPECT_EQ(b, 128);
    YSetMessageDialogRGB(112, 112, 80);
}

}  // namespace
