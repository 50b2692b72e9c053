// Scrolled list constructors and line operations: sorted insertion, search,
// marks, deletion around the cursor line, clearing, lines that do not
// exist, block-fetched and skip lists, and freezing.
#include <cstring>
#include <string>
#include <vector>

#include "core/xlist.h"
#include "more_fixture.h"
#include "widgets/slist.h"

namespace {

// The text is copied into a string, so a record stays valid after its line is deleted or changed.
struct Heard {
    std::string text;
    INT32 index;
};

// The selection callback; it appends each report to the vector passed as its data.
void OnSelect(YOBJECT, SLIST_ITEM *item, void *data) {
    static_cast<std::vector<Heard> *>(data)->push_back({item->text, item->index});
}

// Plain strcmp order for sorted lists.
int ByText(const char *a, const char *b) { return std::strcmp(a, b); }

class SListOpsTest : public MoreTest {
protected:
    // The sort callback is set before any line is added, so every line goes in sorted. The
    // selection callback is set after the lines, so building the list leaves heard empty.
    YOBJECT NewList(const std::vector<const char *> &lines, bool sorted = false, bool multi = false) {
        YOBJECT list = multi ? YCreateSListMultiSel(shell, 0, 20, 5, 20) : YCreateSList(shell, 0, 20, 5, 20);
        if (sorted) YSListSetSortCallback(list, ByText);
        for (const char *l : lines) YSListAddItem(list, l, 0);
        YSListSetSelectionCallback(list, OnSelect, &heard);
        return list;
    }
    // Walks with GetFirst and GetNext, which take no position; the list itself keeps the place
    // between the two calls.
    static std::vector<std::string> Lines(YOBJECT list) {
        std::vector<std::string> v;
        for (SLIST_ITEM *i = YSListGetFirstItem(list); i; i = YSListGetNextItem(list)) v.push_back(i->text);
        return v;
    }
    static SBLIST_SPEC *Spec(YOBJECT list) { return SBListSpecOf(list); }
    // Whether row r of the list shows anything but its background.
    static bool RowInked(YOBJECT list, int r) {
        // any message to the window: it is presented after it
        static int nudge = 0;
        // The x alternates between width - 2 and width - 3, so each call really moves the pointer
        // and sends the window a message, even when the last call ended at the same spot.
        MoveTo(list, list->width - 2 - (++nudge & 1), 1);
        INT16 ax, ay;
        YRECT vis;
        GetObjClip(list, &vis, &ax, &ay);
        const PlatWindow w = YShellGetWindow(list);
        // Row r starts r line heights below the list's top, at ay + r * h.
        const int h = Spec(list)->line_h, y0 = ay + r * h;
        // The background is sampled near the right end of the row's middle, away from where the
        // text starts.
        const PlatColor bg = headless_window_pixel(w, ax + list->width - 2, y0 + h / 2);
        // Scans the row minus its edge pixels, from x + 3 up to x + 39, for any pixel that differs
        // from the background.
        for (int y = y0 + 2; y < y0 + h - 1; ++y)
            for (int x = ax + 3; x < ax + 40; ++x)
                if (headless_window_pixel(w, x, y) != bg) return true;
        return false;
    }
    std::vector<Heard> heard;
};

TEST_F(SListOpsTest, NewListHasCursorZeroAndTheFirstLineSetsTheBar) {
    YOBJECT list = YCreateSList(shell, 0, 20, 5, 20);
    SBLIST_SPEC *s = Spec(list);
    EXPECT_EQ(s->cur_line, 0);
    EXPECT_EQ(s->mode, 1);
    EXPECT_EQ(s->hsb, nullptr);  // the lines fit the columns
    EXPECT_EQ(YSListGetSelected(list), nullptr);
    // The first line goes in at position 0. It becomes the selected line with its value 7, and the
    // vertical bar counts one line.
    EXPECT_EQ(YSListAddItem(list, "first", 7), 0);
    EXPECT_EQ(s->cur_line, 0);
    EXPECT_EQ(YScrollBarGetN(s->vsb), 1);
    EXPECT_EQ(YScrollBarGetMax(s->vsb), 1);
    SLIST_ITEM *sel = YSListGetSelected(list);
    ASSERT_NE(sel, nullptr);
    EXPECT_STREQ(sel->text, "first");
    EXPECT_EQ(sel->value, 7);
}

TEST_F(SListOpsTest, SortedInsertionOrder) {
    struct Case {
        std::vector<const char *> added;
        const char *next;
        INT16 position;
        std::vector<std::string> order;
    } cases[] = {
        {{"a", "c"}, "b", 1, {"a", "b", "c"}},
        {{"m", "k"}, "a", 0, {"a", "k", "m"}},
        {{"b", "a"}, "z", 2, {"a", "b", "z"}},
        {{"b", "b"}, "b", 2, {"b", "b", "b"}},  // equal lines keep their order of arrival
        {{}, "only", 0, {"only"}},
    };
    for (const Case &c : cases) {
        YOBJECT list = NewList(c.added, true);
        EXPECT_EQ(YSListAddItem(list, c.next, 0), c.position) << c.next;
        EXPECT_EQ(Lines(list), c.order) << c.next;
        EXPECT_EQ(YSListGetNItem(list), INT32(c.order.size()));
        // Each case makes a new list and destroys it before the next.
        YObjectDestroy(list);
    }
}

TEST_F(SListOpsTest, IterationGivesIndexesAndEndsWithNull) {
    YOBJECT list = NewList({"c", "a", "b"}, true);
    const char *want[] = {"a", "b", "c"};
    SLIST_ITEM *i = YSListGetFirstItem(list);
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(i, nullptr);
        EXPECT_STREQ(i->text, want[k]);
        EXPECT_EQ(i->index, k);
        // Lines reached by iteration carry no event.
        EXPECT_EQ(i->event, nullptr);
        i = YSListGetNextItem(list);
    }
    EXPECT_EQ(i, nullptr);
}

