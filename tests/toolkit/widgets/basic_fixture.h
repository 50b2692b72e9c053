// The toolkit on the headless display with one window for the basic
// widgets, their answers to a layout without a form around them, and where
// their ink lies.
#pragma once

#include <utility>

#include "toolkit_fixture.h"

class BasicTest : public HeadlessToolkitTest {
protected:
    BasicTest() : HeadlessToolkitTest("widgets") {}

    // The class's own answers to a layout, without a form around them.
    static void AutoSize(YOBJECT o) { SendObjEvent(o, E_AUTO_SIZE); }
    static void ResizeTo(YOBJECT o, INT16 w, INT16 h) {
        YEvent ev{};
        ev.resize.type = E_RESIZE;
        ev.resize.width = w;
        ev.resize.height = h;
        YDispatchObjEvent(o, &ev);
    }
    // First and last column of the object's row band [y0, y1) holding a pixel
    // other than its background, or {-1, -1}.
    static std::pair<int, int> InkColumns(YOBJECT o, int y0, int y1) {
        const PlatColor bg = Rgb(o->bgc);
        int first = -1, last = -1;
        for (int x = 0; x < o->width; ++x)
            for (int y = y0; y < y1; ++y)
                if (Pixel(o, x, y) != bg) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }

    // A field in the form that holds the keyboard selection and whose check
    // refuses with a message ("Error", "refused", button "Ok").
    YOBJECT RefusingField(YOBJECT form) {
        YOBJECT field = YCreateEdit(form, "", 10, font);
        YEditSetValCallback(
            field, [](YOBJECT, void *, void *) { YMessageDialog("Error", "refused", "Ok", nullptr); }, nullptr);
        Realize();
        YSelectObject(field);
        return field;
    }

    YTFont font = 0;  // the default font
};
