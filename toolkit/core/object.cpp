// Object record: delivery of events to one object, the simple queries and
// setters every class shares, callback registration, and the lifetime of records.
#include "core/object.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "core/callbacks.h"
#include "core/route.h"

// ---------------------------------------------------------------- lifetime

static void FreeNow(YOBJECT object) {
    // a target left open for this record must not pass to a new object that
    // happens to get the same address
    if (drawing_obj == object) UngrabDrawing();
    FreeObjColor(object);
    FreeCallbackList(&object->callbacks);
    std::free(object->name);
    std::free(object->spec);
    std::free(object);
}

void HoldObject(YOBJECT object) {
    if (!object) return;
    assert(object->busy < 0xFFFF && "holds nest without end");
    ++object->busy;
}

void ReleaseObject(YOBJECT object) {
    if (!object) return;
    assert(object->busy > 0 && "ReleaseObject without its HoldObject");
    if (--object->busy == 0 && object->free_pending) FreeNow(object);
}

void FreeObjectRecord(YOBJECT object) {
    if (!object) return;
    object->flags |= ST_DESTROYING;
    ForgetGrabsOf(object);
    // a handler of the object is still on the stack: the last one out frees it
    if (object->busy > 0) {
        object->free_pending = 1;
        return;
    }
    FreeNow(object);
}

INT16 ObjectAlive(YOBJECT object) {
    return object && !(object->flags & ST_DESTROYING);
}

// ---------------------------------------------------------------- dispatch

static bool InList(const CB_NODE *head, const CB_NODE *node) {
    for (; head; head = head->next)
        if (head == node) return true;
    return false;
}

// Calls the event-notify entries whose key meets mask, oldest first. A
// callback may remove entries, its own or others, and add new ones: after
// each call the walk goes on from the entry's place in the live list.
static void CallEventNotify(YOBJECT object, YEvent *event, CARD32 mask) {
    for (CB_NODE *node = object->callbacks; node;) {
        CB_NODE *next = node->next;
        if (node->key & mask) {
            node->func(object, event, node->data);
            if (InList(object->callbacks, node))
                next = node->next;
            else if (!InList(object->callbacks, next))
                break;
        }
        node = next;
    }
}

void YDispatchObjEvent(YOBJECT object, YEvent *event) {
    if (!object || !event) return;
    const INT16 type = event->type;
    const CARD32 mask = (type >= 1 && type <= 32) ? CARD32(1) << (type - 1) : 0;
    if (object->type == T_FORM && (type == E_BUTTON_PRESS || type == E_BUTTON_RELEASE))
        object = FindPointerChild(object, &event->mouse);
    const bool was_destroying = object->flags & ST_DESTROYING;
    [[maybe_unused]] const CARD16 busy = object->busy;
    HoldObject(object);
    CallEventNotify(object, event, mask);
    // an object destroyed by one of its callbacks gets no more of this event;
    // E_DESTROY itself still reaches the handler
    const bool destroyed = !was_destroying && (object->flags & ST_DESTROYING);
    if (event->type != 0 && !destroyed && object->handler) object->handler(object, event);
    assert(object->busy == busy + 1 && "a handler gives back every hold it takes");
    ReleaseObject(object);
}

void SendObjEvent(YOBJECT object, INT16 type) {
    YEvent event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    YDispatchObjEvent(object, &event);
}

// ---------------------------------------------------------------- queries

INT16 YObjectType(YOBJECT object) { return object->type; }
INT16 YObjectWidth(YOBJECT object) { return object->width; }
INT16 YObjectHeight(YOBJECT object) { return object->height; }
YOBJECT YObjectParent(YOBJECT object) { return object->parent; }
void *YObjectGetUserData(YOBJECT object) { return object->user_data; }
void YObjectSetUserData(YOBJECT object, void *data) { object->user_data = data; }
YTFont YObjectGetFont(YOBJECT object) { return object->font; }
INT16 YObjectGetSensitivity(YOBJECT object) { return (object->flags & ST_SENSITIVE) ? 1 : 0; }

void YObjectSetFont(YOBJECT object, YTFont font, INT16 resize) {
    object->font = font;
    if (resize)
        YObjectResize(object, -1, -1);
    else
        YObjectRedraw(object);
}

void YObjectSetName(YOBJECT object, const char *name) {
    if (!object || !name) return;
    std::size_t len = std::strlen(name) + 1;
    char *copy = static_cast<char *>(Ymalloc(len));
    std::memcpy(copy, name, len);
    std::free(object->name);
    object->name = copy;
}

// ---------------------------------------------------------------- flags

