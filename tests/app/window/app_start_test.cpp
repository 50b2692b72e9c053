// The plotter as it starts, and the six fields: typing, validating an
// expression (drawn at once, removed by a change), the error dialog of a
// bad expression, the range checks and their messages.
#include <cmath>

#include "app_fixture.h"

namespace app_test {
namespace {

using StartTest = AppTest;

TEST_F(StartTest, FirstPictureShowsAxesOnly) {
    EXPECT_EQ(Text(x1_e), "-3.0");
    EXPECT_EQ(Text(x2_e), "3.0");
    EXPECT_EQ(Text(y1_e), "-2.0");
    EXPECT_EQ(Text(y2_e), "2.0");
    for (YOBJECT f : {x1_e, x2_e, y1_e, y2_e}) {
        EXPECT_EQ(YIsEditValidated(f), 1);
        EXPECT_EQ(f->bgc, bgc);
        EXPECT_EQ(f->fgc, white);
    }
    for (YOBJECT f : {func1_e, func2_e}) {
        EXPECT_EQ(Text(f), "");
        EXPECT_EQ(YIsEditValidated(f), 0);
        EXPECT_NE(f->bgc, bgc);
    }
    // the plot takes the width of the expression fields above it
    EXPECT_EQ(shown_plot->wsize, YObjectWidth(drawa) - 1);
    EXPECT_EQ(shown_plot->hsize, YObjectHeight(drawa) - 1);
    EXPECT_GE(shown_plot->wsize, 496);
    EXPECT_EQ(shown_plot->hsize, 301);
    EXPECT_DOUBLE_EQ(shown_plot->dx, 6.0 / shown_plot->wsize);
    EXPECT_DOUBLE_EQ(shown_plot->dy, 4.0 / shown_plot->hsize);
    // the axes cross at the pixel of (0, 0); no curve anywhere
    const int c0 = int(std::floor(3 / shown_plot->dx + 0.5)), r0 = shown_plot->hsize - int(std::floor(2 / shown_plot->dy + 0.5));
    EXPECT_EQ(Plot(c0, 5), kAxis);
    EXPECT_EQ(Plot(5, r0), kAxis);
    EXPECT_NE(Plot(c0 + 1, 5), kAxis);
    EXPECT_NE(Plot(5, r0 + 1), kAxis);
    for (const auto &col : ColumnsOf(kBlack)) EXPECT_TRUE(col.empty());
    for (const auto &col : ColumnsOf(kWhite)) EXPECT_TRUE(col.empty());
    for (YOBJECT l : {x_l, y_l, f_l, g_l}) EXPECT_EQ(Text(l), "0.0000000000");
    char title[256];
    YShellGetTitle(mainshell, title);
    EXPECT_EQ(std::string(title).rfind("Curvix 1.1", 0), 0u) << title;
}

TEST_F(StartTest, TypingFollowsTheFieldsFilters) {
    TypeInto(func1_e, "SIN(X) +1");
    EXPECT_EQ(Text(func1_e), "sin(x)+1");  // lower case, the blank refused
    TypeInto(x1_e, "-1a.5");
    EXPECT_EQ(Text(x1_e), "-1.5");
    EXPECT_EQ(shown_plot->xmin, -3);  // not entered yet
}

TEST_F(StartTest, EnterDrawsTheCurveAndAChangeRemovesIt) {
    Enter(func1_e, "SIN(X)");
    EXPECT_EQ(Text(func1_e), "sin(x)");
    EXPECT_EQ(YIsEditValidated(func1_e), 1);
    EXPECT_EQ(func1_e->bgc, bgc);
    EXPECT_NE(YObjectGetUserData(func1_e), nullptr);
    // sin(x) in black, one pixel per column at least, at the right rows
    const auto cols = ColumnsOf(kBlack);
    for (int c : {10, 100, 248, 300, 490}) {
        const int row = RowOf(std::sin(XOfColumn(*shown_plot, c)));
        ASSERT_FALSE(cols[c].empty()) << "column " << c;
        EXPECT_LE(std::abs(cols[c].front() - row), 2) << "column " << c;
    }
    EXPECT_TRUE(Selected(func2_e));  // Enter moved on to the next field
    Click(func1_e, 4, 4);
    Key("BackSpace");
    EXPECT_EQ(YIsEditValidated(func1_e), 0);
    EXPECT_EQ(YObjectGetUserData(func1_e), nullptr);
    for (const auto &col : ColumnsOf(kBlack)) EXPECT_TRUE(col.empty());
}

TEST_F(StartTest, GIsDrawnInWhiteAndOnTop) {
    Enter(func1_e, "x");
    Enter(func2_e, "x");
    const auto cols = ColumnsOf(kWhite);
    for (int c : {200, 300, 330}) EXPECT_FALSE(cols[c].empty());
    for (const auto &col : ColumnsOf(kBlack)) EXPECT_TRUE(col.empty());
}

TEST_F(StartTest, ConstantsPAndE) {
    Enter(func1_e, "e^x");
    const auto a = ColumnsOf(kBlack);
    TypeInto(func1_e, "exp(x)");
    Key("Return");
    EXPECT_EQ(ColumnsOf(kBlack), a);
    double v;
    Enter(func2_e, "sin(p*x)");
    SetExprParameter(&shown_plot->curves[1].expr, 'x', 0.5);
    ASSERT_EQ(ComputeExpr(&shown_plot->curves[1].expr, &v), 0);
    EXPECT_NEAR(v, 1.0, 1e-12);  // period 2
}

TEST_F(StartTest, BadExpressionOpensTheErrorDialogAndKeepsTheField) {
    DialogSeen seen{" Ok "};
    headless_set_idle_hook(AnswerDialog, &seen);
    Enter(func2_e, "sin(x");
    headless_set_idle_hook(nullptr, nullptr);
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, "Error");
    ASSERT_EQ(seen.lines.size(), 1u);
    EXPECT_EQ(seen.lines[0], "Error in function g:\nBrackets Error : x");
    EXPECT_EQ(seen.captions, std::vector<std::string>{" Ok "});
    EXPECT_EQ(YIsEditValidated(func2_e), 0);
    EXPECT_TRUE(Selected(func2_e));
    EXPECT_EQ(Text(func2_e), "sin(x");
    EXPECT_EQ(n_shells, 1);
    for (const auto &col : ColumnsOf(kWhite)) EXPECT_TRUE(col.empty());
}

TEST_F(StartTest, LongestCompilerMessageIsShownWhole) {
    DialogSeen seen{" Ok "};
    headless_set_idle_hook(AnswerDialog, &seen);
    Enter(func1_e, std::string(79, '1').append("x").c_str());
    headless_set_idle_hook(nullptr, nullptr);
    ASSERT_EQ(seen.count, 1);
    ASSERT_EQ(seen.lines.size(), 1u);
    // the 79 digits are read as a number of 63 and one of 16; two numbers
    // in a row are a syntax error that names both: 94 characters
    const std::string message = "Syntax Error : " + std::string(79, '1');
    EXPECT_GT(message.size(), 80u);
    EXPECT_EQ(seen.lines[0], "Error in function f:\n" + message);
}

TEST_F(StartTest, EmptyExpressionIsNotValidatedAndSaysNothing) {
    Enter(func1_e, "");
    EXPECT_EQ(YIsEditValidated(func1_e), 0);
    EXPECT_EQ(n_shells, 1);
}

struct RangeCase {
    YOBJECT *field;
    const char *text;
    const char *message;  // null: accepted
    double xmin, xmax, ymin, ymax;
};

TEST_F(StartTest, RangeChecksAndMessages) {
    const RangeCase cases[] = {
        {&x1_e, "3", "x1 must be smaller\nthan x2!!!", -3, 3, -2, 2},
        {&x1_e, "2.9", nullptr, 2.9, 3, -2, 2},
        {&x2_e, "2.9", "x2 must be bigger\nthan x1!!!", 2.9, 3, -2, 2},
        {&x2_e, "10", nullptr, 2.9, 10, -2, 2},
        {&y1_e, "2", "y1 must be smaller\nthan y2!!!", 2.9, 10, -2, 2},
        {&y1_e, "-.5", nullptr, 2.9, 10, -0.5, 2},
        {&y2_e, "-1", "y2 must be bigger\nthan y1!!!", 2.9, 10, -0.5, 2},
        {&y2_e, "+7", nullptr, 2.9, 10, -0.5, 7},
        {&x1_e, "", nullptr, 0, 10, -0.5, 7},  // the empty text counts as 0
        {&x2_e, "", "x2 must be bigger\nthan x1!!!", 0, 10, -0.5, 7},
    };
    for (const RangeCase &c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        DialogSeen seen{"Ok"};
        headless_set_idle_hook(AnswerDialog, &seen);
        Enter(*c.field, c.text);
        headless_set_idle_hook(nullptr, nullptr);
        if (c.message) {
            ASSERT_EQ(seen.count, 1);
            EXPECT_EQ(seen.title, "Error");
            EXPECT_EQ(seen.lines, std::vector<std::string>{c.message});
            EXPECT_EQ(seen.captions, std::vector<std::string>{"Ok"});
            EXPECT_EQ(YIsEditValidated(*c.field), 0);
            EXPECT_TRUE(Selected(*c.field));
        } else {
            EXPECT_EQ(seen.count, 0);
            EXPECT_EQ(YIsEditValidated(*c.field), 1);
        }
        EXPECT_DOUBLE_EQ(shown_plot->xmin, c.xmin);
        EXPECT_DOUBLE_EQ(shown_plot->xmax, c.xmax);
        EXPECT_DOUBLE_EQ(shown_plot->ymin, c.ymin);
        EXPECT_DOUBLE_EQ(shown_plot->ymax, c.ymax);
        EXPECT_DOUBLE_EQ(shown_plot->dx, (shown_plot->xmax - shown_plot->xmin) / shown_plot->wsize);
        EXPECT_DOUBLE_EQ(shown_plot->dy, (shown_plot->ymax - shown_plot->ymin) / shown_plot->hsize);
    }
}

// One error per mistake: a number that a key's check refused is not
// refused again with a message when the field is then left (a click on the
// other end of the range, to mend it from there); a new visit that leaves
// the same text asks again, once. A function field that a key's check
// refused says its message again each time it is left, as Tab would.
TEST_F(StartTest, OneMessagePerMistake) {
    const struct {
        YOBJECT *field;
        const char *text, *press;
        YOBJECT *elsewhere;
        int after_leaving;  // messages after the click elsewhere
    } cases[] = {
        {&x1_e, "3", "Ok", &x2_e, 1},
        {&x2_e, "-3", "Ok", &x1_e, 1},
        {&y2_e, "-5", "Ok", &func2_e, 1},
        {&func1_e, "sin(x", " Ok ", &func2_e, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        DialogSeen seen{c.press};
        headless_set_idle_hook(AnswerDialog, &seen);
        Enter(*c.field, c.text);
        ASSERT_EQ(seen.count, 1);
        ASSERT_TRUE(Selected(*c.field));
        const std::vector<std::string> message = seen.lines;
        Click(*c.elsewhere, 5, 5);
        EXPECT_EQ(seen.count, c.after_leaving);
        EXPECT_EQ(seen.lines, message);
        EXPECT_TRUE(Selected(*c.elsewhere));
        EXPECT_EQ(YIsEditValidated(*c.field), 0);
        Click(*c.elsewhere, 5, 5);
        EXPECT_EQ(seen.count, c.after_leaving) << "a message without leaving the field";
        // a new visit with the same text: leaving validates again, once
        Click(*c.field, 5, 5);
        Click(*c.elsewhere, 5, 5);
        EXPECT_EQ(seen.count, c.after_leaving + 1);
        EXPECT_EQ(seen.lines, message);
        Click(*c.elsewhere, 5, 5);
        EXPECT_EQ(seen.count, c.after_leaving + 1);
        // Enter again on the same text: the key asks, and says it
        Click(*c.field, 5, 5);
        Key("Return");
        EXPECT_EQ(seen.count, c.after_leaving + 2);
        headless_set_idle_hook(nullptr, nullptr);
        Enter(*c.field, c.field == &func1_e ? "x" : c.field == &x1_e ? "-3" : c.field == &x2_e ? "3" : "2");
    }
}

// Escape answers a message box that has only its " Ok ".
TEST_F(StartTest, EscapeClosesTheErrorMessage) {
    struct Esc {
        int count = 0;
    } esc;
    headless_set_idle_hook(
        [](void *d) {
            ASSERT_GT(n_shells, 1) << "the loop waits with no dialog open";
            // the button answers once its key is up again, a moment later
            if (static_cast<Esc *>(d)->count++ == 0) headless_key_press("Escape");
            ASSERT_LT(static_cast<Esc *>(d)->count, 50) << "Escape did not close the dialog";
            headless_advance(50);
        },
        &esc);
    Enter(x2_e, "-4");
    headless_set_idle_hook(nullptr, nullptr);
    EXPECT_GE(esc.count, 1);
    EXPECT_EQ(n_shells, 1);
    EXPECT_TRUE(Selected(x2_e));
    EXPECT_EQ(YIsEditValidated(x2_e), 0);
}

TEST_F(StartTest, NewRangeRedrawsTheAxes) {
    Enter(x1_e, "0");
    // x = 0 on column 0 now: the vertical axis is drawn there
    EXPECT_EQ(Plot(0, 10), kAxis);
    Enter(y2_e, "0");
    Enter(y1_e, "-1");
    // y = 0 on row 0 (shown_plot->ymax = 0): the horizontal axis is not drawn
    EXPECT_NE(Plot(100, 0), kAxis);
}

}  // namespace
}  // namespace app_test
