// Forms: the child arrays and the operations that add, insert, remove, find
// and iterate children. Attachment records stay symmetric through all of them.
#include <cstring>

#include "core/object.h"
#include "widgets/form.h"

// ---------------------------------------------------------------- arrays

void ChildRealloc(FORM_PAGE *page) {
    const INT16 step = 4;
    if (!page->children) {
        page->children = static_cast<YOBJECT *>(Ycalloc(step, sizeof(YOBJECT)));
        page->att = static_cast<FORM_ATT *>(Ycalloc(step, sizeof(FORM_ATT)));
        page->capacity = step;
        page->count = 0;
    } else if (page->count == page->capacity) {
        std::size_t n = std::size_t(page->capacity + step);
        page->children = static_cast<YOBJECT *>(Yrealloc(page->children, n * sizeof(YOBJECT)));
        page->att = static_cast<FORM_ATT *>(Yrealloc(page->att, n * sizeof(FORM_ATT)));
        page->capacity = INT16(n);
    }
}

// The default attachment with all four offsets set to the form's spacing;
// the child's size stands for its natural size until it is measured.
static void SetSpacedAttachment(FORM_ATT *att, INT16 spacing, YOBJECT child) {
    *att = DefaultFormAttachment;
    for (INT16 &off : att->off) off = spacing;
    att->nat_w = child->width;
    att->nat_h = child->height;
    att->first_w = att->first_h = 0;
}

// Attaches side `side` of child a and the facing side of child b to each other.
static void LinkSides(FORM_PAGE *page, INT16 a, INT16 b, int side) {
    page->att[a].kind[side] = ATTACH_OBJECT;
    page->att[a].obj[side] = b;
    page->att[b].kind[side ^ 1] = ATTACH_OBJECT;
    page->att[b].obj[side ^ 1] = a;
}

// ---------------------------------------------------------------- adding

void YAddChild(YOBJECT parent, YOBJECT child) {
    if (!parent || !child) return;
    if (parent->type == T_SHELL) {
        SHELL_SPEC *shell = static_cast<SHELL_SPEC *>(parent->spec);
        if (shell->work_form) {
            YAddChild(shell->work_form, child);
        } else {
            // the first child of a shell is its top form
            shell->child = shell->work_form = child;
            child->parent = parent;
        }
        return;
    }
    FORM_SPEC *spec = FormSpecOf(parent);
    if (!spec) return;

    child->flags |= ST_MAPPED;
    FORM_PAGE *page = FormCurrentPage(spec);
    ChildRealloc(page);
    INT16 i = page->count;
    page->children[i] = child;
    SetSpacedAttachment(&page->att[i], spec->spacing, child);
    if (i > 0 && spec->pref_att == 1) {
        LinkSides(page, INT16(i - 1), i, SIDE_BOTTOM);
    } else if (i > 0 && spec->pref_att == 2) {
        LinkSides(page, INT16(i - 1), i, SIDE_RIGHT);
        page->att[i - 1].off[SIDE_RIGHT] = spec->spacing;
    }
    page->count++;
    child->parent = parent;

    if (MappedAndRealized(parent)) {
        YObjectResize(parent, -1, -1);
        child->flags |= ST_REALIZED;
    } else {
        parent->flags |= ST_GEOMETRY_PENDING;
    }
    if ((parent->flags & (ST_SENSITIVE | ST_PARENT_SENSITIVE)) == (ST_SENSITIVE | ST_PARENT_SENSITIVE))
        child->flags |= ST_PARENT_SENSITIVE;
}

// Opens slot i of the page (the later children move up by one) and fills it
// with object and a copy of the record now at i + 1; sibling indices are
// renumbered so that what led to the old child at i from above or left now
// leads to the new one, and what hung below or right of it still leads to it.
static void OpenSlot(FORM_PAGE *page, INT16 i, YOBJECT object) {
    INT16 n = INT16(page->count - i);
    std::memmove(&page->children[i + 1], &page->children[i], std::size_t(n) * sizeof(YOBJECT));
    std::memmove(&page->att[i + 1], &page->att[i], std::size_t(n) * sizeof(FORM_ATT));
    page->children[i] = object;
    page->att[i] = page->att[i + 1];
    page->att[i].nat_w = object->width;
    page->att[i].nat_h = object->height;
    page->att[i].first_w = page->att[i].first_h = 0;
    page->count++;
    for (INT16 k = 0; k < page->count; ++k) {
        FORM_ATT *att = &page->att[k];
        for (int side = 0; side < 4; ++side) {
            if (att->kind[side] != ATTACH_OBJECT) continue;
            bool leading = side == SIDE_TOP || side == SIDE_LEFT;
            if (leading ? att->obj[side] >= i : att->obj[side] > i) att->obj[side]++;
        }
    }
    // the selection stays with the child that had it
    if (page->selected >= i) page->selected++;
}

