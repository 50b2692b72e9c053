// A window of nested row and column forms with every kind of bevel, pixel
// for pixel against the reference picture data/nested_forms.png.
//
// To make the reference anew (only on purpose, after a change of the look
// that has been checked by eye), run from the build directory:
//   YALO_UPDATE_REFERENCE=1 tests/core_screenshot/core_screenshot_test
// (also in data/README.md).
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "backend/loop.h"
#include "backend/startup.h"
#include "core/route.h"
#include "headless/headless.h"
#include "yalo.h"

namespace {

const std::string kReference = std::string(SHOT_TEST_DATA) + "/nested_forms.png";
const std::string kActual = std::string(SHOT_TEST_OUT) + "/nested_forms_actual.png";

// The pixels of a PNG as PLAT_RGB, row by row; empty when it cannot be read.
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
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = PLAT_RGB(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
    return px;
}

class NestedFormsPicture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("YALO_BACKEND", "headless", 1);
        unsetenv("YALO_PALETTE");
        ASSERT_TRUE(Initialize());
        shell = YCreateShell("nested forms", 0);
    }
    void TearDown() override {
        if (shell) YShellDestroy(shell);
        YRemoveAllTimeout();
        YALOTerm();
        plat_close();
    }

    YOBJECT shell = nullptr;
};

// A form whose children are a few labels, with the given bevel.
YOBJECT Panel(YOBJECT form, INT16 shadow, INT16 in_thick, INT16 out_thick,
              std::initializer_list<const char *> labels) {
    YObjectSetShadow(form, shadow, in_thick, out_thick);
    for (const char *text : labels) YCreateLabel(form, text, 0);
    return form;
}

TEST_F(NestedFormsPicture, LooksAsTheReference) {
    // top form: a title over a column of two panels over a footer row
    YCreateLabel(shell, "Nested forms", 0);
    YOBJECT columns = YCreateColForm(shell);
    YObjectSetShadow(columns, SHADOW_IN, 2, 0);
    Panel(YCreateRowForm(columns), SHADOW_OUT, 2, 0, {"raised", "two wide"});
    YOBJECT etched = Panel(YCreateRowForm(columns), SHADOW_ETCHED_IN, 1, 1, {"etched in"});
    Panel(YCreateColForm(etched), SHADOW_NONE, 0, 0, {"flat", "row"});
    Panel(YCreateRowForm(columns), SHADOW_IN, 1, 0, {"sunken", "thin"});
    Panel(YCreateColForm(shell), SHADOW_ETCHED_OUT, 1, 1, {"etched", "out"});
    YShellRealizeXY(shell, 20, 20);
    YLoopWhileEvents(0);

    const PlatWindow w = PlatWindow(YShellGetWindow(shell));
    if (std::getenv("YALO_UPDATE_REFERENCE")) {
        ASSERT_TRUE(headless_screenshot(w, kReference.c_str()));
        GTEST_SKIP() << "reference written: " << kReference << " (look at it before committing it)";
    }
    ASSERT_TRUE(headless_screenshot(w, kActual.c_str())) << "cannot write " << kActual;
    int rw = 0, rh = 0, aw = 0, ah = 0;
    const std::vector<PlatColor> want = ReadPicture(kReference, &rw, &rh);
    const std::vector<PlatColor> got = ReadPicture(kActual, &aw, &ah);
    ASSERT_FALSE(want.empty()) << "no reference picture " << kReference;
    ASSERT_FALSE(got.empty()) << "cannot read back " << kActual;
    ASSERT_TRUE(aw == rw && ah == rh) << "window is " << aw << "x" << ah << ", reference " << rw << "x" << rh
                                      << "; this run's picture: " << kActual;
    int wrong = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i] && wrong++ == 0) first = i;
    EXPECT_EQ(wrong, 0) << "first differing pixel at " << first % std::size_t(rw) << ", " << first / std::size_t(rw)
                        << "; this run's picture: " << kActual;
    if (wrong == 0) std::remove(kActual.c_str());
}

}  // namespace
