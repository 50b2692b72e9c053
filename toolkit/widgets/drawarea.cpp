// Draw areas: rectangles painted by the application, with its input and
// resize callbacks and the mouse grab from a press to its release.
#include "widgets/drawarea.h"

#include "backend/wndproc.h"
#include "core/object.h"
#include "core/selection.h"
#include "widgets/shell.h"

// ---------------------------------------------------------------- templates

static OBJ_REC MakeDefaultDrawAreaObj() {
    OBJ_REC o{};
    o.type = T_DRAWAREA;
    o.flags = ST_SENSITIVE;
    o.handler = DrawAreaHandler;
    return o;
}

const OBJ_REC DefaultDrawAreaObj = MakeDefaultDrawAreaObj();

const DRAWAREA_SPEC DefaultDrawAreaSpec = {
    100, 100,           // pref_w, pref_h
    nullptr, nullptr,   // expose
    nullptr, nullptr,   // input
    nullptr, nullptr,   // resize
    0, 0,               // min_w, min_h
    0,                  // paint_later
};

DRAWAREA_SPEC *DrawAreaSpecOf(YOBJECT object) {
    return (object && object->type == T_DRAWAREA) ? static_cast<DRAWAREA_SPEC *>(object->spec)
                                                  : nullptr;
}

// ---------------------------------------------------------------- public operations

YOBJECT YCreateDrawArea(YOBJECT parent, INT16 width, INT16 height) {
    YOBJECT area = static_cast<YOBJECT>(Ymalloc(sizeof(OBJ_REC)));
    DRAWAREA_SPEC *spec = static_cast<DRAWAREA_SPEC *>(Ymalloc(sizeof(DRAWAREA_SPEC)));
    *area = DefaultDrawAreaObj;
    *spec = DefaultDrawAreaSpec;
    spec->pref_w = area->width = width;
    spec->pref_h = area->height = height;
    DefaultObjColor(area);
    area->spec = spec;
    YAddChild(parent, area);
    return area;
}

void YDrawAreaSetExposeCallback(YOBJECT area, YCallbackProc callback, void *data) {
    DRAWAREA_SPEC *spec = DrawAreaSpecOf(area);
    if (!spec) return;
    spec->expose_cb = callback;
    spec->expose_data = data;
}

void YDrawAreaSetInputCallback(YOBJECT area, YCallbackProc callback, void *data) {
    DRAWAREA_SPEC *spec = DrawAreaSpecOf(area);
    if (!spec) return;
    spec->input_cb = callback;
    spec->input_data = data;
    area->attrib |= AT_SELECTABLE;
}

void YDrawAreaSetResizeCallback(YOBJECT area, YCallbackProc callback, void *data) {
    DRAWAREA_SPEC *spec = DrawAreaSpecOf(area);
    if (!spec) return;
    spec->resize_cb = callback;
    spec->resize_data = data;
}

void YDrawAreaSetMinSize(YOBJECT area, INT16 width, INT16 height) {
    DRAWAREA_SPEC *spec = DrawAreaSpecOf(area);
    if (!spec) return;
    spec->min_w = width > 0 ? width : 0;
    spec->min_h = height > 0 ? height : 0;
    // the window's least size changes with it
    if (MappedAndRealized(area)) ShellUpdateMinSize(YObjectShell(area));
}

void YDrawAreaSetPaintLater(YOBJECT area, INT16 on) {
    DRAWAREA_SPEC *spec = DrawAreaSpecOf(area);
    if (spec) spec->paint_later = on ? 1 : 0;
}

// ---------------------------------------------------------------- the handler

static bool Active(YOBJECT area) {
    return (area->flags & (ST_SENSITIVE | ST_PARENT_SENSITIVE)) == (ST_SENSITIVE | ST_PARENT_SENSITIVE);
}

// The input callback, if set; with only_active, only while the area takes input.
static void CallInput(YOBJECT area, const DRAWAREA_SPEC *spec, YEvent *event, bool only_active) {
    if (spec->input_cb && (!only_active || Active(area))) spec->input_cb(area, event, spec->input_data);
}

static void DrawAreaKey(YOBJECT area, const DRAWAREA_SPEC *spec, YEvent *event) {
    if (event->key.keycode == KEY_TAB) {
        TabToCousin(area->parent, event->key.state);
        return;
    }
    CallInput(area, spec, event, true);
}

static void DrawAreaPress(YOBJECT area, const DRAWAREA_SPEC *spec, YEvent *event) {
    if (!spec->input_cb) return;
    // The grab comes before the selection: taking the selection from a field
    // checks it, and a message the check opens takes the release. Its window
    // cancels the grab on the way, and the press is then over before the
    // callback saw it, rather than a drag left that no button holds.
    area->flags |= ST_ACTIVE;
    SetMouseGrab(area);
    if (!(area->flags & ST_SELECTED)) {
        // selecting calls the callback (E_SELECT), which may destroy the area
        HoldObject(area);
        YSelectObject(area);
        const bool alive = ObjectAlive(area);
        ReleaseObject(area);
        if (!alive) return;
        if (!(area->flags & ST_ACTIVE) || MouseGrabOwner() != area) return;
    }
    CallInput(area, spec, event, true);
}

