// Toggle buttons: the state changes on the press and is reported with the
// new value, keys, sizes, the indicator's look, bevel and colour changes.
#include <algorithm>
#include <vector>

#include "basic_fixture.h"
#include "widgets/toggle_button.h"

namespace {

// Appends each reported state to the vector passed as callback data, so a test can compare the
// whole sequence of reports in order.
void StateCB(YOBJECT, INT32 state, void *data) { static_cast<std::vector<int> *>(data)->push_back(state); }

class TButtonTest : public BasicTest {
protected:
    // The toggle sits in its own row form with its reports going to states; the draw area in a
    // second row form gives the pointer somewhere off the button and gives Tab another target.
    void SetUp() override {
        BasicTest::SetUp();
        form = YCreateRowForm(shell);
        button = YCreateTButton(form, "Y/X=1", font);
        YTButtonSetCallback(button, StateCB, &states);
        away = YCreateDrawArea(YCreateRowForm(shell), 60, 40);
    }
    TBUTTON_SPEC *Spec() const { return TButtonSpecOf(button); }
    // The colour in the middle of the indicator square.
    PlatColor IndicatorFill() const {
        // d is the side of the indicator square: the button height less the vertical margin and
        // one pixel on each side. For example, height 20 and v_margin 2 give d = 14, so the
        // sampled centre is (h_margin + 7, 3 + 7).
        const int d = button->height - 2 * (Spec()->v_margin + 1);
        return Pixel(button, Spec()->h_margin + d / 2, Spec()->v_margin + 1 + d / 2);
    }

    YOBJECT form = nullptr, button = nullptr, away = nullptr;
    std::vector<int> states;
};

}  // namespace

TEST_F(TButtonTest, SizeAtCreationAndAfterLayout) {
    const INT16 t = YTextHeight(nullptr, font), w = YTextWidth("Y/X=1", font);
    EXPECT_EQ(button->width, w + 2 * t + 8);
    EXPECT_EQ(button->height, t + 4);
    AutoSize(button);
    EXPECT_EQ(button->height, t + 4);
    // After AutoSize the indicator counts as t + 4 on each side, so the width grows by 8 while the
    // height stays. With t = 12 and w = 40 the size goes from 72x16 at creation to 80x16.
    EXPECT_EQ(button->width, w + 8 + 2 * (t + 4));
    struct Case {
        INT16 w, h, want_w, want_h;
    } cases[] = {
        {10, INT16(t - 6), button->width, INT16(t + 4)},  // too small: natural height, old width
        {INT16(w + 2 * t + 1), INT16(t + 14), INT16(w + 2 * t + 1), INT16(t + 14)},
    };
    // A requested height below the natural one leaves the old width and the natural height; a
    // larger request is taken exactly as given.
    for (const Case &c : cases) {
        ResizeTo(button, c.w, c.h);
        EXPECT_EQ(button->width, c.want_w);
        EXPECT_EQ(button->height, c.want_h);
    }
}

TEST_F(TButtonTest, ClickSwitchesOnThePressAndReportsTheNewState) {
    // The button is realized first, so IndicatorFill has drawn pixels to sample.
    Realize();
    const PlatColor off_fill = IndicatorFill();
    EXPECT_EQ(off_fill, Rgb(button->bgc));
    // The state switches and is reported on the press itself, before any release.
    Press(button, 5, 5);
    EXPECT_EQ(states, std::vector<int>{1});
    EXPECT_EQ(YTButtonGetActivationStatus(button), 1);
    EXPECT_EQ(IndicatorFill(), Rgb(Spec()->on_fill));
    // the shades trade places: sunken
    EXPECT_EQ(button->light_c, Spec()->off_dark);
    // Releasing with the pointer off the button reports nothing further, and the toggle stays on.
    MoveTo(away, 5, 5);
    Release();
    EXPECT_EQ(states, std::vector<int>{1});
    Click(button, 5, 5);
    EXPECT_EQ(states, (std::vector<int>{1, 0}));
    EXPECT_EQ(IndicatorFill(), off_fill);
    // Once the click is over, no widget still holds the mouse grab.
    EXPECT_EQ(MouseGrabOwner(), nullptr);
}

