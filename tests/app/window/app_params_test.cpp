// The parameters of the curves in the window: rows that come and go with
// the function fields, values set by typing, by the slider and by the page
// keys, ends that widen or refuse, and the play toggle on virtual time.
#include <cmath>
#include <string>

#include "app_fixture.h"
#include "param_rows.h"
#include "widgets/scrollbar.h"

namespace app_test {
namespace {

class ParamsTest : public AppTest {
protected:
    // The letters of the rows, top to bottom.
    static std::string RowLetters() {
        std::string s;
        for (int k = 0; k < n_param_rows; k++) s += YLabelValue(param_rows[k].caption);
        return s;
    }
    static const PARAM_ROW &Row(char letter) {
        const int k = FindParam(shown_plot, letter);
        EXPECT_GE(k, 0) << letter;
        return param_rows[k < 0 ? 0 : k];
    }
    static double Value(char letter) { return shown_plot->params[FindParam(shown_plot, letter)].value; }
    // The slider's thumb, in the bar's coordinates.
    static void Thumb(YOBJECT bar, int *x, int *y) {
        const SCROLLBAR_SPEC *s = ScrollBarSpecOf(bar);
        *x = s->slider.x + s->slider.width / 2;
        *y = s->slider.y + s->slider.height / 2;
    }
};

TEST_F(ParamsTest, RowsComeAndGoWithTheFieldsTheWindowGrowsThePlotKeepsItsSize) {
    const INT16 w0 = YObjectWidth(mainshell), h0 = YObjectHeight(mainshell);
    const INT16 pw = YObjectWidth(drawa), ph = YObjectHeight(drawa);
    const int plot_y0 = drawa->y;
    EXPECT_EQ(n_param_rows, 0);

    Enter(func1_e, "a*sin(b*x)");
    EXPECT_EQ(RowLetters(), "ab");
    const INT16 h2 = YObjectHeight(mainshell);
    EXPECT_GT(h2, h0);
    Enter(func2_e, "c*x+a");
    EXPECT_EQ(RowLetters(), "abc");
    const INT16 h3 = YObjectHeight(mainshell);
    // every row takes the same room
    EXPECT_EQ(h3 - h2, (h2 - h0) / 2);
    EXPECT_EQ(YObjectWidth(mainshell), w0);
    EXPECT_EQ(YObjectWidth(drawa), pw);
    EXPECT_EQ(YObjectHeight(drawa), ph);
    // the rows stand between the g field and the plot, one below the other
    for (int k = 0; k < n_param_rows; k++) {
        int fx, fy, rx, ry;
        Screen(func2_e, 0, func2_e->height, &fx, &fy);
        Screen(param_rows[k].form, 0, 0, &rx, &ry);
        EXPECT_GT(ry, fy);
        if (k > 0) {
            int px, py;
            Screen(param_rows[k - 1].form, 0, param_rows[k - 1].form->height, &px, &py);
            EXPECT_GE(ry, py);
        }
    }

    // a value stays while its letter stays a parameter
    Enter(Row('a').value_e, "3");
    EXPECT_EQ(Value('a'), 3);
    Enter(func1_e, "a*cos(x)");  // b goes, a stays (in both)
    EXPECT_EQ(RowLetters(), "ac");
    EXPECT_EQ(Value('a'), 3);
    EXPECT_EQ(Text(Row('a').value_e), "3");
    // assigned before it is read in f, but g still reads it
    Enter(func1_e, "(a=2)*x");
    EXPECT_EQ(RowLetters(), "ac");
    // read nowhere from outside: its row goes; back again it is new
    Enter(func2_e, "x");
    EXPECT_EQ(RowLetters(), "");
    EXPECT_EQ(YObjectHeight(mainshell), h0);
    EXPECT_EQ(drawa->y, plot_y0);
    Enter(func2_e, "a*x");
    EXPECT_EQ(RowLetters(), "a");
    EXPECT_EQ(Value('a'), PARAM_START);
    // an emptied field has no parameters
    Enter(func2_e, "");
    EXPECT_EQ(RowLetters(), "");
    EXPECT_EQ(YObjectHeight(mainshell), h0);
    EXPECT_EQ(YObjectHeight(drawa), ph);
}

// A new parameter starts at 1, so that a*sin(b*x) typed fresh is the sine
// wave and not a flat line; one that stays keeps its value.
TEST_F(ParamsTest, NewParametersStartAtOne) {
    Enter(func1_e, "a*sin(b*x)");
    ASSERT_EQ(RowLetters(), "ab");
    for (char letter : {'a', 'b'}) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(Value(letter), 1);
        EXPECT_EQ(Text(Row(letter).value_e), "1");
        EXPECT_EQ(ScrollBarSpecOf(Row(letter).slider)->pos, 550);  // 1 in -10 .. 10
        EXPECT_EQ(shown_plot->curves[0].expr.parameter[letter - 'a'], 1);
        EXPECT_EQ(shown_plot->curves[1].expr.parameter[letter - 'a'], 1);
    }
    // the curve is sin(x): its top at pi/2, its bottom at -pi/2
    EXPECT_EQ(Plot(ColumnOf(M_PI / 2), RowOf(1)), kBlack);
    EXPECT_EQ(Plot(ColumnOf(-M_PI / 2), RowOf(-1)), kBlack);
    // a keeps the value given to it; c comes new
    Enter(Row('a').value_e, "-2.5");
    Enter(func2_e, "a+c");
    EXPECT_EQ(RowLetters(), "abc");
    EXPECT_EQ(Value('a'), -2.5);
    EXPECT_EQ(Value('c'), 1);
    EXPECT_EQ(Plot(ColumnOf(0.5), RowOf(-1.5)), kWhite);
}

TEST_F(ParamsTest, EightRowsAtMostXPAndENever) {
    Enter(func1_e, "a+b+c+d+f+g+h+i+j+k*x");
    EXPECT_EQ(RowLetters(), "abcdfghi");
    Enter(func2_e, "p*e^x+y");
    EXPECT_EQ(RowLetters(), "abcdfghi");
    // a letter beyond the eighth keeps the language's value
    EXPECT_EQ(shown_plot->curves[0].expr.parameter['j' - 'a'], 0);
    EXPECT_DOUBLE_EQ(shown_plot->curves[1].expr.parameter['p' - 'a'], M_PI);
    // one letter less in f: y, the ninth letter, gets its row
    Enter(func1_e, "b+c+d+f+g+h+i+j+k*x");
    EXPECT_EQ(RowLetters(), "bcdfghij");
}

// A letter an expression stores into changes as the curve is drawn: it is
// the expression's own, no parameter, even where it is read first.
TEST_F(ParamsTest, ALetterTheExpressionAssignsHasNoRow) {
    const struct {
        const char *f, *g, *rows;
    } cases[] = {
        {"(a=a+1)*x/100", "", ""},
        {"(a=a+1)*x/100", "a*x", "a"},  // g reads it from outside
        {"b*x+(k=1)+k", "", "b"},
        {"(c=x)*c+d", "", "d"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.f) + " / " + c.g);
        Enter(func1_e, c.f);
        Enter(func2_e, c.g);
        EXPECT_EQ(RowLetters(), c.rows);
    }
}

