// Toggle buttons: the on/off state, its indicator or image, activation by
// pointer and key, and the callback with the new state.
#include "widgets/toggle_button.h"

#include <cstdlib>

#include "core/object.h"
#include "widgets/label.h"
#include "widgets/button.h"

// ---------------------------------------------------------------- templates

static OBJ_REC MakeDefaultTButtonObj() {
    OBJ_REC o{};
    o.type = T_TBUTTON;
    o.flags = ST_SENSITIVE;
    o.attrib = AT_RESIZE_W | AT_SELECTABLE;
    o.handler = TButtonHandler;
    return o;
}

const OBJ_REC DefaultTButtonObj = MakeDefaultTButtonObj();

static TBUTTON_SPEC MakeDefaultTButtonSpec() {
    TBUTTON_SPEC s{};
    s.h_margin = 4;
    s.v_margin = 2;
    return s;
}

const TBUTTON_SPEC DefaultTButtonSpec = MakeDefaultTButtonSpec();

TBUTTON_SPEC *TButtonSpecOf(YOBJECT object) {
    return (object && object->type == T_TBUTTON) ? static_cast<TBUTTON_SPEC *>(object->spec) : nullptr;
}

// The on/off state is the ST_ACTIVE flag alone.
static bool IsOn(YOBJECT button) { return button->flags & ST_ACTIVE; }

// The shades of both states from the object's current ones (off look).
static void TakeShades(YOBJECT button, TBUTTON_SPEC *spec) {
    // The on look swaps the off shades, so the bevel drawn raised when off shows sunken when on.
    spec->off_light = spec->on_dark = button->light_c;
    spec->off_dark = spec->on_light = button->dark_c;
}

// ---------------------------------------------------------------- drawing

static YIMAGE ChosenImage(YOBJECT button, const TBUTTON_SPEC *spec) {
    // An insensitive button takes the insensitive image, an on button the on image, otherwise the
    // base one. Any missing variant falls back to the base image.
    YIMAGE chosen = !ButtonSensitive(button) ? spec->image_insens : IsOn(button) ? spec->image_on
                                                                                : spec->image;
    return chosen ? chosen : spec->image;
}

// The square before the text: raised when off, sunken and filled darker when on.
static void TButtonIndicator(YOBJECT button, const TBUTTON_SPEC *spec) {
    if (!MappedAndRealized(button)) return;
    if (spec->image) {
        ExposeDrawnButton(button, nullptr, ChosenImage(button, spec));
        return;
    }
    // d is the indicator's side. For height 20 and v_margin 2, d is 14 and k is (14+1)/4 = 3, at
    // most 3 rings of bevel.
    const INT16 d = INT16(button->height - 2 * (spec->v_margin + 1));
    if (d < 0) return;
    const INT16 x0 = spec->h_margin, y0 = INT16(spec->v_margin + 1);
    INT16 k = INT16((d + 1) / 4);
    if (k > 3) k = 3;
    for (INT16 i = 0; i < k; ++i) {
        // Top and left edges use light_c and bottom and right use dark_c. Since switching swaps
        // these colours, the same code draws raised or sunken.
        YDrawLine(button, INT16(x0 + i), INT16(y0 + i), INT16(x0 + d - i), INT16(y0 + i), button->light_c);
        YDrawLine(button, INT16(x0 + i), INT16(y0 + i), INT16(x0 + i), INT16(y0 + d - i), button->light_c);
        YDrawLine(button, INT16(x0 + d - i), INT16(y0 + d - i), INT16(x0 + i), INT16(y0 + d - i),
                  button->dark_c);
        YDrawLine(button, INT16(x0 + d - i), INT16(y0 + i), INT16(x0 + d - i), INT16(y0 + d - i),
                  button->dark_c);
    }
    // Fills inside the rings: with d 14 and k 3, an 8 by 8 box at x0+3, y0+3, in on_fill when on
    // and in the background when off.
    YDrawFilledBox(button, INT16(x0 + k), INT16(y0 + k), INT16(d - 2 * k), INT16(d - 2 * k),
                   IsOn(button) ? spec->on_fill : button->bgc);
}

