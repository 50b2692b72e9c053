// The form class handler: realization and sensitivity passed down the tree,
// drawing and exposing children, keys, colours, and scrolling a clipped
// form's content on the screen.
#include "widgets/form_handler.h"

#include <cstdint>
#include <cstring>

#include "backend/draw.h"
#include "core/callbacks.h"
#include "core/object.h"
#include "core/route.h"
#include "core/selection.h"
#include "widgets/form.h"
#include "widgets/layout.h"

// ---------------------------------------------------------------- realization and sensitivity
// Only the current page takes part: the other pages of a paged form are off screen.

static void FormRealizeChildren(YOBJECT form, FORM_PAGE *page) {
    if (!(form->flags & ST_MAPPED)) return;
    for (INT16 i = 0; i < page->count; ++i) {
        page->children[i]->flags |= ST_REALIZED;
        SendObjEvent(page->children[i], E_REALIZE);
    }
}

static void FormUnrealizeChildren(FORM_PAGE *page) {
    for (INT16 i = 0; i < page->count; ++i) {
        YOBJECT child = page->children[i];
        if (!(child->flags & ST_REALIZED)) continue;
        child->flags &= ~ST_REALIZED;
        SendObjEvent(child, E_UNREALIZE);
    }
}

static void SendParentSensitivity(YOBJECT child, INT16 sensitive) {
    YEvent event;
    std::memset(&event, 0, sizeof event);
    event.setsensitivity.type = E_PARENT_SENSITIVITY;
    event.setsensitivity.sensitive = sensitive;
    YDispatchObjEvent(child, &event);
}

static void FormSensitizeChildren(YOBJECT form, FORM_PAGE *page) {
    if (!(form->flags & ST_SENSITIVE)) return;
    for (INT16 i = 0; i < page->count; ++i) {
        page->children[i]->flags |= ST_PARENT_SENSITIVE;
        SendParentSensitivity(page->children[i], 1);
    }
}

static void FormDesensitizeChildren(FORM_PAGE *page) {
    for (INT16 i = 0; i < page->count; ++i) {
        YOBJECT child = page->children[i];
        if (!(child->flags & ST_PARENT_SENSITIVE)) continue;
        child->flags &= ~ST_PARENT_SENSITIVE;
        SendParentSensitivity(child, 0);
    }
}

// ---------------------------------------------------------------- drawing

// Sends each child of the current page the part of rect (form coordinates,
// already inside the border) that it covers, in its own coordinates.
static void ExposeChildren(FORM_SPEC *spec, const YExposeEvent *event, const YRECT &rect) {
    INT16 sx = spec->clip ? spec->clip->clip_x : 0;
    INT16 sy = spec->clip ? spec->clip->clip_y : 0;
    FORM_PAGE *page = FormCurrentPage(spec);
    for (INT16 i = 0; i < page->count; ++i) {
        YOBJECT child = page->children[i];
        YRECT cr = {INT16(child->x - sx), INT16(child->y - sy), child->width, child->height};
        YRECT out[5];
        if (!RectIntersect(&rect, &cr, out)) continue;
        YEvent ev;
        std::memset(&ev, 0, sizeof ev);
        ev.expose.type = E_EXPOSE;
        ev.expose.x_off = INT16(event->x_off + cr.x);
        ev.expose.y_off = INT16(event->y_off + cr.y);
        ev.expose.x = INT16(out[0].x - cr.x);
        ev.expose.y = INT16(out[0].y - cr.y);
        ev.expose.width = out[0].width;
        ev.expose.height = out[0].height;
        YDispatchObjEvent(child, &ev);
    }
}

