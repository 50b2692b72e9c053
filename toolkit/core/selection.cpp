// Keyboard selection: a path of `selected` indices from the top form down to
// the selected object, moved by clicks, arrows (brothers) and Tab (cousins).
#include "core/selection.h"

#include "core/object.h"

static FORM_SPEC *Spec(YOBJECT object) {
    if (!object || object->type != T_FORM || !object->spec) return nullptr;
    FORM_SPEC *spec = static_cast<FORM_SPEC *>(object->spec);
    return spec->pages ? spec : nullptr;
}

static FORM_PAGE *CurPage(YOBJECT form) {
    FORM_SPEC *spec = Spec(form);
    return spec ? &spec->pages[spec->cur_page] : nullptr;
}

// The child at index i of the form's current page; null outside the page.
static YOBJECT ChildAt(YOBJECT form, int i) {
    FORM_PAGE *page = CurPage(form);
    if (!page || i < 0 || i >= page->count || !page->children) return nullptr;
    return page->children[i];
}

static bool Selectable(YOBJECT object) { return object && (object->attrib & AT_SELECTABLE); }

// Calls the form's child-select callback; false when the form did not survive it.
static bool TellForm(YOBJECT form, YOBJECT object, INT32 index) {
    FORM_SPEC *spec = Spec(form);
    if (!spec || !spec->select_cb) return true;
    HoldObject(form);
    spec->select_cb(object, index, spec->select_data);
    bool alive = ObjectAlive(form);
    ReleaseObject(form);
    return alive;
}

// ---------------------------------------------------------------- focus frame and scrolling

void HighlightForm(YOBJECT form) {
    if (MappedAndRealized(form))
        YDrawBorder(form, 0, 0, form->width, form->height, YBlackColor(), 2);
}

static void EraseHighlight(YOBJECT form) {
    if (MappedAndRealized(form)) YDrawShadow(form);
}

void ShowSelected(YOBJECT object) {
    YRECT rect;
    INT16 ax, ay;
    GetObjClip(object, &rect, &ax, &ay);
    if (rect.x == 0 && rect.y == 0 && rect.width == object->width && rect.height == object->height)
        return;
    // the nearest clipped form, with the object's place in its content
    int a = object->x, b = object->y;
    YOBJECT c = object->parent;
    FORM_CLIP *clip = nullptr;
    for (; Spec(c); c = c->parent) {
        clip = Spec(c)->clip;
        if (clip) break;
        a += c->x;
        b += c->y;
    }
    if (!clip) return;
    if (clip->vis_h > 0) {
        if (clip->clip_y + c->height < b + object->height)
            YFormSetClipY(c, b + object->height - c->height);
        else if (clip->clip_y > b)
            YFormSetClipY(c, b);
    }
    if (clip->vis_w > 0) {
        if (a + object->width > c->width + clip->clip_x)
            YFormSetClipX(c, a + object->width - c->width);
        else if (clip->clip_x > a)
            YFormSetClipX(c, a);
    }
}

// ---------------------------------------------------------------- selecting one object

// Sets the index of c in form F (on whichever page holds it, looking from the
// last page and child); returns the index, -1 if absent. *page_out gets the
// page when it is not the current one.
static INT16 MarkSelected(FORM_SPEC *spec, YOBJECT c, INT16 *page_out) {
    for (INT16 p = spec->n_pages - 1; p >= 0; --p) {
        FORM_PAGE &page = spec->pages[p];
        for (INT16 i = page.count - 1; i >= 0; --i) {
            if (page.children[i] != c) continue;
            page.selected = i;
            if (p != spec->cur_page) *page_out = p;
            return i;
        }
    }
    return -1;
}

