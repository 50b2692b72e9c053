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
