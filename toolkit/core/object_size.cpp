// Showing, hiding, repainting and resizing objects, and carrying a change of
// size up the tree to the shell window.
#include "core/object.h"

#include <cstring>

#include "core/objdraw.h"
#include "core/route.h"

// Builds an expose event; the window member stays 0 (nothing reads it).
static YEvent ExposeEvent(INT16 x_off, INT16 y_off, INT16 x, INT16 y, INT16 w, INT16 h) {
    // Zeroing first leaves every member not set below at 0.
    YEvent event;
    std::memset(&event, 0, sizeof event);
    event.expose.type = E_EXPOSE;
    event.expose.x_off = x_off;
    event.expose.y_off = y_off;
    event.expose.x = x;
    event.expose.y = y;
    event.expose.width = w;
    event.expose.height = h;
    return event;
}

// GetObjClip gives both the visible rectangle and the window offset; the object paints through its
// expose handler inside a drawing grab on exactly that area.
void YObjectRedraw(YOBJECT object) {
    if (!object || !MappedAndRealized(object)) return;
    YRECT rect;
    INT16 ax, ay;
    GetObjClip(object, &rect, &ax, &ay);
    YEvent event = ExposeEvent(ax, ay, rect.x, rect.y, rect.width, rect.height);
    GrabDrawing(object, &event.expose);
    YDispatchObjEvent(object, &event);
    UngrabDrawing();
}

// The area is given in the object's coordinates and is cut down to its visible part. Example:
// visible (0, 0, 40, 50) and a request of (30, 10, 20, 20) give x 30 to 40 and y 10 to 30, so the
// expose is (30, 10, 10, 20).
void YObjectRedrawArea(YOBJECT object, INT16 x, INT16 y, INT16 width, INT16 height) {
    if (!object || !MappedAndRealized(object)) return;
    YRECT rect;
    INT16 ax, ay;
    GetObjClip(object, &rect, &ax, &ay);
    // only what is visible of both
    const int x0 = x > rect.x ? x : rect.x, y0 = y > rect.y ? y : rect.y;
    const int x1 = x + width < rect.x + rect.width ? x + width : rect.x + rect.width;
    const int y1 = y + height < rect.y + rect.height ? y + height : rect.y + rect.height;
    // No overlap: no grab and no paint.
    if (x1 <= x0 || y1 <= y0) return;
    YEvent event = ExposeEvent(ax, ay, INT16(x0), INT16(y0), INT16(x1 - x0), INT16(y1 - y0));
    GrabDrawing(object, &event.expose);
    YDispatchObjEvent(object, &event);
    UngrabDrawing();
}

// ---------------------------------------------------------------- map and unmap

void YObjectMap(YOBJECT object) {
    if (object->type == T_SHELL) {
        WMShellMap(object, 1);
        return;
    }
    // A component is mapped through its main object, so the whole compound object is shown.
    YOBJECT m = GetCompMainObject(object);
    // Mapping an object that is already mapped does nothing, so E_MAP comes once for each change.
    if (!m || (m->flags & ST_MAPPED)) return;
    // The flag is set before E_MAP so that its handlers already see the object as mapped. They may
    // destroy it, so the repaint waits on ObjectAlive.
    m->flags |= ST_MAPPED;
    HoldObject(m);
    SendObjEvent(m, E_MAP);
    if (ObjectAlive(m)) YObjectRedraw(m);
    ReleaseObject(m);
}

void YObjectUnmap(YOBJECT object) {
    if (object->type == T_SHELL) {
        WMShellUnmap(object);
        return;
    }
    YOBJECT m = GetCompMainObject(object);
    if (!m || !(m->flags & ST_MAPPED)) return;
    // The flag is cleared first; then, if the object lives, its former area is painted over from
    // the parent.
    m->flags &= ~ST_MAPPED;
    HoldObject(m);
    SendObjEvent(m, E_UNMAP);
    if (ObjectAlive(m)) EraseObjectArea(m);
    ReleaseObject(m);
}

