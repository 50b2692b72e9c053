// Item lists: linked lists of fixed-size, always terminated data items, with
// spare items for reuse, optional ordering, search and an iteration cursor.
// Positions count from 0; data is copied up to item_size bytes or its
// terminator, whichever comes first; keys go to compare as second argument.
#pragma once

#include <cstdint>

#include "yalodefs.h"

// A zero-filled item with a data area of size bytes (negative: 0).
XLITEM *AllocXLItem(int size);
// An empty list of items of item_size bytes, with spares items ready;
// compare null appends and searches with strcmp.
XLIST *AllocXList(INT16 item_size, INT16 spares, YCompareProc compare);
// Frees the items, the spares and the list; null is ignored.
void FreeXList(XLIST *list);

// The first item whose data compares equal to key, its position in *index
// (if index is not null); null (index untouched) when there is none.
XLITEM *XListSearchItem(XLIST *list, const char *key, INT16 *index);
// The item at position (0 or less: the first); null when the list is shorter.
XLITEM *XListSearchElement(XLIST *list, INT16 position);

// Appends, or with compare inserts after the items not greater than data;
// returns the position, or -1 when the list already holds 32767 items.
INT16 XListAddItem(XLIST *list, const char *data, std::intptr_t value);
// Inserts at position (clamped to 0 .. count); returns the position, or -1
// when the list is full.
INT16 XListAddElement(XLIST *list, INT16 position, const char *data, std::intptr_t value);

// Moves every item to the spares; an iteration in progress ends.
void XListClear(XLIST *list);
// Deletes the first item equal to key; returns its former position, or -1.
INT16 XListDelItem(XLIST *list, const char *key);
// Deletes the item XListSearchElement gives; 0, or -1 when there is none.
INT16 XListDelElement(XLIST *list, INT16 position);
// Replaces data and value of the first item equal to key; its position, or -1.
INT16 XListChangeItem(XLIST *list, const char *key, const char *data, std::intptr_t value);
// Replaces data and value of the item XListSearchElement gives; returns
// position as given, or -1 when there is no such item.
INT16 XListChangeElement(XLIST *list, INT16 position, const char *data, std::intptr_t value);

// Starts an iteration: the first item, or null when the list is empty.
XLITEM *XListGetFirstItem(XLIST *list);
// The next item of the iteration (null past the end), its position in *index
// (if not null). Deleting the current item meanwhile is safe.
XLITEM *XListGetNextItem(XLIST *list, INT16 *index);