void YSelectObject(YOBJECT object) {
    if (!Selectable(object)) return;
    HoldObject(object);
    if (object->attrib & AT_SHOW_ON_SELECT) ShowSelected(object);
    SendObjEvent(object, E_SELECT);
    YOBJECT c = object, F = object->parent;
    YOBJECT page_form = nullptr, stop_form = nullptr;
    INT16 page_no = -1, stop_old = -1;
    while (ObjectAlive(object) && Spec(F)) {
        FORM_SPEC *spec = Spec(F);
        INT16 old = spec->pages[spec->cur_page].selected;
        INT16 page = -1;
        INT16 index = MarkSelected(spec, c, &page);
        if (page >= 0) page_form = F, page_no = page;
        if (spec->focus_highlight) HighlightForm(F);
        if (!TellForm(F, c, index)) break;
        if (old != -1) {
            stop_form = F, stop_old = old;
            break;
        }
        c = F;
        F = F->parent;
    }
    // The old selection is deselected where the walk stopped. The old child is
    // compared with c, the child on the new object's path: a sub-form that
    // still stands for the path must not deselect what was just selected.
    if (stop_form && ObjectAlive(stop_form)) {
        YOBJECT old_child = ChildAt(stop_form, stop_old);
        if (old_child && old_child != c) SendObjEvent(old_child, E_DESELECT);
    }
    if (page_form && ObjectAlive(page_form)) YPagedFormSetActivePage(page_form, page_no);
    ReleaseObject(object);
}

// ---------------------------------------------------------------- first and last

static INT16 SelectEndChild(YOBJECT form, bool first) {
    if (!Spec(form)) return 0;
    HoldObject(form);
    INT16 result = 0;
    int n = CurPage(form)->count;
    for (int k = 0; k < n && ObjectAlive(form); ++k) {
        int i = first ? k : n - 1 - k;
        YOBJECT child = ChildAt(form, i);
        if (!child) continue;
        bool qualifies = (Spec(child) && SelectEndChild(child, first)) || Selectable(child);
        if (!qualifies || !ObjectAlive(form) || ChildAt(form, i) != child) continue;
        result = 1;
        FORM_PAGE *page = CurPage(form);
        if (page->selected == i) break;
        INT16 old = page->selected;
        page->selected = i;
        FORM_SPEC *spec = Spec(form);
        if (spec->focus_highlight) HighlightForm(form);
        if (!TellForm(form, form, i)) break;
        if (child->attrib & AT_SHOW_ON_SELECT) ShowSelected(child);
        SendObjEvent(child, E_SELECT);
        if (old != -1 && ObjectAlive(form)) {
            YOBJECT old_child = ChildAt(form, old);
            if (old_child) SendObjEvent(old_child, E_DESELECT);
        }
        break;
    }
    ReleaseObject(form);
    return result;
}

INT16 YSelectFirstChild(YOBJECT form) { return SelectEndChild(form, true); }
INT16 YSelectLastChild(YOBJECT form) { return SelectEndChild(form, false); }

// ---------------------------------------------------------------- brothers

// The first (last) selectable object inside form, depth first; its own
// remembered selection plays no part.
static YOBJECT EndSelectableIn(YOBJECT form, bool first) {
    FORM_PAGE *page = CurPage(form);
    if (!page) return nullptr;
    for (int k = 0; k < page->count; ++k) {
        YOBJECT child = page->children[first ? k : page->count - 1 - k];
        if (Spec(child))
            if (YOBJECT found = EndSelectableIn(child, first)) return found;
        if (Selectable(child)) return child;
    }
    return nullptr;
}

// Visits the siblings after (forward) or before the selected child once,
// stopping at the form's end unless focus_wrap is 0; selects the first
// selectable one found and returns 1, else 0.
static INT16 SelectBrother(YOBJECT form, bool forward) {
    FORM_PAGE *page = CurPage(form);
    int n = page->count, s = page->selected;
    int home = s != -1 ? s : (forward ? 0 : n - 1);
    bool wrap_inside = Spec(form)->focus_wrap == 0;
    int pos = s != -1 ? s : (forward ? -1 : n);
    for (int steps = 0; steps < n; ++steps) {
        pos += forward ? 1 : -1;
        if (pos >= n || pos < 0) {
            if (!wrap_inside) break;
            pos = forward ? 0 : n - 1;
        }
        if (pos == home && (s != -1 || steps > 0)) break;
        YOBJECT child = page->children[pos];
        YOBJECT target = Selectable(child) ? child
                         : Spec(child)     ? EndSelectableIn(child, forward)
                                           : nullptr;
        if (target) {
            YSelectObject(target);
            return 1;
        }
    }
    return 0;
}

