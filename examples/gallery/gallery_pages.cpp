// Gallery pages: labels, push and toggle buttons, edit fields, the
// multi-line edit field and scroll bars.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gallery.h"

namespace {

// A heading label over the page's widgets.
YOBJECT Heading(YOBJECT form, const char *text) {
    YOBJECT label = YCreateLabel(form, text, 5);
    YLabelSetAlignment(label, 0);
    return label;
}

// ---------------------------------------------------------------- push buttons

int presses = 0;

// presses is shared by the "Count" button and the two-line button, which both use this callback,
// so it shows their total.
void CountCB(YOBJECT, void *, void *) {
    char text[48];
    std::snprintf(text, sizeof text, "Pressed %d times", ++presses);
    GallerySay(text);
}

void RepeatCB(YOBJECT, void *, void *) {
    // Counts every repeat the process has seen, across all presses.
    static int steps = 0;
    char text[48];
    std::snprintf(text, sizeof text, "Repeated %d times", ++steps);
    GallerySay(text);
}

// ---------------------------------------------------------------- toggle buttons

void ToggleCB(YOBJECT, INT32 state, void *name) {
    char text[96];
    // name is the pointer given in PageToggles. It points at a string literal, so it stays valid
    // after that function's local array is gone.
    std::snprintf(text, sizeof text, "%s is %s", static_cast<const char *>(name), state ? "on" : "off");
    GallerySay(text);
}

// ---------------------------------------------------------------- edit fields

// Validation of the number field: anything strtod reads whole.
void NumberValCB(YOBJECT, void *call, void *) {
    // call is the field's EDIT_VAL; setting text_validated here decides whether the field counts
    // as validated.
    EDIT_VAL *val = static_cast<EDIT_VAL *>(call);
    char *end = nullptr;
    std::strtod(val->text, &end);
    // Validation needs a non-empty text that strtod reads to its end. "1.5e3" passes. "1.5e" fails
    // because strtod stops at the "e", and "-" fails because nothing is read.
    val->text_validated = val->len > 0 && end && *end == '\0' ? 1 : 0;
    GallerySay(val->text_validated ? "A number: validated" : "Not a number");
}

void NameActCB(YOBJECT, void *call, void *) {
    char text[96];
    // call is the entered text as a C string.
    std::snprintf(text, sizeof text, "Name entered: %s", static_cast<const char *>(call));
    GallerySay(text);
}

// ---------------------------------------------------------------- scroll bars

YOBJECT bar_label = nullptr;

// The second number, YScrollBarGetMax less YScrollBarGetN, is read from the bar at each call.
void BarCB(YOBJECT bar, INT32 pos, void *name) {
    char text[64];
    std::snprintf(text, sizeof text, "%s bar at %d of %d", static_cast<const char *>(name), int(pos),
                  int(YScrollBarGetMax(bar) - YScrollBarGetN(bar)));
    // bar_label is null until PageScrollBars has run.
    if (bar_label) YObjectSetText(bar_label, text);
}

}  // namespace

void PageLabels(YOBJECT form) {
    Heading(form, "Labels");
    YOBJECT row = YCreateColForm(form);
    const char *texts[] = {"Left\naligned\ntext", "Right\naligned\ntext", "Centred\ntext\nlines"};
    // Alignment a goes with texts[a], so each label's text describes its own alignment.
    for (INT16 a = 0; a < 3; ++a) {
        YOBJECT label = YCreateLabel(row, texts[a], 1);
        YLabelSetAlignment(label, a);
        YLabelSetMargin(label, 10, 6);
        // The third label gets an etched bevel and the other two get a sunken one.
        YObjectSetShadow(label, a == 2 ? SHADOW_ETCHED_IN : SHADOW_IN, 2, 1);
    }
    YOBJECT wide = YCreateLabel(form, "A label with wider line spacing\nand a raised bevel", 0);
    YLabelSetHSpacing(wide, 6);
    YLabelSetMargin(wide, 8, 4);
    YObjectSetShadow(wide, SHADOW_OUT, 2, 0);
    YObjectSetBackgroundRGB(YCreateLabel(form, "Coloured background", 1), 255, 255, 200);
}

void PageButtons(YOBJECT form) {
    Heading(form, "Push buttons");
    YOBJECT row = YCreateColForm(form);
    YPButtonSetCallback(YCreatePButton(row, "Count", 1), CountCB, nullptr);
    YOBJECT repeat = YCreatePButton(row, "Hold to repeat", 1);
    YPButtonSetRepeatDelay(repeat, 400, 100);
    // RepeatCB runs for each repeat while the button is held.
    YPButtonSetCallback(repeat, RepeatCB, nullptr);
    // This button has no callback; it only shows the insensitive look.
    YObjectSetUnsensitive(YCreatePButton(row, "Insensitive", 1));
    YOBJECT images = YCreateColForm(form);
    YCreateImagePButton(images, "sbleft.bmp", nullptr, nullptr);
    YCreateImagePButton(images, "sbright.bmp", nullptr, nullptr);
    YOBJECT two = YCreatePButton(form, "Two lines\nof caption", 1);
    YPButtonSetAlignment(two, 2);
    YPButtonSetCallback(two, CountCB, nullptr);
}

