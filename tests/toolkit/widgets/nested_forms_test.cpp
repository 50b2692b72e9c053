// A window of nested row and column forms with every kind of bevel, pixel
// for pixel against the reference picture data/nested_forms.png.
//
// To make the reference anew (only on purpose, after a change of the look
// that has been checked by eye), run from the build directory:
//   YALO_UPDATE_REFERENCE=1 tests/toolkit/widgets/widgets_test --gtest_filter='NestedFormsPicture.*'
// (also in data/README.md).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "pictures.h"
#include "toolkit_fixture.h"

namespace {

const std::string kReference = std::string(WIDGETS_DATA) + "/nested_forms.png";
const std::string kActual = std::string(WIDGETS_OUT) + "/nested_forms_actual.png";

class NestedFormsPicture : public HeadlessToolkitTest {
protected:
    NestedFormsPicture() : HeadlessToolkitTest("nested forms") {}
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
    const std::string difference = ScreenshotDifference(w, kReference, kActual);
    EXPECT_EQ(difference, "");
    if (difference.empty()) std::remove(kActual.c_str());
}

}  // namespace