TEST_F(ParamsTest, AValueSetRedrawsBothCurves) {
    Enter(func1_e, "a");
    Enter(func2_e, "-a");
    const int c = ColumnOf(1.0);
    const PlatColor black = kBlack, white = kWhite;
    Enter(Row('a').value_e, "1");
    EXPECT_EQ(shown_plot->curves[0].expr.parameter[0], 1);
    EXPECT_EQ(shown_plot->curves[1].expr.parameter[0], 1);
    EXPECT_EQ(Plot(c, RowOf(1)), black);
    EXPECT_EQ(Plot(c, RowOf(-1)), white);
    EXPECT_EQ(ScrollBarSpecOf(Row('a').slider)->pos, 550);  // 1 in -10 .. 10
    Enter(Row('a').value_e, "1.5");
    EXPECT_EQ(Plot(c, RowOf(1.5)), black);
    EXPECT_EQ(Plot(c, RowOf(-1.5)), white);
    EXPECT_NE(Plot(c, RowOf(1)), black);
    EXPECT_NE(Plot(c, RowOf(-1)), white);
    EXPECT_EQ(YIsEditValidated(Row('a').value_e), 1);
}

TEST_F(ParamsTest, PageKeysStepTheValueWhileItsFieldHoldsTheKeyboard) {
    Enter(func1_e, "a*x");
    Enter(Row('a').value_e, "1");
    Click(Row('a').value_e, 4, 4);
    ASSERT_TRUE(Selected(Row('a').value_e));
    Key("Prior");
    EXPECT_DOUBLE_EQ(Value('a'), 1.2);  // a hundredth of -10 .. 10
    EXPECT_EQ(Text(Row('a').value_e), "1.2");
    Key("Control+Prior");
    EXPECT_DOUBLE_EQ(Value('a'), 3.2);
    Key("Next", 2);
    EXPECT_DOUBLE_EQ(Value('a'), 2.8);
    Key("Control+Next");
    EXPECT_NEAR(Value('a'), 0.8, 1e-12);
    EXPECT_EQ(ScrollBarSpecOf(Row('a').slider)->pos, 540);
    // the ends hold it
    Key("Control+Prior", 12);
    EXPECT_EQ(Value('a'), 10);
    // Up and Down keep moving the selection
    Key("Down");
    EXPECT_FALSE(Selected(Row('a').value_e));
}

