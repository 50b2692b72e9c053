// Scroll bars: arrows, slider, ranges and positions, dragging, page clicks
// and repetition while a button is held.
#include "widgets/scrollbar.h"

#include <cassert>
#include <cstring>
#include <initializer_list>

#include "core/object.h"
#include "core/route.h"
#include "widgets/form.h"

// ---------------------------------------------------------------- templates

static constexpr INT16 kArrow = 17;  // arrow box side once laid out

// Template of every scroll bar's record: a sunken 2-pixel frame, with ScrollBarHandler for its
// events.
static OBJ_REC MakeDefaultScrollBarObj() {
    OBJ_REC o{};
    o.type = T_SCROLLBAR;
    o.shadow = SHADOW_IN;
    o.in_thick = 2;
    o.handler = ScrollBarHandler;
    return o;
}

// Each of the three boxes starts sunken and 2 pixels wide. n, max and incr start at 1, so the
// divisions in the layout and in YScrollBarSetPos never meet 0.
static SCROLLBAR_SPEC MakeDefaultScrollBarSpec() {
    SCROLLBAR_SPEC s{};
    for (BOX_DESC *b : {&s.down_box, &s.up_box, &s.slider}) {
        b->shadow = SHADOW_IN;
        b->in_thick = 2;
    }
    s.n = 1;
    s.max = 1;
    s.arrow = 10;
    s.incr = 1;
    return s;
}

const OBJ_REC DefaultScrollBarObj = MakeDefaultScrollBarObj();
const SCROLLBAR_SPEC DefaultScrollBarSpec = MakeDefaultScrollBarSpec();

SCROLLBAR_SPEC *ScrollBarSpecOf(YOBJECT object) {
    return (object && object->type == T_SCROLLBAR) ? static_cast<SCROLLBAR_SPEC *>(object->spec) : nullptr;
}

// Total bevel width, used as the margin on every side of the boxes.
static INT16 Thick(YOBJECT bar) { return INT16(bar->in_thick + bar->out_thick); }

// ---------------------------------------------------------------- construction

YOBJECT YCreateScrollBar(YOBJECT parent, INT16 vertical, INT32 n, INT32 max) {
    // Record and spec are copies of the templates in memory from Ymalloc. The spec is reached
    // afterwards only through bar->spec.
    YOBJECT bar = static_cast<YOBJECT>(Ymalloc(sizeof(OBJ_REC)));
    SCROLLBAR_SPEC *spec = static_cast<SCROLLBAR_SPEC *>(Ymalloc(sizeof(SCROLLBAR_SPEC)));
    *bar = DefaultScrollBarObj;
    *spec = DefaultScrollBarSpec;
    // the range divides the layout and the increment divides the rounding
    if (n < 1) n = 1;
    // n is at least 1 and max at least n, so the position range 0 to max - n is never negative.
    // Example: n 0 and max 0 give n 1 and max 1.
    spec->vertical = vertical ? 1 : 0;
    spec->n = n;
    spec->max = max > n ? max : n;
    DefaultObjColor(bar);
    // one copy of each colour, shared by the three boxes, freed once
    YTColor bg = YAllocShiftColor(bar->bgc, 100);
    YTColor light = YAllocShiftColor(bar->light_c, 100);
    YTColor dark = YAllocShiftColor(bar->dark_c, 100);
    for (BOX_DESC *b : {&spec->down_box, &spec->up_box, &spec->slider}) {
        b->bgc = bg;
        b->light_c = light;
        b->dark_c = dark;
        b->fgc = bar->fgc;
    }
    bar->spec = spec;
    // A vertical bar stretches in height and a horizontal one in width; the other side comes from
    // the layout.
    bar->attrib |= vertical ? AT_RESIZE_H : AT_RESIZE_W;
    YAddChild(parent, bar);
    return bar;
}

// ---------------------------------------------------------------- layout

