// Push buttons: text and image buttons, the pressed look, activation by
// pointer, key and accelerator, repetition while held, and their callback.
#include "widgets/push_button.h"

#include <cassert>
#include <cstdlib>

#include "core/object.h"
#include "widgets/button.h"
#include "widgets/label.h"

// ---------------------------------------------------------------- templates

static OBJ_REC MakeDefaultPButtonObj() {
    // Template of every push button's object record. NewPButton hands it to NewButton together
    // with DefaultPButtonSpec, and the handler set here routes all of the button's events to
    // PButtonHandler.
    OBJ_REC o{};
    o.type = T_PBUTTON;
    o.flags = ST_SENSITIVE;
    o.attrib = AT_SELECTABLE;
    o.shadow = SHADOW_ETCHED_OUT;
    o.in_thick = 3;
    o.out_thick = 1;
    o.handler = PButtonHandler;
    return o;
}

const OBJ_REC DefaultPButtonObj = MakeDefaultPButtonObj();

// In PButtonExpose, h_spacing is the vertical gap between text lines. up_thick and down_thick are
// the inner bevel widths of the released and pressed looks. repeat_delay stays 0, so a new button
// activates on release rather than repeating.
static PBUTTON_SPEC MakeDefaultPButtonSpec() {
    PBUTTON_SPEC s{};
    s.h_margin = 3;
    s.v_margin = 2;
    s.h_spacing = 2;
    s.alignment = 2;
    s.up_thick = 3;
    s.down_thick = 3;
    return s;
}

const PBUTTON_SPEC DefaultPButtonSpec = MakeDefaultPButtonSpec();

// The type check lets each public setter below take any object and return quietly when it is not a
// push button.
PBUTTON_SPEC *PButtonSpecOf(YOBJECT object) {
    return (object && object->type == T_PBUTTON) ? static_cast<PBUTTON_SPEC *>(object->spec) : nullptr;
}

// Each further activation key restarts this delay through YRefreshTimeout, so a held key keeps
// pushing the release back.
static const CARD32 KEY_DOWN_MS = 160;  // how long a key activation shows the button pressed

// ---------------------------------------------------------------- drawing

static void PButtonExpose(YOBJECT button, const PBUTTON_SPEC *spec, const YExposeEvent *event) {
    if (!MappedAndRealized(button)) return;
    const bool sensitive = ButtonSensitive(button);
    const bool pressed = button->flags & ST_ACTIVE;
    // An insensitive button draws the insensitive image, a pressed one the down image, and any
    // other the normal one. A missing variant falls back to spec->image, so a button given only
    // its main image still draws while pressed or insensitive.
    if (spec->image) {
        YIMAGE chosen = !sensitive ? spec->image_insens : pressed ? spec->image_down : spec->image;
        ExposeDrawnButton(button, event, chosen ? chosen : spec->image);
        return;
    }
    GrabDrawing(button, event);
    YDrawWindow(button);
    // Pressed text moves one pixel right and down, which together with the swapped bevel gives the
    // pushed-in look.
    const INT16 p = pressed ? 1 : 0;
    const YTColor color = sensitive ? button->fgc : button->dark_c;
    // the released bevel also while pressed, so that the text box stays put
    const INT16 b = INT16(spec->up_thick + button->out_thick);
    // Example with the defaults (h_margin 3, v_margin 2, up_thick 3, out_thick 1): b is 4, and the
    // text starts at x 7 and y 6 in a box width - 14 wide. With a text height of 13 the second
    // line starts at 6 + 13 + 2 = 21.
    const INT16 x = INT16(spec->h_margin + b);
    const INT16 t = YTextHeight(spec->text, button->font);
    const INT16 w = INT16(button->width - 2 * x);
    INT32 y = spec->v_margin + b;
    // Makes one pass per line of a multi-line text: LineLength gives the characters up to the
    // line's end. The loop stops after a line not ended by a newline, or once y has passed the
    // button's height.
    for (const char *line = spec->text;;) {
        const INT16 len = LineLength(line);
        // Insensitive released text is drawn embossed in the dark and light colours. Otherwise it
        // is flat text in fgc, or in dark_c when insensitive.
        if (!sensitive && !pressed)
            YDrawShadowedNText(button, x, INT16(y), w, t, line, button->font, 1, button->dark_c,
                               button->light_c, spec->alignment, len);
        else
            YDrawNText(button, INT16(x + p), INT16(y + p), w, t, line, button->font, color,
                       spec->alignment, len);
        y += t + spec->h_spacing;
        if (line[len] != '\n' || y > button->height) break;
        line += len + 1;
    }
    if (button->flags & ST_SELECTED) DrawSelectionFrame(button);
    UngrabDrawing();
}