static void DrawAreaRelease(YOBJECT area, const DRAWAREA_SPEC *spec, YEvent *event) {
    if (MouseGrabOwner() != area) return;
    area->flags &= ~ST_ACTIVE;
    ResetMouseGrab(area);
    CallInput(area, spec, event, true);
}

// Motion with no button held while the area holds its press: the release
// went elsewhere (another window or the window system took it). The press
// ends as a cancelled one; the motion goes on as motion.
static void DrawAreaPointer(YOBJECT area, const DRAWAREA_SPEC *spec, YEvent *event) {
    const CARD16 buttons = STATE_BUTTON1 | STATE_BUTTON2 | STATE_BUTTON3;
    if ((area->flags & ST_ACTIVE) && MouseGrabOwner() == area && !(event->mouse.state & buttons)) {
        area->flags &= ~ST_ACTIVE;
        ResetMouseGrab(area);
        YEvent cancel{};
        cancel.type = E_GRAB_CANCEL;
        HoldObject(area);
        CallInput(area, spec, &cancel, true);
        const bool alive = ObjectAlive(area);
        ReleaseObject(area);
        if (!alive) return;
    }
    CallInput(area, spec, event, true);
}

static void DrawAreaExpose(YOBJECT area, const DRAWAREA_SPEC *spec, YEvent *event) {
    if (!MappedAndRealized(area)) return;
    if (spec->paint_later && !InWindowPaint()) {
        // asked for outside a paint: marked, and the window's next paint draws it
        const YExposeEvent &e = event->expose;
        const Window window = YShellGetWindow(YObjectShell(area));
        if (window && e.width > 0 && e.height > 0)
            MarkForPaint(window, INT16(e.x_off + e.x), INT16(e.y_off + e.y), e.width, e.height);
        return;
    }
    GrabDrawing(area, &event->expose);
    YDrawWindow(area);
    if (spec->expose_cb) spec->expose_cb(area, event, spec->expose_data);
    UngrabDrawing();
}

static void DrawAreaResize(YOBJECT area, DRAWAREA_SPEC *spec, INT16 w, INT16 h) {
    // a form smaller than its content gives less than the least size
    if (w < spec->min_w && (area->attrib & AT_RESIZE_W)) w = spec->min_w;
    if (h < spec->min_h && (area->attrib & AT_RESIZE_H)) h = spec->min_h;
    if (spec->resize_cb) {
        DRAWAREA_PREF pref = {spec->pref_w, spec->pref_h, w, h};
        HoldObject(area);
        spec->resize_cb(area, &pref, spec->resize_data);
        const bool alive = ObjectAlive(area);
        ReleaseObject(area);
        if (!alive) return;
        w = pref.new_w;
        h = pref.new_h;
    }
    spec->pref_w = area->width = w;
    spec->pref_h = area->height = h;
}

// An area with an input callback hands the wheel to it and keeps it; one
// without leaves it to the forms around it.
static void DrawAreaWheel(YOBJECT area, const DRAWAREA_SPEC *spec, YEvent *event) {
    if (!spec->input_cb || !Active(area)) return;
    CallInput(area, spec, event, true);
    event->type = 0;
}

void DrawAreaHandler(YOBJECT area, YEvent *event) {
    DRAWAREA_SPEC *spec = DrawAreaSpecOf(area);
    if (!spec) return;
    switch (event->type) {
        case E_KEY_PRESS: DrawAreaKey(area, spec, event); break;
        case E_BUTTON_PRESS: DrawAreaPress(area, spec, event); break;
        case E_BUTTON_RELEASE: DrawAreaRelease(area, spec, event); break;
        case E_WHEEL: DrawAreaWheel(area, spec, event); break;
        case E_POINTER_MOTION:
        case E_ENTER:
        case E_LEAVE: DrawAreaPointer(area, spec, event); break;
        case E_GRAB_CANCEL:
            // the router takes the grab back; the press is over all the same
            area->flags &= ~ST_ACTIVE;
            CallInput(area, spec, event, true);
            break;
        case E_SELECT:
            area->flags |= ST_SELECTED;
            CallInput(area, spec, event, false);
            break;
        case E_DESELECT:
            area->flags &= ~ST_SELECTED;
            CallInput(area, spec, event, false);
            break;
        case E_EXPOSE: DrawAreaExpose(area, spec, event); break;
        case E_AUTO_SIZE:
            area->width = spec->pref_w;
            area->height = spec->pref_h;
            break;
        case E_RESIZE: DrawAreaResize(area, spec, event->resize.width, event->resize.height); break;
        case E_DESTROY:
            if (area->flags & ST_ACTIVE) ResetMouseGrab(area);
            area->flags &= ~ST_ACTIVE;
            break;
        default: break;
    }
}
