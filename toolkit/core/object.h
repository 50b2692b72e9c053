// Object core inside the toolkit: geometry of objects in their windows, the
// drawing target, colour plumbing for constructors, and the safe freeing of
// object records.
#pragma once

#include "yalo.h"

// A rectangle: position and extent, in whatever coordinates the caller uses.
struct YRECT {
    INT16 x, y;
    INT16 width, height;
};

// ---------------------------------------------------------------- module state

// default colours: the components of the background, and the shared colours
// every new object takes a reference to (default_bg all bits set: not yet allocated)
extern INT16 default_bg_rgb[3];
extern YTColor default_bg;
extern YTColor default_fg;
extern YTColor default_light;
extern YTColor default_dark;

// drawing target: the object whose target is open (null: none) and its
// top-left corner in its shell window's client area
extern YOBJECT drawing_obj;
extern INT16 obj_abs_x;
extern INT16 obj_abs_y;

// ---------------------------------------------------------------- geometry

// 1 when the pointer event's (x, y), in the parent's content coordinates,
// lies inside the object's box (a parentless object's box is at 0, 0).
INT16 MouseInObj(YOBJECT object, const YMouseEvent *event);
// The deepest mapped and realized object under the pointer of a button event
// given in the form's coordinates; the event is made relative to the result.
// An unmapped child shields what lies behind it; the form itself if no child.
YOBJECT FindPointerChild(YOBJECT form, YMouseEvent *event);
// The origin of the object's content in its shell window (for a scrolled
// form: of the scrolled content).
void AbsoluteObjXY(YOBJECT object, INT16 *x, INT16 *y);
// The part of the object that no ancestor clips away, in object coordinates,
// and its box's position in its shell window; all zero when nothing is visible.
void GetObjClip(YOBJECT object, YRECT *rect, INT16 *ax, INT16 *ay);
// out[0] = a ∩ b, out[1..4] = the bands above, left, right and below it
// (possibly empty or negative); 1 when the intersection is not empty.
INT16 RectIntersect(const YRECT *a, const YRECT *b, YRECT out[5]);
// The compound object the object belongs to: the nearest ancestor without
// AT_COMPONENT; a shell gives its top form; null gives null.
YOBJECT GetCompMainObject(YOBJECT object);

// ---------------------------------------------------------------- drawing target

// Opens the drawing target for the object: its visible part (event null) or
// the exposed rectangle of the expose event.
void GrabDrawing(YOBJECT object, const YExposeEvent *event);
// Closes the drawing target.
void UngrabDrawing();
// 1 when the object is mapped and realized, opening its target if another
// object's is open; 0 (nothing opened) otherwise.
INT16 PrepareObject(YOBJECT object);

// ---------------------------------------------------------------- size and visibility

// Whether the object is shown: mapped and realized. Only then does it draw.
inline bool MappedAndRealized(YOBJECT object) {
    return (object->flags & (ST_MAPPED | ST_REALIZED)) == (ST_MAPPED | ST_REALIZED);
}

// Sends E_AUTO_SIZE up from form p while the natural sizes change; at the
// shell, resizes its window around the top form. Null p does nothing.
void PropagateResize(YOBJECT p);
// Dispatches the event to the object, then redraws it unless a callback
// destroyed it meanwhile.
void DispatchAndRedraw(YOBJECT object, YEvent *event);
// Repaints what an unmapped object leaves uncovered in its parent form.
void EraseObjectArea(YOBJECT object);

// ---------------------------------------------------------------- colours

// Gives a new object one reference to each shared default colour, allocating
// those on first use.
void DefaultObjColor(YOBJECT object);
// Gives back the object's four colour references (fgc, bgc, light_c, dark_c).
void FreeObjColor(YOBJECT object);
// Replaces the object's colours by its own references to bgc and fgc and the
// shades derived from bgc; the caller keeps its references.
void ChangeObjColor(YOBJECT object, YTColor bgc, YTColor fgc);

// ---------------------------------------------------------------- lifetime

// Frees what an object owns in common (colours, callback list, name, class
// data with free()) and the record itself. While a handler of the object is
// running (inside YDispatchObjEvent) the freeing waits until the last one
// returns, so the record stays readable (with ST_DESTROYING set) until then.
void FreeObjectRecord(YOBJECT object);
// 1 while the object is alive: not null and not being destroyed. The test
// to make on one's own object after calling an application callback.
INT16 ObjectAlive(YOBJECT object);
// Keeps the object's record from being freed until the matching
// ReleaseObject: for toolkit code that touches an object again after
// sending it events. Calls nest.
void HoldObject(YOBJECT object);
// Ends a HoldObject; frees the record if it was destroyed meanwhile and
// nothing else holds it.
void ReleaseObject(YOBJECT object);
// Sends the object an event that carries nothing but its type (E_MAP,
// E_AUTO_SIZE, E_SELECT...).
void SendObjEvent(YOBJECT object, INT16 type);
