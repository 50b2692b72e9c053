// What push and toggle buttons share: their text and images, image loading
// and freeing, the image drawing, the selection frame and the keys that
// move the selection. Each class keeps its own handler and look.
#pragma once

#include "yalo.h"

// The parts both class records hold, as pointers into the button's record.
struct BUTTON_PARTS {
    char **text;
    YIMAGE *image;      // normal (push) or off (toggle)
    YIMAGE *second;     // pressed (push) or on (toggle); null: image one pixel in
    YIMAGE *insens;     // insensitive; null: image
    INT16 *own_images;  // 1: the three images are the button's to free
};
// The parts of a push or toggle button; all null for any other object.
BUTTON_PARTS ButtonPartsOf(YOBJECT button);

// 1 when the object and all its ancestors are sensitive.
inline bool ButtonSensitive(YOBJECT object) {
    return (object->flags & (ST_SENSITIVE | ST_PARENT_SENSITIVE)) == (ST_SENSITIVE | ST_PARENT_SENSITIVE);
}

// A new button record copied from the class templates, with its own copy of
// text and the default colours; not yet in a form.
YOBJECT NewButton(const OBJ_REC *object_template, const void *spec_template, std::size_t spec_size,
                  const char *text);
// YCreateImagePButton and YCreateImageTButton: the three files loaded and
// given to make (the drawn-button constructor), which then owns them; when
// the first cannot be read make gives a text button, and the other two are
// given back at once.
YOBJECT CreateImageButton(YOBJECT parent, const char *file, const char *file_second,
                          const char *file_insens,
                          YOBJECT (*make)(YOBJECT parent, YIMAGE image, YIMAGE second, YIMAGE insens));
// Null for a null name; else the bitmap file read and installed, or null
// when it cannot be read. The caller owns the image.
YIMAGE FileToInstalledImage(const char *name);
// Frees the button's images if they are its own; leaves all three null.
void FreeButtonImages(YOBJECT button);
// The images replaced by those of the three files (each may be null), owned
// by the button; returns the new normal image, null when there is none.
YIMAGE LoadButtonImages(YOBJECT button, const char *file, const char *file_second, const char *file_insens);

// Replaces the button's text by a copy (E_SET_TEXT); the caller redraws.
void SetButtonText(YOBJECT button, const char *text);
// Copies the text into the event's buffer (E_GET_TEXT); with none, into a
// new one (Ymalloc) that the caller owns.
void GetButtonText(YOBJECT button, YSetGetTextEvent *event);

// Draws an image button (push or toggle) with image: bevel, selection or
// pressed frame, and the image inside, clipped to the expose event (null:
// the visible part). Nothing unless mapped and realized.
void ExposeDrawnButton(YOBJECT button, const YExposeEvent *event, YIMAGE image);
// The black frame, 2 pixels, that marks the selected button.
void DrawSelectionFrame(YOBJECT button);
// E_SELECT and E_DESELECT: sets or clears ST_SELECTED and, when selected and
// visible, draws the frame. True when the caller has to take the frame away
// (deselected and visible).
bool MarkButtonSelected(YOBJECT button, bool select);
// A left press on a sensitive button gives it the keyboard selection, as a
// click anywhere else leaves the field that held it. The caller holds the
// mouse grab: taking the selection from a field checks the field, and a
// message the check opens cancels the grab. False when the press is over
// then (or the button is gone): the button does nothing with it.
bool SelectOnPress(YOBJECT button, const YMouseEvent *event);
// E_AUTO_SIZE of an image button: the normal image and the bevel around it.
// False for a text button, which the class measures itself.
bool ImageButtonAutoSize(YOBJECT button);
// Tab and the arrow keys: the selection moves to a cousin or a brother in
// the button's form; false for any other key.
bool ButtonNavigationKey(YOBJECT button, const YKeyEvent *event);