TEST_F(SListOpsTest, SearchByKeyAndPosition) {
    YOBJECT list = NewList({"apple", "banana", "cherry"});
    struct Case {
        const char *key;
        INT32 index;  // -1: not found
    } cases[] = {{"banana", 1}, {"apple", 0}, {"cherry", 2}, {"bana", -1}, {"", -1}};
    for (const Case &c : cases) {
        SLIST_ITEM *i = YSListGetItem(list, c.key);
        if (c.index < 0) {
            EXPECT_EQ(i, nullptr) << c.key;
        } else {
            ASSERT_NE(i, nullptr) << c.key;
            EXPECT_EQ(i->index, c.index);
            EXPECT_STREQ(i->text, c.key);
        }
    }
    // positions outside the lines give nothing and change nothing
    for (INT32 p : {-1, 3, 100}) {
        EXPECT_EQ(YSListGetElement(list, p), nullptr) << p;
        YSListChangeElement(list, p, "changed", 0);
        YSListSelectElement(list, p);
    }
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"apple", "banana", "cherry"}));
    EXPECT_EQ(Spec(list)->cur_line, 0);
    // Deleting at a missing position or by a missing key returns -1 and leaves the count at 3.
    EXPECT_EQ(YSListDelElement(list, 3), -1);
    EXPECT_EQ(YSListDelElement(list, -1), -1);
    EXPECT_EQ(YSListDelItem(list, "kiwi"), -1);
    EXPECT_EQ(YSListGetNItem(list), 3);
}

