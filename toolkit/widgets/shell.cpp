// Shell: creation with its top form and window, realize and unrealize,
// destroy and the class handler.
#include "widgets/shell.h"

#include <cstdlib>

#include "core/callbacks.h"
#include "core/object.h"
#include "core/route.h"
#include "widgets/layout.h"

// Template that YCreateShell copies whole into each new shell record: a shell type, sensitive on
// both its own and its parent flag, a 620 by 460 box at 10,10 and ShellHandler as class handler.
// ShellAutoSize replaces the box at every realize.
const OBJ_REC DefaultShellObj = [] {
    OBJ_REC o{};
    o.type = T_SHELL;
    o.flags = ST_SENSITIVE | ST_PARENT_SENSITIVE;
    o.x = 10;
    o.y = 10;
    o.width = 620;
    o.height = 460;
    o.handler = ShellHandler;
    return o;
}();

// Copied into each new shell's class data by YCreateShell before the flags and window are filled
// in.
const SHELL_SPEC DefaultShellSpec{};

namespace {

int screen_w() { return YGetScreenWidth(); }
int screen_h() { return YGetScreenHeight(); }

// The bevel on one side only; callers double it because it lies on both sides of each axis.
INT16 border(YOBJECT o) { return INT16(o->in_thick + o->out_thick); }

// A coordinate given by the application: negative counts from the far edge;
// the shell is kept inside the screen.
INT16 user_coord(INT16 v, INT16 size, int screen) {
    // A non-negative v is taken as it stands; any v is then checked against the far edge below.
    int r = v >= 0 ? v : screen - size - v;
    // A box that would run past the screen is pulled back so its far edge meets the screen's edge,
    // e.g. screen 1024, size 300, v 800 gives 724.
    if (r + size > screen) r = screen - size;
    return INT16(r);
}

// The last steps of every realize.
void map_realized(YOBJECT shell, bool paint_now = true) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    // Pointer grabs are cancelled unless the shell was made with SH_NOFOCUS.
    if (!(sp->shell_flags & SH_NOFOCUS)) CancelGrabs();
    WMShellMap(shell, 1, paint_now);
    // SH_REALIZED is set only after mapping; every realize variant tests this bit first, so a
    // second call does nothing.
    sp->shell_flags |= SH_REALIZED;
}

}  // namespace

SHELL_SPEC *ShellSpecOf(YOBJECT object) {
    return object && object->type == T_SHELL ? static_cast<SHELL_SPEC *>(object->spec) : nullptr;
}

// ---------------------------------------------------------------- creation

YOBJECT YCreateShell(const char *title, INT16 flags) {
    // The record is overwritten by the template at once, so nothing depends on what the allocation
    // held.
    YOBJECT shell = static_cast<YOBJECT>(Ymalloc(sizeof(OBJ_REC)));
    *shell = DefaultShellObj;
    SHELL_SPEC *sp = static_cast<SHELL_SPEC *>(Ymalloc(sizeof(SHELL_SPEC)));
    *sp = DefaultShellSpec;
    shell->spec = sp;
    DefaultObjColor(shell);

    // The top form is made before the popup branch below, so that branch can clear the bevel the
    // form has by then.
    YOBJECT form = YCreateRowForm(shell);
    form->flags |= ST_PARENT_SENSITIVE;
    YObjectSetShadow(form, 0, 0, 0);
    // A popup carries a 2-pixel outward bevel on the shell itself and none on its form.
    if (flags & SH_POPUP) {
        shell->shadow = SHADOW_OUT;
        shell->in_thick = 2;
        shell->out_thick = 0;
        form->shadow = form->in_thick = form->out_thick = 0;
    }
    // The caller's flags become the shell flags whole; realize, unrealize and placement later set
    // and clear their own bits in this same field.
    sp->shell_flags = CARD16(flags);
    // The window is made last, once flags, bevel and class data are in place.
    sp->window = YCreateShellWindow(shell, sp, title);
    return shell;
}

