// Scrolled and paged forms: bars that follow the content, a selected child
// kept in view, the scrolling keys, pages switched by keys and page buttons.
#include <algorithm>
#include <string>

#include "core/route.h"
#include "scroll_fixture.h"
#include "widgets/form.h"
#include "widgets/label.h"

namespace {

class FormScrollTest : public ScrollTest {
protected:
    // A 200 x 100 scrolled form holding a column of n buttons that show
    // themselves when selected.
    YOBJECT Scrolled(int n) {
        content = YCreateScrolledForm(shell, 200, 100);
        for (int i = 0; i < n; ++i) {
            YOBJECT b = YCreatePButton(content, ("Button number " + std::to_string(i)).c_str(), 0);
            b->attrib |= AT_SHOW_ON_SELECT;
            buttons.push_back(b);
        }
        Realize();
        return content;
    }
    static FORM_CLIP *Clip(YOBJECT form) { return FormSpecOf(form)->clip; }
    // The part of child shown by its scrolled form, vertically.
    static bool InView(YOBJECT child) {
        const FORM_CLIP *c = Clip(child->parent);
        return child->y >= c->clip_y && child->y + child->height <= c->clip_y + c->vis_h;
    }

    YOBJECT content = nullptr;
    std::vector<YOBJECT> buttons;
};

TEST_F(FormScrollTest, BarsSpanTheContentAndShowTheWindow) {
    Scrolled(12);
    const FORM_CLIP *c = Clip(content);
    ASSERT_NE(c->hsb, nullptr);
    ASSERT_NE(c->vsb, nullptr);
    EXPECT_EQ(c->vis_h, 100);
    EXPECT_GT(c->full_h, 300);
    EXPECT_EQ(YScrollBarGetMax(c->vsb), c->full_h);
    EXPECT_EQ(YScrollBarGetN(c->vsb), content->height);
    // the content is narrower than the window: all of it is shown
    EXPECT_LT(c->full_w, content->width);
    EXPECT_EQ(YScrollBarGetMax(c->hsb), c->full_w);
    EXPECT_EQ(YScrollBarGetN(c->hsb), c->full_w);
    // the bars lie along the content's right side and bottom
    EXPECT_EQ(c->vsb->x, content->x + content->width);
    EXPECT_EQ(c->hsb->y, content->y + content->height);
    // operations on the content form act on the whole compound
    EXPECT_TRUE(content->attrib & AT_COMPONENT);
}

TEST_F(FormScrollTest, OnlyTheAskedDirectionScrolls) {
    content = YCreateScrolledForm(shell, 200, 0);
    YCreateDrawArea(content, 500, 40);
    Realize();
    const FORM_CLIP *c = Clip(content);
    EXPECT_NE(c->hsb, nullptr);
    EXPECT_EQ(c->vsb, nullptr);
    EXPECT_TRUE(content->attrib & AT_RESIZE_W);
    EXPECT_FALSE(content->attrib & AT_RESIZE_H);
    EXPECT_EQ(content->width, 200);
}

TEST_F(FormScrollTest, SelectedChildIsBroughtIntoView) {
    Scrolled(12);
    ASSERT_FALSE(InView(buttons[11]));
    YSelectObject(buttons[11]);
    YLoopWhileEvents(0);
    EXPECT_TRUE(InView(buttons[11]));
    EXPECT_EQ(YScrollBarGetPos(Clip(content)->vsb), Clip(content)->clip_y);
    YSelectObject(buttons[0]);
    YLoopWhileEvents(0);
    EXPECT_TRUE(InView(buttons[0]));
    EXPECT_EQ(Clip(content)->clip_y, buttons[0]->y);
    // the arrow keys walk the buttons; each one selected is shown
    for (int i = 1; i < 12; ++i) {
        Key("Down");
        ASSERT_TRUE(buttons[std::size_t(i)]->flags & ST_SELECTED) << i;
        EXPECT_TRUE(InView(buttons[std::size_t(i)])) << i;
    }
}

TEST_F(FormScrollTest, KeysAndBarScrollTheContent) {
    Scrolled(12);
    const FORM_CLIP *c = Clip(content);
    YSelectObject(buttons[0]);
    Key("End");
    EXPECT_EQ(c->clip_y, c->full_h - c->vis_h);
    Key("Home");
    EXPECT_EQ(c->clip_y, 0);
    Key("Next");
    EXPECT_EQ(c->clip_y, c->vis_h);
    // the bar's track below the slider, held, scrolls a page at a time to the end
    Press(c->vsb, 10, c->vsb->height - 25);
    Wait(2000);
    Release();
    EXPECT_EQ(c->clip_y, c->full_h - c->vis_h);
}

TEST_F(FormScrollTest, PagedFormExtTurnsPagesWithItsButtons) {
    YOBJECT paged = YCreatePagedFormExt(shell, 3);
    for (INT16 p = 0; p < 3; ++p) {
        YPagedFormSetActivePage(paged, p);
        YCreatePButton(paged, ("Page " + std::to_string(p)).c_str(), 0);
    }
    YPagedFormSetActivePage(paged, 0);
    Realize();
    YOBJECT page_label = FormSpecOf(paged)->page_label;
    ASSERT_NE(page_label, nullptr);
    EXPECT_STREQ(YLabelValue(page_label), "1");
    EXPECT_STREQ(YLabelValue(static_cast<YOBJECT>(page_label->user_data)), "3");
    // the column's buttons from the top: Page Up, Home, End, Page Down
    std::vector<YOBJECT> page_buttons;
    Collect(page_label->parent, T_PBUTTON, &page_buttons);
    ASSERT_EQ(page_buttons.size(), 4u);
    YOBJECT down = page_buttons[3];
    const int beeps = headless_beep_count();
    Click(down, 4, 4);
    Click(down, 4, 4);
    EXPECT_EQ(FormSpecOf(paged)->cur_page, 2);
    EXPECT_STREQ(YLabelValue(page_label), "3");
    Click(down, 4, 4);  // no fourth page
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    Click(page_buttons[1], 4, 4);  // Home
    EXPECT_STREQ(YLabelValue(page_label), "1");
}

TEST_F(FormScrollTest, PageSwitchMovesTheSelectionIntoTheNewPage) {
    YOBJECT paged = YCreatePagedFormExt(shell, 3);
    std::vector<YOBJECT> firsts;
    for (INT16 p = 0; p < 3; ++p) {
        YPagedFormSetActivePage(paged, p);
        firsts.push_back(YCreatePButton(paged, ("Page " + std::to_string(p)).c_str(), 0));
    }
    YPagedFormSetActivePage(paged, 0);
    Realize();
    YSelectObject(firsts[0]);
    YPagedFormSetActivePage(paged, 2);
    YLoopWhileEvents(0);
    EXPECT_TRUE(firsts[2]->flags & ST_SELECTED);
    EXPECT_FALSE(firsts[0]->flags & ST_SELECTED);
    const int beeps = headless_beep_count();
    YPagedFormSetActivePage(paged, 3);
    YPagedFormSetActivePage(paged, -1);
    EXPECT_EQ(headless_beep_count(), beeps + 2);
    EXPECT_EQ(FormSpecOf(paged)->cur_page, 2);
}

TEST_F(FormScrollTest, PagedFormExtOfOnePageIsAPlainForm) {
    YOBJECT f = YCreatePagedFormExt(shell, 1);
    EXPECT_EQ(FormSpecOf(f)->n_pages, 1);
    EXPECT_EQ(FormSpecOf(f)->page_label, nullptr);
    EXPECT_EQ(YFormGetNChildren(f), 0);
}

// ---------------------------------------------------------------- the wheel

void WheelAt(YOBJECT o, int x, int y, int button, int times = 1, bool shift = false) {
    int sx, sy;
    INT16 ax, ay;
    YRECT r;
    GetObjClip(o, &r, &ax, &ay);
    YOBJECT s = YObjectShell(o);
    sx = s->x + ax + x;
    sy = s->y + ay + y;
    headless_pointer_move(sx, sy);
    if (shift) headless_key("Shift", true);
    for (int i = 0; i < times; ++i) headless_wheel(button);
    if (shift) headless_key("Shift", false);
    YLoopWhileEvents(0);
}

// Over a child that does not use the wheel (a button), the wheel reaches the
// scrolled form around it: three text lines a notch, up to the end and back.
TEST_F(FormScrollTest, WheelOverTheContentScrollsTheForm) {
    Scrolled(12);
    const FORM_CLIP *c = Clip(content);
    const int line = YCharHeight('A', content->font) + 2;
    WheelAt(buttons[0], 5, 5, WHEEL_TOWARDS);
    EXPECT_EQ(c->clip_y, 3 * line);
    EXPECT_EQ(YScrollBarGetPos(c->vsb), c->clip_y);
    WheelAt(content, 50, 50, WHEEL_TOWARDS, 100);
    EXPECT_EQ(c->clip_y, c->full_h - c->vis_h);
    WheelAt(content, 50, 50, WHEEL_AWAY, 100);
    EXPECT_EQ(c->clip_y, 0);
    // sideways, and with Shift: the horizontal bar
    if (c->full_w > c->vis_w) {
        WheelAt(content, 50, 50, WHEEL_RIGHT);
        EXPECT_EQ(c->clip_x, std::min<int>(3 * line, c->full_w - c->vis_w));
        WheelAt(content, 50, 50, WHEEL_TOWARDS, 1, true);
        EXPECT_EQ(c->clip_y, 0);
        WheelAt(content, 50, 50, WHEEL_AWAY, 5, true);
        EXPECT_EQ(c->clip_x, 0);
    }
    // the bar itself moves by three increments
    WheelAt(c->vsb, 5, 30, WHEEL_TOWARDS);
    EXPECT_EQ(c->clip_y, 3);
}

// A plain form takes no wheel; a paged form turns a page a notch, without
// beeping at either end.
TEST_F(FormScrollTest, WheelTurnsThePagesOfAPagedForm) {
    YOBJECT paged = YCreatePagedFormExt(shell, 3);
    std::vector<YOBJECT> on_page;
    for (INT16 p = 0; p < 3; ++p) {
        YPagedFormSetActivePage(paged, p);
        on_page.push_back(YCreatePButton(paged, ("Page " + std::to_string(p)).c_str(), 0));
    }
    YPagedFormSetActivePage(paged, 0);
    Realize();
    const int beeps = headless_beep_count();
    WheelAt(on_page[0], 3, 3, WHEEL_TOWARDS);
    EXPECT_EQ(FormSpecOf(paged)->cur_page, 1);
    EXPECT_STREQ(YLabelValue(FormSpecOf(paged)->page_label), "2");
    WheelAt(on_page[1], 3, 3, WHEEL_TOWARDS, 4);
    EXPECT_EQ(FormSpecOf(paged)->cur_page, 2);
    WheelAt(on_page[2], 3, 3, WHEEL_AWAY, 5);
    EXPECT_EQ(FormSpecOf(paged)->cur_page, 0);
    EXPECT_EQ(headless_beep_count(), beeps);
}

// A wheel turned over a window behind a dialog does nothing there.
TEST_F(FormScrollTest, WheelBehindADialogIsRefusedSilently) {
    Scrolled(12);
    YOBJECT dialog = YCreateShell("dialog", SH_DIALOG);
    YCreateLabel(dialog, "modal", 0);
    YShellRealizeXYWH(dialog, 0, 0, 80, 40);
    YLoopWhileEvents(0);
    const int beeps = headless_beep_count();
    WheelAt(buttons[3], 5, 5, WHEEL_TOWARDS);
    EXPECT_EQ(Clip(content)->clip_y, 0);
    EXPECT_EQ(headless_beep_count(), beeps);
    YShellDestroy(dialog);
    YLoopWhileEvents(0);
}

}  // namespace