TEST_F(ParamsTest, TypedValuesWidenTheEndsBadEndsAreRefused) {
    Enter(func1_e, "a*x");
    const PARAM_ROW &r = Row('a');
    Enter(r.value_e, "15");
    EXPECT_EQ(Value('a'), 15);
    EXPECT_EQ(Text(r.hi_e), "15");
    EXPECT_EQ(ScrollBarSpecOf(r.slider)->pos, PARAM_STEPS);
    Enter(r.value_e, "-2E3");
    EXPECT_EQ(Text(r.lo_e), "-2000");
    EXPECT_EQ(shown_plot->params[0].hi, 15);

    // an end that leaves no range: the message, nothing changed, the field keeps the keyboard
    DialogSeen seen{"Ok"};
    headless_set_idle_hook(AnswerDialog, &seen);
    Enter(r.hi_e, "-3000");
    EXPECT_EQ(seen.count, 1);
    ASSERT_EQ(seen.lines.size(), 1u);
    EXPECT_EQ(seen.lines[0], "a: the right end must be bigger\nthan the left end, -2000.");
    EXPECT_EQ(shown_plot->params[0].hi, 15);
    EXPECT_TRUE(Selected(r.hi_e));
    EXPECT_EQ(YIsEditValidated(r.hi_e), 0);
    Enter(r.lo_e, "15");  // leaving the refused right end says nothing more
    EXPECT_EQ(seen.count, 2);
    EXPECT_EQ(seen.lines[0], "a: the left end must be smaller\nthan the right end, 15.");
    headless_set_idle_hook(nullptr, nullptr);
    // a range wider than doubles hold: refused with a beep
    Enter(r.lo_e, "-1E308");
    const int beeps = headless_beep_count();
    Enter(r.hi_e, "1E308");
    EXPECT_EQ(headless_beep_count(), beeps + 1);
    EXPECT_EQ(shown_plot->params[0].hi, 15);
    Enter(r.value_e, "1E309");  // not finite; leaving the refused right end beeps no more
    EXPECT_EQ(headless_beep_count(), beeps + 2);
    EXPECT_EQ(Value('a'), -2000);
    // a narrower range takes the value with it
    Enter(r.hi_e, "10");
    Enter(r.lo_e, "5");
    EXPECT_EQ(Value('a'), 5);
    EXPECT_EQ(Text(r.value_e), "5");
    EXPECT_EQ(ScrollBarSpecOf(r.slider)->pos, 0);
}