// Held down: the bevel inverted, thinner, on a darker background.
static void PButtonPress(YOBJECT button, PBUTTON_SPEC *spec) {
    // ST_ACTIVE marks the pressed state that the handler, the pointer release and PButtonDestroy
    // test.
    button->flags |= ST_ACTIVE;
    // Only bevels thicker than 1 take the pressed colours. down_look records that they did, so
    // PButtonSetColor and PButtonDestroy know which background the record holds.
    if (button->in_thick > 1) {
        button->bgc = spec->down_bgc;
        button->light_c = spec->down_light;
        button->dark_c = spec->down_dark;
        button->in_thick = spec->down_thick;
        spec->down_look = 1;
    }
    PButtonExpose(button, spec, nullptr);
}

// The released colours without drawing.
static void RestoreUpLook(YOBJECT button, PBUTTON_SPEC *spec) {
    // Counterpart of the colour swap in PButtonPress. PButtonDestroy calls it alone, without a
    // redraw.
    button->bgc = spec->up_bgc;
    button->light_c = spec->up_light;
    button->dark_c = spec->up_dark;
    button->in_thick = spec->up_thick;
    spec->down_look = 0;
}

static void PButtonRelease(YOBJECT button, PBUTTON_SPEC *spec) {
    button->flags &= ~ST_ACTIVE;
    RestoreUpLook(button, spec);
    PButtonExpose(button, spec, nullptr);
}

// ---------------------------------------------------------------- activation

static void CallActivate(YOBJECT button, PBUTTON_SPEC *spec) {
    // A button without a callback still shows its pressed look but activates nothing.
    if (spec->callback) spec->callback(button, spec, spec->cb_data);
}

// Fires first after repeat_delay, then every repeat_interval, for as long as the pointer holds the
// button down.
static void RepeatTimeout(TIMEOUT_ID id, void *data) {
    YOBJECT button = static_cast<YOBJECT>(data);
    assert(ObjectAlive(button) && "a button's timeouts go with it");
    PBUTTON_SPEC *spec = PButtonSpecOf(button);
    // HoldObject keeps the record usable through the callback, which may destroy it. ObjectAlive
    // tells afterwards whether the button still exists, and ReleaseObject pairs with the hold.
    HoldObject(button);
    if (ButtonSensitive(button)) CallActivate(button, spec);
    // a release, a grab cancel or the destruction during the callback ends the repetition
    if (ObjectAlive(button) && spec->repeat_id == id)
        spec->repeat_id = YAddTimeout(CARD32(spec->repeat_interval), RepeatTimeout, button);
    ReleaseObject(button);
}

static void KeyReleaseTimeout(TIMEOUT_ID, void *data) {
    YOBJECT button = static_cast<YOBJECT>(data);
    assert(ObjectAlive(button) && "a button's timeouts go with it");
    PBUTTON_SPEC *spec = PButtonSpecOf(button);
    // The timeout has fired, so its id is cleared before anything else could try to clear it.
    spec->key_id = 0;
    // The button is released before it activates, so the callback sees it in its up look.
    PButtonRelease(button, spec);
    if (ButtonSensitive(button)) CallActivate(button, spec);
}

// A second activation key while the first is pending keeps the button down
// for another 160 ms, so a held key gives one activation when it comes up.
static void PButtonKey(YOBJECT button, PBUTTON_SPEC *spec, const YKeyEvent *event) {
    const CARD16 key = event->keycode;
    // Enter, keypad Enter, space and the button's accelerator activate the button; an accelerator
    // of 0 means none. Every other key goes to focus navigation.
    if (key == KEY_ENTER || key == KEY_PAD_ENTER || key == KEY_SPACE ||
        (spec->accel != 0 && key == CARD16(spec->accel))) {
        if (!ButtonSensitive(button)) return;
        PButtonPress(button, spec);
        // The press shows at once, but activation waits for KeyReleaseTimeout, KEY_DOWN_MS after
        // the last of these keys.
        YRefreshTimeout(&spec->key_id, KEY_DOWN_MS, KeyReleaseTimeout, button);
    } else {
        ButtonNavigationKey(button, event);
    }
}

