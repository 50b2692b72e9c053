// Form layout by attachments: the attach operations, the natural-size pass
// and the placement pass. One set of routines serves both directions through
// an axis record; the vertical pass hands out spare room exactly, the
// horizontal one in equal truncated shares.
#include "widgets/layout.h"

#include <cstring>
#include <vector>

#include "core/object.h"
#include "widgets/form.h"
#include "widgets/shell.h"

// ---------------------------------------------------------------- axes

struct Axis {
    int lead, trail;     // SIDE_LEFT / SIDE_RIGHT or SIDE_TOP / SIDE_BOTTOM
    CARD16 resize;       // AT_RESIZE_W or AT_RESIZE_H
    CARD16 no_stretch;   // AT_NO_STRETCH_W or AT_NO_STRETCH_H
    bool vertical;
};

static const Axis horizontal = {SIDE_LEFT, SIDE_RIGHT, AT_RESIZE_W, AT_NO_STRETCH_W, false};
static const Axis vertical = {SIDE_TOP, SIDE_BOTTOM, AT_RESIZE_H, AT_NO_STRETCH_H, true};

static INT16 &Pos(YOBJECT o, const Axis &ax) { return ax.vertical ? o->y : o->x; }
static INT16 &Size(YOBJECT o, const Axis &ax) { return ax.vertical ? o->height : o->width; }
static INT16 &Visible(FORM_CLIP *c, const Axis &ax) { return ax.vertical ? c->vis_h : c->vis_w; }
static INT16 &Full(FORM_CLIP *c, const Axis &ax) { return ax.vertical ? c->full_h : c->full_w; }

// What child j's cell starts from: the natural size for a child the layout
// resizes (its present size is only the last layout's result), else its size.
static INT16 BaseSize(const FORM_PAGE *page, INT16 j, const Axis &ax) {
    YOBJECT child = page->children[j];
    if (!(child->attrib & ax.resize)) return Size(child, ax);
    return ax.vertical ? page->att[j].nat_h : page->att[j].nat_w;
}

// The sibling that child j's side links to, or -1 when the side is not
// linked. A chain never has more members than the page has children, so a
// link that would make it longer (a loop) ends it too.
static INT16 Linked(const FORM_PAGE *page, INT16 j, int side, INT16 *steps) {
    const FORM_ATT *att = &page->att[j];
    if (att->kind[side] != ATTACH_OBJECT || ++*steps >= page->count) return -1;
    INT16 next = att->obj[side];
    return (next >= 0 && next < page->count) ? next : -1;
}

// ---------------------------------------------------------------- natural size

// The longest chain of the page along the axis, offsets included, border not.
// Sets the resize bit of child forms that span the form and of the form
// itself when a spanning chain can grow; cuts a chain that runs back to its
// first child.
static INT32 LongestChain(YOBJECT form, FORM_PAGE *page, const Axis &ax) {
    INT32 longest = 0;
    for (INT16 i = 0; i < page->count; ++i) {
        FORM_ATT *first = &page->att[i];
        // a child whose leading sibling is the one before it continues that chain
        if (i > 0 && first->obj[ax.lead] == i - 1) continue;
        YOBJECT child = page->children[i];
        INT32 length = first->off[ax.lead] + Size(child, ax);
        CARD16 grow = 0;
        if (first->kind[ax.lead] == ATTACH_FORM) {
            if (first->kind[ax.trail] == ATTACH_FORM && child->type == T_FORM) child->attrib |= ax.resize;
            grow = child->attrib & ax.resize;
        }
        INT16 j = i, steps = 0;
        for (INT16 next; (next = Linked(page, j, ax.trail, &steps)) != -1;) {
            j = next;
            YOBJECT member = page->children[j];
            grow |= member->attrib & ax.resize;
            length += page->att[j].off[ax.lead] + Size(member, ax);
            FORM_ATT *att = &page->att[j];
            if (att->kind[ax.trail] == ATTACH_OBJECT && att->obj[ax.trail] == i) att->kind[ax.trail] = ATTACH_FORM;
        }
        if (first->kind[ax.lead] == ATTACH_FORM && page->att[j].kind[ax.trail] == ATTACH_FORM && grow)
            form->attrib |= ax.resize;
        length += page->att[j].off[ax.trail];
        if (length > longest) longest = length;
    }
    return longest;
}