void FormExpose(YOBJECT form, const YExposeEvent *event) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (!spec || !spec->pages || !MappedAndRealized(form)) return;
    YExposeEvent whole;
    if (!event) {
        YRECT rect;
        INT16 ax, ay;
        GetObjClip(form, &rect, &ax, &ay);
        std::memset(&whole, 0, sizeof whole);
        whole.type = E_EXPOSE;
        whole.x_off = ax;
        whole.y_off = ay;
        whole.x = rect.x;
        whole.y = rect.y;
        whole.width = rect.width;
        whole.height = rect.height;
        event = &whole;
    }
    GrabDrawing(form, event);
    YOBJECT parent = form->parent;
    // the parent's background already fills a plain form of the same colour
    if (parent && parent->type != T_SHELL && !spec->clip && form->bgc == parent->bgc && spec->n_pages == 1)
        YDrawShadow(form);
    else
        YDrawWindow(form);
    if (spec->focus_highlight && FormCurrentPage(spec)->selected != -1)
        YDrawBorder(form, 0, 0, form->width, form->height, YBlackColor(), 2);
    UngrabDrawing();

    // the children lie inside the border
    const INT16 b = FormBorder(form);
    YRECT rect = {event->x, event->y, event->width, event->height};
    if (rect.x < b) {
        rect.width = INT16(rect.width - (b - rect.x));
        rect.x = b;
    }
    if (rect.y < b) {
        rect.height = INT16(rect.height - (b - rect.y));
        rect.y = b;
    }
    if (rect.x + rect.width > form->width - b) rect.width = INT16(form->width - b - rect.x);
    if (rect.y + rect.height > form->height - b) rect.height = INT16(form->height - b - rect.y);
    ExposeChildren(spec, event, rect);
}

// ---------------------------------------------------------------- keys and colours

// Home, Page Up, End and Page Down scroll a form with a vertical scroll bar
// or turn the pages of a paged form; true when the key was used so.
static bool ScrollOrPageKey(YOBJECT form, FORM_SPEC *spec, CARD16 keycode) {
    if (keycode != KEY_HOME && keycode != KEY_PAGE_UP && keycode != KEY_END && keycode != KEY_PAGE_DOWN)
        return false;
    if (spec->clip && spec->clip->vsb) {
        const FORM_CLIP *clip = spec->clip;
        INT32 pos = 0;  // Home
        if (keycode == KEY_PAGE_UP) pos = clip->clip_y - clip->vis_h;
        if (keycode == KEY_END) pos = clip->full_h - clip->vis_h;
        if (keycode == KEY_PAGE_DOWN) pos = clip->clip_y + clip->vis_h;
        YScrollBarSetPos(clip->vsb, pos);
        return true;
    }
    if (spec->n_pages > 1) {
        INT16 page = 0;  // Home
        if (keycode == KEY_PAGE_UP) page = INT16(spec->cur_page - 1);
        if (keycode == KEY_END) page = INT16(spec->n_pages - 1);
        if (keycode == KEY_PAGE_DOWN) page = INT16(spec->cur_page + 1);
        YPagedFormSetActivePage(form, page);  // a page that does not exist only beeps
        return true;
    }
    return false;
}

INT16 FormKeyPress(YOBJECT form, CARD16 keycode) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (!spec) return 0;
    if (ScrollOrPageKey(form, spec, keycode)) return 1;
    // key callbacks are registered with the key code as a signed 16-bit value
    // widened to 32 bits; the callback gets the code itself as call data
    CARD32 key = CARD32(INT32(INT16(keycode)));
    return CallCallbackList(spec->key_cbs, form, reinterpret_cast<void *>(std::uintptr_t(keycode)), key, 1);
}