void PageToggles(YOBJECT form) {
    Heading(form, "Toggle buttons");
    const char *names[] = {"Grid", "Axes", "Labels"};
    for (const char *name : names) {
        YOBJECT t = YCreateTButton(form, name, 1);
        // The cast only fits the callback's void pointer, since ToggleCB reads the name and never
        // writes it.
        YTButtonSetCallback(t, ToggleCB, const_cast<char *>(name));
    }
    // This button has no callback, so turning it on or off shows nothing in the status line.
    YTButtonSetActivationStatus(YCreateTButton(form, "Switched on at start", 1), 1);
    YOBJECT off = YCreateTButton(form, "Insensitive", 1);
    YObjectSetUnsensitive(off);
    YCreateImageTButton(form, "pfhome.bmp", nullptr, nullptr);
}

void PageEdits(YOBJECT form) {
    Heading(form, "Edit fields");
    YOBJECT grid = YCreateColForm(form);
    YOBJECT names = YCreateRowForm(grid);
    YOBJECT fields = YCreateRowForm(grid);
    struct Field {
        const char *caption;
        INT16 filter;
        const char *more;
    } kinds[] = {
        {"Number (digits, sign, point)", EDIT_FILTER_DIGITS | EDIT_FILTER_SIGN | EDIT_FILTER_POINT, "eE"},
        {"Name (letters, upper case)", EDIT_FILTER_LETTERS | EDIT_FILTER_SPACE | EDIT_FILTER_UPPER, nullptr},
        {"Anything", EDIT_FILTER_ALL, nullptr},
    };
    for (const Field &k : kinds) {
        YLabelSetAlignment(YCreateLabel(names, k.caption, 1), 0);
        // Each caption and its field are created in step, so the k-th label in names pairs with
        // the k-th field in fields.
        YOBJECT e = YCreateClippedEdit(fields, "", 40, 16, 1);
        // The number field also passes "eE", the exponent letters that strtod reads in
        // NumberValCB.
        YEditSetFilter(e, k.filter, k.more);
        // The first matching bit decides: a field with DIGITS gets validation, and one with
        // LETTERS but without DIGITS gets the action callback.
        if (k.filter & EDIT_FILTER_DIGITS) {
            YEditSetValCallback(e, NumberValCB, nullptr);
            YTColor bg = YAllocColor(200, 255, 200), fg = YBlackColor();
            YEditSetValidatedColors(e, bg, fg);
            YFreeColor(bg);
        } else if (k.filter & EDIT_FILTER_LETTERS) {
            YEditSetActCallback(e, NameActCB, nullptr);
        }
    }
    YLabelSetAlignment(YCreateLabel(form, "Enter validates; a number turns green.", 0), 0);
}

void PageMultiLine(YOBJECT form) {
    Heading(form, "Multi-line edit");
    // After the five prose lines, the lines "6" to "12" continue the count, making twelve lines in
    // all.
    YCreateScrolledMLEdit(form,
                          "A multi-line field with scroll bars.\n"
                          "\tTabs stop every eight columns.\n"
                          "Type, select with Shift and the arrows,\n"
                          "cut with Control+X and paste with Control+V.\n"
                          "Lines longer than the field scroll sideways, and the horizontal bar follows them.\n"
                          "6\n7\n8\n9\n10\n11\n12",
                          40, 8, 0);
}

void PageScrollBars(YOBJECT form) {
    Heading(form, "Scroll bars");
    // Kept in bar_label so that BarCB can write the position into it.
    bar_label = YCreateLabel(form, "Move a bar", 1);
    YObjectSetResize(bar_label, 1, 0);
    YOBJECT row = YCreateColForm(form);
    YOBJECT h = YCreateScrollBar(row, 0, 10, 100);
    YObjectResize(h, 240, -1);
    // Both bars share BarCB and are told apart by the name passed as data.
    YScrollBarSetPosCallback(h, BarCB, const_cast<char *>("Horizontal"));
    YOBJECT v = YCreateScrollBar(row, 1, 3, 20);
    YObjectResize(v, -1, 120);
    YScrollBarSetPosCallback(v, BarCB, const_cast<char *>("Vertical"));
}
