// A window holding one widget of each kind, compared pixel for pixel with
// a reference picture. YALO_UPDATE_REFERENCE=1 writes the picture anew
// (look at it before committing it).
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
    if (UpdatingReferences()) {
        ASSERT_TRUE(headless_screenshot(PlatWindow(w), ref.c_str()));
        Release();
        GTEST_SKIP() << "reference written: " << ref;
    }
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
    const Picture ref_picture = ReadPicture(std::string(WIDGETS_DATA) + "/widgets_window.png");
    const Picture got_picture = ReadPicture(now);
    ASSERT_FALSE(ref_picture.empty());
    const std::vector<PlatColor> &ref = ref_picture.pixels, &got = got_picture.pixels;
    const int rw = ref_picture.width, rh = ref_picture.height, nw = got_picture.width, nh = got_picture.height;
    ASSERT_EQ(nw, 2 * rw);
    ASSERT_EQ(nh, 2 * rh);
    auto at_ref = [&](int x, int y) { return ref[std::size_t(y) * rw + x]; };
    auto at_got = [&](int x, int y) { return got[std::size_t(y) * nw + x]; };
    int plain = 0, wrong = 0, blocks_differ = 0;
    for (int y = 1; y + 1 < rh; ++y)
        for (int x = 1; x + 1 < rw; ++x) {
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) uniform = uniform && at_ref(x + dx, y + dy) == at_ref(x, y);
            bool same = true;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) same = same && at_got(2 * x + dx, 2 * y + dy) == at_ref(x, y);
            if (!same) ++blocks_differ;
            if (!uniform) continue;
            ++plain;
            if (!same && wrong++ < 3) ADD_FAILURE() << "plain pixel (" << x << ", " << y << ") is not a 2x2 block";
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(plain, rw * rh / 2);
    EXPECT_GT(blocks_differ, 200) << "text and lines are drawn finer, not enlarged";
    // every black pixel (the line's, the text's) lies within one client
    // pixel of a dark one of the reference (text is grey at its edges there)
    const PlatColor black = PLAT_RGB(0, 0, 0);
    auto dark = [](PlatColor c) { return (c & 0xFF) < 128 && (c >> 8 & 0xFF) < 128 && (c >> 16 & 0xFF) < 128; };
    int far = 0;
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
            if (at_got(x, y) != black) continue;
            bool near = false;
            for (int cy = std::max(0, y / 2 - 1); cy <= std::min(rh - 1, y / 2 + 1) && !near; ++cy)
                for (int cx = std::max(0, x / 2 - 1); cx <= std::min(rw - 1, x / 2 + 1) && !near; ++cx)
                    near = dark(at_ref(cx, cy));
            if (!near) ++far;
        }
    EXPECT_EQ(far, 0);
}