TEST_F(SListOpsTest, SelectionAndCheckMarks) {
    YOBJECT list = NewList({"a", "b", "c", "d"}, false, true);
    YSListSelectItem(list, "b");
    YSListSelectElement(list, 3);
    // Marking a key that is not in the list is ignored.
    YSListSelectItem(list, "nothing");
    std::vector<std::string> marked, unmarked;
    for (SLIST_ITEM *i = YSListGetFirstSelectedItem(list); i; i = YSListGetNextSelectedItem(list)) {
        marked.push_back(i->text);
        EXPECT_EQ(i->selected, 1);
    }
    // The unmarked walk yields "a" at index 0 and "c" at index 2.
    for (SLIST_ITEM *i = YSListGetFirstUnselectedItem(list); i; i = YSListGetNextUnselectedItem(list))
        unmarked.push_back(i->text + std::to_string(i->index));
    EXPECT_EQ(marked, (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(unmarked, (std::vector<std::string>{"a0", "c2"}));
    EXPECT_EQ(Spec(list)->cur_line, 0);  // marks leave the cursor alone

    YSListDeselectItem(list, "b");
    YSListDeselectElement(list, 3);
    EXPECT_EQ(YSListGetFirstSelectedItem(list), nullptr);

    YSListSetItemCheckStatus(list, "c", 1);
    // Setting status 1 reads back as 2 from the getter, while the item's checked field holds 1.
    EXPECT_EQ(YSListGetItemCheckStatus(list, "c"), 2);
    EXPECT_EQ(YSListGetElement(list, 2)->checked, 1);
    YSListSetItemCheckStatus(list, "c", 0);
    EXPECT_EQ(YSListGetItemCheckStatus(list, "c"), 0);
    // An unknown key reads as status 0.
    EXPECT_EQ(YSListGetItemCheckStatus(list, "zz"), 0);
}

TEST_F(SListOpsTest, SingleSelectionMovesTheCursorToTheTopRowWithoutCallback) {
    std::vector<const char *> lines;
    std::vector<std::string> store;
    // store keeps the strings alive, because lines holds only their c_str pointers.
    for (int i = 0; i < 20; ++i) store.push_back("line " + std::to_string(i));
    for (const std::string &s : store) lines.push_back(s.c_str());
    YOBJECT list = NewList(lines);
    Realize();
    // The selected line becomes the top row: both first_line and cur_line are 8. Selecting from
    // code calls no callback.
    YSListSelectElement(list, 8);
    EXPECT_EQ(Spec(list)->cur_line, 8);
    EXPECT_EQ(Spec(list)->first_line, 8);
    EXPECT_STREQ(YSListGetSelected(list)->text, "line 8");
    EXPECT_TRUE(heard.empty());
}

TEST_F(SListOpsTest, DeletingAroundTheCursorLine) {
    struct Case {
        INT32 cursor, deleted;
        INT32 cursor_after;
        bool called;
    } cases[] = {
        {5, 3, 5, true},    // a line above: the cursor's number stays, its line changed
        {9, 3, 8, true},    // the cursor was on the last line
        {5, 5, 5, true},    // the cursor line itself
        {2, 7, 2, false},   // below the cursor: nothing to tell
    };
    for (const Case &c : cases) {
        std::vector<std::string> store;
        std::vector<const char *> lines;
        for (int i = 0; i < 10; ++i) store.push_back("l" + std::to_string(i));
        for (const std::string &s : store) lines.push_back(s.c_str());
        YOBJECT list = NewList(lines);
        // The cursor is set in the spec directly, so no selection is reported before the deletion.
        Spec(list)->cur_line = c.cursor;
        heard.clear();
        // A successful deletion returns 0.
        EXPECT_EQ(YSListDelElement(list, c.deleted), 0);
        EXPECT_EQ(YSListGetNItem(list), 9);
        EXPECT_EQ(Spec(list)->cur_line, c.cursor_after) << c.cursor << " " << c.deleted;
        ASSERT_EQ(heard.size(), c.called ? 1u : 0u) << c.cursor << " " << c.deleted;
        if (c.called) {
            // The report names the line now under the cursor.
            EXPECT_EQ(heard[0].text, YSListGetSelected(list)->text);
        }
        EXPECT_EQ(YSListGetItem(list, store[c.deleted].c_str()), nullptr);
        YObjectDestroy(list);
    }
}

TEST_F(SListOpsTest, DeletingTheSelectedLineByKey) {
    YOBJECT list = NewList({"a", "b", "c"}, true);
    // Selecting "c" from code reports nothing, so the single report below comes from the deletion.
    YSListSelectElement(list, 2);
    EXPECT_EQ(YSListDelItem(list, "c"), 0);
    // Deleting the cursor line "c", which was last, moves the cursor to "b" at 1, and the bar's
    // maximum falls to 2.
    EXPECT_EQ(Spec(list)->cur_line, 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text, "b");
    EXPECT_EQ(heard[0].index, 1);
    EXPECT_EQ(YScrollBarGetMax(Spec(list)->vsb), 2);
}

TEST_F(SListOpsTest, ClearTellsNullAndTheNextLineTakesTheCursor) {
    YOBJECT list = NewList({"a", "b"});
    YSListClear(list);
    ASSERT_EQ(heard.size(), 1u);
    // Clearing reports once, with the text "(NULL)" and index -1, and cur_line becomes -1.
    EXPECT_EQ(heard[0].text, "(NULL)");
    EXPECT_EQ(heard[0].index, -1);
    EXPECT_EQ(Spec(list)->cur_line, -1);
    EXPECT_EQ(YSListGetNItem(list), 0);
    EXPECT_EQ(YSListGetSelected(list), nullptr);
    YSListAddItem(list, "again", 0);
    // With the cursor at -1, the next line added takes it.
    EXPECT_EQ(Spec(list)->cur_line, 0);
    EXPECT_STREQ(YSListGetSelected(list)->text, "again");
}

TEST_F(SListOpsTest, ChangingTheCursorLineTellsTheNewText) {
    YOBJECT list = NewList({"a", "b", "c"});
    YSListSelectElement(list, 1);
    // Changing the cursor line reports its new text. Changing "c", which is not under the cursor,
    // reports nothing, so there is a single report.
    YSListChangeElement(list, 1, "bee", 2);
    YSListChangeItem(list, "c", "sea", 3);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text, "bee");
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "bee", "sea"}));
    EXPECT_EQ(YSListGetElement(list, 2)->value, 3);
}