static void FormSetColor(YOBJECT form, YTColor bgc, YTColor fgc) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (!spec) return;
    YOBJECT repaint = form;
    if (FORM_CLIP *clip = spec->clip) {
        // a clipped form, its scroll bars and its frame change colour together
        if (clip->hsb) YObjectSetColor(clip->hsb, bgc, fgc);
        if (clip->vsb) YObjectSetColor(clip->vsb, bgc, fgc);
        if (form->parent) YObjectSetColor(form->parent, bgc, fgc);
        repaint = form->parent;
    }
    if (YOBJECT label = spec->page_label) {
        YObjectSetColor(label, bgc, fgc);
        if (label->user_data) YObjectSetColor(static_cast<YOBJECT>(label->user_data), bgc, fgc);
        if (YOBJECT buttons = label->parent) {
            YObjectSetColor(buttons, bgc, fgc);
            if (buttons->parent) YObjectSetColor(buttons->parent, bgc, fgc);
        }
    }
    if (repaint && MappedAndRealized(repaint)) YDrawWindow(repaint);
}

// ---------------------------------------------------------------- the handler

static void FormMapped(YOBJECT form, FORM_SPEC *spec) {
    // children added while off screen: measure the whole tree once, now
    if (form->flags & ST_GEOMETRY_PENDING) YObjectResize(form, -1, -1);
    if (spec->pages) FormRealizeChildren(form, FormCurrentPage(spec));
}

static void FormKeyEvent(YOBJECT form, FORM_SPEC *spec, YEvent *event) {
    if (FormKeyPress(form, event->key.keycode)) return;
    if (!ObjectAlive(form) || !spec->pages) return;
    FORM_PAGE *page = FormCurrentPage(spec);
    if (page->selected < 0 || page->selected >= page->count) return;
    YOBJECT child = page->children[page->selected];
    if (MappedAndRealized(child)) YDispatchObjEvent(child, event);
}

// A scrolled form moves by three text lines per notch; a paged form turns
// one page, stopping at the first and last page without a beep (a turning
// wheel would beep on every notch). Other forms leave the wheel to their parent.
static void FormWheel(YOBJECT form, FORM_SPEC *spec, YEvent *event) {
    bool sideways;
    const INT16 step = WheelStep(&event->mouse, &sideways);
    if (step == 0) return;
    if (FORM_CLIP *clip = spec->clip) {
        YOBJECT bar = sideways ? clip->hsb : clip->vsb;
        if (!bar) return;
        event->type = 0;
        const INT32 line = YCharHeight('A', form->font) + 2;
        YScrollBarSetPos(bar, YScrollBarGetPos(bar) + 3 * line * step);
        return;
    }
    if (spec->n_pages > 1 && !sideways) {
        event->type = 0;
        const INT16 page = INT16(spec->cur_page + step);
        if (page >= 0 && page < spec->n_pages) YPagedFormSetActivePage(form, page);
    }
}