void ShellAutoSize(YOBJECT shell) {
    // Unlike ShellUpdateMinSize, this dereferences the class data without a null check, so it
    // needs a shell.
    YOBJECT form = ShellSpecOf(shell)->child;
    if (!form || !form->handler) return;
    // The form sizes itself first; the shell is then the form plus the bevel on each side, e.g.
    // form 200 by 100 with bevel 2 gives 204 by 104 and the form at 2,2.
    SendObjEvent(form, E_AUTO_SIZE);
    INT16 b = border(shell);
    shell->width = INT16(form->width + 2 * b);
    shell->height = INT16(form->height + 2 * b);
    form->x = form->y = b;
    // Recomputed here so the check below compares against the form as just sized.
    ShellUpdateMinSize(shell);
    // content that needs more than its natural size (a child held at the
    // foot of a column) gets it
    SHELL_SPEC *sp = ShellSpecOf(shell);
    if (shell->width < sp->min_w || shell->height < sp->min_h) {
        if (shell->width < sp->min_w) shell->width = sp->min_w;
        if (shell->height < sp->min_h) shell->height = sp->min_h;
        // The form is stretched to the inner area of the enlarged shell.
        FormSetSize(form, INT16(shell->width - 2 * b), INT16(shell->height - 2 * b));
    }
    // Every auto-size centres the shell, e.g. screen 1024 and shell 204 give x 410; the XY
    // realizes overwrite this afterwards.
    shell->x = INT16((screen_w() - shell->width) / 2);
    shell->y = INT16((screen_h() - shell->height) / 2);
}

void ShellUpdateMinSize(YOBJECT shell) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    YOBJECT form = sp ? sp->child : nullptr;
    if (!form || !form->handler) return;
    INT16 w, h;
    FormMinSize(form, &w, &h);
    const INT16 b = border(shell);
    sp->min_w = INT16(w + 2 * b);
    sp->min_h = INT16(h + 2 * b);
    // A popup keeps its least size only in min_w and min_h.
    if (!(sp->shell_flags & SH_POPUP)) SetShellMinSize(shell, sp->min_w, sp->min_h);
}

// ---------------------------------------------------------------- realize

void YShellRealize(YOBJECT shell) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    if (!sp || (sp->shell_flags & SH_REALIZED)) return;
    ShellAutoSize(shell);
    // The position came from centring, so SH_USER_POS is dropped.
    sp->shell_flags &= CARD16(~SH_USER_POS);
    map_realized(shell);
}

// Sizes the shell and lays out its children through E_RESIZE without mapping it or setting
// SH_REALIZED, so a later realize sizes it again.
void YShellLayOut(YOBJECT shell) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    if (!sp || (sp->shell_flags & SH_REALIZED)) return;
    ShellAutoSize(shell);
    YEvent ev{};
    ev.resize.type = E_RESIZE;
    ev.resize.width = shell->width;
    ev.resize.height = shell->height;
    YDispatchObjEvent(shell, &ev);
}

void YShellRealizeUnpainted(YOBJECT shell) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    if (!sp || (sp->shell_flags & SH_REALIZED)) return;
    ShellAutoSize(shell);
    sp->shell_flags &= CARD16(~SH_USER_POS);
    // Same as YShellRealize, but the window is mapped with paint_now false.
    map_realized(shell, false);
}

void YShellRealizeXY(YOBJECT shell, INT16 x, INT16 y) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    if (!sp || (sp->shell_flags & SH_REALIZED)) return;
    ShellAutoSize(shell);
    // The application's coordinates replace the centring done by ShellAutoSize.
    shell->x = user_coord(x, shell->width, screen_w());
    shell->y = user_coord(y, shell->height, screen_h());
    sp->shell_flags = CARD16((sp->shell_flags & ~SH_PLACED) | SH_USER_POS);
    map_realized(shell);
}

void YShellRealizeXYWH(YOBJECT shell, INT16 x, INT16 y, INT16 w, INT16 h) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    if (!sp || (sp->shell_flags & SH_REALIZED)) return;
    ShellAutoSize(shell);
    // A requested size only enlarges the natural one, and only if it fits on the screen: natural
    // 300, w 500, screen 1024 gives 500; w 2000 leaves 300.
    if (shell->width < w && w <= screen_w()) shell->width = w;
    if (shell->height < h && h <= screen_h()) shell->height = h;
    shell->x = user_coord(x, shell->width, screen_w());
    shell->y = user_coord(y, shell->height, screen_h());
    // The shell may now be larger than ShellAutoSize laid out, so E_RESIZE goes through
    // ShellHandler to lay the form out again.
    YEvent ev{};
    ev.resize.type = E_RESIZE;
    ev.resize.width = shell->width;
    ev.resize.height = shell->height;
    YDispatchObjEvent(shell, &ev);
    sp->shell_flags = CARD16((sp->shell_flags & ~SH_PLACED) | SH_USER_POS);
    map_realized(shell);
}

void YShellUnrealize(YOBJECT shell) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    // Only a realized shell is unmapped; SH_REALIZED is cleared after WMShellUnmap.
    if (!sp || !(sp->shell_flags & SH_REALIZED)) return;
    WMShellUnmap(shell);
    sp->shell_flags &= CARD16(~SH_REALIZED);
}