TEST_F(SListOpsTest, AFullListRefusesALineWithoutCountingIt) {
    YOBJECT list = YCreateSList(shell, 0, 4, 5, 20);
    // Frozen, so the 32767 additions below draw nothing.
    YSListFreeze(list);
    for (int i = 0; i < 32767; ++i) ASSERT_GE(YSListAddItem(list, "x", 0), 0);
    // Positions are INT16, so the list stops at 32767 lines. Both add forms then return -1 and
    // leave the count unchanged.
    EXPECT_EQ(YSListAddItem(list, "y", 0), -1);
    EXPECT_EQ(YSListAddElement(list, 0, "y", 0), -1);
    EXPECT_EQ(YSListGetNItem(list), 32767);
    EXPECT_EQ(YSListGetElement(list, 32766)->index, 32766);
}

TEST_F(SListOpsTest, FrozenListDrawsNothingUntilThawed) {
    YOBJECT list = NewList({"a"});
    Realize();
    YSListFreeze(list);
    // Freezing unmaps the list and its bar, but the pixels already drawn for row 0 stay.
    EXPECT_FALSE(list->flags & ST_MAPPED);
    EXPECT_FALSE(Spec(list)->vsb->flags & ST_MAPPED);
    EXPECT_TRUE(RowInked(list, 0));
    for (int i = 0; i < 50; ++i) YSListAddItem(list, "more", 0);
    YLoopWhileEvents(0);
    // Lines added while frozen are counted but not drawn.
    EXPECT_FALSE(RowInked(list, 1));
    YSListThaw(list);
    YLoopWhileEvents(0);
    EXPECT_TRUE(list->flags & ST_MAPPED);
    EXPECT_TRUE(Spec(list)->vsb->flags & ST_MAPPED);
    // Thawing maps the list and its bar again and draws the new rows.
    EXPECT_TRUE(RowInked(list, 1));
}

// ---------------------------------------------------------------- fetched lists

struct Numbers {
    // The source's total line count, the number of fetch requests made, and for FetchSkip a flag
    // that makes every request fail.
    INT32 total = 1000;
    INT32 pos = 0;       // skip lists: the line delivered last
    int requests = 0;
    bool refuse = false;
};

// Fills up to count items from line first onward and stops early if the item chain ends. snprintf
// is limited to line_len + 1 bytes; for example, first = 500 and k = 5 gives "n00505".
void FetchBlock(YOBJECT, SLIST_FETCH *r, void *data) {
    Numbers *n = static_cast<Numbers *>(data);
    ++n->requests;
    XLITEM *item = r->items;
    for (INT32 k = 0; k < r->count && item; ++k, item = item->next)
        std::snprintf(item->data, std::size_t(r->line_len) + 1, "n%05d", int(r->first + k));
}

// Answers a skip request, or sets count to -1 when refusing.
void FetchSkip(YOBJECT, SLIST_FETCH *r, void *data) {
    Numbers *n = static_cast<Numbers *>(data);
    ++n->requests;
    if (n->refuse) {
        r->count = -1;
        return;
    }
    // kind 0 counts from the first line, kind 2 from past the last line (first is then negative),
    // and any other kind from the line delivered last.
    INT32 start = r->kind == 0 ? r->first : (r->kind == 2 ? n->total + r->first : n->pos + r->first);
    if (start < 0) start = 0;
    INT16 got = 0;
    XLITEM *item = r->items;
    for (; got < r->count && item && start + got < n->total; ++got, item = item->next)
        std::snprintf(item->data, std::size_t(r->line_len) + 1, "s%05d", int(start + got));
    // pos is the last line delivered, which is the origin of the next relative request. For total
    // = 3 and a kind-0 request for 8 lines, 3 lines come back and pos becomes 2.
    n->pos = start + got - 1;
    // count becomes the number of lines actually delivered.
    r->count = got;
}

