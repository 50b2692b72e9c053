// What push and toggle buttons share: text and images, image drawing, the
// selection frame and the navigation keys.
#include "widgets/button.h"

#include <cstdlib>
#include <cstring>

#include "core/object.h"
#include "core/selection.h"
#include "widgets/label.h"

// ---------------------------------------------------------------- records

BUTTON_PARTS ButtonPartsOf(YOBJECT button) {
    if (button && button->type == T_PBUTTON) {
        PBUTTON_SPEC *s = static_cast<PBUTTON_SPEC *>(button->spec);
        return {&s->text, &s->image, &s->image_down, &s->image_insens, &s->own_images};
    }
    if (button && button->type == T_TBUTTON) {
        TBUTTON_SPEC *s = static_cast<TBUTTON_SPEC *>(button->spec);
        return {&s->text, &s->image, &s->image_on, &s->image_insens, &s->own_images};
    }
    return {};
}

YOBJECT NewButton(const OBJ_REC *object_template, const void *spec_template, std::size_t spec_size,
                  const char *text) {
    YOBJECT button = static_cast<YOBJECT>(Ymalloc(sizeof(OBJ_REC)));
    void *spec = Ymalloc(spec_size);
    *button = *object_template;
    std::memcpy(spec, spec_template, spec_size);
    button->spec = spec;
    *ButtonPartsOf(button).text = CopyText(text);
    DefaultObjColor(button);
    return button;
}

// ---------------------------------------------------------------- images

YIMAGE FileToInstalledImage(const char *name) {
    // A null file name gives a null image without reading anything, so any of the three files may
    // be left out.
    if (!name) return nullptr;
    YIMAGE image = YReadBMPFile(name);
    if (image) YInstallImage(image);
    return image;
}

YOBJECT CreateImageButton(YOBJECT parent, const char *file, const char *file_second,
                          const char *file_insens,
                          YOBJECT (*make)(YOBJECT parent, YIMAGE image, YIMAGE second, YIMAGE insens)) {
    YIMAGE i1 = FileToInstalledImage(file);
    YIMAGE i2 = FileToInstalledImage(file_second);
    YIMAGE i3 = FileToInstalledImage(file_insens);
    // All three files are read before `make` runs, and `make` decides whether the button keeps
    // them; the button owns its images only when `make` stored a main image.
    YOBJECT button = make(parent, i1, i2, i3);
    BUTTON_PARTS parts = ButtonPartsOf(button);
    if (*parts.image) {
        *parts.own_images = 1;
    } else {  // a text button keeps no images: give back those that were read
        YFreeImage(i2);
        YFreeImage(i3);
    }
    return button;
}

void FreeButtonImages(YOBJECT button) {
    BUTTON_PARTS parts = ButtonPartsOf(button);
    // Objects that are neither push nor toggle buttons get all-null parts and are left untouched.
    if (!parts.image) return;
    // Images are freed only when the button owns them, but the three pointers are cleared in
    // either case.
    if (*parts.own_images == 1) {
        YFreeImage(*parts.image);
        YFreeImage(*parts.second);
        YFreeImage(*parts.insens);
    }
    *parts.image = *parts.second = *parts.insens = nullptr;
}

YIMAGE LoadButtonImages(YOBJECT button, const char *file, const char *file_second, const char *file_insens) {
    BUTTON_PARTS parts = ButtonPartsOf(button);
    if (!parts.image) return nullptr;
    // The old images are freed or dropped before the new files are read. The result is the new
    // main image, which is null if that file could not be read.
    FreeButtonImages(button);
    *parts.image = FileToInstalledImage(file);
    *parts.second = FileToInstalledImage(file_second);
    *parts.insens = FileToInstalledImage(file_insens);
    *parts.own_images = 1;
    return *parts.image;
}

// ---------------------------------------------------------------- text

void SetButtonText(YOBJECT button, const char *text) {
    char **own = ButtonPartsOf(button).text;
    // The copy is made before the old text is freed, so the button's current text may itself be
    // passed in.
    char *copy = CopyText(text);
    std::free(*own);
    *own = copy;
}

void GetButtonText(YOBJECT button, YSetGetTextEvent *event) {
    const char *text = *ButtonPartsOf(button).text;
    const std::size_t n = std::strlen(text);
    // A buffer is allocated only when the event has none; a buffer supplied by the caller must
    // hold n + 1 bytes.
    if (!event->text) event->text = static_cast<char *>(Ymalloc(n + 1));
    std::memcpy(event->text, text, n + 1);
}

// ---------------------------------------------------------------- drawing and keys

