// Soak: 20,000 random, seeded pointer and key events over the whole window,
// the plot's keys, drags and Shift-drags on the plot with error dialogs in
// their middle, the mouse's back and forward buttons, the keys that copy,
// save and step parameters, curves whose parameters' rows come and go, and
// presses on every kind of widget while a function field holds an edit not
// yet entered (whose check may take the widget pressed with its row);
// dialogs answered at random, on a palette display. Nothing may crash, hang
// or leak, no drag or grab outlives the buttons held, and every colour
// reference is given back at the end. SOAK_STEPS in the environment sets
// another number of steps.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "app_fixture.h"
#include "backend/colors.h"
#include "grid.h"
#include "param_rows.h"
#include "save_picture.h"

namespace app_test {
namespace {

// Ctrl+S as the program's entry wires it.
int SaveFiguresAsTheEntry(PLOT_STATE *st, char *message, int size) {
    const PLOT_FIGURE figure = {1, nullptr, nullptr, nullptr, 0, 0, 0, nullptr};
    return SaveViewFigures(st, &figure, message, size);
}

class SoakTest : public AppTest {
protected:
    void SetUp() override {
        palette_ = true;
        // Ctrl+S saves into a home of the test's own
        home_ = ::testing::TempDir() + "curvix_soak_home." + std::to_string(getpid());
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        old_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
        save_view_figures = SaveFiguresAsTheEntry;
        AppTest::SetUp();
    }
    void TearDown() override {
        AppTest::TearDown();
        save_view_figures = nullptr;
        setenv("HOME", old_home_.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(home_);
    }
    std::string home_, old_home_;
    // The plotter is opened and closed once first: the toolkit keeps some
    // colours for good (its standard bitmaps), and what is left then is the
    // count every later close must come back to.
    void StartPlotter() override {
        CurvixSetUp(&state_);
        YLoopWhileEvents(0);
        CloseAll();
        closed_ = false;
        // so is the grid's colour, once the grid has been drawn (G)
        GridColor();
        for (int i = 0; i < 256; i++) refs_before_[i] = ColorRefCount(YTColor(i));
        CurvixSetUp(&state_);
        YLoopWhileEvents(0);
    }
    INT32 refs_before_[256] = {};
};

struct Dice {
    std::mt19937 rng;
    int operator()(int n) { return int(rng() % unsigned(n)); }
};

// A dialog waits for an answer: a click somewhere on it, or on one of its buttons.
void AnswerAtRandom(void *data) {
    Dice &dice = *static_cast<Dice *>(data);
    YOBJECT top = shell_list[n_shells - 1];
    std::vector<YOBJECT> buttons;
    Collect(top, T_PBUTTON, &buttons);
    if (!buttons.empty() && dice(2) == 0) {
        YOBJECT b = buttons[dice(int(buttons.size()))];
        int sx, sy;
        Screen(b, b->width / 2, b->height / 2, &sx, &sy);
        headless_click(1, sx, sy);
    } else if (dice(4) == 0) {
        headless_key_press("Return");
    } else {
        headless_click(1, top->x + dice(top->width), top->y + dice(top->height));
    }
}

const char *const kKeys[] = {"a",    "x",      "s",     "i",      "n",         "e",    "p",
                             "1",    "2",      "0",     "period", "minus",     "equal", "slash",
                             "Return", "Tab",  "Shift+Tab", "Up", "Down",      "Left", "Right",
                             "BackSpace", "Delete", "Home", "End", "space",    "Escape", "Shift+9",
                             "Shift+0", "Shift+6", "Shift+8", "KP_Add", "Control+c", "Control+v",
                             // the plot's keys: the exact drawing, the grid, the fit and the views
                             "Shift+e", "g", "Shift+g", "f", "Shift+f", "Alt+Left", "Alt+Right", "Alt+Home",
                             // copy the command line, save the figure, step a parameter
                             "Control+Shift+c", "Control+s", "Prior", "Next", "Control+Prior", "Control+Next"};

// Texts for the function fields: parameters whose rows come and go, a letter
// the expression assigns, one that fails to compile (its message comes up).
const char *const kCurves[] = {"x", "a*x", "a*x+b", "a+b+c+d+f+g+h+i", "sin(x)", "(a=a+1)*x/100", "c*x^2-d", "2*(", ""};

// What a timeout may do in the middle of a drag: an error message comes up
// (as one a field's check opens) and takes the focus and the release.
void ErrorMeanwhile(TIMEOUT_ID, void *) { YMessageDialog("Error", "Error in function f:\nBrackets Error : (", " Ok ", nullptr); }

// A drag over the plot from a random point, through a few more: with Shift
// it moves the view; on request an error dialog comes up in its middle.
void DragOnThePlot(Dice &dice, int button, bool shift, bool error, CARD16 *held) {
    auto somewhere = [&] {
        int sx, sy;
        Screen(drawa, dice(drawa->width), dice(drawa->height), &sx, &sy);
        headless_pointer_move(sx, sy);
    };
    if (shift) headless_key("Shift", true);
    somewhere();
    headless_button(button, true);
    *held = CARD16(*held | (1u << button));
    YLoopWhileEvents(0);
    for (int i = 0; i < 3; i++) {
        somewhere();
        if (error && i == 1) YAddTimeout(0, ErrorMeanwhile, nullptr);
        headless_advance(60);
        YLoopWhileEvents(0);
    }
    headless_button(button, false);
    *held = CARD16(*held & ~(1u << button));
    if (shift) headless_key("Shift", false);
    YLoopWhileEvents(0);
}

// A curve typed into f or g; entered, or left pending while a press goes to
// any widget of the window (a button at random, held while the hand moves).
void CurveAndPress(Dice &dice, CARD16 *held) {
    YOBJECT field = dice(2) ? func1_e : func2_e;
    int sx, sy;
    Screen(field, 4, field->height / 2, &sx, &sy);
    headless_click(1, sx, sy);
    YLoopWhileEvents(0);
    if (n_shells != 1) return;  // a message took the click
    YEditSetReplace(field);
    const char *text = kCurves[dice(int(std::size(kCurves)))];
    if (*text) headless_type(text);
    else headless_key_press("Delete");
    YLoopWhileEvents(0);
    if (dice(3) == 0) {
        headless_key_press("Return");
        return;
    }
    std::vector<YOBJECT> widgets;
    for (INT16 type : {T_EDIT, T_PBUTTON, T_TBUTTON, T_SCROLLBAR, T_DRAWAREA, T_LABEL}) Collect(mainshell, type, &widgets);
    YOBJECT w = widgets[dice(int(widgets.size()))];
    Screen(w, dice(w->width), dice(w->height), &sx, &sy);
    const int button = dice(4) == 0 ? 1 + dice(3) : 1;
    headless_pointer_move(sx, sy);
    headless_button(button, true);
    *held = CARD16(*held | (1u << button));
    YLoopWhileEvents(0);
    headless_pointer_move(sx + dice(41) - 20, sy + dice(41) - 20);
    headless_advance(std::uint64_t(dice(100)));
    YLoopWhileEvents(0);
    headless_button(button, false);
    *held = CARD16(*held & ~(1u << button));
}

TEST_F(SoakTest, RandomPeopleBreakNothing) {
    const unsigned seed = 20261212;
    SCOPED_TRACE("seed " + std::to_string(seed));
    Dice dice{std::mt19937(seed)};
    headless_set_idle_hook(AnswerAtRandom, &dice);
    const int margin = 20;
    CARD16 held = 0;  // bit b: button b is down
    const char *steps_asked = std::getenv("SOAK_STEPS");
    const int steps = steps_asked ? std::atoi(steps_asked) : 20000;
    int rows_changed = 0, last_rows = n_param_rows;
    for (int i = 0; i < steps; i++) {
        const int kind = dice(21);
        if (kind < 8) {
            headless_pointer_move(mainshell->x - margin + dice(mainshell->width + 2 * margin),
                                  mainshell->y - margin + dice(mainshell->height + 2 * margin));
        } else if (kind < 12) {
            const int b = 1 + dice(3);
            // a button that is down comes up before it can go down again
            const bool down = dice(2) == 0 && !(held & (1u << b));
            headless_button(b, down);
            held = CARD16(down ? held | (1u << b) : held & ~(1u << b));
        } else if (kind < 17) {
            ASSERT_TRUE(headless_key_press(kKeys[dice(int(std::size(kKeys)))]));
        } else if (kind < 18) {
            headless_advance(std::uint64_t(10 + dice(300)));
        } else if (kind < 19) {
            headless_wheel(8 + dice(2));  // the mouse's back and forward buttons
        } else if (kind == 20) {
            if (held == 0 && n_shells == 1) CurveAndPress(dice, &held);
        } else if (held == 0 && n_shells == 1) {
            const int how = dice(4);  // a zoom box, a Shift-drag, either with an error dialog in its middle
            DragOnThePlot(dice, how % 2 == 0 ? 1 + 2 * dice(2) : 1, how % 2 == 1, how >= 2, &held);
        }
        YLoopWhileEvents(0);
        if (held == 0) {
            // no button is down: no drag may be left, nor a grab, whatever the dialogs took
            ASSERT_EQ(MouseGrabOwner(), nullptr) << "step " << i << ": a grab with no button held, by an object of type " << (MouseGrabOwner() ? MouseGrabOwner()->type : -1) << ", " << grab_depth << " deep";
            ASSERT_EQ(rubber.zooming, 0) << "step " << i << ": a zoom box with no button held";
        }
        ASSERT_GE(n_shells, 1);
        // the main window is still there (a click on it after "Help" puts it
        // last in the router's list, above the help window)
        ASSERT_NE(std::find(shell_list, shell_list + n_shells, mainshell), shell_list + n_shells);
        ASSERT_LT(n_shells, 31) << "windows pile up";
        rows_changed += n_param_rows != last_rows;
        last_rows = n_param_rows;
    }
    // the rows came and went
    EXPECT_GT(rows_changed, steps / 400);
    for (int b = 1; b <= 3; b++) headless_button(b, false);
    YLoopWhileEvents(0);
    // the view stayed a view
    EXPECT_LT(shown_plot->xmin, shown_plot->xmax);
    EXPECT_LT(shown_plot->ymin, shown_plot->ymax);
    CloseAll();
    for (int i = 0; i < 256; i++) EXPECT_EQ(ColorRefCount(YTColor(i)), refs_before_[i]) << "entry " << i;
}

}  // namespace
}  // namespace app_test
