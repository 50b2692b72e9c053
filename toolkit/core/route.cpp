// Event routing: the mapped shells, the router that finds each event's
// object, the routing of pointer events inside a shell and the grab route.
#include "core/route.h"

#include <cassert>
#include <cstring>

#include "core/object.h"
#include "widgets/shell.h"

// routing state
YOBJECT shell_list[MAX_SHELLS];
// The first n_shells entries of shell_list are the live ones; the count stays between 0 and
// MAX_SHELLS.
INT16 n_shells = 0;
YOBJECT pointer_shell = nullptr;
// Called with the keycode of a reserved key; while it is null, those keys are simply dropped.
void (*log_key_disp)(CARD16 keycode) = nullptr;

namespace {

SHELL_SPEC *spec_of(YOBJECT shell) { return static_cast<SHELL_SPEC *>(shell->spec); }

bool is_form(YOBJECT o) { return o && o->type == T_FORM; }

// Scroll offset of a clipped form (0, 0 for any other object).
void scroll_offset(YOBJECT o, INT16 *dx, INT16 *dy) {
    *dx = *dy = 0;
    if (!is_form(o)) return;
    const FORM_CLIP *clip = static_cast<FORM_SPEC *>(o->spec)->clip;
    if (clip) {
        *dx = clip->clip_x;
        *dy = clip->clip_y;
    }
}

// Null when there is no spec, no pages, or cur_page lies outside [0, n_pages); callers treat that
// as a form with no children.
const FORM_PAGE *current_page(YOBJECT form) {
    const FORM_SPEC *fs = static_cast<FORM_SPEC *>(form->spec);
    if (!fs || !fs->pages || fs->cur_page < 0 || fs->cur_page >= fs->n_pages) return nullptr;
    return &fs->pages[fs->cur_page];
}

// Ctrl+F11 and Ctrl+F12 are always reserved; Ctrl+F1 and Ctrl+F2 only with Shift.
bool reserved_key(const YKeyEvent &k) {
    if (k.keycode == KEY_CTRL_F11 || k.keycode == KEY_CTRL_F12) return true;
    return (k.keycode == KEY_CTRL_F1 || k.keycode == KEY_CTRL_F2) && (k.state & STATE_SHIFT);
}

// An event for a window not in shell_list goes nowhere.
void dispatch_to_window_shell(YEvent *ev) {
    if (YOBJECT s = ShellOfWindow(ev->any_window_event.window)) YDispatchObjEvent(s, ev);
}

// A platform size change comes to the shell as unmap, resize, map.
void resize_shell(YEvent *ev) {
    YOBJECT s = ShellOfWindow(ev->resize.window);
    // A report of the size the shell already has does nothing, so no unmap or map takes place.
    if (!s || (s->width == ev->resize.width && s->height == ev->resize.height)) return;
    // The same event is sent three times with only its type changed: the unmap paints over the old
    // size, and the map paints the new one. The sequence stops as soon as the shell has been
    // destroyed.
    static const INT16 steps[3] = {E_UNMAP, E_RESIZE, E_MAP};
    HoldObject(s);
    for (INT16 type : steps) {
        if (!ObjectAlive(s)) break;
        ev->type = type;
        YDispatchObjEvent(s, ev);
    }
    ReleaseObject(s);
}

void route_pointer(YEvent *ev) {
    // While a grab is held, every pointer event goes to the grab owner, whatever window it came
    // from.
    if (grab_owner) {
        GrabRoute(ev);
        return;
    }
    YOBJECT s = ShellOfWindow(ev->mouse.window);
    if (!s) return;
    // The old shell gets its E_LEAVE before the new shell sees this event.
    SetPointerShell(s, ev);
    // x_root and y_root arrive relative to the shell's window, and the shell's position makes them
    // screen coordinates.
    ev->mouse.x_root = INT16(ev->mouse.x_root + s->x);
    ev->mouse.y_root = INT16(ev->mouse.y_root + s->y);
    YDispatchObjEvent(s, ev);
}

void route_key(YEvent *ev) {
    // A grab owner gets every key, reserved keys included, before the reserved-key test.
    if (grab_owner) {
        YDispatchObjEvent(grab_owner, ev);
        return;
    }
    if (reserved_key(ev->key)) {
        if (log_key_disp) log_key_disp(ev->key.keycode);
        return;
    }
    dispatch_to_window_shell(ev);
}

}  // namespace