static void SendSensitivity(YOBJECT object, INT16 sensitive) {
    YEvent event;
    std::memset(&event, 0, sizeof event);
    event.setsensitivity.type = E_SET_SENSITIVITY;
    event.setsensitivity.sensitive = sensitive;
    DispatchAndRedraw(object, &event);
}

void DispatchAndRedraw(YOBJECT object, YEvent *event) {
    HoldObject(object);
    YDispatchObjEvent(object, event);
    if (ObjectAlive(object)) YObjectRedraw(object);
    ReleaseObject(object);
}

void YObjectSetSensitivity(YOBJECT object, INT16 on) {
    if (on)
        object->flags |= ST_SENSITIVE;
    else
        object->flags &= ~ST_SENSITIVE;
    SendSensitivity(object, on);
}

void YObjectSetSensitive(YOBJECT object) {
    if (object->flags & ST_SENSITIVE) return;
    object->flags |= ST_SENSITIVE;
    SendSensitivity(object, 1);
}

void YObjectSetUnsensitive(YOBJECT object) {
    object->flags &= ~ST_SENSITIVE;
    SendSensitivity(object, 0);
}

void YObjectSetSelectable(YOBJECT object) { object->attrib |= AT_SELECTABLE; }
void YObjectSetUnselectable(YOBJECT object) { object->attrib &= ~AT_SELECTABLE; }

void YObjectSetResize(YOBJECT object, INT16 resize_w, INT16 resize_h) {
    if (resize_w)
        object->attrib |= AT_RESIZE_W;
    else
        object->attrib &= ~AT_RESIZE_W;
    if (resize_h)
        object->attrib |= AT_RESIZE_H;
    else
        object->attrib &= ~AT_RESIZE_H;
}

// ---------------------------------------------------------------- text and bevel

void YObjectSetText(YOBJECT object, const char *text) {
    YEvent event;
    std::memset(&event, 0, sizeof event);
    event.setgettext.type = E_SET_TEXT;
    event.setgettext.text = const_cast<char *>(text);  // receivers copy, never write
    YDispatchObjEvent(object, &event);
}

char *YObjectGetText(YOBJECT object, char *buffer) {
    if (buffer) buffer[0] = '\0';
    YEvent event;
    std::memset(&event, 0, sizeof event);
    event.setgettext.type = E_GET_TEXT;
    event.setgettext.text = buffer;
    YDispatchObjEvent(object, &event);
    return event.setgettext.text;
}

void YObjectSetShadow(YOBJECT object, INT16 type, INT16 in_thick, INT16 out_thick) {
    if (type == SHADOW_NONE) in_thick = out_thick = 0;
    if (type == SHADOW_OUT || type == SHADOW_IN) out_thick = 0;
    YEvent event;
    std::memset(&event, 0, sizeof event);
    event.setshadow.type = E_SET_SHADOW;
    event.setshadow.shadow = type;
    event.setshadow.in_thick = in_thick;
    event.setshadow.out_thick = out_thick;
    YDispatchObjEvent(object, &event);
}

// ---------------------------------------------------------------- callbacks

void YObjectAddEventNotifyCallback(YOBJECT object, YCallbackProc func, void *data, CARD32 mask) {
    AddCallback(&object->callbacks, func, data, mask);
}

void YObjectRemoveEventNotifyCallback(YOBJECT object, YCallbackProc func, void *) {
    RemoveCallback(&object->callbacks, func);
}

void YObjectAddDestroyCallback(YOBJECT object, YCallbackProc func, void *data) {
    AddCallback(&object->callbacks, func, data, E_DESTROY_MASK);
}

void YObjectRemoveDestroyCallback(YOBJECT object, YCallbackProc func, void *) {
    RemoveCallback(&object->callbacks, func);
}

// ---------------------------------------------------------------- destroy

void YObjectDestroy(YOBJECT object) {
    if (!object) return;
    if (object->type == T_SHELL) {
        YShellDestroy(object);
        return;
    }
    YOBJECT m = GetCompMainObject(object);
    // a destroy callback destroying its object again must not free it twice
    if (!m || (m->flags & ST_DESTROYING)) return;
    // a top form lives and dies with its shell, which holds it
    if (m->parent && m->parent->type == T_SHELL) {
        YShellDestroy(m);
        return;
    }
    m->flags |= ST_DESTROYING;
    // a grab the object took (a press being handled) dies with it
    ForgetGrabsOf(m);
    HoldObject(m);
    YDeleteObject(m, 1);
    SendObjEvent(m, E_DESTROY);
    // freed by this release, or later by the last handler still running
    m->free_pending = 1;
    ReleaseObject(m);
}