// ---------------------------------------------------------------- least size

static INT32 FormMinLength(YOBJECT form, const Axis &ax);

// The least room child j of the page needs along the axis: a form its own
// least room; a child that the layout resizes that way the least it was
// given (a draw area) or else its first natural size (a field's natural
// width follows the width it was last given); anything else its natural
// size.
static INT32 ChildMinLength(const FORM_PAGE *page, INT16 j, const Axis &ax) {
    YOBJECT child = page->children[j];
    if (child->type == T_FORM) return FormMinLength(child, ax);
    const FORM_ATT *att = &page->att[j];
    const INT32 natural = ax.vertical ? att->nat_h : att->nat_w;
    if (!(child->attrib & ax.resize)) return natural;
    const DRAWAREA_SPEC *area = child->type == T_DRAWAREA ? static_cast<DRAWAREA_SPEC *>(child->spec) : nullptr;
    const INT16 least = area ? (ax.vertical ? area->min_h : area->min_w) : 0;
    if (least > 0) return least;
    const INT16 first = ax.vertical ? att->first_h : att->first_w;
    return first > 0 && first < natural ? first : natural;
}

// The chains of the form measured at their children's least room, as the
// natural-size pass measures them at their natural size. A child held only
// at its trailing edge that still names a sibling on its leading side (the
// toggle at the foot of a column) needs the room after that sibling too,
// so that the two never meet.
static INT32 FormMinLength(YOBJECT form, const Axis &ax) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (!spec || !spec->pages) return Size(form, ax);
    const INT16 b = FormBorder(form);
    if (spec->clip && Visible(spec->clip, ax) > 0) return Visible(spec->clip, ax) + 2 * b;
    INT32 longest = 0;
    for (INT16 p = 0; p < spec->n_pages; ++p) {
        const FORM_PAGE *page = &spec->pages[p];
        if (page->count == 0) continue;
        std::vector<INT32> len(size_t(page->count)), end(size_t(page->count), -1);
        for (INT16 i = 0; i < page->count; ++i) len[size_t(i)] = ChildMinLength(page, i, ax);
        for (INT16 i = 0; i < page->count; ++i) {
            const FORM_ATT *first = &page->att[i];
            if (i > 0 && first->obj[ax.lead] == i - 1) continue;
            INT32 length = first->off[ax.lead] + len[size_t(i)];
            INT16 j = i, steps = 0;
            end[size_t(j)] = length + page->att[j].off[ax.trail];
            for (INT16 next; (next = Linked(page, j, ax.trail, &steps)) != -1;) {
                j = next;
                length += page->att[j].off[ax.lead] + len[size_t(j)];
                end[size_t(j)] = length + page->att[j].off[ax.trail];
            }
            length += page->att[j].off[ax.trail];
            if (length > longest) longest = length;
        }
        for (INT16 i = 0; i < page->count; ++i) {
            const FORM_ATT *att = &page->att[i];
            const INT16 s = att->obj[ax.lead];
            if (att->kind[ax.lead] != ATTACH_NONE || att->kind[ax.trail] != ATTACH_FORM) continue;
            if (s < 0 || s >= page->count || s == i || end[size_t(s)] < 0) continue;
            const INT32 need = end[size_t(s)] + att->off[ax.lead] + len[size_t(i)] + att->off[ax.trail];
            if (need > longest) longest = need;
        }
    }
    return longest + 2 * b;
}