static void PButtonPointerPress(YOBJECT button, PBUTTON_SPEC *spec, const YMouseEvent *event) {
    if (!ButtonSensitive(button)) return;
    // The grab is taken before SelectOnPress decides, so the later release is routed to this
    // button.
    SetMouseGrab(button);
    if (!SelectOnPress(button, event)) return;
    PButtonPress(button, spec);
    // With repetition, the first activation comes at the press and RepeatTimeout continues after
    // repeat_delay. Without it, activation waits for the release.
    if (spec->repeat_delay != 0) {
        YRefreshTimeout(&spec->repeat_id, CARD32(spec->repeat_delay), RepeatTimeout, button);
        CallActivate(button, spec);
    }
}

static void PButtonPointerRelease(YOBJECT button, PBUTTON_SPEC *spec) {
    // Only the release of a press that this button grabbed counts.
    if (MouseGrabOwner() != button) return;
    ResetMouseGrab(button);
    if (spec->repeat_delay != 0) YClearTimeout(&spec->repeat_id);
    if (!(button->flags & ST_ACTIVE)) return;  // released away from the button
    PButtonRelease(button, spec);
    // A repeating button has already activated at the press and from its timeout, so its release
    // adds no activation.
    if (ButtonSensitive(button) && spec->repeat_delay == 0) CallActivate(button, spec);
}

// ---------------------------------------------------------------- size and colours

static void PButtonAutoSize(YOBJECT button, const PBUTTON_SPEC *spec) {
    // When ImageButtonAutoSize reports that it sized the button from its images, the text sizing
    // is skipped.
    if (ImageButtonAutoSize(button)) return;
    // Example: text 40 wide in one line of height 13, bevel 3 + 1, margins 3 and 2. Then b = 8,
    // width = 40 + 6 + 8 = 54 and height = 13 + 4 + 8 + 0 = 25. Each further line adds 13 plus
    // h_spacing.
    const INT16 b = INT16(2 * (button->in_thick + button->out_thick));
    INT16 w, n;
    GetTextWR(spec->text, button->font, &w, &n);
    const INT16 t = YTextHeight(spec->text, button->font);
    button->width = INT16(w + 2 * spec->h_margin + b);
    button->height = INT16(n * t + 2 * spec->v_margin + b + (n - 1) * spec->h_spacing);
}

static void PButtonResize(YOBJECT button, const PBUTTON_SPEC *spec, INT16 w, INT16 h) {
    // Image buttons keep their size.
    if (spec->image) return;
    INT16 tw, n;
    GetTextWR(spec->text, button->font, &tw, &n);
    const INT32 t = YTextHeight(spec->text, button->font);
    // A requested side is taken only when wider than the text, or taller than n lines of t plus
    // v_margin each; otherwise the current side stays. Example: with 2 lines, t 13 and v_margin 2,
    // a height above 30 is taken.
    if (w > tw) button->width = w;
    if (h > n * (t + spec->v_margin)) button->height = h;
}

// After the object core replaced the colours. When the pressed colours were
// showing, the core has just given back down_bgc as the old bgc, and the old
// released background is the reference left over.
static void PButtonSetColor(YOBJECT button, PBUTTON_SPEC *spec) {
    const bool was_down = spec->down_look;
    YFreeColor(was_down ? spec->up_bgc : spec->down_bgc);
    // The pressed background is a shifted copy of the new bgc. The released light and dark become
    // the pressed dark and light, as in NewPButton.
    spec->down_bgc = YAllocShiftColor(button->bgc, 85);
    spec->up_bgc = button->bgc;
    spec->up_light = spec->down_dark = button->light_c;
    spec->up_dark = spec->down_light = button->dark_c;
    spec->down_look = 0;
    if (was_down) {  // still held: keep looking pressed
        button->bgc = spec->down_bgc;
        button->light_c = spec->down_light;
        button->dark_c = spec->down_dark;
        spec->down_look = 1;
    }
}