static void TButtonExpose(YOBJECT button, const TBUTTON_SPEC *spec, const YExposeEvent *event) {
    if (!MappedAndRealized(button)) return;
    if (spec->image) {
        ExposeDrawnButton(button, event, ChosenImage(button, spec));
        return;
    }
    GrabDrawing(button, event);
    YDrawWindow(button);
    // The text starts after twice the indicator height. For height 20 and v_margin 2, s is 16, so
    // the text starts at x 32 and is 32 narrower than the button.
    const INT16 s = INT16(button->height - 2 * spec->v_margin);
    const INT16 x = INT16(2 * s), w = INT16(button->width - 2 * s);
    if (ButtonSensitive(button))
        YDrawText(button, x, 0, w, button->height, spec->text, button->font, button->fgc, 0);
    else
        YDrawShadowedText(button, x, 0, w, button->height, spec->text, button->font, 1, spec->off_dark,
                          button->light_c, 0);
    if (button->flags & ST_SELECTED) DrawSelectionFrame(button);
    // The indicator is drawn last, over the cleared window, while drawing is still grabbed.
    TButtonIndicator(button, spec);
    UngrabDrawing();
}

// ---------------------------------------------------------------- switching

// Sets the state and its look, draws the indicator and reports the new state.
static void TButtonSwitch(YOBJECT button, TBUTTON_SPEC *spec, bool on) {
    if (on) {
        button->flags |= ST_ACTIVE;
        button->light_c = spec->on_light;
        button->dark_c = spec->on_dark;
        button->in_thick = spec->on_thick;
    } else {
        button->flags &= ~ST_ACTIVE;
        button->light_c = spec->off_light;
        button->dark_c = spec->off_dark;
        button->in_thick = spec->off_thick;
    }
    // Redraws only the indicator, not the whole button, and calls the callback even when the state
    // was already the requested one.
    TButtonIndicator(button, spec);
    if (spec->callback) spec->callback(button, on ? 1 : 0, spec->cb_data);
}

void YTButtonActivate(YOBJECT button) {
    TBUTTON_SPEC *spec = TButtonSpecOf(button);
    if (spec) TButtonSwitch(button, spec, true);
}

void YTButtonDeactivate(YOBJECT button) {
    TBUTTON_SPEC *spec = TButtonSpecOf(button);
    if (spec) TButtonSwitch(button, spec, false);
}

void YTButtonSetActivationStatus(YOBJECT button, INT16 on) {
    // Any nonzero value switches on.
    if (on)
        YTButtonActivate(button);
    else
        YTButtonDeactivate(button);
}

INT16 YTButtonGetActivationStatus(YOBJECT button) {
    // Gives 0 for null or for any object that is not a toggle button.
    return (TButtonSpecOf(button) && (button->flags & ST_ACTIVE)) ? 1 : 0;
}

void YTButtonSetCallback(YOBJECT button, YTButtonProc callback, void *data) {
    TBUTTON_SPEC *spec = TButtonSpecOf(button);
    if (!spec) return;
    spec->callback = callback;
    spec->cb_data = data;
}

static void TButtonToggle(YOBJECT button, TBUTTON_SPEC *spec) {
    // Insensitive buttons ignore both key and pointer toggles.
    if (ButtonSensitive(button)) TButtonSwitch(button, spec, !IsOn(button));
}

// The grab only for the time the selection takes: a toggle acts at the press.
static void TButtonPointerPress(YOBJECT button, TBUTTON_SPEC *spec, const YMouseEvent *event) {
    if (!ButtonSensitive(button)) return;
    // Holding the object lets it be checked with ObjectAlive after SelectOnPress, in case the
    // button was destroyed meanwhile.
    HoldObject(button);
    SetMouseGrab(button);
    const bool go = SelectOnPress(button, event);
    // Releases the grab only if this button still owns it.
    if (ObjectAlive(button) && MouseGrabOwner() == button) ResetMouseGrab(button);
    if (go && ObjectAlive(button)) TButtonToggle(button, spec);
    ReleaseObject(button);
}

static void TButtonKey(YOBJECT button, TBUTTON_SPEC *spec, const YKeyEvent *event) {
    const CARD16 key = event->keycode;
    // Space, Enter and keypad Enter toggle; every other key goes to button navigation.
    if (key == KEY_SPACE || key == KEY_ENTER || key == KEY_PAD_ENTER)
        TButtonToggle(button, spec);
    else
        ButtonNavigationKey(button, event);
}