TEST_F(ParamsTest, DraggingTheSliderSetsTheValueAndRedraws) {
    Enter(func1_e, "a/10");
    const YOBJECT bar = Row('a').slider;
    int x, y;
    Thumb(bar, &x, &y);
    Press(bar, x, y);
    Wait(60);  // the bar's first step
    MoveTo(bar, x + 20, y);
    MoveTo(bar, x + 40, y);
    Release();
    const INT32 pos = ScrollBarSpecOf(bar)->pos;
    EXPECT_GT(pos, 500);
    EXPECT_DOUBLE_EQ(Value('a'), -10 + 20.0 * pos / PARAM_STEPS);
    EXPECT_EQ(Text(Row('a').value_e), Shown(Value('a')));
    EXPECT_EQ(Plot(ColumnOf(0.5), RowOf(Value('a') / 10)), kBlack);
}

// A click into a row's field that does not hold the keyboard puts the
// caret where it points (the program wrote the number; its caret stood
// before it): right of the text, what is typed goes after it.
TEST_F(ParamsTest, AClickPutsTheCaretWhereItPoints) {
    Enter(func1_e, "a*x");
    const struct {
        const char *what;
        YOBJECT field;
        const char *typed, *after;
    } cases[] = {
        {"the right end of a", Row('a').hi_e, "0", "100"},
        {"the value of a", Row('a').value_e, "5", "15"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Click(drawa, 5, 5);  // the keyboard elsewhere
        ASSERT_FALSE(Selected(c.field));
        Click(c.field, c.field->width - 6, c.field->height / 2);  // right of the text
        ASSERT_TRUE(Selected(c.field));
        Type(c.typed);
        EXPECT_EQ(Text(c.field), c.after);
        // and a click before the text puts it there
        Click(drawa, 5, 5);
        Click(c.field, 3, c.field->height / 2);
        Type("1");
        EXPECT_EQ(Text(c.field), std::string("1") + c.after);
        Key("Return");
    }
    EXPECT_EQ(Value('a'), 115);
    EXPECT_EQ(shown_plot->params[0].hi, 1100);
}

// The wheel over a slider moves the value as a person expects of a slider:
// up and right raise it, down and left lower it, three positions a notch.
TEST_F(ParamsTest, TheWheelOverASliderRaisesTheValueUpward) {
    Enter(func1_e, "a*x");
    const struct {
        const char *what;
        int button;
        bool shift;
        int positions;  // from 550 (a = 1)
    } cases[] = {
        {"up", WHEEL_AWAY, false, 3},      {"down", WHEEL_TOWARDS, false, -3},
        {"right", WHEEL_RIGHT, false, 3},  {"left", WHEEL_LEFT, false, -3},
        {"Shift and up", WHEEL_AWAY, true, 3},
    };
    const YOBJECT bar = Row('a').slider;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Enter(Row('a').value_e, "1");
        MoveTo(bar, bar->width / 2, bar->height / 2);
        if (c.shift) headless_key("Shift", true);
        headless_wheel(c.button);
        YLoopWhileEvents(0);
        if (c.shift) headless_key("Shift", false);
        EXPECT_EQ(ScrollBarSpecOf(bar)->pos, 550 + c.positions);
        // the value the slider's position stands for (its arithmetic keeps
        // ranges near the largest doubles finite, so compare to it, not to a
        // formula of our own that rounds another way)
        const double a = ParamValueAt(&shown_plot->params[0], 550 + c.positions);
        EXPECT_NEAR(a, -10 + 20.0 * (550 + c.positions) / PARAM_STEPS, 1e-12);
        EXPECT_DOUBLE_EQ(Value('a'), a);
        EXPECT_EQ(Text(Row('a').value_e), Shown(a));
        EXPECT_EQ(Plot(ColumnOf(1), RowOf(a)), kBlack);
    }
}