// ---------------------------------------------------------------- the router

void CheckRoutingState() {
    // These checks are asserts, so they act only in builds where assert is enabled.
    assert(n_shells >= 0 && n_shells <= MAX_SHELLS);
    for (int i = 0; i < n_shells; ++i) assert(shell_list[i] && shell_list[i]->type == T_SHELL);
    assert(grab_depth >= 0 && grab_depth <= MAX_GRABS);
    assert(grab_owner == (grab_depth > 0 ? grab_stack[grab_depth - 1] : nullptr));
}

void YProcessEvent(YEvent *ev) {
    YOBJECT s;
    // The saved depth is read only by the assert below.
    [[maybe_unused]] const INT16 depth = grab_depth;
    switch (ev->type) {
    case E_KEY_PRESS: route_key(ev); break;
    case E_EXPOSE:
        dispatch_to_window_shell(ev);
        assert(grab_depth == depth && "a paint leaves the grab stack as it found it");
        break;
    case E_MAP:
    case E_UNMAP:
    case E_WM_CLOSE:
    case E_FILE_DROP: dispatch_to_window_shell(ev); break;
    case E_BUTTON_PRESS:
    case E_BUTTON_RELEASE:
    case E_POINTER_MOTION:
    case E_WHEEL: route_pointer(ev); break;
    case E_RESIZE: resize_shell(ev); break;
    case E_MOVE:
        // A move only records the new place; no event is dispatched.
        if ((s = ShellOfWindow(ev->move.window))) {
            s->x = ev->move.x;
            s->y = ev->move.y;
        }
        break;
    case E_FOCUS_IN:
        if ((s = ShellOfWindow(ev->focus.window))) {
            // The shell goes to the top of shell_list (unless a dialog holds the top) before its
            // focus handling.
            RaiseShell(s);
            ShellFocusGain(s);
        }
        break;
    case E_FOCUS_OUT:
        if ((s = ShellOfWindow(ev->focus.window))) {
            // a release while another window has the focus is not ours to see
            CancelGrabsIn(s);
            ShellFocusLose(s);
        }
        break;
    default: break;
    }
    CheckRoutingState();
}

YOBJECT ShellOfWindow(Window window) {
    for (int i = n_shells - 1; i >= 0; --i)
        if (spec_of(shell_list[i])->window == window) return shell_list[i];
    return nullptr;
}

// With a dialog on top nothing moves, so the dialog stays on top and ModalFilter keeps refusing
// other windows. Example: [A, B, C] with A raised becomes [B, C, A]; a shell not in the list
// changes nothing.
void RaiseShell(YOBJECT s) {
    if (n_shells == 0 || (spec_of(shell_list[n_shells - 1])->shell_flags & SH_DIALOG)) return;
    for (int i = 0; i < n_shells; ++i) {
        if (shell_list[i] != s) continue;
        std::memmove(&shell_list[i], &shell_list[i + 1], sizeof(YOBJECT) * (n_shells - 1 - i));
        shell_list[n_shells - 1] = s;
        return;
    }
}

void SetPointerShell(YOBJECT s, YEvent *ev) {
    if (s == pointer_shell) return;
    if (pointer_shell) {
        // The leave goes out as a copy, so the incoming event keeps its type and coordinates; the
        // copy's root position is made screen-relative with the old shell's position.
        YEvent leave = *ev;
        leave.type = E_LEAVE;
        leave.mouse.x_root = INT16(leave.mouse.x_root + pointer_shell->x);
        leave.mouse.y_root = INT16(leave.mouse.y_root + pointer_shell->y);
        YDispatchObjEvent(pointer_shell, &leave);
    }
    pointer_shell = s;
}

INT16 ModalFilter(Window window) {
    if (n_shells == 0) return 0;
    const SHELL_SPEC *top = spec_of(shell_list[n_shells - 1]);
    return (top->shell_flags & SH_DIALOG) && top->window != window ? 1 : 0;
}

// Closes the gap the same way RaiseShell does and shortens the list; a shell not in the list
// leaves it as it is.
void ForgetShell(YOBJECT s) {
    if (pointer_shell == s) pointer_shell = nullptr;
    for (int i = 0; i < n_shells; ++i) {
        if (shell_list[i] != s) continue;
        std::memmove(&shell_list[i], &shell_list[i + 1], sizeof(YOBJECT) * (n_shells - 1 - i));
        --n_shells;
        return;
    }
}

