// Shell: accelerators, focus bookkeeping, cursor and the small queries.
#include <cstdlib>
#include <cstring>

#include "backend/clipboard.h"
#include "backend/picture.h"
#include "core/object.h"
#include "core/route.h"
#include "widgets/shell.h"

namespace {

// The accelerator array grows by this many entries at a time, e.g. the fifth registration grows it
// from 4 to 8.
constexpr INT16 ACCEL_STEP = 4;

// The selected index of the top form's current page, or -1.
INT16 top_selection(SHELL_SPEC *sp) {
    YOBJECT top = sp->child;
    // -1 when there is no top form, it is not a form, or its page index is out of range.
    if (!top || top->type != T_FORM) return -1;
    const FORM_SPEC *fs = static_cast<FORM_SPEC *>(top->spec);
    if (!fs->pages || fs->cur_page < 0 || fs->cur_page >= fs->n_pages) return -1;
    return fs->pages[fs->cur_page].selected;
}

void remove_accel_at(SHELL_SPEC *sp, int i) {
    // Later entries move down one, keeping registration order; the count drops afterwards.
    std::memmove(&sp->accel[i], &sp->accel[i + 1], sizeof(SHELL_ACCEL) * (sp->n_accel - 1 - i));
    --sp->n_accel;
}

}  // namespace

// ---------------------------------------------------------------- queries

YOBJECT YObjectShell(YOBJECT object) {
    // The root is found by following parents; an object without a parent is its own shell.
    if (!object) return nullptr;
    while (object->parent) object = object->parent;
    return object;
}

Window YShellGetWindow(YOBJECT object) {
    SHELL_SPEC *sp = ShellSpecOf(YObjectShell(object));
    // 0 when the root is not a shell.
    return sp ? sp->window : 0;
}

int YShellWritePNG(YOBJECT shell, const char *path) {
    return WriteWindowPNG(YShellGetWindow(shell), path);
}

// Where the object's box lies in its shell's window.
static bool BoxInWindow(YOBJECT object, INT16 *x, INT16 *y) {
    if (!object || !YShellGetWindow(object)) return false;
    YRECT visible;
    // Only the offset is used; the visible rectangle is discarded.
    GetObjClip(object, &visible, x, y);
    return true;
}

int YObjectWritePNG(YOBJECT object, const char *path) {
    INT16 x, y;
    if (!BoxInWindow(object, &x, &y)) return 0;
    return WriteWindowRectPNG(YShellGetWindow(object), x, y, object->width, object->height, path);
}

CARD32 *YObjectGetPicture(YOBJECT object, INT16 *x, INT16 *y, INT32 *width, INT32 *height) {
    INT16 ax, ay;
    INT32 w, h;
    if (!BoxInWindow(object, &ax, &ay)) return nullptr;
    const Window window = YShellGetWindow(object);
    // The first call, with no buffer, gives the pixel size; the buffer is then w*h pixels, freed
    // here if the second call fails and otherwise owned by the caller.
    if (!WindowRectPixels(window, ax, ay, object->width, object->height, nullptr, &w, &h)) return nullptr;
    CARD32 *pixels = static_cast<CARD32 *>(Ymalloc(std::size_t(w) * std::size_t(h) * sizeof(CARD32)));
    if (!WindowRectPixels(window, ax, ay, object->width, object->height, pixels, &w, &h)) {
        std::free(pixels);
        return nullptr;
    }
    *x = ax;
    *y = ay;
    *width = w;
    *height = h;
    return pixels;
}

INT16 YObjectPlaceInWindow(YOBJECT object, INT16 *x, INT16 *y) { return BoxInWindow(object, x, y) ? 1 : 0; }

void YShellAutoSize(YOBJECT object) {
    // Any object with a handler is accepted; E_AUTO_SIZE goes to its own handler.
    if (!object || !object->handler) return;
    YEvent ev{};
    ev.type = E_AUTO_SIZE;
    YDispatchObjEvent(object, &ev);
}

void YShellSetWMCloseCallback(YOBJECT shell, YCallbackProc callback, void *data) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    if (!sp) return;
    sp->close_cb = callback;
    sp->close_data = data;
}

void YShellSetDropCallback(YOBJECT shell, YCallbackProc callback, void *data) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    if (!sp) return;
    sp->drop_cb = callback;
    sp->drop_data = data;
}