TEST_F(SListOpsTest, BlockFetchedListHoldsTwoScreensAndFollowsTheView) {
    Numbers data;
    YOBJECT list = YCreateSListClip(shell, FetchBlock, &data, nullptr, nullptr, 0, 10, 20, 8, data.total);
    SBLIST_SPEC *s = Spec(list);
    // The block is two screens' worth of lines, each line the character height plus 2. A new block
    // is fetched at half that distance.
    const INT16 block = INT16(2 * (YGetScreenHeight() / (YCharHeight('A', 0) + 2)));
    EXPECT_EQ(s->block_size, block);
    EXPECT_EQ(s->refetch, block / 2);
    EXPECT_EQ(s->list->count, block);
    EXPECT_EQ(YSListGetNItem(list), 1000);
    EXPECT_STREQ(YSListGetElement(list, 0)->text, "n00000");
    // Lines past the first block are counted in the total but are not held in memory.
    EXPECT_EQ(YSListGetElement(list, block), nullptr);  // not held
    Realize();
    YScrollBarSetPos(s->vsb, 500);
    YObjectRedraw(list);
    EXPECT_LE(s->block_start, 500);
    EXPECT_GE(s->block_start + block, 510);
    ASSERT_NE(YSListGetElement(list, 505), nullptr);
    EXPECT_STREQ(YSListGetElement(list, 505)->text, "n00505");
    EXPECT_EQ(s->list->count, block);  // never more than a block in memory
}

TEST_F(SListOpsTest, BlockFetchedListKeepsItsBlockInStepWithTheData) {
    Numbers data;
    YOBJECT list = YCreateSListClip(shell, FetchBlock, &data, nullptr, nullptr, 0, 10, 20, 8, data.total);
    YSListSetSortCallback(list, ByText);
    SBLIST_SPEC *s = Spec(list);
    const INT16 block = s->block_size;
    // The block's second-to-last line before any change. An insertion inside the block must drop
    // the last line and leave this one as the tail.
    const std::string second_last = XListSearchElement(s->list, INT16(block - 2))->data;
    struct Case {
        const char *line;
        bool add;
        INT16 result;
        INT32 block_start;
        int requests;  // new block requests made
    } cases[] = {
        {"a", true, -1, 1, 0},          // sorts before the block: the block moves down one line
        {"z", true, -1, 1, 0},          // behind the block: only counted
        {"n00005x", true, 6, 1, 0},     // inside: inserted, the block's last line dropped
        {"a", false, 0, 0, 0},          // deleted before the block
        {"n00003", false, 0, 0, 1},     // deleted inside: the block is fetched anew
        {"z", false, 0, 0, 0},          // deleted behind the block
    };
    INT32 lines = YSListGetNItem(list);
    for (const Case &c : cases) {
        const int before = data.requests;
        const INT16 r = c.add ? YSListAddItem(list, c.line, 0) : YSListDelItem(list, c.line);
        // lines tracks the expected total: one more for each addition, one fewer for each
        // deletion.
        lines += c.add ? 1 : -1;
        EXPECT_EQ(r, c.result) << c.line;
        EXPECT_EQ(YSListGetNItem(list), lines) << c.line;
        EXPECT_EQ(s->block_start, c.block_start) << c.line;
        EXPECT_EQ(data.requests - before, c.requests) << c.line;
        EXPECT_EQ(s->list->count, block) << c.line;  // never more than a block in memory
        if (std::strcmp(c.line, "n00005x") == 0) {
            // block_start + 6 is 7, the overall position of the inserted line.
            EXPECT_STREQ(YSListGetElement(list, s->block_start + 6)->text, "n00005x");
            EXPECT_EQ(s->list->tail->data, second_last);
        }
    }
}

TEST_F(SListOpsTest, SkipListDeliversTheFirstLinesOrNothing) {
    Numbers data;
    data.total = 3;
    YOBJECT list = YCreateSListSkip(shell, FetchSkip, &data, nullptr, nullptr, 0, 5, 20, 8);
    // A skip list has no vertical bar; the first request yields all three lines.
    EXPECT_EQ(Spec(list)->vsb, nullptr);
    EXPECT_EQ(YSListGetNItem(list), 3);
    EXPECT_STREQ(YSListGetElement(list, 2)->text, "s00002");

    Numbers refusing;
    refusing.refuse = true;
    // Every request to this source is refused.
    YOBJECT empty = YCreateSListSkip(shell, FetchSkip, &refusing, nullptr, nullptr, 0, 5, 20, 8);
    EXPECT_EQ(YSListGetNItem(empty), 0);  // a refusal is no negative count of lines
    Realize();
    // Even a Down key sent after realizing leaves the refused list empty.
    Key("Down");
    EXPECT_EQ(YSListGetNItem(empty), 0);
}

}  // namespace
