// The help windows (not modal, each closed by its own " Ok ") and the
// information box.
#include <algorithm>
#include <cstring>

#include "app_fixture.h"
#include "widgets/slist.h"
#include "widgets/static_text.h"

namespace app_test {
namespace {

using DialogsTest = AppTest;

TEST_F(DialogsTest, HelpTwiceOpensTwoWindowsEachClosedByItsOwnOk) {
    YOBJECT help = ButtonCaptioned(mainshell, "Help");
    ASSERT_NE(help, nullptr);
    Click(help, 5, 5);
    ASSERT_EQ(n_shells, 2);
    YOBJECT first = shell_list[1];
    // the person moves the help window aside, off the Help button, and
    // presses Help again: the main window still takes clicks
    const Window fw = YShellGetWindow(first);
    const PlatRect r = plat_window_rect(fw);
    plat_window_move(fw, 0, 0, r.right - r.left, r.bottom - r.top);
    YLoopWhileEvents(0);
    Click(help, 5, 5);
    ASSERT_EQ(n_shells, 3);
    YOBJECT second = shell_list[2];
    ASSERT_NE(first, second);
    for (YOBJECT h : {first, second}) {
        char title[256];
        YShellGetTitle(h, title);
        EXPECT_STREQ(title, "Using Curvix");
        EXPECT_EQ(YObjectBackgroundColor(h), bgc);
        std::vector<YOBJECT> texts;
        Collect(h, T_SBLIST, &texts);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->bgc, bgc);
        EXPECT_EQ(texts[0]->fgc, white);
    }
    // the first window's " Ok " closes the first window only (a click on
    // its uncovered corner brings it to the front first)
    std::vector<YOBJECT> texts;
    Collect(first, T_SBLIST, &texts);
    Click(texts[0], 5, 5);
    Click(ButtonCaptioned(first, " Ok "), 5, 5);
    ASSERT_EQ(n_shells, 2);
    EXPECT_EQ(shell_list[1], second);
    Click(ButtonCaptioned(second, " Ok "), 5, 5);
    EXPECT_EQ(n_shells, 1);
    EXPECT_EQ(shell_list[0], mainshell);
}

// The keys that answer a message box of one button close the help window
// too, wherever the keyboard is in it.
TEST_F(DialogsTest, EscapeAndReturnCloseTheHelpWindow) {
    for (const char *key : {"Escape", "Return"}) {
        SCOPED_TRACE(key);
        Click(ButtonCaptioned(mainshell, "Help"), 5, 5);
        ASSERT_EQ(n_shells, 2);
        std::vector<YOBJECT> texts;
        Collect(shell_list[1], T_SBLIST, &texts);
        ASSERT_EQ(texts.size(), 1u);
        Click(texts[0], 5, 5);  // the text holds the keyboard
        Key(key);
        Wait(300);  // a button's key acts once its press has been shown
        EXPECT_EQ(n_shells, 1);
        EXPECT_EQ(shell_list[0], mainshell);
    }
}

TEST_F(DialogsTest, HelpTextHasItsFortyOneLinesAndTheWheelAfterTheZoomOut) {
    std::vector<std::string> lines;
    std::string line;
    for (const char *p = help_text;; p++) {
        if (*p == '\n' || *p == '\0') {
            lines.push_back(line);
            line.clear();
            if (!*p) break;
        } else {
            line += *p;
        }
    }
    // the 41 lines in order, with the paragraphs of the wheel, the grid, the
    // exact drawing, then those of the derivatives, the areas, the points, the copied
    // command line, Ctrl+S, the views, the fit, the drag, the parameters and
    // the data after line 37
    const std::size_t wheel_lines = 5, grid_lines = 3, exact_lines = 5, slope_lines = 7, area_lines = 7,
                      view_lines = 17, param_lines = 7, data_lines = 8, curve_row_lines = 4;
    const std::size_t added = wheel_lines + grid_lines + exact_lines + slope_lines + area_lines + view_lines +
                              param_lines + data_lines + curve_row_lines;
    ASSERT_EQ(lines.size(), 41u + added);
    auto original = [&](std::size_t n) -> const std::string & { return lines[n <= 37 ? n - 1 : n - 1 + added]; };
    EXPECT_EQ(original(1), "");
    EXPECT_EQ(original(41), "");
    EXPECT_EQ(original(3), "aritmethic operators: + - * / ^");
    EXPECT_EQ(original(12), "log(exp(x)+2*sin(x)/(1-x^2))");
    EXPECT_EQ(original(36), "The zoom-out action is performed by dragging the right mouse button,");
    EXPECT_EQ(original(37), "making the current visible area to shrink into the selected one.");
    EXPECT_EQ(original(38), "");
    EXPECT_EQ(original(39), "To exit the program either press Alt+F4 or click on the close");
    EXPECT_EQ(original(40), "button of the windowing system");
    EXPECT_EQ(lines[37], "");
    // each added paragraph fits the help window's columns and ends in an empty line
    const std::size_t ends[] = {37 + wheel_lines, 37 + wheel_lines + grid_lines,
                                37 + wheel_lines + grid_lines + exact_lines, 37 + added};
    std::string wheel, grid, exact, more;
    std::string *text[] = {&wheel, &grid, &exact, &more};
    for (std::size_t p = 0, i = 38; p < 4; ++p, ++i) {
        for (; i < ends[p]; ++i) {
            EXPECT_LE(lines[i].size(), 66u) << lines[i];
            *text[p] += lines[i] + " ";
        }
        EXPECT_EQ(lines[ends[p]], "");
    }
    for (const char *part : {"wheel", "zooms in", "out", "sideways", "Shift", "scrolls"})
        EXPECT_NE(wheel.find(part), std::string::npos) << part;
    for (const char *part : {"G key", "grid", "values"}) EXPECT_NE(grid.find(part), std::string::npos) << part;
    for (const char *part : {"E key", "drawing area is selected", "exact", "every row"})
        EXPECT_NE(exact.find(part), std::string::npos) << part;
    for (const char *part : {"D key", "derivative f'", "dashed", "gaps"}) EXPECT_NE(more.find(part), std::string::npos) << part;
    // in order: the points, the copied command line, the views, the fit, the
    // drag, the parameters, the data and the rows of more curves
    std::size_t at = 0;
    for (const char *part : {"ring", "Ctrl+C", "Ctrl+Shift+C copies the command line", "Ctrl+S saves the plot",
                             "Alt+Left", "back and forward buttons", "Alt+Home", "Backspace", "fits the Y range",
                             "Shift and the left mouse button", "parameter", "slider", "Page Up", "Play",
                             "data file dropped", "read-out shows its x and y", "Fit", "least squares", "Ctrl+N",
                             "small +", "row left empty", "mark"}) {
        const std::size_t found = more.find(part, at);
        EXPECT_NE(found, std::string::npos) << part;
        if (found != std::string::npos) at = found;
    }
}

// The help text in its window: 40 lines in 18 rows of 66 columns, scrolled
// to its last line by End and two columns to the right by the arrows.
TEST_F(DialogsTest, HelpWindowScrollsToTheEndOfTheHelpText) {
    Click(ButtonCaptioned(mainshell, "Help"), 5, 5);
    ASSERT_EQ(n_shells, 2);
    std::vector<YOBJECT> texts;
    Collect(shell_list[1], T_SBLIST, &texts);
    ASSERT_EQ(texts.size(), 1u);
    YOBJECT st = texts[0];
    SBLIST_SPEC *s = SBListSpecOf(st);
    // a line for each line break: the original 40, the wheel's, the grid's,
    // the exact drawing's, the derivatives', the areas' and those of the
    // points, the copied command line, Ctrl+S, the views, the fit, the drag,
    // the parameters, the data and the rows of more curves
    const int breaks = int(std::count(help_text, help_text + std::strlen(help_text), '\n'));
    EXPECT_EQ(breaks, 53 + 5 + 17 + 7 + 8 + 2 + 7 + 4);
    EXPECT_EQ(s->n_lines, breaks);
    EXPECT_EQ(s->line_len, 68);
    EXPECT_EQ(s->rows, 18);
    EXPECT_EQ(s->columns, 66);
    Click(st, 20, 20);
    Key("End");
    EXPECT_EQ(s->first_line, breaks - 18);
    Key("Right", 5);
    EXPECT_EQ(s->first_col, 2);
}

TEST_F(DialogsTest, InfoShowsTheAboutBox) {
    DialogSeen seen{" Ok "};
    headless_set_idle_hook(AnswerDialog, &seen);
    Click(ButtonCaptioned(mainshell, "Info"), 5, 5);
    headless_set_idle_hook(nullptr, nullptr);
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, "About Curvix");
    EXPECT_EQ(seen.captions, std::vector<std::string>{" Ok "});
    ASSERT_EQ(seen.lines.size(), 1u);
    const std::string &t = seen.lines[0];
    for (const char *part : {"Free to use", "math library", "YALO", "source", "Copyright"})
        EXPECT_NE(t.find(part), std::string::npos) << part;
    EXPECT_EQ(n_shells, 1);
}

TEST_F(DialogsTest, ClosingTheMainWindowEndsTheProgramWithStatusZero) {
    EXPECT_EXIT(
        {
            ASSERT_TRUE(headless_key_press("Alt+F4"));
            YLoopWhileEvents(0);
            std::exit(7);  // not reached when the close ends the program
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace app_test
