// Scrolled lists: reading lines, selection and check marks, the callbacks,
// the sort order, freezing the drawing, and freeing chains of blocks.
#include <cstdlib>
#include <initializer_list>

#include "core/xlist.h"
#include "widgets/slist.h"
#include "widgets/slist_ops.h"

// ---------------------------------------------------------------- reading lines

// the one record the get operations hand out, valid until the next one
static SLIST_ITEM item_rec;

// All the get functions share one record, which the next call overwrites. A null item gives null.
static SLIST_ITEM *Describe(const XLITEM *item, INT32 index) {
    if (!item) return nullptr;
    item_rec.text = item->data;
    item_rec.value = item->value;
    item_rec.index = index;
    item_rec.selected = (item->flags & SLIST_MARK_SELECTED) ? 1 : 0;
    item_rec.checked = (item->flags & SLIST_MARK_CHECKED) ? 1 : 0;
    item_rec.event = nullptr;
    return &item_rec;
}

static XLIST *ItemsOf(YOBJECT list) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    return spec ? spec->list : nullptr;
}

// For block-fetched and skip lists this counts all the application's lines, not only the held
// ones.
INT32 YSListGetNItem(YOBJECT list) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    return spec ? spec->n_lines : 0;
}

SLIST_ITEM *YSListGetItem(YOBJECT list, const char *key) {
    XLIST *xl = ItemsOf(list);
    if (!xl || !key) return nullptr;
    INT16 index = 0;
    // Only held items are searched, and the index is the one XListSearchItem reports.
    const XLITEM *item = XListSearchItem(xl, key, &index);
    return Describe(item, index);
}

SLIST_ITEM *YSListGetFirstItem(YOBJECT list) {
    XLIST *xl = ItemsOf(list);
    return xl ? Describe(XListGetFirstItem(xl), 0) : nullptr;
}

// Goes on from the iteration that YSListGetFirstItem or an earlier call left in the item list.
SLIST_ITEM *YSListGetNextItem(YOBJECT list) {
    XLIST *xl = ItemsOf(list);
    if (!xl) return nullptr;
    INT16 index = 0;
    const XLITEM *item = XListGetNextItem(xl, &index);
    return Describe(item, index);
}

// Continues the iteration (first: starts it) to the next item whose
// selection mark is as wanted.
static SLIST_ITEM *NextMarked(YOBJECT list, bool first, bool marked) {
    XLIST *xl = ItemsOf(list);
    if (!xl) return nullptr;
    INT16 index = 0;
    // When the first item itself matches, index stays 0; otherwise it is the one that
    // XListGetNextItem reports.
    const XLITEM *item = first ? XListGetFirstItem(xl) : XListGetNextItem(xl, &index);
    while (item && ((item->flags & SLIST_MARK_SELECTED) != 0) != marked)
        item = XListGetNextItem(xl, &index);
    return Describe(item, index);
}

SLIST_ITEM *YSListGetFirstSelectedItem(YOBJECT list) { return NextMarked(list, true, true); }
SLIST_ITEM *YSListGetNextSelectedItem(YOBJECT list) { return NextMarked(list, false, true); }
SLIST_ITEM *YSListGetFirstUnselectedItem(YOBJECT list) { return NextMarked(list, true, false); }
SLIST_ITEM *YSListGetNextUnselectedItem(YOBJECT list) { return NextMarked(list, false, false); }

SLIST_ITEM *YSListGetElement(YOBJECT list, INT32 position) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    // position is absolute; a line outside the held block gives null.
    return spec ? Describe(SListLineItem(spec, position), position) : nullptr;
}

SLIST_ITEM *YSListGetSelected(YOBJECT list) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    // Describes the cursor line; null with no lines or no cursor.
    if (!spec || spec->cur_line < 0 || spec->n_lines == 0) return nullptr;
    return Describe(SListLineItem(spec, spec->cur_line), spec->cur_line);
}

// ---------------------------------------------------------------- marks

static XLITEM *FoundItem(YOBJECT list, const char *key) {
    XLIST *xl = ItemsOf(list);
    return xl && key ? XListSearchItem(xl, key, nullptr) : nullptr;
}

