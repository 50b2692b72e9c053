// Labels: natural size of one and more lines with margins and bevel, the
// sizes a form may not give, alignment of the drawn lines, text changes.
#include <cstdlib>
#include <cstring>
#include <string>

#include "basic_fixture.h"
#include "widgets/label.h"

using LabelTest = BasicTest;

TEST_F(LabelTest, NaturalSizeCountsLinesMarginsSpacingAndBevel) {
    const INT16 t = YTextHeight(nullptr, font);
    const INT16 w_xmin = YTextWidth("x min", font);
    const INT16 w_long = YTextWidth("a longer line", font);
    struct Case {
        const char *text;
        INT16 h_margin, v_margin, spacing, bevel;  // bevel: SHADOW_OUT of this thickness
        INT32 width, height;
    } cases[] = {
        {"x min", 3, 2, 2, 0, w_xmin + 6, t + 4},
        {"x min\na longer line", 3, 2, 2, 0, w_long + 6, 2 * t + 2 + 4},
        // a final line feed adds an empty line
        {"x min\na longer line\n", 3, 2, 2, 0, w_long + 6, 3 * t + 2 * 2 + 4},
        {"a longer line\nx min", 5, 7, 4, 0, w_long + 10, 2 * t + 4 + 14},
        {"x min", 3, 2, 2, 2, w_xmin + 6 + 4, t + 4 + 4},
        {"", 3, 2, 2, 0, 6, t + 4},
        {"\n", 3, 2, 2, 0, 6, 2 * t + 2 + 4},
    };
    YOBJECT form = YCreateRowForm(shell);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        YOBJECT label = YCreateLabel(form, c.text, font);
        EXPECT_EQ(label->width, 0);  // nothing is measured before a layout asks
        YLabelSetMargin(label, c.h_margin, c.v_margin);
        YLabelSetHSpacing(label, c.spacing);
        if (c.bevel) YObjectSetShadow(label, SHADOW_OUT, c.bevel, 0);
        AutoSize(label);
        EXPECT_EQ(label->width, c.width);
        EXPECT_EQ(label->height, c.height);
    }
}

TEST_F(LabelTest, TextWidthAndLineCount) {
    struct Case {
        const char *text;
        INT16 lines;
        const char *widest;
    } cases[] = {
        {"", 1, ""}, {"abc", 1, "abc"}, {"ab\nabcdef\nabc", 3, "abcdef"}, {"abc\n\n", 3, "abc"}};
    for (const Case &c : cases) {
        INT16 w = -1, n = -1;
        GetTextWR(c.text, font, &w, &n);
        EXPECT_EQ(n, c.lines) << c.text;
        EXPECT_EQ(w, YTextWidth(c.widest, font)) << c.text;
    }
}

TEST_F(LabelTest, RefusesASizeSmallerThanItsBareText) {
    YOBJECT label = YCreateLabel(shell, "x min\nsecond", font);
    AutoSize(label);
    const INT16 tw = YTextWidth("second", font), th = INT16(2 * YTextHeight(nullptr, font));
    const INT16 w0 = label->width, h0 = label->height;
    struct Case {
        INT16 w, h, want_w, want_h;
    } cases[] = {
        {INT16(tw - 1), INT16(th - 1), w0, h0},   // both refused
        {tw, th, w0, h0},                         // the bare text exactly: still refused
        {INT16(tw + 1), INT16(th + 1), INT16(tw + 1), INT16(th + 1)},  // margins may go
        {200, 90, 200, 90},
    };
    for (const Case &c : cases) {
        AutoSize(label);
        ResizeTo(label, c.w, c.h);
        EXPECT_EQ(label->width, c.want_w) << c.w;
        EXPECT_EQ(label->height, c.want_h) << c.h;
    }
}

