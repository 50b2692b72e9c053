// Item lists: ordering, search, positions, deletion, spares and iteration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/xlist.h"

namespace {

// Returns the difference of the first characters only, so "a1", "a2" and "a3" compare equal. The
// equal-items case uses this to show where an item goes when it ties with ones already in the
// list.
int FirstCharCompare(const char *item, const char *key) { return item[0] - key[0]; }

// Walks head to tail through next, so the vector gives the list's order for comparing with the
// expected one.
std::vector<std::string> Texts(const XLIST *list) {
    std::vector<std::string> texts;
    for (const XLITEM *i = list->head; i; i = i->next) texts.push_back(i->data);
    return texts;
}

class XList : public ::testing::Test {
protected:
    void TearDown() override { FreeXList(list); }
    XLIST *Make(INT16 item_size, INT16 spares = 0, YCompareProc compare = nullptr) {
        // The list is stored in the fixture so TearDown frees whatever Make built last.
        return list = AllocXList(item_size, spares, compare);
    }
    // the list's invariants: count, tail, terminated data
    void CheckShape() {
        // Every item's data holds item_size characters plus a terminator at data[item_size]. The
        // count must match the items reached through next, and tail must be the last one, or null
        // together with head when the list is empty.
        INT16 n = 0;
        const XLITEM *last = nullptr;
        for (const XLITEM *i = list->head; i; i = i->next, ++n) {
            last = i;
            EXPECT_EQ(i->data[list->item_size], '\0');
        }
        EXPECT_EQ(n, list->count);
        EXPECT_EQ(last, list->tail);
    }
    XLIST *list = nullptr;
};

// Each add returns the position the item lands at when it is added. With strcmp: "b" goes to 0,
// "a" before it to 0, "c" after both to 2, and "ab" between "a" and "b" to 1. With no compare
// function, each item is appended at the end.
TEST_F(XList, AddPlacesItemsByCompareFunction) {
    struct Case {
        const char *name;
        YCompareProc compare;
        std::vector<const char *> adds;
        std::vector<INT16> positions;
        std::vector<std::string> order;
    } cases[] = {
        {"append", nullptr, {"b", "a", "c"}, {0, 1, 2}, {"b", "a", "c"}},
        {"strcmp", std::strcmp, {"b", "a", "c", "ab"}, {0, 0, 2, 1}, {"a", "ab", "b", "c"}},
        {"equal keep order", FirstCharCompare, {"a1", "b", "a2", "a3"}, {0, 1, 1, 2}, {"a1", "a2", "a3", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The loop reuses one fixture, so the previous case's list is freed before Make replaces
        // it.
        FreeXList(list);
        Make(8, 0, c.compare);
        std::vector<INT16> positions;
        for (const char *a : c.adds) positions.push_back(XListAddItem(list, a, 0));
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(Texts(list), c.order);
        CheckShape();
    }
}

TEST_F(XList, AddElementClampsThePosition) {
    Make(8);
    struct {
        INT16 position;
        const char *text;
        INT16 placed;
    } adds[] = {{0, "m", 0}, {-3, "first", 0}, {99, "last", 2}, {1, "second", 1}, {4, "end", 4}};
    for (const auto &a : adds) EXPECT_EQ(XListAddElement(list, a.position, a.text, 0), a.placed) << a.text;
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"first", "second", "m", "last", "end"}));
    CheckShape();
}

