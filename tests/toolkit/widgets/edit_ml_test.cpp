// Scrolled multi-line edit fields: the bars follow typing across lines and
// the cursor's scrolling, the bars scroll the text (compared pixel by pixel
// with a field showing the same rows unscrolled), and cut and paste of
// several lines through the clipboard's line ends.
#include <cstring>
#include <string>

#include "more_fixture.h"
#include "widgets/edit_text.h"

namespace {

class EditMLTest : public MoreTest {
protected:
    void SetUp() override {
        MoreTest::SetUp();
        // takes the keyboard selection first, so no field blinks unasked
        YCreatePButton(shell, "start", 0);
    }
    static EDIT_SPEC *Spec(YOBJECT e) { return EditSpecOf(e); }
    static void Select(YOBJECT e) {
        YSelectObject(e);
        YLoopWhileEvents(0);
    }
    // Presents the window (any message to it will do).
    void Present() {
        static int nudge = 0;
        MoveTo(shell, 1 + (++nudge & 1), 1);
    }
    // Whether the text areas of two fields of one size show the same pixels.
    static bool SameText(YOBJECT a, YOBJECT b) {
        const PlatWindow w = YShellGetWindow(a);
        INT16 ax, ay, bx, by;
        YRECT r;
        GetObjClip(a, &r, &ax, &ay);
        GetObjClip(b, &r, &bx, &by);
        const int border = EditBorder(a);
        int differ = 0, inked = 0;
        const PlatColor bg = headless_window_pixel(w, ax + border + 1, ay + a->height - border - 2);
        for (int y = border; y < a->height - border; ++y)
            for (int x = border; x < a->width - border; ++x) {
                const PlatColor pa = headless_window_pixel(w, ax + x, ay + y);
                differ += pa != headless_window_pixel(w, bx + x, by + y);
                inked += pa != bg;
            }
        return differ == 0 && inked > 0;
    }
};

TEST_F(EditMLTest, EmptyFieldHasAVerticalBarOfOneRow) {
    YOBJECT e = YCreateScrolledMLEdit(shell, nullptr, 20, 4, 0);
    EDIT_SPEC *s = Spec(e);
    ASSERT_NE(s->vsb, nullptr);
    ASSERT_NE(s->hsb, nullptr);
    EXPECT_EQ(YScrollBarGetMax(s->vsb), 1);
    EXPECT_EQ(YScrollBarGetN(s->vsb), 1);
    EXPECT_TRUE(e->attrib & AT_COMPONENT);
    EXPECT_EQ(e->parent, s->vsb->parent);
    EXPECT_EQ(e->parent->shadow, SHADOW_ETCHED_IN);
    EXPECT_EQ(e->parent->in_thick, 0);
    EXPECT_EQ(e->parent->out_thick, 3);
}

TEST_F(EditMLTest, TypingAcrossLinesMovesTheBarsWithTheCursor) {
    YOBJECT e = YCreateScrolledMLEdit(shell, "", 12, 3, 0);
    Realize();
    EDIT_SPEC *s = Spec(e);
    ASSERT_EQ(s->clip_lines, 3);
    Select(e);
    Type("one\ntwo\nthree\nfour\nfive");
    EXPECT_STREQ(YEditValue(e), "one\ntwo\nthree\nfour\nfive");
    EXPECT_EQ(s->n_lines, 4);
    EXPECT_EQ(YScrollBarGetMax(s->vsb), 5);
    EXPECT_EQ(YScrollBarGetN(s->vsb), 3);
    EXPECT_EQ(s->first_line, 2);  // the cursor's row is the last one shown
    EXPECT_EQ(YScrollBarGetPos(s->vsb), 2);
    Key("Control+Home");
    EXPECT_EQ(s->first_line, 0);
    EXPECT_EQ(YScrollBarGetPos(s->vsb), 0);
    Key("End");
    Key("Delete");  // joins the first two rows
    EXPECT_EQ(s->n_lines, 3);
    EXPECT_EQ(YScrollBarGetMax(s->vsb), 4);
    EXPECT_EQ(YScrollBarGetMax(s->hsb), 6);  // "onetwo", the widest row shown
    // a long row scrolls sideways, and the bar follows
    Key("Control+End");
    Type(" and a few more words");
    EXPECT_EQ(YScrollBarGetMax(s->hsb), 25);
    EXPECT_EQ(s->first_col, s->cur_x - s->clip_len);
    EXPECT_EQ(YScrollBarGetPos(s->hsb), s->first_col);
}

TEST_F(EditMLTest, BarsScrollTheText) {
    YOBJECT form = YCreateColForm(shell);
    YOBJECT a = YCreateScrolledMLEdit(form, "0123456789abcdefghijklmnop\nsecond row of text\nthird\nfourth\nfifth", 12, 3, 0);
    YOBJECT b = YCreateScrolledMLEdit(form, "56789abcdefghijklmnop\nd row of text\n\nh", 12, 3, 0);
    YOBJECT c = YCreateScrolledMLEdit(form, "second row of text\nthird\nfourth\nfifth", 12, 3, 0);
    Realize();
    ASSERT_EQ(a->width, b->width);
    ASSERT_EQ(a->height, c->height);
    EDIT_SPEC *s = Spec(a);
    EXPECT_EQ(YScrollBarGetMax(s->hsb), 26);
    YScrollBarSetPos(s->hsb, 5);
    EXPECT_EQ(s->first_col, 5);
    Present();
    EXPECT_TRUE(SameText(a, b));

    YScrollBarSetPos(s->hsb, 0);
    YScrollBarSetPos(s->vsb, 1);
    EXPECT_EQ(s->first_line, 1);
    EXPECT_EQ(YScrollBarGetMax(s->hsb), 18);  // the widest row now shown
    Present();
    EXPECT_TRUE(SameText(a, c));
}

// The wheel over the field scrolls its rows three a notch, sideways (or with
// Shift) its columns; the bars follow.
TEST_F(EditMLTest, WheelScrollsTheText) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "row " + std::to_string(i) + " of a rather long text\n";
    YOBJECT e = YCreateScrolledMLEdit(shell, text.c_str(), 12, 3, 0);
    Realize();
    EDIT_SPEC *s = Spec(e);
    auto wheel = [&](int button, int times) {
        int sx, sy;
        Screen(e, 10, 10, &sx, &sy);
        headless_pointer_move(sx, sy);
        for (int i = 0; i < times; ++i) headless_wheel(button);
        YLoopWhileEvents(0);
    };
    wheel(WHEEL_TOWARDS, 1);
    EXPECT_EQ(s->first_line, 3);
    EXPECT_EQ(YScrollBarGetPos(s->vsb), 3);
    wheel(WHEEL_TOWARDS, 10);
    EXPECT_EQ(s->first_line, YScrollBarGetMax(s->vsb) - YScrollBarGetN(s->vsb));
    wheel(WHEEL_AWAY, 10);
    EXPECT_EQ(s->first_line, 0);
    wheel(WHEEL_RIGHT, 1);
    EXPECT_EQ(s->first_col, 3);
    EXPECT_EQ(YScrollBarGetPos(s->hsb), 3);
    wheel(WHEEL_LEFT, 1);
    EXPECT_EQ(s->first_col, 0);
}

