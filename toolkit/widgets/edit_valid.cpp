// Edit fields: validation and its colours, the character filter, the
// callbacks and the replacement of the whole text.
#include "widgets/edit_valid.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/callbacks.h"
#include "core/object.h"
#include "widgets/edit_ml.h"
#include "widgets/edit_text.h"

// ---------------------------------------------------------------- callbacks

bool CallEditCallback(YOBJECT object, YCallbackProc callback, void *call_data, void *client_data) {
    // The hold comes before the call and the release only after ObjectAlive is read, so the check
    // never reads a record that the callback has already freed.
    HoldObject(object);
    callback(object, call_data, client_data);
    const bool alive = ObjectAlive(object);
    ReleaseObject(object);
    return alive;
}

bool NewCursPos(YOBJECT object, EDIT_SPEC *spec) {
    // With no callback set, the field counts as surviving and the caller goes on.
    if (!spec->curpos_cb) return true;
    // The record sits on the stack: it is valid only during the call, and it carries index, column
    // and row as the spec holds them now.
    EDIT_CURSOR cursor = {spec->pos, spec->cur_x, spec->cur_y};
    return CallEditCallback(object, spec->curpos_cb, &cursor, spec->curpos_data);
}

void YEditSetActCallback(YOBJECT field, YCallbackProc callback, void *data) {
    // EditSpecOf gives null for anything that is not a field, so these setters do nothing on a
    // wrong object.
    if (EDIT_SPEC *spec = EditSpecOf(field)) {
        spec->act_cb = callback;
        spec->act_data = data;
    }
}

void YEditSetValCallback(YOBJECT field, YCallbackProc callback, void *data) {
    if (EDIT_SPEC *spec = EditSpecOf(field)) {
        spec->val_cb = callback;
        spec->val_data = data;
    }
}

void YEditSetValueChangeCallback(YOBJECT field, YCallbackProc callback, void *data) {
    if (EDIT_SPEC *spec = EditSpecOf(field)) {
        spec->valchange_cb = callback;
        spec->valchange_data = data;
    }
}

void YEditSetNewValueCallback(YOBJECT field, YCallbackProc callback, void *data) {
    if (EDIT_SPEC *spec = EditSpecOf(field)) {
        spec->newval_cb = callback;
        spec->newval_data = data;
    }
}

void YEditSetHotKeyCallback(YOBJECT field, INT16 keycode, YCallbackProc callback, void *data) {
    // Hot keys go into a list rather than a single slot, keyed by the code widened through INT32,
    // so a keycode of -1 becomes 0xFFFFFFFF.
    if (EDIT_SPEC *spec = EditSpecOf(field)) AddCallback(&spec->hotkeys, callback, data, CARD32(INT32(keycode)));
}

void YEditSetCursorPosCallback(YOBJECT field, YCallbackProc callback, void *data) {
    if (EDIT_SPEC *spec = EditSpecOf(field)) {
        spec->curpos_cb = callback;
        spec->curpos_data = data;
    }
}

// ---------------------------------------------------------------- validation status

bool EditSetStatus(YOBJECT object, EDIT_SPEC *spec, INT16 status) {
    const INT16 old = spec->validated;
    // The status is reduced to 0 or 1, so a status of 5 equals a stored 1 and changes nothing.
    spec->validated = status ? 1 : 0;
    if (spec->validated == old) return true;
    // When both colour pairs are equal, nothing needs repainting; the stored status is already up
    // to date.
    if (spec->val_fgc == spec->nval_fgc && spec->val_bgc == spec->nval_bgc) return true;
    // YObjectSetColor may run the application's notify callbacks, so the field is held and checked
    // as in CallEditCallback.
    HoldObject(object);
    if (status)
        YObjectSetColor(object, spec->val_bgc, spec->val_fgc);
    else
        YObjectSetColor(object, spec->nval_bgc, spec->nval_fgc);
    const bool alive = ObjectAlive(object);
    ReleaseObject(object);
    return alive;
}

