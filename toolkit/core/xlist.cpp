// Item lists, as kept by the scrolled list and the static text.
#include "core/xlist.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "yalo.h"

// Keeps count and every position within INT16; once count reaches this cap, both add functions
// return -1 before taking an item.
static const INT16 XLIST_MAX_COUNT = INT16_MAX;

// Used only through CompareOf, for searches on a list with no compare function; XListAddItem never
// calls it and appends instead.
static int StrCompare(const char *item_data, const char *key) { return std::strcmp(item_data, key); }

static YCompareProc CompareOf(const XLIST *list) { return list->compare ? list->compare : StrCompare; }

// Record and data area come from one block: data points just past the record, so a single free()
// releases both. Callers pass item_size + 1, and that extra byte stays 0 from Ycalloc.
XLITEM *AllocXLItem(int size) {
    if (size < 0) size = 0;
    XLITEM *item = static_cast<XLITEM *>(Ycalloc(1, sizeof(XLITEM) + std::size_t(size)));
    item->data = reinterpret_cast<char *>(item + 1);
    return item;
}

// Spares are chained onto free through a pointer to the last next field; a spares count of 0 or
// less leaves free null.
XLIST *AllocXList(INT16 item_size, INT16 spares, YCompareProc compare) {
    XLIST *list = static_cast<XLIST *>(Ycalloc(1, sizeof(XLIST)));
    list->item_size = item_size < 0 ? 0 : item_size;
    list->compare = compare;
    XLITEM **link = &list->free;
    for (INT16 i = 0; i < spares; ++i) {
        *link = AllocXLItem(list->item_size + 1);
        link = &(*link)->next;
    }
    return list;
}

static void FreeChain(XLITEM *item) {
    while (item) {
        XLITEM *next = item->next;
        std::free(item);
        item = next;
    }
}

void FreeXList(XLIST *list) {
    if (!list) return;
    FreeChain(list->head);
    FreeChain(list->free);
    std::free(list);
}

// Texts shorter than item_size end at their terminator: nothing past it is
// read, and the rest of the area (a reused spare's old text) is cleared.
// The area's last byte is never written, so it stays 0.
static void CopyData(const XLIST *list, XLITEM *item, const char *data) {
    int n = 0;
    for (; n < list->item_size && data[n]; ++n) item->data[n] = data[n];
    std::memset(item->data + n, 0, std::size_t(list->item_size - n));
}

// A reused spare keeps its old flags, value and next, so all three are set here or by LinkAfter;
// its old text is cleared by CopyData.
static XLITEM *TakeItem(XLIST *list, const char *data, std::intptr_t value) {
    XLITEM *item = list->free;
    if (item)
        list->free = item->next;
    else
        item = AllocXLItem(list->item_size + 1);
    CopyData(list, item, data);
    item->flags = 0;
    item->value = value;
    return item;
}

// Debug builds: the ends and the count agree.
static void CheckLinks(const XLIST *list) {
    assert((list->head == nullptr) == (list->count == 0));
    assert((list->head == nullptr) == (list->tail == nullptr));
    assert(!list->tail || !list->tail->next);
    (void)list;
}

// Links item after prev (null: at the head).
static void LinkAfter(XLIST *list, XLITEM *prev, XLITEM *item) {
    // link points at the head or at prev->next, so one splice covers both cases; tail moves only
    // when the new item has no successor.
    XLITEM **link = prev ? &prev->next : &list->head;
    item->next = *link;
    *link = item;
    if (!item->next) list->tail = item;
    ++list->count;
    CheckLinks(list);
}

// Unlinks item (at position, after prev) and makes it the first spare.
static void DeleteItem(XLIST *list, XLITEM *prev, XLITEM *item, INT16 position) {
    if (prev)
        prev->next = item->next;
    else
        list->head = item->next;
    // Deleting the last item moves tail back to prev, which is null when the list becomes empty,
    // keeping tail and head null together.
    if (list->tail == item) list->tail = prev;
    --list->count;
    // the iteration goes on with the successor, under its own position
    if (list->cursor == item) list->cursor = item->next;
    // Example: cursor_index is 2 and the cursor points at the item at 3. Deleting position 2 makes
    // that item position 2 and sets cursor_index to 1, so the next call reports 2. Deleting the
    // item the cursor points at (position 3) leaves the index alone, because its successor takes
    // that position.
    if (position <= list->cursor_index) --list->cursor_index;
    item->next = list->free;
    list->free = item;
    CheckLinks(list);
}