// Recursive: a shell is searched through its child, and a form through the children of every page,
// not only the current one; any other object matches only itself.
INT16 ObjectInTree(YOBJECT root, YOBJECT object) {
    if (!root || !object) return 0;
    if (root == object) return 1;
    if (root->type == T_SHELL) return ObjectInTree(spec_of(root)->child, object);
    if (!is_form(root)) return 0;
    const FORM_SPEC *fs = static_cast<FORM_SPEC *>(root->spec);
    for (int p = 0; p < fs->n_pages; ++p)
        for (int i = 0; i < fs->pages[p].count; ++i)
            if (ObjectInTree(fs->pages[p].children[i], object)) return 1;
    return 0;
}

// ---------------------------------------------------------------- grab route

void GrabRoute(YEvent *ev) {
    // Climbs from the grab owner to its root, moving the pointer from root coordinates into the
    // owner's: each level takes off its own position and adds its own scroll offset. The root's
    // own position is not taken off.
    YMouseEvent &m = ev->mouse;
    YOBJECT o = grab_owner;
    for (; o->parent; o = o->parent) {
        INT16 dx, dy;
        scroll_offset(o, &dx, &dy);
        m.x = INT16(m.x + dx - o->x);
        m.y = INT16(m.y + dy - o->y);
    }
    if (o->type == T_SHELL) {
        m.x_root = INT16(m.x_root + o->x);
        m.y_root = INT16(m.y_root + o->y);
    }
    if (m.type == E_POINTER_MOTION) {
        // x from 0 to width inclusive counts as inside. SetMouseGrab sets grab_inside to 1, so the
        // first motion outside becomes E_LEAVE and a return becomes E_ENTER.
        bool outside = m.x < 0 || m.y < 0 || m.x > grab_owner->width || m.y > grab_owner->height;
        if (outside && grab_inside) {
            grab_inside = 0;
            m.type = E_LEAVE;
        } else if (!outside && !grab_inside) {
            grab_inside = 1;
            m.type = E_ENTER;
        }
    }
    YDispatchObjEvent(grab_owner, ev);
}

// ---------------------------------------------------------------- inside a shell