void FormMinSize(YOBJECT form, INT16 *width, INT16 *height) {
    *width = INT16(FormMinLength(form, horizontal));
    *height = INT16(FormMinLength(form, vertical));
}

void FormAutoSize(YOBJECT form) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (!spec || !spec->pages) return;
    form->flags &= ~ST_GEOMETRY_PENDING;
    INT32 w = 0, h = 0;
    const INT16 b = FormBorder(form);
    for (INT16 p = 0; p < spec->n_pages; ++p) {
        FORM_PAGE *page = &spec->pages[p];
        for (INT16 i = 0; i < page->count; ++i) {
            YOBJECT child = page->children[i];
            if (child->type == T_FORM)
                FormAutoSize(child);
            else
                SendObjEvent(child, E_AUTO_SIZE);
            page->att[i].nat_w = child->width;
            page->att[i].nat_h = child->height;
            if (page->att[i].first_w == 0 && page->att[i].first_h == 0) {
                page->att[i].first_w = child->width;
                page->att[i].first_h = child->height;
            }
        }
        INT32 ph = LongestChain(form, page, vertical);
        INT32 pw = LongestChain(form, page, horizontal);
        if (ph > h) h = ph;
        if (pw > w) w = pw;
    }
    w += 2 * b;
    h += 2 * b;
    // a clipped form shows its visible size and remembers the content's
    if (FORM_CLIP *clip = spec->clip) {
        if (clip->vis_w > 0) {
            clip->full_w = INT16(w);
            w = clip->vis_w + 2 * b;
        }
        if (clip->vis_h > 0) {
            clip->full_h = INT16(h);
            h = clip->vis_h + 2 * b;
        }
    }
    FormSetSize(form, INT16(w), INT16(h));
    // a window's top form: the window's least size follows its content
    if (form->parent && form->parent->type == T_SHELL) ShellUpdateMinSize(form->parent);
}

// ---------------------------------------------------------------- placement

// Gives a child the cell length along the axis: a form is laid out at once,
// any other object is told with E_RESIZE (and may keep a minimum).
static void ResizeChild(YOBJECT child, INT32 cell, const Axis &ax) {
    if (child->type == T_FORM) {
        if (ax.vertical)
            FormSetSize(child, -1, INT16(cell));
        else
            FormSetSize(child, INT16(cell), -1);
        return;
    }
    YEvent event;
    std::memset(&event, 0, sizeof event);
    event.resize.type = E_RESIZE;
    event.resize.width = ax.vertical ? child->width : INT16(cell);
    event.resize.height = ax.vertical ? INT16(cell) : child->height;
    YDispatchObjEvent(child, &event);
}

// What packing a chain found: where it ends (after the last child's
// trailing offset), its last child, and how many of its children are
// resizable and how many may take padding.
struct Packed {
    INT32 end;
    INT16 last;
    INT32 n_res, n_flex;
};

// Places the chain from child i one after the other from start, each child
// at its base size, or at its present size when `present` is set.
static Packed PackChain(FORM_PAGE *page, INT16 i, INT32 start, const Axis &ax, bool present) {
    Packed p = {start, i, 0, 0};
    INT16 steps = 0;
    for (INT16 j = i; j != -1; j = Linked(page, j, ax.trail, &steps)) {
        YOBJECT child = page->children[j];
        Pos(child, ax) = INT16(p.end);
        if (child->attrib & ax.resize) {
            p.n_res++;
            p.n_flex++;
        } else if (!(child->attrib & ax.no_stretch)) {
            p.n_flex++;
        }
        p.end += (present ? Size(child, ax) : BaseSize(page, j, ax)) + page->att[j].off[ax.trail];
        p.last = j;
    }
    return p;
}