void YShellDestroy(YOBJECT object) {
    // Accepts any object and destroys the shell at the root of its tree.
    YOBJECT s = YObjectShell(object);
    // ST_DESTROYING is set by shell_destroy, so a call made during teardown returns at once.
    if (!ShellSpecOf(s) || (s->flags & ST_DESTROYING)) return;
    HoldObject(s);
    YShellUnrealize(s);
    // The shell is tested again after unrealizing, and E_DESTROY is sent only if it is still
    // alive.
    if (ObjectAlive(s)) SendObjEvent(s, E_DESTROY);
    ReleaseObject(s);
}

// ---------------------------------------------------------------- class handler

namespace {

void shell_key(YOBJECT shell, YEvent *ev) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    // The search runs from the newest entry, so the accelerator registered last for a key wins.
    for (int i = sp->n_accel - 1; i >= 0; --i) {
        if (sp->accel[i].keycode != ev->key.keycode) continue;
        YOBJECT target = sp->accel[i].object;
        // an object destroyed since it was registered no longer answers
        if (ObjectInTree(shell, target)) {
            YDispatchObjEvent(target, ev);
            return;
        }
    }
    // Keys that match no accelerator go to the work form, when there is one.
    if (sp->work_form) YDispatchObjEvent(sp->work_form, ev);
}

void shell_expose(YOBJECT shell, YEvent *ev) {
    // The shell's own frame is drawn only when mapped and realized; the form below still gets its
    // part of the exposure.
    if (MappedAndRealized(shell)) {
        GrabDrawing(shell, &ev->expose);
        YDrawWindow(shell);
        UngrabDrawing();
    }
    YOBJECT form = ShellSpecOf(shell)->child;
    if (!form) return;
    YExposeEvent &e = ev->expose;
    // Offsets gain the form's position, and the rectangle is cut to the form's box and made
    // form-relative, e.g. x 0 width 100 against form x 2 width 200 gives x 0 width 98.
    e.x_off = INT16(e.x_off + form->x);
    e.y_off = INT16(e.y_off + form->y);
    int x0 = e.x > form->x ? e.x : form->x;
    int y0 = e.y > form->y ? e.y : form->y;
    int x1 = e.x + e.width < form->x + form->width ? e.x + e.width : form->x + form->width;
    int y1 = e.y + e.height < form->y + form->height ? e.y + e.height : form->y + form->height;
    // A rectangle that misses the form sends it nothing.
    if (x1 <= x0 || y1 <= y0) return;
    e.x = INT16(x0 - form->x);
    e.y = INT16(y0 - form->y);
    e.width = INT16(x1 - x0);
    e.height = INT16(y1 - y0);
    YDispatchObjEvent(form, ev);
}

void shell_destroy(YOBJECT shell) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    // Set first, so YShellDestroy calls made while the form tears down return at once.
    shell->flags |= ST_DESTROYING;
    YOBJECT form = sp->child;
    if (form && form->handler) {
        form->flags |= ST_DESTROYING;
        SendObjEvent(form, E_DESTROY);
        // The form's record is freed here, after it has handled E_DESTROY.
        FreeObjectRecord(form);
    }
    // Every pointer into the freed tree is cleared before the window goes.
    sp->child = sp->work_form = sp->focus_obj = sp->pointer_obj = nullptr;
    std::free(sp->accel);
    sp->accel = nullptr;
    sp->n_accel = sp->max_accel = 0;
    ForgetShell(shell);
    YDestroyShellWindow(sp->window);
    sp->window = 0;
    FreeObjectRecord(shell);
}

void shell_map(YOBJECT shell, bool map) {
    YOBJECT form = ShellSpecOf(shell)->child;
    // Mapped and realized bits are always set or cleared together, on the shell and its form.
    const CARD16 bits = ST_MAPPED | ST_REALIZED;
    if (map) {
        shell->flags |= bits;
        if (!form) return;
        form->flags |= bits;
        SendObjEvent(form, E_MAP);
        return;
    }
    // Unmapping a shell that is not mapped does nothing; mapping always runs.
    if (!(shell->flags & ST_MAPPED)) return;
    shell->flags &= CARD16(~bits);
    if (!form) return;
    form->flags &= CARD16(~bits);
    SendObjEvent(form, E_UNMAP);
}