void YSelectNextBrother(YOBJECT form) {
    if (!Spec(form)) return;
    if (!SelectBrother(form, true)) YSelectNextCousin(form);
}

void YSelectPreviousBrother(YOBJECT form) {
    if (!Spec(form)) return;
    if (!SelectBrother(form, false)) YSelectPreviousCousin(form);
}

// ---------------------------------------------------------------- cousins

// Forms linked to each other in a ring would otherwise send the search round
// for ever.
static const int kMaxCousinDepth = 64;

static INT16 CousinSelectable(YOBJECT form, bool climb, bool forward, int depth) {
    FORM_SPEC *spec = Spec(form);
    if (!spec || depth > kMaxCousinDepth) return 0;
    FORM_PAGE *page = CurPage(form);
    int s = page->selected;
    bool group = s != -1 && Selectable(ChildAt(form, s));
    int pos = s != -1 ? s : (forward ? -1 : page->count);
    for (pos += forward ? 1 : -1; pos >= 0 && pos < CurPage(form)->count; pos += forward ? 1 : -1) {
        YOBJECT child = ChildAt(form, pos);
        // while the selected child is itself selectable its siblings are its
        // group: Tab leaves the group
        if (Selectable(child) && !group) {
            YSelectObject(child);
            return 1;
        }
        if (Spec(child) && CousinSelectable(child, false, forward, depth + 1)) return 1;
        if (!Spec(form)) return 0;
    }
    INT16 next_page = spec->cur_page + (forward ? 1 : -1);
    if (spec->n_pages > 1 && next_page >= 0 && next_page < spec->n_pages) {
        YPagedFormSetActivePage(form, next_page);
        return 1;
    }
    YOBJECT link = forward ? spec->focus_next : spec->focus_prev;
    if (link && CousinSelectable(link, false, forward, depth + 1)) return 1;
    if (form->parent && form->parent->type == T_SHELL) {
        // Tab wraps around the window
        if (forward)
            YSelectFirstChild(form);
        else
            YSelectLastChild(form);
        return 1;
    }
    return climb ? CousinSelectable(form->parent, true, forward, depth + 1) : 0;
}

INT16 YSelectNextCousin(YOBJECT form) { return CousinSelectable(form, true, true, 0); }
INT16 YSelectPreviousCousin(YOBJECT form) { return CousinSelectable(form, true, false, 0); }

void TabToCousin(YOBJECT form, CARD16 state) {
    if (state & STATE_SHIFT)
        YSelectPreviousCousin(form);
    else
        YSelectNextCousin(form);
}

// ---------------------------------------------------------------- deselecting and querying

void DeSelectForm(YOBJECT form) {
    FORM_PAGE *page = CurPage(form);
    if (!page || page->selected == -1) return;
    HoldObject(form);
    if (Spec(form)->focus_highlight) EraseHighlight(form);
    YOBJECT child = ChildAt(form, page->selected);
    if (child) SendObjEvent(child, E_DESELECT);
    if (ObjectAlive(form)) {
        CurPage(form)->selected = -1;
        TellForm(form, form, -1);
    }
    ReleaseObject(form);
}

YOBJECT YGetSelectedObject(YOBJECT object) {
    while (object && object->type == T_FORM) {
        FORM_PAGE *page = CurPage(object);
        if (!page || !page->children || page->selected == -1) return nullptr;
        object = ChildAt(object, page->selected);
    }
    return Selectable(object) ? object : nullptr;
}