// Places the chain that starts at child i, held by the form's leading edge,
// in the length len: packed first, then, if the chain is held at its end
// too, the spare room goes to its resizable children or, when it has none,
// equally to every child that may stretch, each centred in its cell.
static void PlaceChain(YOBJECT form, FORM_PAGE *page, INT16 i, INT32 len, const Axis &ax) {
    const INT16 b = FormBorder(form);
    const INT32 start = page->att[i].off[ax.lead] + b;
    const Packed packed = PackChain(page, i, start, ax, false);
    if (page->att[packed.last].kind[ax.trail] == ATTACH_NONE || packed.n_flex == 0) {
        PackChain(page, i, start, ax, true);  // not stretched: as the children are now
        return;
    }
    // the room left over after the last child, its offset and the border
    // (negative when the form is smaller than the chain)
    const INT32 extra = len - b - packed.end;

    INT32 extra_left = extra, res_left = packed.n_res, flex_left = packed.n_flex;
    INT32 pos = start;
    INT16 steps = 0;
    for (INT16 j = i; j != -1; j = Linked(page, j, ax.trail, &steps)) {
        YOBJECT child = page->children[j];
        INT32 cell = BaseSize(page, j, ax);
        INT32 share = 0;
        if (child->attrib & ax.resize) {
            share = ax.vertical ? (res_left > 0 ? extra_left / res_left-- : 0) : extra / packed.n_res;
            cell += share;
            ResizeChild(child, cell, ax);
        } else if (packed.n_res == 0 && !(child->attrib & ax.no_stretch)) {
            share = ax.vertical ? (flex_left > 0 ? extra_left / flex_left-- : 0) : extra / packed.n_flex;
            cell += share;
        }
        extra_left -= share;
        Pos(child, ax) = INT16(pos + (cell - Size(child, ax)) / 2);
        pos += page->att[j].off[ax.trail] + cell;
    }
}

// Places the chain that ends at child i, held by the form's trailing edge
// only, from that edge backwards, packed.
static void PlaceFromTrail(YOBJECT form, FORM_PAGE *page, INT16 i, INT32 len, const Axis &ax) {
    INT32 edge = len - FormBorder(form);
    INT16 steps = 0;
    for (INT16 j = i; j != -1; j = Linked(page, j, ax.lead, &steps)) {
        YOBJECT child = page->children[j];
        Pos(child, ax) = INT16(edge - Size(child, ax) - page->att[j].off[ax.trail]);
        edge = Pos(child, ax);
    }
}

static void SetAxisSize(YOBJECT form, FORM_SPEC *spec, INT16 size, const Axis &ax) {
    Size(form, ax) = size;
    INT32 len = size;
    FORM_CLIP *clip = spec->clip;
    if (clip && Visible(clip, ax) > 0) {
        if (size > 0) Visible(clip, ax) = size;
        len = Full(clip, ax);
        // a scrolled form's bar spans the whole content and shows the visible part
        if (YOBJECT bar = ax.vertical ? clip->vsb : clip->hsb) {
            YScrollBarSetMax(bar, Full(clip, ax));
            YScrollBarSetN(bar, size);
        }
    }
    for (INT16 p = 0; p < spec->n_pages; ++p) {
        FORM_PAGE *page = &spec->pages[p];
        for (INT16 i = 0; i < page->count; ++i) Pos(page->children[i], ax) = -1;
        for (INT16 i = 0; i < page->count; ++i) {
            if (Pos(page->children[i], ax) != -1) continue;
            if (page->att[i].kind[ax.lead] == ATTACH_FORM)
                PlaceChain(form, page, i, len, ax);
            else if (page->att[i].kind[ax.trail] == ATTACH_FORM)
                PlaceFromTrail(form, page, i, len, ax);
        }
    }
}

void FormSetSize(YOBJECT form, INT16 width, INT16 height) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (!spec || !spec->pages) return;
    if (width != -1) SetAxisSize(form, spec, width, horizontal);
    if (height != -1) SetAxisSize(form, spec, height, vertical);
}

// ---------------------------------------------------------------- attach operations