void FormHandler(YOBJECT form, YEvent *event) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (!spec) return;
    if (event->type == E_DESTROY) {
        FormDestroy(form);
        return;
    }
    if (!spec->pages) return;  // torn down already
    FORM_PAGE *page = FormCurrentPage(spec);
    switch (event->type) {
        case E_KEY_PRESS: FormKeyEvent(form, spec, event); break;
        case E_WHEEL: FormWheel(form, spec, event); break;
        case E_EXPOSE: FormExpose(form, &event->expose); break;
        case E_MAP:
            if (form->flags & ST_REALIZED) FormMapped(form, spec);
            break;
        case E_REALIZE: FormMapped(form, spec); break;
        case E_UNMAP:
        case E_UNREALIZE: FormUnrealizeChildren(page); break;
        case E_AUTO_SIZE: FormAutoSize(form); break;
        case E_RESIZE: FormSetSize(form, event->resize.width, event->resize.height); break;
        case E_DESELECT: DeSelectForm(form); break;
        case E_SET_COLOR: FormSetColor(form, event->setcolor.bgc, event->setcolor.fgc); break;
        case E_SET_SHADOW:
            FormSetShadow(form, event->setshadow.shadow, event->setshadow.in_thick, event->setshadow.out_thick);
            break;
        case E_SET_SENSITIVITY:
            if (!(form->flags & ST_PARENT_SENSITIVE)) break;
            [[fallthrough]];
        case E_PARENT_SENSITIVITY:
            if (event->setsensitivity.sensitive)
                FormSensitizeChildren(form, page);
            else
                FormDesensitizeChildren(page);
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- scrolling on the screen

// The visible part of a clipped form and its position in the window, kept
// on the screen along one axis and inside the border.
struct ScrollArea {
    YRECT vis;
    INT16 ax, ay;
};

static ScrollArea VisibleArea(YOBJECT form, INT16 b, bool vertical) {
    ScrollArea a;
    GetObjClip(form, &a.vis, &a.ax, &a.ay);
    YOBJECT shell = YObjectShell(form);
    INT16 &pos = vertical ? a.vis.y : a.vis.x;
    INT16 &len = vertical ? a.vis.height : a.vis.width;
    INT32 origin = (vertical ? a.ay : a.ax) + (vertical ? shell->y : shell->x);
    INT32 screen = vertical ? YGetScreenHeight() : YGetScreenWidth();
    INT16 size = vertical ? form->height : form->width;
    if (origin + pos < 0) pos = INT16(-origin);
    if (origin + pos + len > screen) len = INT16(screen - pos - origin);
    if (pos < b) {
        len = INT16(len - (b - pos));
        pos = b;
    }
    if (size - b < pos + len) len = INT16(size - b - pos);
    return a;
}

static void ExposeStrip(YOBJECT form, const ScrollArea &a, INT16 x, INT16 y, INT16 w, INT16 h) {
    YEvent event;
    std::memset(&event, 0, sizeof event);
    event.expose.type = E_EXPOSE;
    event.expose.x_off = a.ax;
    event.expose.y_off = a.ay;
    event.expose.x = x;
    event.expose.y = y;
    event.expose.width = w;
    event.expose.height = h;
    YDispatchObjEvent(form, &event);
}

void HMove(YOBJECT form, INT16 dx, INT16 border) {
    if (!MappedAndRealized(form)) return;
    ScrollArea a = VisibleArea(form, border, false);
    const YRECT &vis = a.vis;
    YRECT src = {INT16(vis.x + dx), vis.y, vis.width, vis.height};
    YRECT out[5];
    RectIntersect(&vis, &src, out);
    GrabDrawing(form, nullptr);
    INT16 strip_x = vis.x, strip_w = vis.width;
    if (out[0].width > 0) {
        // the platform moves pixels only inside the area given: moving the
        // whole visible part keeps what stays visible and touches nothing else
        MoveArea(a.ax + vis.x, a.ay + vis.y, vis.width, vis.height, a.ax + vis.x - dx, a.ay + vis.y);
        strip_x = dx < 0 ? vis.x : INT16(out[3].x - out[3].width);
        strip_w = dx < 0 ? out[2].width : out[3].width;
    }
    ExposeStrip(form, a, strip_x, vis.y, strip_w, vis.height);
    UngrabDrawing();
}

void VMove(YOBJECT form, INT16 dy, INT16 border) {
    if (!MappedAndRealized(form)) return;
    ScrollArea a = VisibleArea(form, border, true);
    const YRECT &vis = a.vis;
    YRECT src = {vis.x, INT16(vis.y + dy), vis.width, vis.height};
    YRECT out[5];
    RectIntersect(&vis, &src, out);
    GrabDrawing(form, nullptr);
    INT16 strip_y = vis.y, strip_h = vis.height;
    if (out[0].height > 0) {
        MoveArea(a.ax + vis.x, a.ay + vis.y, vis.width, vis.height, a.ax + vis.x, a.ay + vis.y - dy);
        strip_y = dy < 0 ? vis.y : INT16(out[4].y - out[4].height);
        strip_h = dy < 0 ? out[1].height : out[4].height;
    }
    ExposeStrip(form, a, vis.x, strip_y, vis.width, strip_h);
    UngrabDrawing();
}
