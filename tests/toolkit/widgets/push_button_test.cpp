// Push buttons: natural size, the pressed look, one callback per click and
// none for a release elsewhere, key activation, repetition under virtual
// time, accelerators, and the colour bookkeeping of a pressed button.
#include <vector>

#include "basic_fixture.h"
#include "widgets/push_button.h"

namespace {

struct Calls {
    std::vector<int> at;    // virtual milliseconds of each call
    int now = 0;            // kept by the test as it lets time go by
    bool destroy = false;   // the callback destroys its button
    int cancel_at = 0;      // not 0: on this call the callback cancels the grabs (a window appears)
};

void CountCB(YOBJECT button, void *call, void *data) {
    Calls *c = static_cast<Calls *>(data);
    EXPECT_EQ(call, button->spec);  // the call data is the button's class data
    c->at.push_back(c->now);
    if (c->cancel_at == int(c->at.size())) CancelGrabs();
    if (c->destroy) YObjectDestroy(button);
}

void CountDestroy(YOBJECT, void *, void *data) { ++*static_cast<int *>(data); }

class PButtonTest : public BasicTest {
protected:
    void SetUp() override {
        BasicTest::SetUp();
        form = YCreateRowForm(shell);
        button = YCreatePButton(form, "Help", font);
        YPButtonSetCallback(button, CountCB, &calls);
        YObjectAddDestroyCallback(button, CountDestroy, &destroyed);
        away = YCreateDrawArea(YCreateRowForm(shell), 60, 40);
    }
    PBUTTON_SPEC *Spec() const { return PButtonSpecOf(button); }
    // Lets time go by in timer ticks, keeping the callback's clock.
    void Tick(int ms) {
        for (int i = 0; i < ms; i += 50) {
            calls.now += 50;
            Wait(50);
        }
    }

    YOBJECT form = nullptr, button = nullptr, away = nullptr;
    Calls calls;
    int destroyed = 0;  // the button's destroy callbacks
};

}  // namespace

TEST_F(PButtonTest, NaturalSizeIsTextMarginsAndBevel) {
    const INT16 t = YTextHeight(nullptr, font), w = YTextWidth("Help", font);
    AutoSize(button);
    EXPECT_EQ(button->width, w + 6 + 8);
    EXPECT_EQ(button->height, t + 4 + 8);
    YOBJECT two = YCreatePButton(form, "Help\nme", font);
    AutoSize(two);
    EXPECT_EQ(two->height, 2 * t + 2 + 4 + 8);
    // a size below the text is refused, a larger one taken
    ResizeTo(button, INT16(w - 1), INT16(t + 2));
    EXPECT_EQ(button->width, w + 6 + 8);
    EXPECT_EQ(button->height, t + 4 + 8);
    ResizeTo(button, 100, 40);
    EXPECT_EQ(button->width, 100);
    EXPECT_EQ(button->height, 40);
}

TEST_F(PButtonTest, ClickCallsOnceOnRelease) {
    Realize();
    const PlatColor up = Pixel(button, button->width / 2, 6);
    Press(button, 8, 8);
    EXPECT_TRUE(calls.at.empty());
    EXPECT_TRUE(button->flags & ST_ACTIVE);
    EXPECT_EQ(button->in_thick, 1);  // pressed: bevel 1 + 1 on the darker background
    EXPECT_EQ(button->bgc, Spec()->down_bgc);
    EXPECT_EQ(Pixel(button, button->width / 2, 6), Rgb(Spec()->down_bgc));
    Release();
    EXPECT_EQ(calls.at.size(), 1u);
    EXPECT_FALSE(button->flags & ST_ACTIVE);
    EXPECT_EQ(button->in_thick, 3);
    EXPECT_EQ(Pixel(button, button->width / 2, 6), up);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
}

TEST_F(PButtonTest, ReleaseAwayFromTheButtonCallsNothing) {
    Realize();
    Press(button, 8, 8);
    MoveTo(away, 10, 10);
    EXPECT_FALSE(button->flags & ST_ACTIVE);  // looks released while away
    EXPECT_EQ(button->bgc, Spec()->up_bgc);
    Release();
    EXPECT_TRUE(calls.at.empty());
    EXPECT_EQ(MouseGrabOwner(), nullptr);

    // away and back again before the release: one call
    Press(button, 8, 8);
    MoveTo(away, 10, 10);
    MoveTo(button, 9, 9);
    EXPECT_TRUE(button->flags & ST_ACTIVE);
    Release();
    EXPECT_EQ(calls.at.size(), 1u);
}