void ScrollBarLayout(YOBJECT bar, SCROLLBAR_SPEC *spec) {
    // Recomputes every box from the bar's size, pos, n and max, so it runs again after any of
    // these change.
    const INT16 t = Thick(bar);
    spec->arrow = kArrow;
    INT32 len;
    if (spec->vertical) {
        bar->width = INT16(2 * t + kArrow);
        len = bar->height;
    } else {
        bar->height = INT16(2 * t + kArrow);
        len = bar->width;
    }
    // The track is the slider's travel: the length less both arrows, both bevels and 4 pixels.
    // Example: a vertical bar with bevel 2 and height 100 gets width 21 and track 100 - 34 - 4 - 4
    // = 58.
    spec->track = INT16(len - 2 * kArrow - 2 * t - 4);
    const double track = spec->track, max = spec->max;
    // Offset and length scale pos and n from 0..max onto the track, and the slider gets 4 extra
    // pixels. Example: track 58, max 100, pos 10, n 20 give r = 5 and s = 11 + 4 = 15.
    const INT16 r = INT16(double(spec->pos) * track / max);
    const INT16 s = INT16(INT32(double(spec->n) * track / max) + 4);
    for (BOX_DESC *b : {&spec->up_box, &spec->down_box}) {
        b->width = b->height = kArrow;
    }
    // The up box sits at the start and the down box at the far end, both just inside the bevel.
    spec->up_box.x = spec->up_box.y = t;
    if (spec->vertical) {
        spec->down_box.x = t;
        spec->down_box.y = INT16(bar->height - kArrow - t);
        spec->slider.x = t;
        spec->slider.y = INT16(t + kArrow + r);
        spec->slider.width = kArrow;
        spec->slider.height = s;
    } else {
        spec->down_box.x = INT16(bar->width - kArrow - t);
        spec->down_box.y = t;
        spec->slider.x = INT16(t + kArrow + r);
        spec->slider.y = t;
        spec->slider.width = s;
        spec->slider.height = kArrow;
    }
}

// Default size: across the bar it just fits the arrow inside the bevel, and along it is 68 pixels.
static void AutoSize(YOBJECT bar, SCROLLBAR_SPEC *spec) {
    const INT16 t = Thick(bar);
    spec->arrow = kArrow;
    INT16 across = INT16(2 * t + kArrow), along = 68;
    bar->width = spec->vertical ? across : along;
    bar->height = spec->vertical ? along : across;
}

// ---------------------------------------------------------------- drawing

// A raised (or, while held, sunken) two-pixel bevel around a box.
static void DrawBoxShadow(YOBJECT bar, const BOX_DESC *b, bool sunken) {
    // A sunken box swaps the light and dark colours.
    YDrawSubShadow(bar, b->x, b->y, b->width, b->height, sunken ? b->dark_c : b->light_c,
                   sunken ? b->light_c : b->dark_c, 2);
}

static void DrawArrowImage(YOBJECT bar, YIMAGE image, const BOX_DESC *b) {
    if (!image) return;
    INT16 w, h;
    YImageGetInfo(image, &w, &h, nullptr);
    // The image is drawn 2 pixels in, inside the box's bevel.
    YDrawImage(bar, image, 0, 0, w, h, INT16(b->x + 2), INT16(b->y + 2));
}

static void Expose(YOBJECT bar, SCROLLBAR_SPEC *spec, const YExposeEvent *event) {
    if (!MappedAndRealized(bar)) return;
    GrabDrawing(bar, event);
    YDrawWindow(bar);
    DrawBoxShadow(bar, &spec->up_box, false);
    DrawBoxShadow(bar, &spec->down_box, false);
    // The slider's own background is painted over the bar before its bevel.
    YDrawSubWindow(bar, &spec->slider);
    DrawBoxShadow(bar, &spec->slider, false);
    // The up box gets the up or left image, and the down box the down or right one.
    if (images_loaded) {
        DrawArrowImage(bar, spec->vertical ? sbup : sbleft, &spec->up_box);
        DrawArrowImage(bar, spec->vertical ? sbdown : sbright, &spec->down_box);
    }
    UngrabDrawing();
}

// A box of the bar given along the bar (from, length) and across it.
static void FillAlong(YOBJECT bar, SCROLLBAR_SPEC *spec, INT32 from, INT32 len, INT16 across,
                      INT16 thick, YTColor color) {
    // Empty or negative lengths draw nothing, which covers the zero-length fills in MoveSlider.
    if (len <= 0) return;
    if (spec->vertical)
        YDrawFilledBox(bar, across, INT16(from), thick, INT16(len), color);
    else
        YDrawFilledBox(bar, INT16(from), across, INT16(len), thick, color);
}