namespace {

// Descends from the top form to the deepest object under the pointer; the
// event ends in that object's coordinates and *cursor is the cursor of the
// deepest object on the path that has one.
YOBJECT pointer_descent(YOBJECT top, YMouseEvent *m, YTCursor *cursor) {
    // The descent stops at a non-form, at a point with no child, or at a hit that is not shown,
    // which still becomes the result.
    YOBJECT q = top;
    *cursor = top->cursor;
    // The event arrives in shell coordinates; the top object's position is taken off first.
    m->x = INT16(m->x - q->x);
    m->y = INT16(m->y - q->y);
    while (is_form(q)) {
        INT16 dx, dy;
        scroll_offset(q, &dx, &dy);
        m->x = INT16(m->x + dx);
        m->y = INT16(m->y + dy);
        const FORM_PAGE *page = current_page(q);
        YOBJECT hit = nullptr;
        for (int i = 0; page && i < page->count && !hit; ++i)
            if (MouseInObj(page->children[i], m)) hit = page->children[i];
        if (!hit) break;
        m->x = INT16(m->x - hit->x);
        m->y = INT16(m->y - hit->y);
        q = hit;
        // A cursor set deeper on the path overrides the one above it.
        if (q->cursor) *cursor = q->cursor;
        if (!MappedAndRealized(q)) break;
    }
    return q;
}

// The wheel goes to the object under the pointer and, while no receiver
// has used it (set its type to 0), up through the forms that hold it.
void route_wheel(YOBJECT shell, YEvent *ev) {
    YOBJECT top = spec_of(shell)->child;
    if (!top || !MouseInObj(top, &ev->mouse)) return;
    YTCursor cursor;
    YOBJECT q = pointer_descent(top, &ev->mouse, &cursor);
    while (q) {
        HoldObject(q);
        // sensitivity is each class handler's business, as for a button
        // press (a scroll bar ignores it)
        if (MappedAndRealized(q)) YDispatchObjEvent(q, ev);
        // A receiver marks the wheel used by changing the event's type away from E_WHEEL.
        const bool used = ev->type != E_WHEEL;
        // The climb ends at the top object. The parent and position are read before the release,
        // and the parent only while q still lives.
        YOBJECT parent = (ObjectAlive(q) && q != top) ? q->parent : nullptr;
        const INT16 qx = q->x, qy = q->y;
        ReleaseObject(q);
        // A parent that has left the shell's tree meanwhile gets nothing.
        if (used || !parent || !ObjectInTree(shell, parent)) return;
        INT16 dx, dy;
        scroll_offset(parent, &dx, &dy);
        // This undoes one step of the descent: q's position is added back and the parent's scroll
        // taken off. Example: (5, 5) in q at (20, 30), inside a parent scrolled by (0, 10),
        // becomes (25, 25).
        ev->mouse.x = INT16(ev->mouse.x + qx - dx);
        ev->mouse.y = INT16(ev->mouse.y + qy - dy);
        q = parent;
    }
}

// When the pointer reaches a new object, the old one gets E_LEAVE and the new one gets this event
// as E_ENTER in place of a motion; after that, motions pass through as they are.
void route_motion(YOBJECT shell, YEvent *ev) {
    SHELL_SPEC *sp = spec_of(shell);
    YOBJECT top = sp->child;
    if (!top || !MouseInObj(top, &ev->mouse)) return;
    YTCursor cursor;
    YOBJECT q = pointer_descent(top, &ev->mouse, &cursor);
    // The cursor is reset on every motion, even over the same object.
    SetShellCursor(sp, cursor);
    HoldObject(q);
    if (q != sp->pointer_obj) {
        // the old object may have left the tree meanwhile: it gets nothing then
        if (sp->pointer_obj && ObjectInTree(shell, sp->pointer_obj)) {
            ev->type = E_LEAVE;
            YDispatchObjEvent(sp->pointer_obj, ev);
        }
        ev->type = E_ENTER;
        sp->pointer_obj = q;
    }
    // The old object's leave handler may have destroyed q.
    if (ObjectAlive(q)) YDispatchObjEvent(q, ev);
    ReleaseObject(q);
}

}  // namespace

void ShellRoutePointer(YOBJECT shell, YEvent *ev) {
    SHELL_SPEC *sp = spec_of(shell);
    switch (ev->type) {
    case E_BUTTON_PRESS:
    case E_BUTTON_RELEASE:
        // A press or release goes only to the shell's child under the pointer, in that child's
        // coordinates; no deeper routing is done here.
        if (sp->child && MouseInObj(sp->child, &ev->mouse)) {
            ev->mouse.x = INT16(ev->mouse.x - sp->child->x);
            ev->mouse.y = INT16(ev->mouse.y - sp->child->y);
            YDispatchObjEvent(sp->child, ev);
        }
        break;
    case E_ENTER:
        // The shell's cursor is shown first; then the enter runs as a motion, so the object under
        // the pointer receives E_ENTER from route_motion.
        SetShellCursor(sp, shell->cursor);
        ev->type = E_POINTER_MOTION;
        route_motion(shell, ev);
        break;
    case E_POINTER_MOTION: route_motion(shell, ev); break;
    case E_WHEEL: route_wheel(shell, ev); break;
    case E_LEAVE:
        if (sp->pointer_obj) {
            YOBJECT old = sp->pointer_obj;
            // pointer_obj is cleared before dispatch, and the old object gets the leave only while
            // it is still in the shell's tree.
            sp->pointer_obj = nullptr;
            if (ObjectInTree(shell, old)) YDispatchObjEvent(old, ev);
        }
        sp->cur_cursor = 0;
        break;
    default: break;
    }
}

// Example: WHEEL_AWAY with Shift held gives -1 with *sideways true; any other button gives 0.
INT16 WheelStep(const YMouseEvent *m, bool *sideways) {
    const bool shift = (m->state & STATE_SHIFT) != 0;
    switch (m->button) {
    case WHEEL_AWAY: *sideways = shift; return -1;
    case WHEEL_TOWARDS: *sideways = shift; return 1;
    case WHEEL_LEFT: *sideways = true; return -1;
    case WHEEL_RIGHT: *sideways = true; return 1;
    default: *sideways = false; return 0;
    }
}