TEST_F(EditMLTest, CutAndPasteSeveralLinesWithTheClipboardsLineEnds) {
    YOBJECT e = YCreateScrolledMLEdit(shell, nullptr, 20, 3, 0);
    Realize();
    Select(e);
    Type("alpha\nbeta\ngamma");
    EDIT_SPEC *s = Spec(e);
    YEditSetSelection(e, 0, 11);  // "alpha\nbeta\n"
    Key("Control+x");
    EXPECT_STREQ(plat_clipboard_text(), "alpha\r\nbeta\r\n");
    EXPECT_STREQ(YEditValue(e), "gamma");
    EXPECT_EQ(s->n_lines, 0);
    EXPECT_EQ(YScrollBarGetMax(s->vsb), 1);
    Key("Control+End");
    Key("Return");
    Key("Control+v");
    EXPECT_STREQ(YEditValue(e), "gamma\nalpha\nbeta\n");
    EXPECT_EQ(s->n_lines, 3);
    EXPECT_EQ(YScrollBarGetMax(s->vsb), 4);
    EXPECT_EQ(s->cur_y, 3);
    EXPECT_EQ(YScrollBarGetPos(s->vsb), 1);
    // text from elsewhere with carriage returns arrives with line feeds only
    ASSERT_TRUE(plat_clipboard_set_text(0, "x\r\ny"));
    Key("Shift+Insert");
    EXPECT_STREQ(YEditValue(e), "gamma\nalpha\nbeta\nx\ny");
    EXPECT_EQ(YScrollBarGetMax(s->vsb), 5);
}

TEST_F(EditMLTest, NewTextSetsTheBarsFromTheTop) {
    YOBJECT e = YCreateScrolledMLEdit(shell, nullptr, 20, 2, 0);
    Realize();
    YEditSetTextExt(e, "a\nbb\nccc\ndddd", 0, 0);
    EDIT_SPEC *s = Spec(e);
    EXPECT_EQ(YScrollBarGetMax(s->vsb), 4);
    EXPECT_EQ(YScrollBarGetPos(s->vsb), 0);
    EXPECT_EQ(YScrollBarGetMax(s->hsb), 2);  // of the two rows shown
}

}  // namespace
