// A message dialog over a window, pixel for pixel against a reference
// picture kept in data/dialog_over_window.png.
//
// To make the reference anew (only on purpose, after a change of the look
// that has been checked by eye), run from the build directory:
//   YALO_UPDATE_REFERENCE=1 tests/toolkit/widgets/widgets_test --gtest_filter='DialogPictureTest.*'
// (also in data/README.md); the test then ends skipped, naming the file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/route.h"
#include "pictures.h"
#include "scroll_fixture.h"

namespace {

const std::string kReference = std::string(WIDGETS_DATA) + "/dialog_over_window.png";
const std::string kActual = ::testing::TempDir() + "dialog_over_window_now.png";

struct Shot {
    bool taken = false;
    std::string difference;
};

// Compares the screen with the reference (or, in an update run, replaces
// the reference) while the dialog is up, then presses its button.
void LookThenAnswer(void *data) {
    Shot *shot = static_cast<Shot *>(data);
    if (!shot->taken) {
        shot->taken = true;
        shot->difference = ScreenshotDifference(0, kReference, kActual);
    }
    std::vector<YOBJECT> buttons;
    Collect(shell_list[n_shells - 1], T_PBUTTON, &buttons);
    if (!buttons.empty()) ClickObject(buttons[0], 4, 4);
}

class DialogPictureTest : public ScrollTest {
protected:
    void SetUp() override {
        setenv("YALO_SCREEN", "400x300", 1);
        ScrollTest::SetUp();
    }
    void TearDown() override {
        ScrollTest::TearDown();
        unsetenv("YALO_SCREEN");
    }
};

TEST_F(DialogPictureTest, DialogOverWindowLooksAsTheReference) {
    YCreateLabel(shell, "Curvix main window", 5);
    YCreateDrawArea(shell, 260, 150);
    YCreateLabel(shell, "x = 0.25   f(x) = 1.5", 0);
    YShellRealizeXY(shell, 40, 30);
    YLoopWhileEvents(0);
    Shot shot;
    headless_set_idle_hook(LookThenAnswer, &shot);
    EXPECT_EQ(YMessageDialog("Curvix", "Error in function f:\nunknown name|at position 3", " Ok ", nullptr), 0);
    ASSERT_TRUE(shot.taken);
    EXPECT_EQ(shot.difference, "");
    // the whole 400x300 screen
    const Picture ref = ReadPicture(kReference);
    EXPECT_EQ(ref.width, 400);
    EXPECT_EQ(ref.height, 300);
}

}  // namespace