void shell_resize(YOBJECT shell, YEvent *ev) {
    YOBJECT form = ShellSpecOf(shell)->child;
    if (!form) return;
    shell->width = ev->resize.width;
    shell->height = ev->resize.height;
    INT16 b = border(shell);
    form->x = form->y = b;
    // a window manager that gives less than the least size cuts the window's
    // view; its objects keep their room and never meet
    const SHELL_SPEC *sp = ShellSpecOf(shell);
    YEvent fe{};
    fe.resize.type = E_RESIZE;
    // The form never gets less than the least inner size, e.g. min_w 300, window 250, bevel 2
    // gives the form 296.
    fe.resize.width = INT16((shell->width > sp->min_w ? shell->width : sp->min_w) - 2 * b);
    fe.resize.height = INT16((shell->height > sp->min_h ? shell->height : sp->min_h) - 2 * b);
    YDispatchObjEvent(form, &fe);
}

void shell_close(YOBJECT shell) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    // A close callback replaces all default handling, destroying included.
    if (sp->close_cb) {
        sp->close_cb(shell, nullptr, sp->close_data);
        return;
    }
    if (sp->shell_flags & SH_NO_CLOSE) {
        YBeep();
        return;
    }
    // Read before unrealizing, and the shell is tested for life again before it is destroyed.
    bool destroy = !(sp->shell_flags & SH_HIDE_ON_CLOSE);
    YShellUnrealize(shell);
    if (destroy && ObjectAlive(shell)) YShellDestroy(shell);
}

void shell_sensitivity(YOBJECT shell, YEvent *ev) {
    YOBJECT form = ShellSpecOf(shell)->child;
    const CARD16 bits = ST_SENSITIVE | ST_PARENT_SENSITIVE;
    INT16 s = ev->setsensitivity.sensitive;
    if (s) shell->flags |= bits;
    else shell->flags &= CARD16(~bits);
    if (!form) return;
    if (s) form->flags |= bits;
    else form->flags &= CARD16(~bits);
    // The form is told through E_PARENT_SENSITIVITY, not E_SET_SENSITIVITY.
    YEvent fe{};
    fe.setsensitivity.type = E_PARENT_SENSITIVITY;
    fe.setsensitivity.sensitive = s;
    YDispatchObjEvent(form, &fe);
}

void shell_color(YOBJECT shell, YEvent *ev) {
    SHELL_SPEC *sp = ShellSpecOf(shell);
    YTColor bgc = ev->setcolor.bgc, fgc = ev->setcolor.fgc;
    // Only the forms are recoloured; the work form is done separately when it differs from the top
    // form and is still alive.
    if (sp->child) YObjectSetColor(sp->child, bgc, fgc);
    if (sp->work_form && sp->work_form != sp->child && ObjectAlive(sp->work_form))
        YObjectSetColor(sp->work_form, bgc, fgc);
}

}  // namespace

void ShellHandler(YOBJECT shell, YEvent *ev) {
    switch (ev->type) {
    case E_KEY_PRESS: shell_key(shell, ev); break;
    case E_BUTTON_PRESS:
    case E_BUTTON_RELEASE:
    case E_POINTER_MOTION:
    case E_WHEEL:
    case E_ENTER:
    case E_LEAVE: ShellRoutePointer(shell, ev); break;
    case E_EXPOSE: shell_expose(shell, ev); break;
    case E_DESTROY: shell_destroy(shell); break;
    case E_MAP: shell_map(shell, true); break;
    case E_UNMAP: shell_map(shell, false); break;
    // YShellAutoSize reaches ShellAutoSize through this case.
    case E_AUTO_SIZE: ShellAutoSize(shell); break;
    case E_RESIZE: shell_resize(shell, ev); break;
    case E_SET_COLOR: shell_color(shell, ev); break;
    case E_SET_TEXT: YShellSetTitle(shell, ev->setgettext.text); break;
    case E_GET_TEXT:
        // without a buffer the receiver allocates one, which the sender frees
        if (!ev->setgettext.text) ev->setgettext.text = static_cast<char *>(Ymalloc(256));
        // The title is written into the caller's buffer or into the 256-byte one allocated above.
        YShellGetTitle(shell, ev->setgettext.text);
        break;
    case E_WM_CLOSE: shell_close(shell); break;
    case E_FILE_DROP: {
        const SHELL_SPEC *sp = ShellSpecOf(shell);
        // The callback gets the file path as its second argument, and only when both callback and
        // path are present.
        if (sp->drop_cb && ev->drop.file) sp->drop_cb(shell, const_cast<char *>(ev->drop.file), sp->drop_data);
        break;
    }
    case E_SET_SENSITIVITY: shell_sensitivity(shell, ev); break;
    default: break;
    }
}