// Ends near the largest doubles: the slider and the page keys move the
// value by their share of the range, without overflowing on the way.
TEST_F(ParamsTest, SliderAndPageKeysOnRangesNearTheLargestDoubles) {
    const struct {
        const char *lo, *hi;
        double span;
    } cases[] = {
        {"-1E306", "1E306", 2e306},
        {"-1E307", "1E307", 2e307},
        {"-8E307", "8E307", 1.6e308},
    };
    Enter(func1_e, "a*x");
    const PARAM_ROW &r = Row('a');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hi);
        Enter(r.hi_e, c.hi);
        Enter(r.lo_e, c.lo);
        Enter(r.value_e, "0");
        ASSERT_EQ(shown_plot->params[0].hi - shown_plot->params[0].lo, c.span);
        // Ctrl+Page Up: a tenth of the range
        Click(r.value_e, 4, 4);
        Key("Control+Prior");
        EXPECT_DOUBLE_EQ(Value('a'), c.span / 10);
        Key("Control+Next");
        EXPECT_NEAR(Value('a'), 0, c.span * 1e-12);
        // a drag of the thumb to the right: a value between, where the thumb is
        int x, y;
        Thumb(r.slider, &x, &y);
        Press(r.slider, x, y);
        Wait(120);  // the bar's first step, on the next ticks of the timer
        MoveTo(r.slider, x + 30, y);
        Release();
        const INT32 pos = ScrollBarSpecOf(r.slider)->pos;
        EXPECT_GT(pos, 500);
        EXPECT_LT(pos, PARAM_STEPS);
        EXPECT_NEAR(Value('a'), c.span * ((pos - 500.0) / PARAM_STEPS), c.span * 1e-12);
    }
}

TEST_F(ParamsTest, PlayAdvancesWithTimeTurnsAtTheEndsAndStops) {
    Enter(func1_e, "a*x+b");
    const PARAM_ROW &ra = Row('a'), &rb = Row('b');
    // both from the middle of their ranges
    Enter(ra.value_e, "0");
    Enter(rb.value_e, "0");
    Click(ra.play_tb, 5, 5);
    ASSERT_EQ(ParamPlaying(0), 1);
    Wait(1000);
    // thirty hundredths of the range a second
    EXPECT_NEAR(Value('a'), 6, 0.5);
    EXPECT_EQ(Text(ra.value_e), Shown(Value('a')));
    EXPECT_EQ(ScrollBarSpecOf(ra.slider)->pos, ParamPosition(&shown_plot->params[0]));
    // the other row plays too, from the keyboard
    YSelectObject(rb.play_tb);
    Key("space");
    ASSERT_EQ(ParamPlaying(1), 1);
    Wait(1000);
    // a went on to 10 and turned back
    EXPECT_NEAR(Value('a'), 8, 0.6);
    EXPECT_NEAR(Value('b'), 6, 0.5);
    // the plot shows b's line as it is now
    EXPECT_EQ(Plot(ColumnOf(0), RowOf(Value('b'))), kBlack);
    // the window answers while they play
    Enter(x2_e, "4");
    EXPECT_EQ(shown_plot->xmax, 4);
    // pressed again: stopped
    Click(ra.play_tb, 5, 5);
    EXPECT_EQ(ParamPlaying(0), 0);
    const double a = Value('a');
    Wait(500);
    EXPECT_EQ(Value('a'), a);
    EXPECT_NE(Value('b'), 0);
    YSelectObject(rb.play_tb);
    Key("space");
    EXPECT_EQ(ParamPlaying(1), 0);
    // a parameter that goes stops playing
    Click(ra.play_tb, 5, 5);
    Enter(func1_e, "b*x");
    EXPECT_EQ(FindParam(shown_plot, 'a'), -1);
    EXPECT_EQ(RowLetters(), "b");
    EXPECT_EQ(YTButtonGetActivationStatus(param_rows[0].play_tb), 0);
    Wait(200);
}