void YInsertObject(YOBJECT parent, YOBJECT object, YOBJECT reference, INT16 resize) {
    object = GetCompMainObject(object);
    if (!object || object->parent) return;
    FORM_SPEC *spec;
    FORM_PAGE *page;
    INT16 a, b;
    if (!reference) {
        if (parent && parent->type == T_SHELL) parent = static_cast<SHELL_SPEC *>(parent->spec)->child;
        spec = FormSpecOf(parent);
        if (!spec) return;
        page = FormCurrentPage(spec);
        ChildRealloc(page);
        INT16 i = page->count;
        page->children[i] = object;
        SetSpacedAttachment(&page->att[i], spec->spacing, object);
        page->count++;
        a = INT16(i - 1);
        b = i;
    } else {
        reference = GetCompMainObject(reference);
        INT16 i, p;
        if (!FindChild(reference, &i, &p)) return;
        parent = reference->parent;
        spec = FormSpecOf(parent);
        page = &spec->pages[p];
        ChildRealloc(page);
        OpenSlot(page, i, object);
        a = i;
        b = INT16(i + 1);
    }
    if (a != -1) LinkSides(page, a, b, spec->pref_att == 1 ? SIDE_BOTTOM : SIDE_RIGHT);

    object->parent = parent;
    if (resize)
        YObjectResize(parent, -1, -1);
    else
        YObjectResize(parent, parent->width, parent->height);
    YObjectMap(object);
}

// ---------------------------------------------------------------- removing

// Closes slot i of the page: sides that led to the child at i take over its
// own attachment on that side, so the chain closes over the gap.
static void CloseSlot(FORM_PAGE *page, INT16 i) {
    const FORM_ATT removed = page->att[i];
    page->count--;
    INT16 n = INT16(page->count - i);
    std::memmove(&page->children[i], &page->children[i + 1], std::size_t(n) * sizeof(YOBJECT));
    std::memmove(&page->att[i], &page->att[i + 1], std::size_t(n) * sizeof(FORM_ATT));
    for (INT16 k = 0; k < page->count; ++k) {
        FORM_ATT *att = &page->att[k];
        for (int side = 0; side < 4; ++side) {
            if (att->kind[side] == ATTACH_OBJECT && att->obj[side] == i) {
                att->kind[side] = removed.kind[side];
                att->off[side] = removed.off[side];
                att->obj[side] = removed.obj[side];
            }
            if (att->kind[side] == ATTACH_OBJECT && att->obj[side] > i) att->obj[side]--;
        }
    }
    if (page->selected > i) page->selected--;
    else if (page->selected == i) page->selected = -1;
}

void YDeleteObject(YOBJECT object, INT16 resize) {
    object = GetCompMainObject(object);
    INT16 i, p;
    if (!FindChild(object, &i, &p)) return;
    YObjectUnmap(object);
    object->flags &= ~ST_REALIZED;
    YOBJECT form = object->parent;
    object->parent = nullptr;

    FORM_PAGE *page = &FormSpecOf(form)->pages[p];
    bool was_selected = page->selected == i;
    CloseSlot(page, i);

    INT16 w = resize ? INT16(-1) : form->width;
    INT16 h = resize ? INT16(-1) : form->height;
    if (MappedAndRealized(form))
        YObjectResize(form, w, h);
    else
        form->flags |= ST_GEOMETRY_PENDING;

    if (was_selected) {
        YOBJECT shell = YObjectShell(form);
        if (shell && shell->type == T_SHELL) {
            YOBJECT work = static_cast<SHELL_SPEC *>(shell->spec)->work_form;
            if (work) YSelectFirstChild(work);
        }
    }
}

void YReparentObject(YOBJECT new_parent, YOBJECT object, YOBJECT reference) {
    YDeleteObject(object, 1);
    YInsertObject(new_parent, object, reference, 1);
}

// ---------------------------------------------------------------- finding and iterating

INT16 FindChild(YOBJECT object, INT16 *index, INT16 *page) {
    if (!object || object->type == T_SHELL) return 0;
    FORM_SPEC *spec = FormSpecOf(object->parent);
    if (!spec || !spec->pages) return 0;
    for (INT16 p = 0; p < spec->n_pages; ++p) {
        const FORM_PAGE *pg = &spec->pages[p];
        for (INT16 i = 0; i < pg->count; ++i) {
            if (pg->children[i] == object) {
                *index = i;
                *page = p;
                return 1;
            }
        }
    }
    return 0;
}

YOBJECT YFormGetFirstChild(YOBJECT form) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (!spec) return nullptr;
    spec->iter = 0;
    FORM_PAGE *page = FormCurrentPage(spec);
    return page->count > 0 ? page->children[0] : nullptr;
}

YOBJECT YFormGetNextChild(YOBJECT form) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (!spec) return nullptr;
    FORM_PAGE *page = FormCurrentPage(spec);
    // stays at the end once there, so it keeps answering null
    if (spec->iter < page->count) spec->iter++;
    return spec->iter < page->count ? page->children[spec->iter] : nullptr;
}

INT16 YFormGetNChildren(YOBJECT form) {
    FORM_SPEC *spec = FormSpecOf(form);
    return spec ? FormCurrentPage(spec)->count : 0;
}