// The first item equal to key, with its predecessor and position.
static XLITEM *FindItem(XLIST *list, const char *key, XLITEM **prev, INT16 *position) {
    // prev and position are written only on a match, so callers must not read them after a null
    // result.
    YCompareProc compare = CompareOf(list);
    XLITEM *before = nullptr;
    INT16 pos = 0;
    for (XLITEM *item = list->head; item; before = item, item = item->next, ++pos) {
        if (compare(item->data, key) == 0) {
            if (prev) *prev = before;
            if (position) *position = pos;
            return item;
        }
    }
    return nullptr;
}

// The item at position (0 or less: the first), with its predecessor.
static XLITEM *FindElement(XLIST *list, INT16 position, XLITEM **prev) {
    // Past the end this returns null with before at the tail; a position of 0 or less returns the
    // head with prev null.
    XLITEM *before = nullptr;
    XLITEM *item = list->head;
    for (INT16 i = 0; item && i < position; ++i) {
        before = item;
        item = item->next;
    }
    if (prev) *prev = before;
    return item;
}

XLITEM *XListSearchItem(XLIST *list, const char *key, INT16 *index) {
    return FindItem(list, key, nullptr, index);
}

XLITEM *XListSearchElement(XLIST *list, INT16 position) { return FindElement(list, position, nullptr); }

INT16 XListAddItem(XLIST *list, const char *data, std::intptr_t value) {
    if (list->count >= XLIST_MAX_COUNT) return -1;
    XLITEM *item = TakeItem(list, data, value);
    if (!list->compare) {
        INT16 position = list->count;
        LinkAfter(list, list->tail, item);
        return position;
    }
    XLITEM *prev = nullptr;
    INT16 passed = 0;
    // Items comparing equal are passed too, so a new item follows its equals. Example: "b" into a,
    // b, c passes two items and lands at position 2. The copied text, which may be cut to
    // item_size, is what gets compared.
    for (XLITEM *at = list->head; at && list->compare(at->data, item->data) <= 0; at = at->next) {
        prev = at;
        ++passed;
    }
    LinkAfter(list, prev, item);
    return passed;
}

INT16 XListAddElement(XLIST *list, INT16 position, const char *data, std::intptr_t value) {
    if (list->count >= XLIST_MAX_COUNT) return -1;
    if (position < 0) position = 0;
    if (position > list->count) position = list->count;
    XLITEM *item = TakeItem(list, data, value);
    // A position equal to count finds the tail as predecessor, so this appends.
    XLITEM *prev = position ? FindElement(list, INT16(position - 1), nullptr) : nullptr;
    LinkAfter(list, prev, item);
    return position;
}

void XListClear(XLIST *list) {
    // The whole chain goes onto the front of the spares in one splice through tail; cursor_index
    // is left as is and is reset by XListGetFirstItem.
    if (list->tail) {
        list->tail->next = list->free;
        list->free = list->head;
    }
    list->head = list->tail = nullptr;
    list->count = 0;
    // the cursor would otherwise walk on into the spares
    list->cursor = nullptr;
}

INT16 XListDelItem(XLIST *list, const char *key) {
    XLITEM *prev;
    INT16 position;
    XLITEM *item = FindItem(list, key, &prev, &position);
    if (!item) return -1;
    DeleteItem(list, prev, item, position);
    return position;
}

INT16 XListDelElement(XLIST *list, INT16 position) {
    XLITEM *prev;
    XLITEM *item = FindElement(list, position, &prev);
    if (!item) return -1;
    // A negative position deleted the head, so the cursor bookkeeping gets 0; the result is 0 and
    // not the position.
    DeleteItem(list, prev, item, position < 0 ? 0 : position);
    return 0;
}

INT16 XListChangeItem(XLIST *list, const char *key, const char *data, std::intptr_t value) {
    INT16 position;
    XLITEM *item = FindItem(list, key, nullptr, &position);
    if (!item) return -1;
    // The item keeps its place and its flags, also in an ordered list.
    CopyData(list, item, data);
    item->value = value;
    return position;
}

INT16 XListChangeElement(XLIST *list, INT16 position, const char *data, std::intptr_t value) {
    XLITEM *item = FindElement(list, position, nullptr);
    if (!item) return -1;
    CopyData(list, item, data);
    item->value = value;
    return position;
}

XLITEM *XListGetFirstItem(XLIST *list) {
    if (!list->head) return nullptr;
    // cursor holds the next item to hand out and cursor_index the position of the last one handed
    // out.
    list->cursor = list->head->next;
    list->cursor_index = 0;
    return list->head;
}

XLITEM *XListGetNextItem(XLIST *list, INT16 *index) {
    XLITEM *r = list->cursor;
    if (r) list->cursor = r->next;
    // The index also advances past the end, so a null result comes with count as *index.
    ++list->cursor_index;
    if (index) *index = list->cursor_index;
    return r;
}