void YSListSelectItem(YOBJECT list, const char *key) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    XLITEM *item = FoundItem(list, key);
    if (!item) return;
    // A list with single selection takes no mark and is only repainted.
    if (spec->multi_sel) item->flags |= SLIST_MARK_SELECTED;
    SListRedraw(list);
}

void YSListSelectElement(YOBJECT list, INT32 position) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec) return;
    XLITEM *item = SListLineItem(spec, position);
    if (!item) return;
    // In single-selection mode selecting means moving the cursor there and scrolling the bar to
    // that line.
    if (spec->multi_sel) {
        item->flags |= SLIST_MARK_SELECTED;
    } else {
        spec->cur_line = position;
        if (spec->vsb) YScrollBarSetPos(spec->vsb, position);
    }
    SListRedraw(list);
}

void YSListDeselectItem(YOBJECT list, const char *key) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    // Works only on multiple-selection lists in list mode, whereas YSListDeselectElement clears
    // the mark on any list.
    if (!spec || !spec->multi_sel || spec->mode != 1) return;
    XLITEM *item = FoundItem(list, key);
    if (!item) return;
    item->flags &= ~CARD32(SLIST_MARK_SELECTED);
    SListRedraw(list);
}

void YSListDeselectElement(YOBJECT list, INT16 position) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec) return;
    XLITEM *item = SListLineItem(spec, position);
    if (!item) return;
    item->flags &= ~CARD32(SLIST_MARK_SELECTED);
    SListRedraw(list);
}

void YSListSetItemCheckStatus(YOBJECT list, const char *key, INT16 on) {
    if (!SBListSpecOf(list)) return;
    if (XLITEM *item = FoundItem(list, key)) {
        if (on)
            item->flags |= SLIST_MARK_CHECKED;
        else
            item->flags &= ~CARD32(SLIST_MARK_CHECKED);
    }
    // The list is repainted even when the key was not found.
    SListRedraw(list);
}

INT16 YSListGetItemCheckStatus(YOBJECT list, const char *key) {
    const XLITEM *item = FoundItem(list, key);
    // Returns the masked flag bit itself, not 1, when checked.
    return item ? INT16(item->flags & SLIST_MARK_CHECKED) : 0;
}

// ---------------------------------------------------------------- callbacks and order

void YSListSetCallback(YOBJECT list, YSListProc callback, void *data) {
    if (SBLIST_SPEC *spec = SBListSpecOf(list)) {
        // The activate callback runs on Enter and on a double click.
        spec->activate_cb = callback;
        spec->activate_data = data;
    }
}

void YSListSetSelectionCallback(YOBJECT list, YSListProc callback, void *data) {
    if (SBLIST_SPEC *spec = SBListSpecOf(list)) {
        spec->select_cb = callback;
        spec->select_data = data;
    }
}

void YSListSetSortCallback(YOBJECT list, YCompareProc compare) {
    // The order is kept in the item list, where AddToFullBlock and YSListDelItem also use it to
    // place lines against the block.
    if (XLIST *xl = ItemsOf(list)) xl->compare = compare;
}

// ---------------------------------------------------------------- freezing

void YSListFreeze(YOBJECT list) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec) return;
    // Drawing that checks MappedAndRealized stops, for the list and both its bars, until
    // YSListThaw.
    list->flags &= CARD16(~ST_MAPPED);
    if (spec->vsb) spec->vsb->flags &= CARD16(~ST_MAPPED);
    if (spec->hsb) spec->hsb->flags &= CARD16(~ST_MAPPED);
}

void YSListThaw(YOBJECT list) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    // Nothing is mapped again while the parent itself is unmapped.
    if (!spec || !list->parent || !(list->parent->flags & ST_MAPPED)) return;
    for (YOBJECT o : {list, spec->vsb, spec->hsb}) {
        if (!o) continue;
        o->flags |= ST_MAPPED;
        YObjectRedraw(o);
    }
}

// ---------------------------------------------------------------- blocks

void YFreeItems(void *first) {
    // Each block's first word points to the next block, and a null pointer ends the chain. Blocks
    // are released with std::free, so they must come from the C allocator.
    while (first) {
        void *next = *static_cast<void **>(first);
        std::free(first);
        first = next;
    }
}