void YObjectSetCursor(YOBJECT object, YTCursor cursor) {
    if (!object) return;
    object->cursor = cursor;
    // The cursor is always stored, but is put on the window now only when this object owns the
    // mouse grab.
    if (MouseGrabOwner() != object) return;
    if (SHELL_SPEC *sp = ShellSpecOf(YObjectShell(object))) SetShellCursor(sp, cursor);
}

// ---------------------------------------------------------------- accelerators

void YAddAccelerator(YOBJECT object, CARD16 keycode) {
    SHELL_SPEC *sp = ShellSpecOf(YObjectShell(object));
    if (!sp) return;
    // The first registration allocates ACCEL_STEP zeroed entries; a full array then grows by
    // ACCEL_STEP.
    if (!sp->accel) {
        sp->accel = static_cast<SHELL_ACCEL *>(Ycalloc(ACCEL_STEP, sizeof(SHELL_ACCEL)));
        sp->max_accel = ACCEL_STEP;
        sp->n_accel = 0;
    } else if (sp->n_accel == sp->max_accel) {
        sp->max_accel = INT16(sp->max_accel + ACCEL_STEP);
        sp->accel = static_cast<SHELL_ACCEL *>(Yrealloc(sp->accel, sizeof(SHELL_ACCEL) * sp->max_accel));
    }
    // Duplicates are not checked, so the same pair can appear twice; YRemoveAccelerator removes
    // only the first.
    sp->accel[sp->n_accel++] = SHELL_ACCEL{keycode, object};
}

void YRemoveAccelerator(YOBJECT object, CARD16 keycode) {
    SHELL_SPEC *sp = ShellSpecOf(YObjectShell(object));
    if (!sp) return;
    for (int i = 0; i < sp->n_accel; ++i) {
        if (sp->accel[i].object == object && sp->accel[i].keycode == keycode) {
            remove_accel_at(sp, i);
            return;
        }
    }
}

void YRemoveObjectAccelerators(YOBJECT object) {
    SHELL_SPEC *sp = ShellSpecOf(YObjectShell(object));
    if (!sp) return;
    // Compacts in place, keeping order; the allocated size is unchanged.
    int kept = 0;
    for (int i = 0; i < sp->n_accel; ++i)
        if (sp->accel[i].object != object) sp->accel[kept++] = sp->accel[i];
    sp->n_accel = INT16(kept);
}

// ---------------------------------------------------------------- focus

void ShellFocusGain(YOBJECT shell) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    if (!sp) return;
    // The selected flag is always set, but a selection is restored only when mapped, with a top
    // form and nothing selected.
    shell->flags |= ST_SELECTED;
    if (!(shell->flags & ST_MAPPED) || !sp->child || top_selection(sp) != -1) return;
    // the remembered object may have been destroyed since
    if (sp->focus_obj && ObjectInTree(shell, sp->focus_obj)) YSelectObject(sp->focus_obj);
    else YSelectFirstChild(sp->child);
}

bool shell_focus_leaving = false;
bool shell_focus_to_dialog = false;

void ShellFocusLose(YOBJECT shell) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    if (!sp) return;
    shell->flags &= CARD16(~ST_SELECTED);
    // Nothing is remembered when unmapped or when the top form has no selection.
    if (!(shell->flags & ST_MAPPED) || top_selection(sp) == -1) return;
    sp->focus_obj = YGetSelectedObject(sp->child);
    YEvent ev{};
    ev.type = E_DESELECT;
    // The outer values are saved and restored, so a nested call leaves the flags as it found them.
    const bool outer = shell_focus_leaving, outer_dialog = shell_focus_to_dialog;
    // The last entry of shell_list is taken as the top shell; the focus counts as going to a
    // dialog when it is another shell with SH_DIALOG.
    YOBJECT top = n_shells > 0 ? shell_list[n_shells - 1] : nullptr;
    shell_focus_leaving = true;
    shell_focus_to_dialog = top && top != shell && (ShellSpecOf(top)->shell_flags & SH_DIALOG);
    YDispatchObjEvent(sp->child, &ev);
    shell_focus_leaving = outer;
    shell_focus_to_dialog = outer_dialog;
}

void YClipboardSetText(YOBJECT object, const char *text) {
    // A null text is copied as an empty one.
    if (!text) text = "";
    SetCutBuffer(YShellGetWindow(YObjectShell(object)), text, int(std::strlen(text)));
}
