// A window holding one widget of each kind, compared pixel for pixel with
// a reference picture. YALO_UPDATE_REFERENCE=1 writes the picture anew
// (look at it before committing it).
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "basic_fixture.h"

namespace {

// The pixels of an 8-bit RGB or RGBA picture as PLAT_RGB; empty when unreadable.
std::vector<PlatColor> ReadPicture(const std::string &path, int *w, int *h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
    *w = int(image.width);
    *h = int(image.height);
    std::vector<PlatColor> px(std::size_t(*w) * std::size_t(*h));
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = PLAT_RGB(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
    return px;
}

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
    const std::string ref = std::string(WIDGETS_BASIC_DIR) + "/widgets_window.png";
    if (std::getenv("YALO_UPDATE_REFERENCE")) {
        ASSERT_TRUE(headless_screenshot(PlatWindow(w), ref.c_str()));
        Release();
        GTEST_SKIP() << "reference written: " << ref;
    }
    const std::string now = ::testing::TempDir() + "widgets_window_now.png";
    ASSERT_TRUE(headless_screenshot(PlatWindow(w), now.c_str()));
    int rw = 0, rh = 0, nw = 0, nh = 0;
    const std::vector<PlatColor> want = ReadPicture(ref, &rw, &rh);
    const std::vector<PlatColor> got = ReadPicture(now, &nw, &nh);
    ASSERT_FALSE(want.empty()) << "no reference picture " << ref;
    ASSERT_EQ(nw, rw);
    ASSERT_EQ(nh, rh);
    int wrong = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i] && wrong++ == 0) first = i;
    EXPECT_EQ(wrong, 0) << "first differing pixel at " << first % std::size_t(rw) << ", "
                        << first / std::size_t(rw) << "; this run's picture: " << now;
    Release();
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
    int rw = 0, rh = 0, nw = 0, nh = 0;
    const std::vector<PlatColor> ref = ReadPicture(std::string(WIDGETS_BASIC_DIR) + "/widgets_window.png", &rw, &rh);
    const std::vector<PlatColor> got = ReadPicture(now, &nw, &nh);
    ASSERT_FALSE(ref.empty());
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