TEST_F(XList, SearchByKeyAndByPosition) {
    Make(8);
    for (const char *t : {"zero", "one", "two", "one"}) XListAddItem(list, t, 0);
    // -7 is a marker: a miss must leave the index untouched, and a hit must overwrite it.
    INT16 index = -7;
    XLITEM *one = XListSearchItem(list, "one", &index);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(one, list->head->next);  // the first of the two equal ones
    index = -7;
    EXPECT_EQ(XListSearchItem(list, "three", &index), nullptr);
    EXPECT_EQ(index, -7);
    // A null index pointer is accepted.
    EXPECT_EQ(XListSearchItem(list, "two", nullptr), list->head->next->next);

    struct {
        INT16 position;
        const char *text;
    } at[] = {{-3, "zero"}, {0, "zero"}, {2, "two"}, {3, "one"}, {4, nullptr}, {200, nullptr}};
    for (const auto &a : at) {
        XLITEM *item = XListSearchElement(list, a.position);
        if (a.text) {
            ASSERT_NE(item, nullptr) << a.position;
            EXPECT_STREQ(item->data, a.text);
        } else {
            EXPECT_EQ(item, nullptr) << a.position;
        }
    }

    // a compare function is used for searching too
    XLIST *by_first = AllocXList(8, 0, FirstCharCompare);
    XListAddItem(by_first, "beta", 0);
    XListAddItem(by_first, "alpha", 0);
    // With a compare function, the key "b" matches "beta" by its first character. "beta" is at
    // index 1 because "alpha" was sorted before it.
    EXPECT_STREQ(XListSearchItem(by_first, "b", &index)->data, "beta");
    EXPECT_EQ(index, 1);
    FreeXList(by_first);
}