void DrawSelectionFrame(YOBJECT button) {
    YDrawBorder(button, 0, 0, button->width, button->height, YBlackColor(), 2);
}

bool SelectOnPress(YOBJECT button, const YMouseEvent *event) {
    // Nothing is selected for a mouse button other than 1, for an object that is not selectable,
    // or for one already selected; each of these gives true.
    if (event->button != 1 || !(button->attrib & AT_SELECTABLE) || (button->flags & ST_SELECTED)) return true;
    // The hold keeps the object readable across YSelectObject, so `ObjectAlive` can report whether
    // selecting destroyed it.
    HoldObject(button);
    YSelectObject(button);
    const bool alive = ObjectAlive(button);
    ReleaseObject(button);
    return alive && MouseGrabOwner() == button;
}

bool MarkButtonSelected(YOBJECT button, bool select) {
    if (select)
        button->flags |= ST_SELECTED;
    else
        button->flags &= ~ST_SELECTED;
    // True is returned only when a mapped and realized button is deselected; selecting draws the
    // frame at once.
    if (!MappedAndRealized(button)) return false;
    if (select) DrawSelectionFrame(button);
    return !select;
}

bool ImageButtonAutoSize(YOBJECT button) {
    YIMAGE image = *ButtonPartsOf(button).image;
    if (!image) return false;
    // For example, in_thick 2 and out_thick 1 give b = 6, so a 32x20 image makes the button 38x26.
    const INT16 b = INT16(2 * (button->in_thick + button->out_thick));
    button->width = INT16(image->width + b);
    button->height = INT16(image->height + b);
    return true;
}

void ExposeDrawnButton(YOBJECT button, const YExposeEvent *event, YIMAGE image) {
    if (!MappedAndRealized(button) || !image) return;
    // The shift d is 1 only for an active button with no second image, which moves the image one
    // pixel further in and trims one pixel from its far edges.
    const INT16 d = ((button->flags & ST_ACTIVE) && !*ButtonPartsOf(button).second) ? 1 : 0;
    const INT16 s = INT16(button->in_thick + button->out_thick + d);
    YExposeEvent ev{};
    if (event) {
        ev = *event;
    } else {
        // Without an event, the button's whole clip area is exposed.
        YRECT r;
        ev.type = E_EXPOSE;
        GetObjClip(button, &r, &ev.x_off, &ev.y_off);
        ev.x = r.x, ev.y = r.y, ev.width = r.width, ev.height = r.height;
    }
    // The first grab covers the whole exposed area, so the shadow and frame can be drawn there.
    GrabDrawing(button, &ev);
    YDrawShadow(button);
    if (button->flags & ST_SELECTED)
        DrawSelectionFrame(button);
    else if (button->flags & ST_ACTIVE)
        YDrawBorder(button, 2, 2, INT16(button->width - 4), INT16(button->height - 4), button->bgc, 1);

    // the exposed part of the image, in the image's coordinates
    ev.x_off = INT16(ev.x_off + s);
    ev.y_off = INT16(ev.y_off + s);
    // For example, with s = 4 and an exposed strip at x = 2 of width 10, the width becomes 8 and x
    // becomes 0 in image coordinates.
    if (ev.x < s) ev.width = INT16(ev.width - (s - ev.x));
    if (ev.y < s) ev.height = INT16(ev.height - (s - ev.y));
    if (ev.width > 0 && ev.height > 0) {
        ev.x = INT16(ev.x - s > 0 ? ev.x - s : 0);
        ev.y = INT16(ev.y - s > 0 ? ev.y - s : 0);
        // With a 32-pixel image and d = 1, the area is cut so that it ends at image column 31.
        if (ev.x + ev.width > image->width - d) ev.width = INT16(image->width - ev.x - d);
        if (ev.y + ev.height > image->height - d) ev.height = INT16(image->height - ev.y - d);
        if (ev.width > 0 && ev.height > 0) {
            // Grabbing again with the trimmed area limits the full-image draw to the exposed part.
            GrabDrawing(button, &ev);
            YDrawImage(button, image, 0, 0, image->width, image->height, 0, 0);
        }
    }
    UngrabDrawing();
}

bool ButtonNavigationKey(YOBJECT button, const YKeyEvent *event) {
    switch (event->keycode) {
        // Other keys give false, so the caller can handle them.
        case KEY_TAB: TabToCousin(button->parent, event->state); return true;
        case KEY_UP:
        case KEY_LEFT: YSelectPreviousBrother(button->parent); return true;
        case KEY_RIGHT:
        case KEY_DOWN: YSelectNextBrother(button->parent); return true;
        default: return false;
    }
}