static void PButtonDestroy(YOBJECT button, PBUTTON_SPEC *spec) {
    // A pressed button may still hold the pointer grab, which is given up before the button goes.
    if (button->flags & ST_ACTIVE) ResetMouseGrab(button);
    // Both timeouts carry the button as their data, so they are cleared before the record goes.
    YClearTimeout(&spec->repeat_id);
    YClearTimeout(&spec->key_id);
    // the object's own references go back with the object, down_bgc here, once
    if (spec->down_look) RestoreUpLook(button, spec);
    YFreeColor(spec->down_bgc);
    // Null text marks the button as torn down, so PButtonHandler ignores every later event.
    std::free(spec->text);
    spec->text = nullptr;
    FreeButtonImages(button);
    // Removing the accelerator here leaves no entry naming the destroyed button.
    if (spec->accel != 0) YRemoveAccelerator(button, CARD16(spec->accel));
    spec->accel = 0;
}

// ---------------------------------------------------------------- the handler

static void PButtonSelect(YOBJECT button, bool select) {
    // Nothing is drawn when MarkButtonSelected returns false. A bevel thinner than 2 pixels gets a
    // 2-pixel border in the background colour before the shadow is redrawn.
    if (!MarkButtonSelected(button, select)) return;
    if (button->in_thick + button->out_thick < 2)
        YDrawBorder(button, 0, 0, button->width, button->height, button->bgc, 2);
    YDrawShadow(button);
}

static void PButtonGrabCancel(YOBJECT button, PBUTTON_SPEC *spec) {
    // Ends the press without an activation: the repetition stops and the up look comes back.
    if (spec->repeat_delay != 0) YClearTimeout(&spec->repeat_id);
    if (button->flags & ST_ACTIVE) PButtonRelease(button, spec);
}

void PButtonHandler(YOBJECT button, YEvent *event) {
    PBUTTON_SPEC *spec = PButtonSpecOf(button);
    if (!spec || !spec->text) return;  // torn down already
    // Read once before the switch, so the Enter and Leave cases test the grab as it stood when the
    // event arrived.
    const bool grabbed = MouseGrabOwner() == button;
    switch (event->type) {
        case E_KEY_PRESS: PButtonKey(button, spec, &event->key); break;
        case E_BUTTON_PRESS: PButtonPointerPress(button, spec, &event->mouse); break;
        case E_BUTTON_RELEASE: PButtonPointerRelease(button, spec); break;
        // While the pointer is held after a press on this button, leaving the button shows the up
        // look and coming back shows the pressed look again. A release outside then finds
        // ST_ACTIVE clear and activates nothing.
        case E_ENTER:
            if (!(button->flags & ST_ACTIVE) && grabbed) PButtonPress(button, spec);
            break;
        case E_LEAVE:
            if ((button->flags & ST_ACTIVE) && grabbed) PButtonRelease(button, spec);
            break;
        case E_EXPOSE: PButtonExpose(button, spec, &event->expose); break;
        case E_DESTROY: PButtonDestroy(button, spec); break;
        case E_AUTO_SIZE: PButtonAutoSize(button, spec); break;
        case E_RESIZE: PButtonResize(button, spec, event->resize.width, event->resize.height); break;
        case E_SELECT: PButtonSelect(button, true); break;
        case E_DESELECT: PButtonSelect(button, false); break;
        case E_SET_COLOR: PButtonSetColor(button, spec); break;
        case E_SET_SHADOW:
            // up_thick follows the new inner bevel so that a release restores it; down_thick stays
            // as it was.
            spec->up_thick = button->in_thick = CARD8(event->setshadow.in_thick);
            button->out_thick = CARD8(event->setshadow.out_thick);
            PButtonExpose(button, spec, nullptr);
            break;
        case E_SET_TEXT:
            // The button is redrawn at once but not resized.
            SetButtonText(button, event->setgettext.text);
            PButtonExpose(button, spec, nullptr);
            break;
        case E_GET_TEXT: GetButtonText(button, &event->setgettext); break;
        case E_GRAB_CANCEL: PButtonGrabCancel(button, spec); break;
        default: break;
    }
}

// ---------------------------------------------------------------- public operations

// A push button record with its colours of both looks; not yet in a form.
static YOBJECT NewPButton(const char *text) {
    // The down look's light and dark are the up look's dark and light, which inverts the bevel
    // while pressed. down_bgc is a colour of its own, freed by PButtonDestroy and replaced by
    // PButtonSetColor.
    YOBJECT button = NewButton(&DefaultPButtonObj, &DefaultPButtonSpec, sizeof(PBUTTON_SPEC), text);
    PBUTTON_SPEC *spec = PButtonSpecOf(button);
    spec->up_bgc = button->bgc;
    spec->up_light = spec->down_dark = button->light_c;
    spec->up_dark = spec->down_light = button->dark_c;
    spec->down_bgc = YAllocShiftColor(button->bgc, 85);
    return button;
}