// ---------------------------------------------------------------- size and colours

static INT16 NaturalHeight(YOBJECT button, const TBUTTON_SPEC *spec) {
    const INT16 b = INT16(2 * (button->in_thick + button->out_thick));
    // Text height plus both vertical margins plus inner and outer bevel on both sides.
    return INT16(YTextHeight(spec->text, button->font) + 2 * spec->v_margin + b);
}

// The indicator and the gap after it take twice the button's height.
static void TButtonAutoSize(YOBJECT button, const TBUTTON_SPEC *spec) {
    // Image buttons are sized by the image code and skip the text sizing.
    if (ImageButtonAutoSize(button)) return;
    const INT16 b = INT16(2 * (button->in_thick + button->out_thick));
    button->height = NaturalHeight(button, spec);
    // For text 40 wide, height 20, h_margin 4 and no bevel, the width is 40+8+0+40 = 88.
    button->width = INT16(YTextWidth(spec->text, button->font) + 2 * spec->h_margin + b + 2 * button->height);
}

static void TButtonResize(YOBJECT button, const TBUTTON_SPEC *spec, INT16 w, INT16 h) {
    // Image buttons keep their size.
    if (spec->image) return;
    const INT16 t = YTextHeight(spec->text, button->font);
    button->height = NaturalHeight(button, spec);
    // A requested width is taken only if it is wider than the text plus twice its height. A
    // requested height is taken only if it is taller than the text; otherwise the natural height
    // stays.
    if (w > YTextWidth(spec->text, button->font) + 2 * t) button->width = w;
    if (h > t) button->height = h;
}

// After the object core replaced the colours. A button that is on keeps its
// on look rather than showing off while its state says on.
static void TButtonSetColor(YOBJECT button, TBUTTON_SPEC *spec) {
    // The fill is derived again from the new background, and the old colour is freed first.
    YFreeColor(spec->on_fill);
    spec->on_fill = YAllocShiftColor(button->bgc, 85);
    TakeShades(button, spec);
    if (IsOn(button)) {
        button->light_c = spec->on_light;
        button->dark_c = spec->on_dark;
    }
}

static void TButtonSelect(YOBJECT button, const TBUTTON_SPEC *spec, bool select) {
    // If MarkButtonSelected returns false, nothing is drawn.
    if (!MarkButtonSelected(button, select)) return;
    if (!spec->image) {
        // Select and deselect run the same drawing here.
        YDrawBorder(button, 0, 0, button->width, button->height, button->bgc, 2);
    } else {
        YDrawShadow(button);
        if (IsOn(button))
            YDrawBorder(button, 2, 2, INT16(button->width - 4), INT16(button->height - 4), button->bgc, 1);
    }
}

static void TButtonDestroy(YOBJECT button, TBUTTON_SPEC *spec) {
    YFreeColor(spec->on_fill);
    std::free(spec->text);
    // Clearing the text makes the handler ignore every later event for this button.
    spec->text = nullptr;
    FreeButtonImages(button);
}

// ---------------------------------------------------------------- the handler

void TButtonHandler(YOBJECT button, YEvent *event) {
    TBUTTON_SPEC *spec = TButtonSpecOf(button);
    if (!spec || !spec->text) return;  // torn down already
    switch (event->type) {
        case E_KEY_PRESS: TButtonKey(button, spec, &event->key); break;
        case E_BUTTON_PRESS: TButtonPointerPress(button, spec, &event->mouse); break;
        case E_EXPOSE: TButtonExpose(button, spec, &event->expose); break;
        case E_DESTROY: TButtonDestroy(button, spec); break;
        case E_AUTO_SIZE: TButtonAutoSize(button, spec); break;
        case E_RESIZE: TButtonResize(button, spec, event->resize.width, event->resize.height); break;
        case E_SELECT: TButtonSelect(button, spec, true); break;
        case E_DESELECT: TButtonSelect(button, spec, false); break;
        case E_SET_COLOR: TButtonSetColor(button, spec); break;
        case E_SET_SHADOW:
            // the state's own thickness comes back with the next switch
            if (event->setshadow.in_thick >= 2 && event->setshadow.in_thick <= 10) {
                button->in_thick = CARD8(event->setshadow.in_thick);
                TButtonExpose(button, spec, nullptr);
            }
            break;
        case E_SET_TEXT:
            SetButtonText(button, event->setgettext.text);
            TButtonExpose(button, spec, nullptr);
            break;
        case E_GET_TEXT: GetButtonText(button, &event->setgettext); break;
        default: break;
    }
}