void YEditSetValidationStatus(YOBJECT field, INT16 status) {
    if (EDIT_SPEC *spec = EditSpecOf(field)) EditSetStatus(field, spec, status);
}

INT16 YIsEditValidated(YOBJECT field) {
    EDIT_SPEC *spec = EditSpecOf(field);
    // A non-field reads as not validated.
    return spec ? spec->validated : 0;
}

void YEditSetValidatedColors(YOBJECT field, YTColor bgc, YTColor fgc) {
    EDIT_SPEC *spec = EditSpecOf(field);
    if (!spec) return;
    spec->val_bgc = bgc;
    spec->val_fgc = fgc;
    // The new pair is shown at once only when it is the pair in force; otherwise it waits for the
    // next status change.
    if (spec->validated) YObjectSetColor(field, bgc, fgc);
}

void YEditSetNotValidatedColors(YOBJECT field, YTColor bgc, YTColor fgc) {
    EDIT_SPEC *spec = EditSpecOf(field);
    if (!spec) return;
    spec->nval_bgc = bgc;
    spec->nval_fgc = fgc;
    if (!spec->validated) YObjectSetColor(field, bgc, fgc);
}

// ---------------------------------------------------------------- validation

// The callback rewrote the text in place: take its new length, never
// reading or keeping more than the block holds.
static void TakeChangedText(YOBJECT object, EDIT_SPEC *spec) {
    char *t = spec->buf->text;
    INT16 len = INT16(strnlen(t, std::size_t(spec->buf->size)));
    // A single-line field is cut to max_len; a multi-line one keeps whatever the buffer holds.
    if (EditSingleLine(spec) && len > spec->max_len) len = spec->max_len;
    t[len] = '\0';
    spec->len = len;
    spec->n_lines = 0;
    // n_lines counts line feeds, so "ab\ncd\n" gives 2.
    for (INT16 k = 0; k < len; ++k) spec->n_lines = INT16(spec->n_lines + (t[k] == '\n'));
    // The old cursor may lie past the new text, so the cursor goes to the start and the selection
    // ends are clamped to len.
    spec->pos = spec->cur_x = spec->cur_y = 0;
    if (spec->sel_start > len) spec->sel_start = len;
    if (spec->sel_end > len) spec->sel_end = len;
    SetEditClip(object, spec);
    YObjectRedraw(object);
}

INT16 ValidateEdit(YOBJECT object, EDIT_SPEC *spec, INT16 focus_lost, INT16 key) {
    // The flag is set even when no callback runs.
    spec->eflags |= EF_VALIDATION_RUN;
    // A field that is already validated, or that has no callback, lets the selection leave.
    if (spec->validated || !spec->val_cb) return 1;
    EDIT_VAL val = {spec->buf->text, spec->len, key, CARD16(focus_lost), 1, 0, 0};
    if (!CallEditCallback(object, spec->val_cb, &val, spec->val_data)) return 0;
    if (val.text_changed) TakeChangedText(object, spec);
    // The callback's verdict becomes the status, which may recolour the field; 0 when that
    // recolouring destroyed it.
    if (!EditSetStatus(object, spec, INT16(val.text_validated))) return 0;
    return INT16(val.focus_leave);
}

// ---------------------------------------------------------------- filter

void YEditSetFilter(YOBJECT field, INT16 mode, const char *chars) {
    EDIT_SPEC *spec = EditSpecOf(field);
    if (!spec) return;
    spec->filter = mode;
    // The old set is freed and replaced by a private copy, so the caller's string need not outlive
    // the call; a null chars leaves no extra set.
    std::free(spec->filter_str);
    spec->filter_str = nullptr;
    if (chars) {
        const std::size_t n = std::strlen(chars);
        spec->filter_str = static_cast<char *>(Ymalloc(n + 1));
        std::memcpy(spec->filter_str, chars, n + 1);
    }
}