YOBJECT YCreatePButton(YOBJECT parent, const char *text, YTFont font) {
    YOBJECT button = NewPButton(text);
    PBUTTON_SPEC *spec = PButtonSpecOf(button);
    // Text buttons go from a 3-pixel bevel down to 1 pixel when pressed.
    spec->down_thick = 1;
    spec->up_thick = 3;
    button->font = font;
    YAddChild(parent, button);
    return button;
}

YOBJECT YCreateDrawnPButton(YOBJECT parent, YIMAGE image, YIMAGE image_down, YIMAGE image_insens) {
    // Without an image, the result is an empty text button with font 0.
    if (!image) return YCreatePButton(parent, "", 0);
    YOBJECT button = NewPButton("");
    PBUTTON_SPEC *spec = PButtonSpecOf(button);
    // Image buttons keep a 2-pixel inner bevel in both looks.
    button->in_thick = spec->up_thick = spec->down_thick = 2;
    spec->image = image;
    spec->image_down = image_down;
    spec->image_insens = image_insens;
    YAddChild(parent, button);
    return button;
}

YOBJECT YCreateImagePButton(YOBJECT parent, const char *file, const char *file_down,
                            const char *file_insens) {
    // YCreateDrawnPButton is passed as the constructor that CreateImageButton uses for the images
    // it loads.
    return CreateImageButton(parent, file, file_down, file_insens, YCreateDrawnPButton);
}

void YPButtonSetCallback(YOBJECT button, YCallbackProc callback, void *data) {
    PBUTTON_SPEC *spec = PButtonSpecOf(button);
    if (!spec) return;
    spec->callback = callback;
    spec->cb_data = data;
}

// A button has one accelerator: a new one replaces the old, so that no
// entry is left behind pointing at the button once it is destroyed.
void YPButtonSetAccelerator(YOBJECT button, INT16 keycode) {
    PBUTTON_SPEC *spec = PButtonSpecOf(button);
    if (!spec) return;
    if (spec->accel != 0) YRemoveAccelerator(button, CARD16(spec->accel));
    YAddAccelerator(button, CARD16(keycode));
    spec->accel = keycode;
}

void YPButtonSetRepeatDelay(YOBJECT button, INT16 delay, INT16 interval) {
    PBUTTON_SPEC *spec = PButtonSpecOf(button);
    // Both values must lie between 20 and 2000. Anything outside leaves the earlier settings, so a
    // delay of 0 cannot be set here.
    if (!spec || delay < 20 || delay > 2000 || interval < 20 || interval > 2000) return;
    spec->repeat_delay = delay;
    spec->repeat_interval = interval;
}

void YPButtonSetMargin(YOBJECT button, INT16 h_margin, INT16 v_margin) {
    PBUTTON_SPEC *spec = PButtonSpecOf(button);
    if (!spec) return;
    spec->h_margin = h_margin;
    spec->v_margin = v_margin;
    // The new margins move the text only; the button's size stays as it was.
    PButtonExpose(button, spec, nullptr);
}

void YPButtonSetHSpacing(YOBJECT button, INT16 spacing) {
    PBUTTON_SPEC *spec = PButtonSpecOf(button);
    if (!spec) return;
    spec->h_spacing = spacing;
    PButtonExpose(button, spec, nullptr);
}

void YPButtonSetAlignment(YOBJECT button, INT16 alignment) {
    PBUTTON_SPEC *spec = PButtonSpecOf(button);
    if (!spec) return;
    spec->alignment = alignment;
    PButtonExpose(button, spec, nullptr);
}

void YPButtonSetImage(YOBJECT button, const char *file, const char *file_down,
                      const char *file_insens) {
    PBUTTON_SPEC *spec = PButtonSpecOf(button);
    if (!spec) return;
    // The result of LoadButtonImages picks the bevels: 2 in both looks with images, and 3 released
    // with 1 pressed for text.
    if (LoadButtonImages(button, file, file_down, file_insens)) {
        button->in_thick = spec->up_thick = spec->down_thick = 2;
    } else {
        spec->down_thick = 1;
        button->in_thick = spec->up_thick = 3;
    }
    PButtonExpose(button, spec, nullptr);
}