TEST_F(PButtonTest, EnterShowsPressedAndCallsWhenTheKeyTimeIsUp) {
    Realize();
    YSelectObject(button);
    Key("Return");
    EXPECT_TRUE(button->flags & ST_ACTIVE);
    EXPECT_TRUE(calls.at.empty());
    Tick(100);
    EXPECT_TRUE(calls.at.empty());
    Tick(100);
    EXPECT_EQ(calls.at.size(), 1u);
    EXPECT_FALSE(button->flags & ST_ACTIVE);
    // space does the same; a second key while down keeps it down, one call
    Key("space");
    Tick(100);
    Key("space");
    Tick(100);
    EXPECT_EQ(calls.at.size(), 1u);
    Tick(100);
    EXPECT_EQ(calls.at.size(), 2u);
}

TEST_F(PButtonTest, RepeatsAtTheDelayThenTheIntervalUntilRelease) {
    YPButtonSetRepeatDelay(button, 500, 100);
    Realize();
    Press(button, 8, 8);
    Tick(750);
    MoveTo(away, 5, 5);  // held away from the button it goes on repeating
    Tick(100);
    Release();
    Tick(1000);
    EXPECT_EQ(calls.at, (std::vector<int>{0, 500, 600, 700, 800}));
    EXPECT_FALSE(button->flags & ST_ACTIVE);
}

TEST_F(PButtonTest, RepeatValuesOutOfRangeChangeNothing) {
    struct Case {
        INT16 delay, interval;
        bool taken;
    } cases[] = {{10, 100, false}, {500, 3000, false}, {20, 2000, true}, {0, 0, false}, {2001, 50, false}};
    for (const Case &c : cases) {
        Spec()->repeat_delay = Spec()->repeat_interval = 0;
        YPButtonSetRepeatDelay(button, c.delay, c.interval);
        EXPECT_EQ(Spec()->repeat_delay, c.taken ? c.delay : 0) << c.delay << " " << c.interval;
        EXPECT_EQ(Spec()->repeat_interval, c.taken ? c.interval : 0);
    }
}