static INT16 IndexInPage(const FORM_PAGE *page, YOBJECT object) {
    for (INT16 i = 0; object && i < page->count; ++i)
        if (page->children[i] == object) return i;
    return -1;
}

// Attaches one side of an object (its compound object) to the form's edge,
// to a sibling of the same page, or frees it; lays the form out again when
// it is on screen.
static void AttachSide(YOBJECT object, int side, INT16 kind, INT16 off, YOBJECT other) {
    while (object && (object->attrib & AT_COMPONENT)) object = object->parent;
    if (!object) return;
    YOBJECT form = object->parent;
    if (form && form->type == T_SHELL) form = static_cast<SHELL_SPEC *>(form->spec)->child;
    FORM_SPEC *spec = FormSpecOf(form);
    if (!spec || !spec->pages) return;
    FORM_PAGE *page = FormCurrentPage(spec);
    INT16 i = IndexInPage(page, object);
    if (i < 0) return;
    INT16 j = IndexInPage(page, other);
    FORM_ATT *att = &page->att[i];
    const int facing = side ^ 1;

    if (kind == ATTACH_OBJECT) {
        if (j < 0) return;
        att->kind[side] = ATTACH_OBJECT;
        att->off[side] = off;
        att->obj[side] = j;
        page->att[j].kind[facing] = ATTACH_OBJECT;
        page->att[j].off[facing] = off;
        page->att[j].obj[facing] = i;
    } else if (kind == ATTACH_NONE || kind == ATTACH_FORM) {
        INT16 s = att->obj[side];
        if (att->kind[side] == ATTACH_OBJECT && s >= 0 && s < page->count) page->att[s].kind[facing] = ATTACH_NONE;
        // the sibling index stays: the natural-size pass still reads it
        att->kind[side] = CARD8(kind);
        att->off[side] = off;
    } else {
        return;
    }
    if (MappedAndRealized(form)) YObjectResize(form, -1, -1);
}

void YTopAttach(YOBJECT object, INT16 kind, INT16 off, YOBJECT other) {
    AttachSide(object, SIDE_TOP, kind, off, other);
}

void YBottomAttach(YOBJECT object, INT16 kind, INT16 off, YOBJECT other) {
    AttachSide(object, SIDE_BOTTOM, kind, off, other);
}

void YLeftAttach(YOBJECT object, INT16 kind, INT16 off, YOBJECT other) {
    AttachSide(object, SIDE_LEFT, kind, off, other);
}

void YRightAttach(YOBJECT object, INT16 kind, INT16 off, YOBJECT other) {
    AttachSide(object, SIDE_RIGHT, kind, off, other);
}

void YFormSetPrefAtt(YOBJECT form, INT16 pref_att) {
    if (FORM_SPEC *spec = FormSpecOf(form)) spec->pref_att = pref_att;
}

void YObjectSetOffset(YOBJECT object, INT16 top, INT16 bottom, INT16 left, INT16 right) {
    object = GetCompMainObject(object);
    const INT16 offsets[4] = {top, bottom, left, right};
    for (int side = 0; side < 4; ++side) {
        if (offsets[side] == -1) continue;
        // found afresh each time: the layout run by the previous side may not
        // move children, but it may run the application's resize callbacks
        INT16 i, p;
        if (!FindChild(object, &i, &p)) return;
        FORM_PAGE *page = &FormSpecOf(object->parent)->pages[p];
        const FORM_ATT *att = &page->att[i];
        INT16 s = att->obj[side];
        YOBJECT other = (s >= 0 && s < page->count) ? page->children[s] : nullptr;
        AttachSide(object, side, att->kind[side], offsets[side], other);
    }
}

void YObjectSetAttachment(YOBJECT object, INT16 top, INT16 bottom, INT16 left, INT16 right) {
    const INT16 keep[4] = {top, bottom, left, right};
    for (int side = 0; side < 4; ++side)
        if (!keep[side]) AttachSide(object, side, ATTACH_NONE, 0, nullptr);
}