TEST_F(ParamsTest, TheReadOutFollowsAValue) {
    Enter(func1_e, "a*x");
    Enter(Row('a').value_e, "1");
    // away from any point
    MoveTo(drawa, ColumnOf(1.0) + 29, RowOf(-1.5));
    MoveTo(drawa, ColumnOf(1.0) + 30, RowOf(-1.5));
    const std::string f1 = Text(f_l);
    Enter(Row('a').value_e, "-1");
    EXPECT_NE(Text(f_l), f1);
    const double x = std::atof(Text(x_l).c_str());
    EXPECT_EQ(Text(f_l), Shown(-x));
}

// The pointer rests on a maximum, ringed; the value changes from the
// keyboard: the ring and the read-out go with the maximum.
TEST_F(ParamsTest, TheRingFollowsItsPoint) {
    Enter(func1_e, "a*sin(x)");
    Enter(Row('a').value_e, "1");
    MoveTo(drawa, ColumnOf(M_PI / 2) + 2, RowOf(1) + 2);
    MoveTo(drawa, ColumnOf(M_PI / 2) + 1, RowOf(1) + 1);
    ASSERT_EQ(Text(y_l), "1");
    YSelectObject(Row('a').value_e);
    Key("Prior");
    EXPECT_EQ(Text(y_l), "1.2");
    EXPECT_EQ(Text(f_l), "1.2");
    // the ring: black pixels 4 away from the point, left and right
    EXPECT_EQ(Plot(ColumnOf(M_PI / 2) - 4, RowOf(1.2)), kBlack);
    EXPECT_EQ(Plot(ColumnOf(M_PI / 2) + 4, RowOf(1.2)), kBlack);
    EXPECT_NE(Plot(ColumnOf(M_PI / 2) - 4, RowOf(1)), kBlack);
}

// A click on a row whose parameter goes away as the click takes the
// keyboard from the function field that had it.
TEST_F(ParamsTest, ARowGoingAwayUnderAClick) {
    Enter(func1_e, "a*x");
    TypeInto(func1_e, "x");  // not entered yet
    const YOBJECT field = Row('a').value_e;
    Click(field, 4, 4);
    EXPECT_EQ(n_param_rows, 0);
    Type("5");
    Key("Return");
    EXPECT_EQ(FindParam(shown_plot, 'a'), -1);
}

// The same with a press on every kind of widget of a row, held and dragged
// before its release. A widget that takes the keyboard makes the field
// check its text, and its row goes away under the press: whatever the press
// started ends with it. The others leave the field as it is.
TEST_F(ParamsTest, EveryWidgetOfARowUnderAPressWhileAFieldIsPending) {
    struct Case {
        const char *name;
        YOBJECT PARAM_ROW::*widget;
        int button;
        bool goes;  // the row goes away under the press
    };
    const Case cases[] = {
        {"value", &PARAM_ROW::value_e, 1, true},
        {"value, middle button", &PARAM_ROW::value_e, 2, false},
        {"slider", &PARAM_ROW::slider, 1, false},
        {"slider, right button", &PARAM_ROW::slider, 3, false},
        {"low end", &PARAM_ROW::lo_e, 1, true},
        {"high end", &PARAM_ROW::hi_e, 1, true},
        {"play", &PARAM_ROW::play_tb, 1, true},
        {"caption", &PARAM_ROW::caption, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Enter(func1_e, "a*x+b");
        ASSERT_EQ(n_param_rows, 2);
        TypeInto(func1_e, "x");  // not entered yet
        const YOBJECT w = Row('b').*c.widget;
        Press(w, w->width / 2, w->height / 2, c.button);
        EXPECT_EQ(n_param_rows, c.goes ? 0 : 2);
        if (c.goes) {
            EXPECT_EQ(MouseGrabOwner(), nullptr);
        }
        // the hand goes on moving before it lets go
        MoveTo(drawa, 10, 10);
        MoveTo(func2_e, 4, 4);
        Release(c.button);
        Wait(200);
        EXPECT_EQ(MouseGrabOwner(), nullptr);
        EXPECT_EQ(Text(func1_e), "x");
        if (!c.goes) {
            EXPECT_EQ(n_param_rows, 2);
        }
    }
}

}  // namespace
}  // namespace app_test
