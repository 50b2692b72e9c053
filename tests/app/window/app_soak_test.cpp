// Soak: 20,000 random, seeded pointer and key events over the whole window,
// dialogs answered at random, on a palette display. Nothing may crash, hang
// or leak, and every colour reference is given back at the end.
#include <random>

#include "app_fixture.h"
#include "backend/colors.h"

namespace app_test {
namespace {

class SoakTest : public AppTest {
protected:
    void SetUp() override {
        palette_ = true;
        AppTest::SetUp();
    }
    // The plotter is opened and closed once first: the toolkit keeps some
    // colours for good (its standard bitmaps), and what is left then is the
    // count every later close must come back to.
    void StartPlotter() override {
        CurvixSetUp();
        YLoopWhileEvents(0);
        CloseAll();
        closed_ = false;
        for (int i = 0; i < 256; i++) refs_before_[i] = ColorRefCount(YTColor(i));
        CurvixSetUp();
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
                             "Shift+0", "Shift+6", "Shift+8", "KP_Add", "Control+c", "Control+v"};

TEST_F(SoakTest, RandomPeopleBreakNothing) {
    const unsigned seed = 20261212;
    SCOPED_TRACE("seed " + std::to_string(seed));
    Dice dice{std::mt19937(seed)};
    headless_set_idle_hook(AnswerAtRandom, &dice);
    const int margin = 20;
    for (int i = 0; i < 20000; i++) {
        const int kind = dice(10);
        if (kind < 4) {
            headless_pointer_move(mainshell->x - margin + dice(mainshell->width + 2 * margin),
                                  mainshell->y - margin + dice(mainshell->height + 2 * margin));
        } else if (kind < 6) {
            headless_button(1 + dice(3), dice(2) == 0);
        } else if (kind < 9) {
            ASSERT_TRUE(headless_key_press(kKeys[dice(int(std::size(kKeys)))]));
        } else {
            headless_advance(std::uint64_t(10 + dice(300)));
        }
        YLoopWhileEvents(0);
        ASSERT_GE(n_shells, 1);
        ASSERT_EQ(shell_list[0], mainshell);
        ASSERT_LT(n_shells, 31) << "windows pile up";
    }
    for (int b = 1; b <= 3; b++) headless_button(b, false);
    YLoopWhileEvents(0);
    // the view stayed a view
    EXPECT_LT(xmin, xmax);
    EXPECT_LT(ymin, ymax);
    CloseAll();
    for (int i = 0; i < 256; i++) EXPECT_EQ(ColorRefCount(YTColor(i)), refs_before_[i]) << "entry " << i;
}

}  // namespace
}  // namespace app_test