// Repaints only what changed between the old and new leading coordinate.
static void MoveSlider(YOBJECT bar, SCROLLBAR_SPEC *spec, INT32 old, INT32 now) {
    if (!MappedAndRealized(bar)) return;
    const BOX_DESC &sl = spec->slider;
    // s is the slider's length along the bar. across and thick give its strip, and the in_ values
    // the same strip less 2 pixels of bevel on each side.
    const INT32 s = spec->vertical ? sl.height : sl.width;
    const INT16 across = spec->vertical ? sl.x : sl.y;
    const INT16 thick = spec->vertical ? sl.width : sl.height;
    const INT16 in_across = INT16(across + 2), in_thick = INT16(thick - 4);
    GrabDrawing(bar, nullptr);
    // Forward example with old 24, now 30 and s 15: d is 6, and the uncovered 24..30 gets the
    // bar's background. from is 24 + 15 - 2 = 37, so 37..43 gets the slider's background, covering
    // the old bevel and the new body.
    if (now > old) {
        const INT32 d = now - old;
        if (d < s) {
            FillAlong(bar, spec, old, d, across, thick, bar->bgc);
            // When s - d is below 2, the old bevel lies wholly in the uncovered part and the fill
            // starts at now.
            const INT32 from = (s - d < 2) ? now : old + s - 2;
            FillAlong(bar, spec, from, now + s - 2 - from, in_across, in_thick, sl.bgc);
        } else {
            // A jump of at least the slider's length clears the whole old slider and paints the
            // whole new interior.
            FillAlong(bar, spec, old, s, across, thick, bar->bgc);
            FillAlong(bar, spec, now + 2, s - 4, in_across, in_thick, sl.bgc);
        }
    } else {
        const INT32 d = old - now;
        // Backward: the d pixels past the new end, or the whole old slider on a longer jump, get
        // the bar's background. The first d pixels of the new interior, at most s - 4, get the
        // slider's.
        if (d <= s)
            FillAlong(bar, spec, now + s, d, across, thick, bar->bgc);
        else
            FillAlong(bar, spec, old, s, across, thick, bar->bgc);
        FillAlong(bar, spec, now + 2, d < s - 4 ? d : s - 4, in_across, in_thick, sl.bgc);
    }
    // The bevel is drawn last, over both fills, at the new place.
    DrawBoxShadow(bar, &sl, false);
    UngrabDrawing();
}

// Lays out again and repaints the whole bar when the slider moved or changed size.
static void RelayoutCheck(YOBJECT bar, SCROLLBAR_SPEC *spec) {
    // Copied by value because the layout overwrites the slider.
    const BOX_DESC before = spec->slider;
    ScrollBarLayout(bar, spec);
    const BOX_DESC &after = spec->slider;
    // A slider that stays put costs no drawing.
    if (before.x != after.x || before.y != after.y || before.width != after.width ||
        before.height != after.height)
        Expose(bar, spec, nullptr);
}

// ---------------------------------------------------------------- positions and ranges

void YScrollBarSetPos(YOBJECT bar, INT32 p) {
    SCROLLBAR_SPEC *spec = ScrollBarSpecOf(bar);
    if (!spec) return;
    // Clamped to 0..max - n, then rounded down to a multiple of incr. Example: with max 100, n 20
    // and incr 5, 93 becomes 80, 43 becomes 40 and -3 becomes 0.
    if (p > spec->max - spec->n) p = spec->max - spec->n;
    if (p < 0) p = 0;
    p = p / spec->incr * spec->incr;
    // An unchanged position neither redraws nor calls pos_cb, so the callback sees only real
    // moves.
    if (p == spec->pos) return;
    spec->pos = p;
    // The old leading coordinate is read before the layout moves the slider, for MoveSlider's
    // partial repaint.
    const INT32 old = spec->vertical ? spec->slider.y : spec->slider.x;
    ScrollBarLayout(bar, spec);
    MoveSlider(bar, spec, old, spec->vertical ? spec->slider.y : spec->slider.x);
    // Kept as the last step because the callback may destroy the bar.
    if (spec->pos_cb) spec->pos_cb(bar, spec->pos, spec->pos_data);
}