TEST_F(XList, DeleteAndChangeReturnTheirDocumentedResults) {
    Make(8);
    for (const char *t : {"a", "b", "c", "d"}) XListAddItem(list, t, 10);
    // DelItem returns the removed item's position, and -1 when no item matches. DelElement returns
    // 0 on success.
    EXPECT_EQ(XListDelItem(list, "c"), 2);
    EXPECT_EQ(XListDelItem(list, "c"), -1);
    EXPECT_EQ(XListDelElement(list, 2), 0);  // "d", the tail
    EXPECT_EQ(XListDelElement(list, 2), -1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b"}));
    CheckShape();

    // A negative position changes the head and returns the position as it was given. A position
    // past the end returns -1. Both calls replace the value along with the text.
    EXPECT_EQ(XListChangeElement(list, -3, "A", 11), -3);
    EXPECT_EQ(XListChangeElement(list, 5, "X", 0), -1);
    EXPECT_EQ(XListChangeItem(list, "b", "B", 12), 1);
    EXPECT_EQ(XListChangeItem(list, "zz", "X", 0), -1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(list->head->value, 11);
    EXPECT_EQ(list->tail->value, 12);

    // -1 is clamped to the head, as in search.
    EXPECT_EQ(XListDelElement(list, -1), 0);  // the first
    EXPECT_EQ(XListDelItem(list, "B"), 0);
    EXPECT_EQ(list->head, nullptr);
    EXPECT_EQ(list->tail, nullptr);
    CheckShape();
}

TEST_F(XList, TextsAreCutToItemSizeAndNeverReadPastTheirEnd) {
    // item_size 4 cuts longer text to "abcd".
    Make(4);
    XListAddItem(list, "abcdefgh", 0);
    EXPECT_STREQ(list->head->data, "abcd");
    // what follows a short text's terminator is not copied
    const char shorter[] = {'x', '\0', 'J', 'U', 'N', 'K'};
    XListChangeElement(list, 0, shorter, 0);
    // Five bytes are compared, the item_size data bytes plus the terminator. All four bytes after
    // "x" must be zero rather than the bytes that follow in the source.
    EXPECT_EQ(std::memcmp(list->head->data, "x\0\0\0\0", 5), 0);
    CheckShape();
}

TEST_F(XList, DeletedAndClearedItemsAreReusedBeforeAllocating) {
    // The two spares start on the free list and are used before any allocation.
    Make(8, 2);
    XLITEM *spare1 = list->free;
    XLITEM *spare2 = spare1->next;
    XListAddItem(list, "one", 1);
    XListAddItem(list, "two", 2);
    EXPECT_EQ(list->head, spare1);  // taken in the order made
    EXPECT_EQ(list->tail, spare2);
    EXPECT_EQ(list->free, nullptr);
    XListAddItem(list, "three", 3);  // allocated

    list->head->flags = 1;
    // The flag is set so that reuse can be seen clearing it. The deleted item goes back onto the
    // free list and is the next one taken.
    XListDelItem(list, "one");
    EXPECT_EQ(list->free, spare1);
    XListAddItem(list, "new", 4);
    EXPECT_EQ(list->tail, spare1);
    EXPECT_EQ(spare1->flags, 0u);
    EXPECT_EQ(spare1->value, 4);
    EXPECT_EQ(std::memcmp(spare1->data, "new\0\0\0\0\0\0", 9), 0);  // old text cleared

    std::vector<XLITEM *> before;
    for (XLITEM *i = list->head; i; i = i->next) before.push_back(i);
    // Clear moves all three items (two, three, new) to the free list. The three adds afterwards
    // must get back only those items.
    XListClear(list);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->head, nullptr);
    for (int i = 0; i < 3; ++i) XListAddItem(list, "again", 0);
    for (XLITEM *i = list->head; i; i = i->next)
        EXPECT_NE(std::find(before.begin(), before.end(), i), before.end()) << "allocated instead of reused";
    CheckShape();
}

TEST_F(XList, IterationVisitsEveryItemWithItsPosition) {
    Make(8, 0, std::strcmp);
    EXPECT_EQ(XListGetFirstItem(list), nullptr);
    for (const char *t : {"c", "a", "b"}) XListAddItem(list, t, 0);
    std::vector<std::string> seen;
    std::vector<INT16> indexes;
    INT16 index = 0;
    // GetNextItem advances index on every call, including the one that returns null.
    for (XLITEM *i = XListGetFirstItem(list); i; i = XListGetNextItem(list, &index)) {
        seen.push_back(i->data);
        indexes.push_back(index);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(indexes, (std::vector<INT16>{0, 1, 2}));
    EXPECT_EQ(index, 3);  // the call that gave null advanced too
    EXPECT_EQ(XListGetNextItem(list, &index), nullptr);
    EXPECT_EQ(index, 4);
}

TEST_F(XList, DeletingDuringIterationKeepsItemsAndPositionsRight) {
    Make(8);
    for (const char *t : {"keep0", "drop", "keep1", "drop", "drop", "keep2"}) XListAddItem(list, t, 0);
    std::vector<std::string> seen;
    INT16 index = 0;
    // After a delete, the next item takes the deleted item's position. So the walk gives keep0 at
    // 0, drop at 1 (deleted), keep1 at 1, drop at 2, drop at 2, keep2 at 2, and SearchElement
    // agrees each time.
    for (XLITEM *i = XListGetFirstItem(list); i; i = XListGetNextItem(list, &index)) {
        seen.push_back(i->data);
        EXPECT_EQ(XListSearchElement(list, index), i) << "index is not the item's position";
        if (std::strcmp(i->data, "drop") == 0) {
            EXPECT_EQ(XListDelElement(list, index), 0);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"keep0", "drop", "keep1", "drop", "drop", "keep2"}));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"keep0", "keep1", "keep2"}));

    // deleting the item the iteration would give next: it goes on after it
    XLITEM *first = XListGetFirstItem(list);
    // "keep1" is the item the iteration would give next. Once it is deleted, iteration moves on to
    // "keep2", which now sits at position 1.
    XListDelItem(list, "keep1");
    XLITEM *next = XListGetNextItem(list, &index);
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->data, "keep2");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(first, list->head);
    CheckShape();
}

TEST_F(XList, ClearingEndsAnIterationInsteadOfWalkingTheSpares) {
    Make(8);
    for (const char *t : {"a", "b", "c"}) XListAddItem(list, t, 0);
    XListGetFirstItem(list);
    XListClear(list);
    // After a clear, the iteration must end instead of following items that are now spares.
    EXPECT_EQ(XListGetNextItem(list, nullptr), nullptr);
}

TEST_F(XList, AFullListRefusesMoreItems) {
    // item_size 1 keeps each of the 32767 items small. 32767 is the largest INT16, the type that
    // positions and count use.
    Make(1);
    for (int i = 0; i < 32767; ++i) ASSERT_EQ(XListAddItem(list, "x", i), i);
    EXPECT_EQ(XListAddItem(list, "y", 0), -1);
    EXPECT_EQ(XListAddElement(list, 0, "y", 0), -1);
    EXPECT_EQ(list->count, 32767);
    // One delete makes room again, and an add at position 0 then succeeds.
    EXPECT_EQ(XListDelElement(list, 0), 0);
    EXPECT_EQ(XListAddElement(list, 0, "y", 0), 0);
    EXPECT_STREQ(list->head->data, "y");
}

}  // namespace