// Repaints the rectangle m covered, in its parent's coordinates: the offset is the parent's origin
// (ax - m->x), and the rectangle moves by m's position. Example: m at (10, 5) with ax 30, ay 20
// and visible (0, 0, 40, 50) gives an offset of (20, 15) and a rectangle of (10, 5, 40, 50). For a
// scrolled form parent, the scroll moves from the rectangle into the offset.
void EraseObjectArea(YOBJECT m) {
    YOBJECT p = m->parent;
    // an unrealized parent has no window to paint in
    if (!p || !MappedAndRealized(p)) return;
    YRECT rect;
    INT16 ax, ay;
    GetObjClip(m, &rect, &ax, &ay);
    YEvent event = ExposeEvent(ax - m->x, ay - m->y, m->x + rect.x, m->y + rect.y, rect.width,
                               rect.height);
    YOBJECT target = m;
    if (p->type == T_FORM) {
        target = p;
        const FORM_CLIP *clip = p->spec ? static_cast<FORM_SPEC *>(p->spec)->clip : nullptr;
        if (clip) {
            event.expose.x -= clip->clip_x;
            event.expose.y -= clip->clip_y;
            event.expose.x_off += clip->clip_x;
            event.expose.y_off += clip->clip_y;
        }
    }
    GrabDrawing(target, &event.expose);
    YDrawWindow(target);
    UngrabDrawing();
}

// ---------------------------------------------------------------- resize

void PropagateResize(YOBJECT p) {
    // A shell fits its window to its content. Any other object's main object redoes its own size,
    // and only a real change climbs on to its parent.
    if (!p) return;
    if (p->type == T_SHELL) {
        YOBJECT top = GetCompMainObject(p);
        if (!top) return;
        // The border counts both thicknesses on both sides. Example: content 700 wide plus a
        // border of 4 on a 640-wide screen with min_w 300 gives 640; with min_w 800 it gives 800.
        const INT16 border = INT16(2 * (p->in_thick + p->out_thick));
        const SHELL_SPEC *sp = static_cast<SHELL_SPEC *>(p->spec);
        // the window takes its content's size, but no more than the screen
        // unless its least size is more: the room that is missing is taken
        // from what may shrink
        auto fit = [](int natural, int screen, int least) {
            const int v = natural < screen ? natural : screen;
            return INT16(v > least ? v : least);
        };
        const INT16 w = fit(top->width + border, YGetScreenWidth(), sp->min_w);
        const INT16 h = fit(top->height + border, YGetScreenHeight(), sp->min_h);
        if (w != p->width || h != p->height) YShellConfigure(p, p->x, p->y, w, h);
        // When the window could not take the content's natural size, the shell gets an E_RESIZE
        // with the window's size, after a check that neither the shell nor its content died during
        // the configure.
        if (ObjectAlive(p) && ObjectAlive(top) && (top->width + border != w || top->height + border != h)) {
            YEvent event;
            std::memset(&event, 0, sizeof event);
            event.resize.type = E_RESIZE;
            event.resize.width = w;
            event.resize.height = h;
            YDispatchObjEvent(p, &event);
        }
        return;
    }
    YOBJECT m = GetCompMainObject(p);
    if (!m) return;
    // Unmapping first paints over the old area, and mapping again paints the new one.
    bool mapped = m->flags & ST_MAPPED;
    HoldObject(m);
    if (mapped) YObjectUnmap(m);
    // The old size shows whether E_AUTO_SIZE changed anything; an unchanged size ends the climb up
    // the tree.
    INT16 w = m->width, h = m->height;
    if (ObjectAlive(m)) SendObjEvent(m, E_AUTO_SIZE);
    // the ancestors first, then this form shows itself at its new size
    if (ObjectAlive(m) && (m->width != w || m->height != h)) PropagateResize(m->parent);
    if (mapped && ObjectAlive(m)) YObjectMap(m);
    ReleaseObject(m);
}

// A negative width or height asks the object to size itself with E_AUTO_SIZE; otherwise it gets an
// E_RESIZE with the size asked for. A shell is resized through its child.
void YObjectResize(YOBJECT object, INT16 width, INT16 height) {
    if (object->type == T_SHELL) object = GetCompMainObject(object);
    if (!object) return;
    YOBJECT m = GetCompMainObject(object);
    bool mapped = m && (m->flags & ST_MAPPED);
    HoldObject(object);
    // The object and its main object can differ (a component part), so both are held across the
    // handlers.
    HoldObject(m);
    if (mapped) YObjectUnmap(m);
    INT16 w = object->width, h = object->height;
    if (ObjectAlive(object)) {
        if (width < 0 || height < 0) {
            SendObjEvent(object, E_AUTO_SIZE);
        } else {
            YEvent event;
            std::memset(&event, 0, sizeof event);
            event.resize.type = E_RESIZE;
            event.resize.width = width;
            event.resize.height = height;
            YDispatchObjEvent(object, &event);
        }
    }
    // The size is compared with the one before the event, because a handler may adjust or ignore
    // the request.
    if (ObjectAlive(object) && (object->width != w || object->height != h))
        PropagateResize(object->parent);
    if (mapped && ObjectAlive(m)) YObjectMap(m);
    ReleaseObject(m);
    ReleaseObject(object);
}