void YScrollBarSetN(YOBJECT bar, INT32 n) {
    SCROLLBAR_SPEC *spec = ScrollBarSpecOf(bar);
    // n below 1 is ignored, and n above max is cut to max.
    if (!spec || n <= 0) return;
    if (n > spec->max) n = spec->max;
    spec->n = n;
    // A pos past the new end goes through YScrollBarSetPos, which clamps, redraws and calls
    // pos_cb. Otherwise only the layout and a possible repaint follow.
    if (spec->pos > spec->max - spec->n)
        YScrollBarSetPos(bar, spec->max - spec->n);
    else
        RelayoutCheck(bar, spec);
}

void YScrollBarSetMax(YOBJECT bar, INT32 m) {
    SCROLLBAR_SPEC *spec = ScrollBarSpecOf(bar);
    if (!spec || m <= 0) return;
    spec->max = m;
    // The order keeps n at most max first and pos at most max - n second, each through a setter
    // that also redraws.
    if (spec->n > m)
        YScrollBarSetN(bar, m);
    else if (spec->max - spec->n < spec->pos)
        YScrollBarSetPos(bar, spec->max - spec->n);
    else
        RelayoutCheck(bar, spec);
}

void YScrollBarSetValues(YOBJECT bar, INT32 m, INT32 n, INT32 p) {
    SCROLLBAR_SPEC *spec = ScrollBarSpecOf(bar);
    if (!spec) return;
    const INT32 before = spec->pos;
    // An m or n below 1 keeps the present value; max falls back to 1, and n is cut to max.
    if (m > 0) spec->max = m;
    if (n > 0) spec->n = n;
    if (spec->max <= 0) spec->max = 1;
    if (spec->max < spec->n) spec->n = spec->max;
    // A p of -1 only pulls pos back into range, and other negatives keep pos. A p of 0 or more is
    // stored as given, without YScrollBarSetPos's clamping and rounding.
    if (p == -1) {
        if (spec->max - spec->n < spec->pos) spec->pos = spec->max - spec->n;
    } else if (p >= 0) {
        spec->pos = p;
    }
    RelayoutCheck(bar, spec);
    // pos_cb follows the full relayout and compares against the position on entry.
    if (spec->pos != before && spec->pos_cb) spec->pos_cb(bar, spec->pos, spec->pos_data);
}

void YScrollBarSetPosCallback(YOBJECT bar, YScrollBarPosProc callback, void *data) {
    SCROLLBAR_SPEC *spec = ScrollBarSpecOf(bar);
    if (!spec) return;
    spec->pos_cb = callback;
    spec->pos_data = data;
}

INT32 YScrollBarGetMax(YOBJECT bar) {
    SCROLLBAR_SPEC *spec = ScrollBarSpecOf(bar);
    return spec ? spec->max : 0;
}

INT32 YScrollBarGetPos(YOBJECT bar) {
    SCROLLBAR_SPEC *spec = ScrollBarSpecOf(bar);
    return spec ? spec->pos : 0;
}

INT32 YScrollBarGetN(YOBJECT bar) {
    SCROLLBAR_SPEC *spec = ScrollBarSpecOf(bar);
    return spec ? spec->n : 0;
}

void YScrollBarSetIncr(YOBJECT bar, INT16 incr) {
    SCROLLBAR_SPEC *spec = ScrollBarSpecOf(bar);
    // An increment below 1 is ignored, which keeps YScrollBarSetPos dividing by at least 1.
    if (spec && incr >= 1) spec->incr = incr;
}

// ---------------------------------------------------------------- pointer

static bool InBox(const BOX_DESC &b, INT32 x, INT32 y) {
    // Left and top edges count as outside, right and bottom edges as inside.
    return b.x < x && x <= b.x + b.width && b.y < y && y <= b.y + b.height;
}

static void DrawArrow(YOBJECT bar, const BOX_DESC *box, bool sunken) {
    if (!MappedAndRealized(bar)) return;
    GrabDrawing(bar, nullptr);
    DrawBoxShadow(bar, box, sunken);
    UngrabDrawing();
}

