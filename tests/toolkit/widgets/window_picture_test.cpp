// A window holding one widget of each kind, compared pixel for pixel with
// a reference picture. YALO_UPDATE_REFERENCE=1 writes the picture anew
// (look at it before committing it).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "basic_fixture.h"
#include "pictures.h"

namespace {

void PlotCB(YOBJECT area, void *, void *) {
    YDrawFilledBox(area, 10, 10, 30, 20, YBlackColor());
    YDrawLine(area, 0, area->height - 1, area->width - 1, 0, YBlackColor());
    YDrawCircle(area, 60, 20, 12, YWhiteColor());
}

using WindowPictureTest = BasicTest;

}  // namespace

TEST_F(WindowPictureTest, OneOfEachWidget) {
    YOBJECT row = YCreateRowForm(shell);
    YCreateLabel(row, "A label\nof two lines", font);
    YOBJECT buttons = YCreateColForm(row);
    YCreatePButton(buttons, "Push", font);
    YOBJECT pressed = YCreatePButton(buttons, "Held", font);
    YOBJECT off = YCreateTButton(buttons, "Off", font);
    YOBJECT on = YCreateTButton(buttons, "On", font);
    YObjectSetSensitivity(YCreatePButton(buttons, "Grey", font), 0);
    YOBJECT area = YCreateDrawArea(row, 120, 50);
    YDrawAreaSetExposeCallback(area, PlotCB, nullptr);
    YCreateEdit(row, "sin(x)", 12, font);
    (void)off;
    YTButtonActivate(on);
    Realize();
    Press(pressed, 5, 5);  // held down while the picture is taken

    const Window w = YShellGetWindow(shell);
    const std::string ref = std::string(WIDGETS_DATA) + "/widgets_window.png";
    if (UpdatingReferences()) {
        ASSERT_TRUE(headless_screenshot(PlatWindow(w), ref.c_str()));
        Release();
        GTEST_SKIP() << "reference written: " << ref;
    }
    const std::string now = ::testing::TempDir() + "widgets_window_now.png";
    EXPECT_EQ(ScreenshotDifference(PlatWindow(w), ref, now), "");
    Release();
}