TEST_F(PButtonTest, ButtonDestroyedByItsPressTimeCallback) {
    YPButtonSetRepeatDelay(button, 100, 100);
    calls.destroy = true;
    Realize();
    Press(button, 8, 8);
    EXPECT_EQ(calls.at.size(), 1u);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
    Tick(500);  // no repetition outlives the button
    Release();
    EXPECT_EQ(calls.at.size(), 1u);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(PButtonTest, ButtonDestroyedByARepetition) {
    YPButtonSetRepeatDelay(button, 100, 100);
    Realize();
    Press(button, 8, 8);
    calls.destroy = true;
    Tick(100);
    EXPECT_EQ(calls.at.size(), 2u);
    EXPECT_EQ(destroyed, 1);
    Tick(500);
    Release();
    EXPECT_EQ(calls.at.size(), 2u);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(PButtonTest, GrabCancelledByARepetitionEndsTheRepeating) {
    YPButtonSetRepeatDelay(button, 100, 100);
    calls.cancel_at = 2;
    Realize();
    Press(button, 8, 8);
    Tick(600);
    Release();
    EXPECT_EQ(calls.at, (std::vector<int>{0, 100}));
    EXPECT_FALSE(button->flags & ST_ACTIVE);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
}

TEST_F(PButtonTest, DestroyedDuringAKeyActivationCallsNothing) {
    Realize();
    YSelectObject(button);
    Key("Return");
    // the key holds the button down; it would act when it lets go
    ASSERT_TRUE(button->flags & ST_ACTIVE);
    ASSERT_TRUE(calls.at.empty());
    YObjectDestroy(button);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(YFormGetFirstChild(form), nullptr);
    Tick(300);
    EXPECT_TRUE(calls.at.empty());
    EXPECT_EQ(destroyed, 1);
}

TEST_F(PButtonTest, InsensitiveTextIsEngravedUnlessPressed) {
    Realize();
    auto count = [&](PlatColor c) {
        int n = 0;
        for (int y = 4; y < button->height - 4; ++y)
            for (int x = 4; x < button->width - 4; ++x) n += Pixel(button, x, y) == c;
        return n;
    };
    YObjectSetSensitivity(button, 0);
    EXPECT_GT(count(Rgb(button->light_c)), 0);  // the light copy under the text
    EXPECT_GT(count(Rgb(button->dark_c)), 0);
    YObjectSetSensitivity(button, 1);
    Press(button, 8, 8);
    YObjectSetSensitivity(button, 0);  // somehow pressed while insensitive
    EXPECT_EQ(count(Rgb(button->light_c)), 0);
    EXPECT_GT(count(Rgb(button->dark_c)), 0);
    Release();
    EXPECT_TRUE(calls.at.empty());
}

TEST_F(PButtonTest, InsensitiveButtonIgnoresClicksAndKeys) {
    Realize();
    YSelectObject(button);
    YObjectSetSensitivity(button, 0);
    Click(button, 8, 8);
    Key("Return");
    Tick(300);
    EXPECT_TRUE(calls.at.empty());
    EXPECT_FALSE(button->flags & ST_ACTIVE);
}

TEST_F(PButtonTest, ArrowsAndTabMoveTheSelection) {
    YOBJECT second = YCreatePButton(form, "second", font);
    Realize();
    YSelectObject(button);
    Key("Right");
    EXPECT_TRUE(second->flags & ST_SELECTED);
    Key("Left");
    EXPECT_TRUE(button->flags & ST_SELECTED);
    YDrawAreaSetInputCallback(away, [](YOBJECT, void *, void *) {}, nullptr);
    Key("Tab");
    EXPECT_TRUE(away->flags & ST_SELECTED);
    Key("Shift+Tab");
    EXPECT_FALSE(away->flags & ST_SELECTED);
    EXPECT_TRUE(calls.at.empty());
}

TEST_F(PButtonTest, SetShadowKeepsTheEtchedBevel) {
    YObjectSetShadow(button, SHADOW_IN, 2, 0);
    EXPECT_EQ(button->shadow, SHADOW_ETCHED_OUT);
    EXPECT_EQ(button->in_thick, 2);
    EXPECT_EQ(button->out_thick, 0);
    EXPECT_EQ(Spec()->up_thick, 2);
}

TEST_F(PButtonTest, AcceleratorActivatesFromAnywhereAndANewOneReplacesIt) {
    Realize();
    YSelectObject(button);
    YPButtonSetAccelerator(button, 'a');
    YPButtonSetAccelerator(button, 'b');
    YDrawAreaSetInputCallback(away, [](YOBJECT, void *, void *) {}, nullptr);
    YSelectObject(away);
    Key("a");
    Tick(200);
    EXPECT_TRUE(calls.at.empty());
    Key("b");
    Tick(200);
    EXPECT_EQ(calls.at.size(), 1u);
    // no entry is left for a destroyed button
    YObjectDestroy(button);
    Key("a");
    Key("b");
    Tick(200);
    EXPECT_EQ(calls.at.size(), 1u);
}

// On a palette display every colour has a reference count, and a double
// free shows a message box.
class PButtonPaletteTest : public PButtonTest {
protected:
    void SetUp() override {
        palette = true;
        PButtonTest::SetUp();
    }
};

TEST_F(PButtonPaletteTest, DestroyedWhilePressedGivesEachColourBackOnce) {
    Realize();
    const int boxes = headless_message_box_count();
    Press(button, 8, 8);
    ASSERT_EQ(button->bgc, Spec()->down_bgc);
    YObjectDestroy(button);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
    Release();
    EXPECT_EQ(headless_message_box_count(), boxes);
}

TEST_F(PButtonPaletteTest, RecolouredWhilePressedStaysPressedAndFreesOnce) {
    Realize();
    const int boxes = headless_message_box_count();
    Press(button, 8, 8);
    YObjectSetBackgroundRGB(button, 0, 128, 0);
    EXPECT_EQ(button->bgc, Spec()->down_bgc);  // still looks pressed, in the new colours
    EXPECT_EQ(Spec()->up_bgc, YAllocShiftColor(Spec()->up_bgc, 100));
    YFreeColor(Spec()->up_bgc);
    Release();
    EXPECT_EQ(calls.at.size(), 1u);
    CARD16 r, g, b;
    YQueryColor(button->bgc, &r, &g, &b);
    EXPECT_EQ(PLAT_RGB(r, g, b), PLAT_RGB(0, 128, 0));
    YObjectDestroy(button);
    EXPECT_EQ(headless_message_box_count(), boxes);
}

// A click gives the button the keyboard selection, so the field that had it
// is left and checked. A message the check opens takes the release: that
// click activates nothing; the next one does.
TEST_F(PButtonTest, ClickTakesTheSelectionAndAFieldsMessageEndsIt) {
    RefusingField(form);
    DialogSeen seen{"Ok"};
    headless_set_idle_hook(AnswerDialog, &seen);
    QuickClick(button, 5, 5);
    EXPECT_EQ(seen.count, 1);
    EXPECT_TRUE(calls.at.empty()) << "the click that the message ended activated the button";
    EXPECT_TRUE(button->flags & ST_SELECTED);
    EXPECT_FALSE(button->flags & ST_ACTIVE);
    EXPECT_EQ(MouseGrabOwner(), nullptr);
    Click(button, 5, 5);
    headless_set_idle_hook(nullptr, nullptr);
    EXPECT_EQ(calls.at.size(), 1u);
    EXPECT_EQ(seen.count, 1);
}