TEST_F(TButtonTest, KeysSwitchOrMoveTheSelection) {
    YOBJECT second = YCreateTButton(form, "second", font);
    Realize();
    YSelectObject(button);
    // space, Return and KP_Enter each switch the toggle. Down and Up then move the selection to
    // the next and previous toggle in the form.
    Key("space");
    Key("Return");
    Key("KP_Enter");
    EXPECT_EQ(states, (std::vector<int>{1, 0, 1}));
    Key("Down");
    EXPECT_TRUE(second->flags & ST_SELECTED);
    Key("Up");
    EXPECT_TRUE(button->flags & ST_SELECTED);
    // An input callback is set on the draw area before Tab, and Tab then moves the selection to
    // it.
    YDrawAreaSetInputCallback(away, [](YOBJECT, void *, void *) {}, nullptr);
    Key("Tab");
    EXPECT_TRUE(away->flags & ST_SELECTED);
    // None of the selection moves switched the toggle.
    EXPECT_EQ(states.size(), 3u);
}

TEST_F(TButtonTest, ProgramSwitchesCallBackEvenWithoutAChange) {
    // Each call from the program is reported, even one that repeats the current value, giving 1,
    // 1, 0.
    YTButtonSetActivationStatus(button, 1);
    YTButtonSetActivationStatus(button, 1);
    YTButtonSetActivationStatus(button, 0);
    EXPECT_EQ(states, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(YTButtonGetActivationStatus(button), 0);
}

TEST_F(TButtonTest, InsensitiveButtonIgnoresTheUserButNotTheProgram) {
    Realize();
    YSelectObject(button);
    // Only the form is made insensitive; the button takes that over from its parent.
    YObjectSetSensitivity(form, 0);  // inherited
    Click(button, 5, 5);
    Key("space");
    EXPECT_TRUE(states.empty());
    // Activation from the program still switches the toggle and reports it.
    YTButtonActivate(button);
    EXPECT_EQ(states, std::vector<int>{1});
}

TEST_F(TButtonTest, BevelThicknessOnlyInRangeAndUntilTheNextSwitch) {
    // A thickness of 12 is refused and leaves in_thick at 0, while 4 is taken. The shadow stays
    // none either way.
    YObjectSetShadow(button, SHADOW_OUT, 12, 0);
    EXPECT_EQ(button->in_thick, 0);
    YObjectSetShadow(button, SHADOW_OUT, 4, 0);
    EXPECT_EQ(button->in_thick, 4);
    EXPECT_EQ(button->shadow, SHADOW_NONE);
    // Switching the toggle puts in_thick back to the spec's on_thick.
    YTButtonActivate(button);
    EXPECT_EQ(button->in_thick, Spec()->on_thick);
}

TEST_F(TButtonTest, TakesTheColoursOfItsForm) {
    YObjectSetBackgroundRGB(form, 0, 0, 160);
    YObjectSetForegroundRGB(form, 255, 255, 0);
    YOBJECT b = YCreateTButton(form, "blue", font);
    EXPECT_EQ(Rgb(b->bgc), Rgb(form->bgc));
    EXPECT_EQ(Rgb(b->fgc), Rgb(form->fgc));
}

TEST_F(TButtonTest, RecolouredWhileOnKeepsTheOnLook) {
    Realize();
    YTButtonActivate(button);
    YObjectSetBackgroundRGB(button, 0, 128, 0);
    EXPECT_EQ(YTButtonGetActivationStatus(button), 1);
    EXPECT_EQ(button->light_c, Spec()->on_light);
    EXPECT_EQ(IndicatorFill(), Rgb(Spec()->on_fill));
    YTButtonDeactivate(button);
    EXPECT_EQ(IndicatorFill(), Rgb(button->bgc));
}

TEST_F(TButtonTest, IndicatorIsABevelledSquareWithAFill) {
    Realize();
    // k is the bevel width, min((d + 1) / 4, 3). With d = 14, k = 3, so the fill runs from x0 + 3
    // to x0 + 10. With d = 7, k = 2.
    const int x0 = Spec()->h_margin, y0 = Spec()->v_margin + 1;
    const int d = button->height - 2 * (Spec()->v_margin + 1);
    const int k = std::min((d + 1) / 4, 3);
    ASSERT_GT(d - 2 * k, 1);
    struct Spot {
        int x, y;
        bool on_fill;  // inside the fill
        bool light;    // else: in the light (or dark) edge of the off look
    };
    const Spot spots[] = {
        {x0 + k, y0 + k, true, false},
        {x0 + d - k - 1, y0 + d - k - 1, true, false},
        {x0, y0 + d / 2, false, true},       // left edge
        {x0 + d / 2, y0, false, true},       // top edge
        {x0 + d, y0 + d / 2, false, false},  // right edge
        {x0 + d / 2, y0 + d, false, false},  // bottom edge
    };
    for (int on = 0; on < 2; ++on) {
        YTButtonSetActivationStatus(button, INT16(on));
        for (const Spot &s : spots) {
            PlatColor want;
            if (s.on_fill)
                want = Rgb(on ? Spec()->on_fill : button->bgc);
            else  // switched on, the shades trade places
                want = Rgb((s.light != bool(on)) ? Spec()->off_light : Spec()->off_dark);
            EXPECT_EQ(Pixel(button, s.x, s.y), want) << "on " << on << " at " << s.x << "," << s.y;
        }
    }
    // the fill stops where the bevel starts
    EXPECT_NE(Pixel(button, x0 + k - 1, y0 + d / 2), Rgb(button->bgc));
}

// On a palette display every colour has a reference count, and a double
// free shows a message box.
class TButtonPaletteTest : public TButtonTest {
protected:
    // palette is set before the base SetUp, so it is already in effect while the fixture is built.
    void SetUp() override {
        palette = true;
        TButtonTest::SetUp();
    }
};

TEST_F(TButtonPaletteTest, SwitchedRecolouredAndDestroyedGivesEachColourBackOnce) {
    Realize();
    // The message-box count is taken before the button is switched, recoloured and destroyed. It
    // must not change afterwards.
    const int boxes = headless_message_box_count();
    YTButtonActivate(button);
    YObjectSetBackgroundRGB(button, 0, 128, 0);
    YObjectSetBackgroundRGB(form, 128, 0, 0);
    YObjectDestroy(button);
    EXPECT_EQ(headless_message_box_count(), boxes);
}

// A click gives the toggle the keyboard selection, so the field that had it
// is left and checked; a message the check opens ends that click unswitched.
TEST_F(TButtonTest, ClickTakesTheSelectionAndAFieldsMessageEndsIt) {
    // The idle hook answers the field's message with Ok and counts how many messages appear.
    RefusingField(form);
    DialogSeen seen{"Ok"};
    headless_set_idle_hook(AnswerDialog, &seen);
    // The quick click leaves the refusing field, and the message that check opens ends the click.
    // The toggle ends up selected but not switched, and holding no grab.
    QuickClick(button, 5, 5);
    EXPECT_EQ(seen.count, 1);
    EXPECT_TRUE(states.empty()) << "the click that the message ended switched the toggle";
    EXPECT_TRUE(button->flags & ST_SELECTED);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
    // With the field already left, a second click opens no message and switches the toggle.
    Click(button, 5, 5);
    headless_set_idle_hook(nullptr, nullptr);
    EXPECT_EQ(states, std::vector<int>{1});
    EXPECT_EQ(seen.count, 1);
}
