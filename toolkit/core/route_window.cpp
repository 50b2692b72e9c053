// The mouse grab stack and the platform side of shells: their windows,
// showing and hiding, placement, title and cursor.
#include <cstring>

#include "backend/cursors.h"
#include "backend/startup.h"
#include "core/object.h"
#include "core/route.h"
#include "widgets/shell.h"

// routing state: grabs
YOBJECT grab_stack[MAX_GRABS];
INT16 grab_depth = 0;
YOBJECT grab_owner = nullptr;
INT16 grab_inside = 0;
YOBJECT key_grab = nullptr;

namespace {

SHELL_SPEC *spec_of(YOBJECT shell) { return static_cast<SHELL_SPEC *>(shell->spec); }

bool is_shell(YOBJECT o) { return o && o->type == T_SHELL; }

int screen_w() { return YGetScreenWidth(); }
int screen_h() { return YGetScreenHeight(); }

// Keeps the span [v, v + size) on a screen of extent `screen` where it can.
INT16 clamp_to_screen(int v, int size, int screen) {
    if (v < 0) return 0;
    if (v + size > screen) return INT16(screen - size);
    return INT16(v);
}

// A shell shown again stays where its window is (the user may have moved
// it): the record takes the window's place, the window the record's size.
void KeepShellPlace(YOBJECT shell) {
    Window w = spec_of(shell)->window;
    PlatRect r = plat_window_rect(w);
    shell->x = INT16(r.left);
    shell->y = INT16(r.top);
    plat_window_move(w, r.left, r.top, shell->width, shell->height);
}

// Dialogs and secondary windows belong to an older shown shell, above which
// window managers then keep them: a dialog to the shell it is centred over
// (modal for it), any other window to the oldest one shown, the main window.
// Popups (help tips) are left alone: shown for a moment at the pointer, on
// top of everything already.
void SetShellOwner(YOBJECT shell) {
    SHELL_SPEC *sp = spec_of(shell);
    if (sp->shell_flags & SH_POPUP) return;
    Window owner = 0;
    bool dialog = (sp->shell_flags & SH_DIALOG) && n_shells > 1 && shell_list[n_shells - 1] == shell;
    if (dialog) owner = spec_of(shell_list[n_shells - 2])->window;
    for (int i = 0; i < n_shells && !dialog; ++i) {
        YOBJECT s = shell_list[i];
        Window w = spec_of(s)->window;
        if (s != shell && !(spec_of(s)->shell_flags & SH_POPUP) && (!owner || w < owner)) owner = w;
    }
    // only windows made before it, so that no two windows own each other
    if (owner >= sp->window) owner = 0;
    plat_window_set_owner(sp->window, owner, dialog && owner);
}

bool InMappedShell(YOBJECT o) {
    for (int i = 0; i < n_shells; ++i)
        if (ObjectInTree(shell_list[i], o)) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- grabs

YOBJECT MouseGrabOwner() { return grab_owner; }

void SetMouseGrab(YOBJECT object) {
    // an object on its way out takes nothing that would outlive it
    if (!ObjectAlive(object) || grab_depth == MAX_GRABS) return;
    grab_stack[grab_depth++] = object;
    grab_owner = object;
    grab_inside = 1;
    plat_set_capture(YShellGetWindow(object));
    CheckRoutingState();
}

void ResetMouseGrab(YOBJECT object) {
    if (grab_depth == 0 || (object && object != grab_owner)) return;
    --grab_depth;
    while (grab_depth > 0) {
        YOBJECT below = grab_stack[--grab_depth];
        // an object destroyed while its grab was covered is gone from every
        // shown tree: its entry is dropped instead of handed the capture
        if (InMappedShell(below)) {
            SetMouseGrab(below);
            return;
        }
    }
    plat_release_capture();
    grab_owner = nullptr;
    CheckRoutingState();
}

void CancelGrabs() { CancelGrabsIn(nullptr); }

void CancelGrabsIn(YOBJECT shell) {
    while (grab_owner && (!shell || ObjectInTree(shell, grab_owner))) {
        YOBJECT owner = grab_owner;
        SendObjEvent(owner, E_GRAB_CANCEL);
        if (grab_owner == owner) ResetMouseGrab(owner);
    }
}

void ForgetGrabsOf(YOBJECT object) {
    if (!object) return;
    if (key_grab == object) key_grab = nullptr;
    INT16 kept = 0;
    for (INT16 i = 0; i < grab_depth; ++i)
        if (grab_stack[i] != object) grab_stack[kept++] = grab_stack[i];
    if (kept == grab_depth) return;
    grab_depth = kept;
    if (grab_owner == object) {
        grab_owner = kept > 0 ? grab_stack[kept - 1] : nullptr;
        grab_inside = 1;
        if (grab_owner)
            plat_set_capture(YShellGetWindow(grab_owner));
        else
            plat_release_capture();
    }
    CheckRoutingState();
}

void SetKeyGrab(YOBJECT object) { key_grab = ObjectAlive(object) ? object : nullptr; }
void ResetKeyGrab() { key_grab = nullptr; }

// ---------------------------------------------------------------- shell windows

Window YCreateShellWindow(YOBJECT shell, SHELL_SPEC *spec, const char *title) {
    CARD16 f = spec->shell_flags;
    bool popup = f & SH_POPUP;
    const YALO_CLASS_REC *cls = FindYaloClass(popup && (f & SH_BACKSTORE) ? "BACKSTORE_CLASS" : "YALO_CLASS");
    if (!cls) return 0;
    PlatWindowDesc d{};
    d.title = title ? title : "";
    d.flags = cls->flags | (popup ? PLAT_WIN_POPUP : PLAT_WIN_FRAME);
    d.proc = cls->proc;
    d.user = shell;
    d.x = d.y = d.width = d.height = PLAT_DEFAULT;
    return plat_window_create(&d);
}

void YDestroyShellWindow(Window window) { plat_window_destroy(window); }

void YShellSetTitle(YOBJECT shell, const char *title) {
    if (is_shell(shell)) plat_window_set_title(spec_of(shell)->window, title ? title : "");
}

void YShellGetTitle(YOBJECT shell, char *buffer) {
    if (is_shell(shell) && buffer) plat_window_title(spec_of(shell)->window, buffer, 256);
}

void WMShellMap(YOBJECT shell, INT16 activate, bool paint_now) {
    SHELL_SPEC *sp = spec_of(shell);
    bool listed = false;
    for (int i = 0; i < n_shells; ++i) listed = listed || shell_list[i] == shell;
    if (!listed && n_shells < MAX_SHELLS) shell_list[n_shells++] = shell;
    if (!(sp->shell_flags & SH_PLACED)) PlaceShellWindow(shell);
    else KeepShellPlace(shell);
    SetShellOwner(shell);
    HoldObject(shell);
    SendObjEvent(shell, E_MAP);
    if (ObjectAlive(shell)) {
        if (sp->shell_flags & SH_NOFOCUS) plat_window_show(sp->window, false, true);
        else plat_window_show(sp->window, activate != 0);
    }
    if (paint_now && ObjectAlive(shell)) plat_update_window(sp->window);
    if (ObjectAlive(shell)) sp->shell_flags |= SH_PLACED;
    ReleaseObject(shell);
}

void WMShellUnmap(YOBJECT shell) {
    SHELL_SPEC *sp = spec_of(shell);
    HoldObject(shell);
    // a hidden window gets no release
    CancelGrabsIn(shell);
    if (!(sp->shell_flags & SH_NOFOCUS)) ShellFocusLose(shell);
    if (pointer_shell == shell) pointer_shell = nullptr;
    plat_window_hide(sp->window);
    SendObjEvent(shell, E_UNMAP);
    ForgetShell(shell);
    ReleaseObject(shell);
}

void YShellConfigure(YOBJECT shell, INT16 x, INT16 y, INT16 width, INT16 height) {
    shell->x = x;
    shell->y = y;
    shell->width = width;
    shell->height = height;
    PlaceShellWindow(shell);
}

void SetShellMinSize(YOBJECT shell, INT16 width, INT16 height) {
    plat_window_set_min_size(spec_of(shell)->window, width, height);
}

void PlaceShellWindow(YOBJECT shell) {
    SHELL_SPEC *sp = spec_of(shell);
    CARD16 f = sp->shell_flags;
    if ((f & SH_DIALOG) && !(f & SH_USER_POS) && n_shells > 1) {
        YOBJECT p = shell_list[n_shells - 2];
        shell->x = clamp_to_screen((p->width - shell->width) / 2 + p->x, shell->width, screen_w());
        shell->y = clamp_to_screen((p->height - shell->height) / 2 + p->y, shell->height, screen_h());
    }
    // the shell's geometry is the client area; the window system draws any
    // frame outside it, so only a client area off the top-left is moved back
    int left = shell->x, top = shell->y;
    if (!(f & SH_POPUP)) {
        if (left < 0) left = 0;
        if (top < 0) top = 0;
    }
    plat_window_move(sp->window, left, top, shell->width, shell->height);
}

void SetShellCursor(SHELL_SPEC *spec, YTCursor cursor) {
    SetWindowCursor(spec->window, cursor);
    spec->cur_cursor = cursor;
}