// Steps the bar for a held press and re-arms itself while ST_ACTIVE stays set. The actions are 1
// forward by incr, 2 back by incr, 3 dragging, 4 a page forward and 5 a page back.
static void RepeatCB(TIMEOUT_ID, void *data) {
    YOBJECT bar = static_cast<YOBJECT>(data);
    assert(ObjectAlive(bar) && "a scroll bar's timeout goes with it");
    SCROLLBAR_SPEC *spec = ScrollBarSpecOf(bar);
    if (!spec) return;
    // The timeout has fired, so its id is cleared before anything else could clear it.
    spec->timeout = 0;
    // the position callback may destroy the bar
    HoldObject(bar);
    CARD32 next = 80;
    // The first call takes the target Press computed, then waits 400 ms before repeating every 80
    // ms. A drag takes just this one step; Motion moves it afterwards.
    if (spec->target != -1) {
        const INT32 target = spec->target;
        spec->target = -1;
        YScrollBarSetPos(bar, target);
        next = spec->action == 3 ? 0 : 400;
    } else {
        switch (spec->action) {
            case 1: YScrollBarSetPos(bar, spec->pos + spec->incr); break;
            case 2: YScrollBarSetPos(bar, spec->pos - spec->incr); break;
            case 4: YScrollBarSetPos(bar, spec->pos + spec->n); break;
            case 5: YScrollBarSetPos(bar, spec->pos - spec->n); break;
            default: next = 0; break;
        }
    }
    // A destroyed bar or an ended press re-arms nothing.
    if (next && ObjectAlive(bar) && (bar->flags & ST_ACTIVE))
        spec->timeout = YAddTimeout(next, RepeatCB, bar);
    ReleaseObject(bar);
}

static void Press(YOBJECT bar, SCROLLBAR_SPEC *spec, const YMouseEvent *m) {
    const INT16 t = Thick(bar);
    INT32 x = m->x, y = m->y;
    // The pointer is pulled inside the bevel, so a press on the edge still hits a box.
    if (x <= t) x = t + 1;
    if (x > bar->width - 2 * t) x = bar->width - 2 * t;
    if (y <= t) y = t + 1;
    if (y > bar->height - 2 * t) y = bar->height - 2 * t;
    bar->flags |= ST_ACTIVE;
    SetMouseGrab(bar);
    const BOX_DESC &sl = spec->slider;
    const INT32 along = spec->vertical ? y : x;
    const INT32 lead = spec->vertical ? sl.y : sl.x;
    const INT32 s = spec->vertical ? sl.height : sl.width;
    // The up box steps back and the down box steps forward by incr. The first step is stored as
    // target for RepeatCB or Release.
    if (InBox(spec->up_box, x, y)) {
        spec->action = 2;
        DrawArrow(bar, &spec->up_box, true);
        spec->target = spec->pos - spec->incr;
    } else if (InBox(spec->down_box, x, y)) {
        spec->action = 1;
        DrawArrow(bar, &spec->down_box, true);
        spec->target = spec->pos + spec->incr;
    } else if (InBox(sl, x, y) || m->button != 1) {
        spec->action = 3;
        if (m->button == 1) {
            spec->grab_off = INT16(along - lead);
            spec->target = spec->pos;
        } else {
            spec->grab_off = INT16(s / 2);
            const INT32 q = along - kArrow;
            spec->target = spec->track > 0 ? INT32(double(spec->max) * (q - spec->grab_off) / spec->track)
                                           : spec->pos;
        }
    } else {
        // A click on the track pages by n toward the pointer: forward beyond the slider's leading
        // edge, otherwise back.
        spec->grab_off = 0;
        spec->target = along > lead ? spec->pos + spec->n : spec->pos - spec->n;
        spec->action = spec->target > spec->pos ? 4 : 5;
    }
    // The first step comes 50 ms after the press, so a shorter press leaves it pending for
    // Release.
    YRefreshTimeout(&spec->timeout, 50, RepeatCB, bar);
}

static void GrabCancel(YOBJECT bar, SCROLLBAR_SPEC *spec);