INT16 YEditGetFilter(YOBJECT field) {
    EDIT_SPEC *spec = EditSpecOf(field);
    return spec ? spec->filter : 0;
}

INT16 FilterChar(EDIT_SPEC *spec, CARD16 *key) {
    const INT16 f = spec->filter;
    if (f == EDIT_FILTER_ALL) return 1;
    // Only the low byte counts: key 0x161 is tested as 0x61. When a case mode applies, *key is
    // rewritten to that byte.
    int c = *key & 0xFF;
    // the library's classes only for ASCII: codes from 128 up are none of them
    const bool ascii = c < 128;
    // Upper wins when both case modes are set. Conversion comes before the class tests, so with
    // UPPER and LETTERS, 'a' becomes 'A' and passes.
    if (f & EDIT_FILTER_UPPER) {
        if (ascii) c = std::toupper(c);
        *key = CARD16(c);
    } else if (f & EDIT_FILTER_LOWER) {
        if (ascii) c = std::tolower(c);
        *key = CARD16(c);
    }
    if ((f & EDIT_FILTER_LETTERS) && ascii && std::isalpha(c)) return 1;
    if ((f & EDIT_FILTER_DIGITS) && ascii && std::isdigit(c)) return 1;
    if ((f & EDIT_FILTER_SPACE) && ascii && std::isspace(c)) return 1;
    // A sign is allowed only at column 0, or when a non-empty selection starts or ends at index 0.
    if ((f & EDIT_FILTER_SIGN) && (c == '-' || c == '+'))
        return spec->cur_x == 0 ||
               (spec->sel_start != spec->sel_end && (spec->sel_start == 0 || spec->sel_end == 0));
    // A second point is refused if the text holds one anywhere, even inside the selection.
    if ((f & EDIT_FILTER_POINT) && c == '.')
        return std::memchr(spec->buf->text, '.', std::size_t(spec->len)) ? 0 : 1;
    // c must not be 0, since strchr would match the set's terminating 0.
    return spec->filter_str && c != 0 && std::strchr(spec->filter_str, c) ? 1 : 0;
}

// ---------------------------------------------------------------- the whole text

void YEditSetTextExt(YOBJECT field, const char *text, INT16 validated, INT16 notify) {
    EDIT_SPEC *spec = EditSpecOf(field);
    if (!spec) return;
    // A null text clears the field.
    if (!text) text = "";
    EDIT_CHANGE change = {spec->buf->text, text, 0, spec->len, 0, validated, EDIT_CHANGE_USER};
    // a text past the longest a field may hold is measured only that far:
    // a single-line field cuts it, a multi-line one refuses it
    change.ins_len = INT16(strnlen(text, std::size_t(EDIT_MAX_TEXT) + 1));
    if (notify && spec->valchange_cb) {
        // The value-change callback sees the change record and may cancel it; if the field died,
        // nothing more is touched.
        if (!CallEditCallback(field, spec->valchange_cb, &change, spec->valchange_data)) return;
        if (change.accept == EDIT_CHANGE_CANCEL) return;
    }
    EditCursorOff(field);
    // The cursor-position callback runs only if the position moved: with pos already 0, it is not
    // called.
    const INT16 old_pos = spec->pos;
    ChangeText(spec, &change);
    spec->first_line = spec->first_col = 0;
    spec->pos = spec->cur_y = spec->cur_x = 0;
    EditBarsTextSet(field, spec);
    // The text is already replaced when the status is set; if the recolouring destroyed the field,
    // the function stops here.
    if (!EditSetStatus(field, spec, change.text_validated)) return;
    spec->sel_start = spec->sel_end = 0;
    YObjectRedraw(field);
    if (notify && spec->newval_cb &&
        !CallEditCallback(field, spec->newval_cb, spec->buf->text, spec->newval_data))
        return;
    if (spec->pos != old_pos) NewCursPos(field, spec);
}