TEST_F(LabelTest, EachLineIsAlignedInsideTheMargins) {
    YOBJECT form = YCreateRowForm(shell);
    YOBJECT label = YCreateLabel(form, "wide first line\nii", font);
    YLabelSetMargin(label, 10, 2);
    YCreateDrawArea(form, 300, 10);  // the form stretches the label to this width
    Realize();
    const int W = label->width;
    ASSERT_GE(W, 300);
    const INT16 t = YTextHeight(nullptr, font);
    const int y1 = 2 + t + 2;  // second line: margin, first line, spacing
    const int ii = YTextWidth("ii", font);

    YLabelSetAlignment(label, 0);
    auto left = InkColumns(label, y1, y1 + t);
    ASSERT_GE(left.first, 0);
    EXPECT_LE(std::abs(left.first - 10), 2);
    // the first line starts at the same margin
    EXPECT_LE(std::abs(InkColumns(label, 2, 2 + t).first - 10), 2);

    YLabelSetAlignment(label, 1);
    auto right = InkColumns(label, y1, y1 + t);
    EXPECT_LE(std::abs(right.second - (W - 10 - 1)), 2);

    YLabelSetAlignment(label, 2);
    auto centre = InkColumns(label, y1, y1 + t);
    EXPECT_LE(std::abs(centre.first - (10 + (W - 20 - ii) / 2)), 2);
    EXPECT_LE(std::abs((centre.first + centre.second) / 2 - W / 2), 2);
}

TEST_F(LabelTest, NewTextIsDrawnInTheOldBox) {
    YOBJECT form = YCreateRowForm(shell);
    YOBJECT label = YCreateLabel(form, "0.0000000000", font);
    Realize();
    const INT16 w = label->width, h = label->height;
    YObjectSetText(label, "1.2345678901");
    EXPECT_EQ(label->width, w);
    EXPECT_EQ(label->height, h);
    EXPECT_STREQ(YLabelValue(label), "1.2345678901");
    // a text far longer than the box is kept whole and clipped when drawn
    const std::string big(5000, 'x');
    YObjectSetText(label, big.c_str());
    EXPECT_EQ(label->width, w);
    char *got = YObjectGetText(label, nullptr);  // the label allocates for a null buffer
    EXPECT_EQ(got, big);
    std::free(got);
    // its own text handed back (a view of itself) survives the copy
    YObjectSetText(label, YLabelValue(label) + 4990);
    EXPECT_STREQ(YLabelValue(label), "xxxxxxxxxx");
}

TEST_F(LabelTest, TakesNoInput) {
    YOBJECT form = YCreateRowForm(shell);
    YOBJECT label = YCreateLabel(form, "label", font);
    Realize();
    EXPECT_FALSE(label->flags & ST_SENSITIVE);
    EXPECT_FALSE(label->attrib & AT_SELECTABLE);
    YSelectObject(label);
    EXPECT_FALSE(label->flags & ST_SELECTED);
}

// A label told to keep its width measures no narrower with a shorter text,
// and still grows for a longer one; others follow their text.
TEST_F(LabelTest, AKeptWidthNeverShrinksToAShorterText) {
    YOBJECT form = YCreateRowForm(shell);
    YOBJECT kept = YCreateLabel(form, "0.0000000000", font);
    YOBJECT plain = YCreateLabel(form, "0.0000000000", font);
    YObjectSetShadow(kept, SHADOW_OUT, 1, 0);
    YLabelKeepWidth(kept);
    const INT32 twelve = YTextWidth("0.0000000000", font) + 6 + 2;
    const INT32 longer = YTextWidth("-1.2345678E-300", font) + 6 + 2;
    struct Case {
        const char *text;
        INT32 kept_w;
    } cases[] = {{"-1.5", twelve}, {"", twelve}, {"-1.2345678E-300", longer}, {"3", twelve}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        YObjectSetText(kept, c.text);
        YObjectSetText(plain, c.text);
        AutoSize(kept);
        AutoSize(plain);
        EXPECT_EQ(kept->width, c.kept_w);
        EXPECT_EQ(plain->width, YTextWidth(c.text, font) + 6);
    }
}