static void Motion(YOBJECT bar, SCROLLBAR_SPEC *spec, const YMouseEvent *m) {
    const CARD16 buttons = STATE_BUTTON1 | STATE_BUTTON2 | STATE_BUTTON3;
    // only the drag of this bar's own press: not one whose grab was cancelled
    // (a window took the focus), nor a button pressed elsewhere
    if (!(bar->flags & ST_ACTIVE) || MouseGrabOwner() != bar) return;
    if (!(m->state & buttons)) {
        // the release went elsewhere: the press ends, and so does its repeat
        ResetMouseGrab(bar);
        GrabCancel(bar, spec);
        return;
    }
    // Dragging starts once RepeatCB has used the press's target. It scales the pointer's offset on
    // the track back to 0..max. Example: track 58, max 100, offset 29 give 50, before
    // YScrollBarSetPos clamps it.
    if (spec->action != 3 || spec->target != -1 || spec->track <= 0) return;
    const INT32 q = (spec->vertical ? m->y : m->x) - kArrow - spec->grab_off;
    YScrollBarSetPos(bar, INT32(double(spec->max) * q / spec->track));
}

static void GrabCancel(YOBJECT bar, SCROLLBAR_SPEC *spec) {
    // Clearing ST_ACTIVE stops RepeatCB from re-arming. A pressed arrow is raised again and the
    // pending step is dropped.
    bar->flags &= CARD16(~ST_ACTIVE);
    if (spec->action == 1) DrawArrow(bar, &spec->down_box, false);
    if (spec->action == 2) DrawArrow(bar, &spec->up_box, false);
    YClearTimeout(&spec->timeout);
}

// A release before the first step still takes it: a tap shorter than the
// step's timeout (a touchpad's) is a click like any other. A held press has
// taken it already; a cancelled grab (the window lost the focus) takes none.
static void Release(YOBJECT bar, SCROLLBAR_SPEC *spec) {
    if (MouseGrabOwner() != bar) return;
    ResetMouseGrab(bar);
    // Read before GrabCancel clears the timeout.
    const bool pending = spec->timeout != 0 && spec->target != -1;
    const INT32 target = spec->target;
    GrabCancel(bar, spec);
    if (!pending) return;
    spec->target = -1;
    YScrollBarSetPos(bar, target);  // the last use of bar: its callback may destroy it
}

static void Destroy(YOBJECT bar, SCROLLBAR_SPEC *spec) {
    if (bar->flags & ST_ACTIVE) ResetMouseGrab(bar);
    YClearTimeout(&spec->timeout);
    // The three colours are shared by all boxes, so freeing the slider's copies frees each one
    // once.
    YFreeColor(spec->slider.bgc);
    YFreeColor(spec->slider.light_c);
    YFreeColor(spec->slider.dark_c);
}

// The wheel moves the bar by three increments, whichever way the bar lies.
static void Wheel(YOBJECT bar, SCROLLBAR_SPEC *spec, YEvent *event) {
    bool sideways;
    const INT16 step = WheelStep(&event->mouse, &sideways);
    if (step == 0) return;
    // The event's type is set to 0 once the bar has taken the step. Example: a step of 1 with incr
    // 2 asks for pos + 6, which is then clamped and rounded as usual.
    event->type = 0;
    YScrollBarSetPos(bar, spec->pos + INT32(step) * 3 * spec->incr);
}

void ScrollBarHandler(YOBJECT bar, YEvent *event) {
    SCROLLBAR_SPEC *spec = ScrollBarSpecOf(bar);
    if (!spec) return;
    switch (event->type) {
        case E_BUTTON_PRESS: Press(bar, spec, &event->mouse); break;
        case E_POINTER_MOTION: Motion(bar, spec, &event->mouse); break;
        case E_BUTTON_RELEASE: Release(bar, spec); break;
        case E_GRAB_CANCEL: GrabCancel(bar, spec); break;
        case E_WHEEL: Wheel(bar, spec, event); break;
        case E_DESTROY: Destroy(bar, spec); break;
        case E_AUTO_SIZE: AutoSize(bar, spec); break;
        case E_RESIZE:
            // A resize stores the new size and lays the boxes out again without drawing.
            bar->width = event->resize.width;
            bar->height = event->resize.height;
            ScrollBarLayout(bar, spec);
            break;
        case E_EXPOSE: Expose(bar, spec, &event->expose); break;
        default: break;
    }
}