// ---------------------------------------------------------------- constructors and images

static YOBJECT NewTButton(const char *text, YTFont font) {
    // The object and class data are copied from the templates, and the spec gets its own copy of
    // the text.
    YOBJECT button = NewButton(&DefaultTButtonObj, &DefaultTButtonSpec, sizeof(TBUTTON_SPEC), text);
    button->font = font;
    return button;
}

YOBJECT YCreateTButton(YOBJECT parent, const char *text, YTFont font) {
    YOBJECT button = NewTButton(text, font);
    TBUTTON_SPEC *spec = TButtonSpecOf(button);
    // blend into the form without further calls
    if (parent) ChangeObjColor(button, YObjectBackgroundColor(parent), YObjectForegroundColor(parent));
    // Made after the parent's colours are applied, so the fill is derived from the background the
    // button really has.
    spec->on_fill = YAllocShiftColor(button->bgc, 85);
    TakeShades(button, spec);
    const INT16 b = INT16(2 * (button->in_thick + button->out_thick));
    const INT16 t = YTextHeight(spec->text, font);
    // The width counts twice the text height for the indicator. For text 12 high and 40 wide,
    // margins 4 and 2, and bevel 2, the height is 18 and the width is 40+24+8+2 = 74.
    button->height = INT16(t + 2 * spec->v_margin + b);
    button->width = INT16(YTextWidth(spec->text, font) + 2 * t + 2 * spec->h_margin + b);
    YAddChild(parent, button);
    return button;
}

YOBJECT YCreateDrawnTButton(YOBJECT parent, YIMAGE image, YIMAGE image_on, YIMAGE image_insens) {
    // Without a base image this makes a plain text toggle button with empty text and font 0.
    if (!image) return YCreateTButton(parent, "", 0);
    YOBJECT button = NewTButton("", 0);
    TBUTTON_SPEC *spec = TButtonSpecOf(button);
    button->shadow = SHADOW_ETCHED_OUT;
    button->in_thick = 2;
    button->out_thick = 1;
    // Both states use thickness 2, so switching does not change the bevel.
    spec->off_thick = spec->on_thick = 2;
    spec->image = image;
    spec->image_on = image_on;
    spec->image_insens = image_insens;
    spec->on_fill = YAllocShiftColor(button->bgc, 85);
    TakeShades(button, spec);
    YAddChild(parent, button);
    return button;
}

YOBJECT YCreateImageTButton(YOBJECT parent, const char *file, const char *file_on,
                            const char *file_insens) {
    // The image files are loaded by the shared image-button code, which builds the button with
    // YCreateDrawnTButton.
    return CreateImageButton(parent, file, file_on, file_insens, YCreateDrawnTButton);
}

void YTButtonSetImage(YOBJECT button, const char *file, const char *file_on, const char *file_insens) {
    TBUTTON_SPEC *spec = TButtonSpecOf(button);
    if (!spec) return;
    if (LoadButtonImages(button, file, file_on, file_insens)) {
        button->shadow = SHADOW_ETCHED_OUT;
        // Once the images load, both states get an etched bevel of thickness 2.
        button->in_thick = spec->off_thick = spec->on_thick = 2;
        button->out_thick = 1;
        INT16 r, g, b;
        YGetDefaultBackgroundRGB(&r, &g, &b);
        YObjectSetBackgroundRGB(button, r, g, b);  // E_SET_COLOR takes the new shades
    } else {
        button->shadow = SHADOW_NONE;
        // If loading fails, the button has no bevel in either state.
        button->in_thick = button->out_thick = spec->off_thick = spec->on_thick = 0;
    }
    // Redraws in both cases.
    TButtonExpose(button, spec, nullptr);
}
