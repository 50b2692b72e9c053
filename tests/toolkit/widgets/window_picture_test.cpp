// A window holding one widget of each kind, compared pixel for pixel with
// a reference picture (YALO_UPDATE_REFERENCE=1: see pictures.h), and the
// same window at scale 2 against it.
#include <algorithm>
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

// One widget of each kind in the shell; returns the button to hold down.
YOBJECT BuildWindow(YOBJECT shell, YTFont font) {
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
    return pressed;
}

using WindowPictureTest = BasicTest;

// The same window on a display of scale 2.
class WindowPictureScale2 : public BasicTest {
protected:
    void SetUp() override {
        setenv("YALO_SCALE", "2", 1);
        BasicTest::SetUp();
    }
    void TearDown() override {
        BasicTest::TearDown();
        unsetenv("YALO_SCALE");
    }
};

}  // namespace

TEST_F(WindowPictureTest, OneOfEachWidget) {
    YOBJECT pressed = BuildWindow(shell, font);
    Realize();
    Press(pressed, 5, 5);  // held down while the picture is taken

    const Window w = YShellGetWindow(shell);
    const std::string ref = std::string(WIDGETS_DATA) + "/widgets_window.png";
    const std::string now = ::testing::TempDir() + "widgets_window_now.png";
    EXPECT_EQ(ScreenshotDifference(PlatWindow(w), ref, now), "");
    Release();
}

// What the draw area below paints itself with.
YTColor area_color = 0;
void FillCB(YOBJECT area, void *, void *) { YDrawFilledBox(area, 0, 0, area->width, area->height, area_color); }

// The application's way to a picture: the window painted once more, so the
// picture shows the state of now; nothing for what is not a shell's.
TEST_F(WindowPictureTest, ShellWritesItsWindowAsPNG) {
    YOBJECT area = YCreateDrawArea(shell, 80, 40);
    area_color = YWhiteColor();
    YDrawAreaSetExposeCallback(area, FillCB, nullptr);
    Realize();
    area_color = YBlackColor();  // no redraw asked for
    const std::string path = ::testing::TempDir() + "shell_write_png.png";
    std::remove(path.c_str());
    ASSERT_EQ(YShellWritePNG(area, path.c_str()), 1);
    const Picture got = ReadPicture(path);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.width, shell->width);
    EXPECT_EQ(got.height, shell->height);
    INT16 ax = 0, ay = 0;
    AbsoluteObjXY(area, &ax, &ay);
    EXPECT_EQ(got.pixels[std::size_t(ay + 20) * std::size_t(got.width) + std::size_t(ax + 40)], PLAT_RGB(0, 0, 0));
    std::remove(path.c_str());

    EXPECT_EQ(YShellWritePNG(nullptr, path.c_str()), 0);
    EXPECT_EQ(YShellWritePNG(shell, "/nonexistent-dir/x.png"), 0);
    EXPECT_EQ(YShellWritePNG(shell, nullptr), 0);
}

// At scale 2 the window is the reference picture enlarged wherever that is
// a plain area, and the draw area's black line runs along the enlarged one;
// the text differs (rendered at the finer size, not enlarged).
TEST_F(WindowPictureScale2, FilledAreasAreTheReferenceEnlarged) {
    ASSERT_EQ(plat_scale(), 2);
    YOBJECT pressed = BuildWindow(shell, font);
    Realize();
    Press(pressed, 5, 5);
    const Window w = YShellGetWindow(shell);
    const std::string now = ::testing::TempDir() + "widgets_window_scale2.png";
    ASSERT_TRUE(headless_screenshot(PlatWindow(w), now.c_str()));
    Release();
    const Picture ref = ReadPicture(std::string(WIDGETS_DATA) + "/widgets_window.png");
    ASSERT_FALSE(ref.empty());
    // every black pixel (the line's, the text's) lies within one client
    // pixel of a dark one of the reference (text is grey at its edges there)
    const Enlargement e = CompareEnlarged(ReadPicture(now), ref, 2, {PLAT_RGB(0, 0, 0)});
    ASSERT_EQ(e.size, "");
    EXPECT_EQ(e.plain_wrong, 0) << ::testing::PrintToString(e.examples);
    EXPECT_GT(e.plain, ref.width * ref.height / 2);
    EXPECT_GT(e.finer, 200) << "text and lines are drawn finer, not enlarged";
    EXPECT_GT(e.ink, 0);
    EXPECT_EQ(e.ink_far, 0) << ::testing::PrintToString(e.examples);
}
