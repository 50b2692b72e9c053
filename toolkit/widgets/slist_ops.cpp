// Scrolled lists: the constructors of held, multiple-selection,
// block-fetched and skip lists, and adding, deleting, changing and clearing
// lines.
#include "widgets/slist_ops.h"

#include <cstdlib>
#include <cstring>

#include "core/object.h"
#include "core/xlist.h"
#include "widgets/slist.h"

// ---------------------------------------------------------------- shared helpers

XLITEM *SListLineItem(const SBLIST_SPEC *spec, INT32 line) {
    const INT32 at = line - spec->block_start;
    if (!spec->list || at < 0 || at >= spec->list->count) return nullptr;
    return XListSearchElement(spec->list, INT16(at));
}

// A null event repaints every row and column.
void SListRedraw(YOBJECT list) { SBListExpose(list, nullptr); }

void SListForgetTypeAhead(SBLIST_SPEC *spec) {
    spec->ta_item = nullptr;
    spec->ta_len = 0;
    spec->ta_index = 0;
}

static SBLIST_SPEC *NewListSpec(INT16 rows, INT16 columns, INT16 line_len) {
    // The zeroed allocation leaves bars, callbacks, counters and refetch at zero, so a list starts
    // held (refetch 0) with no cursor line set. Mode 1 is list mode.
    SBLIST_SPEC *spec = static_cast<SBLIST_SPEC *>(Ycalloc(1, sizeof(SBLIST_SPEC)));
    if (line_len < 0) line_len = 0;
    spec->mode = 1;
    spec->rows = rows;
    spec->columns = columns;
    spec->line_len = line_len;
    return spec;
}

static XLIST *EmptyLines(INT16 line_len, INT32 n) {
    // Each item gets line_len+1 bytes for the terminator. The n empty items are the slots a fetch
    // fills in.
    XLIST *list = AllocXList(INT16(line_len + 1), 0, nullptr);
    for (INT32 i = 0; i < n; ++i) XListAddItem(list, "", 0);
    return list;
}

// ---------------------------------------------------------------- constructors

YOBJECT YCreateSList(YOBJECT parent, YTFont font, INT16 line_len, INT16 rows, INT16 columns) {
    SBLIST_SPEC *spec = NewListSpec(rows, columns, line_len);
    // A held list starts with no lines, with block_start and refetch at zero, so every line is
    // kept in the items.
    spec->list = AllocXList(INT16(spec->line_len + 1), 0, nullptr);
    return CreateSBList(parent, spec, SHADOW_IN, 2, 0, font);
}

YOBJECT YCreateSListMultiSel(YOBJECT parent, YTFont font, INT16 line_len, INT16 rows, INT16 columns) {
    YOBJECT list = YCreateSList(parent, font, line_len, rows, columns);
    // The mark is set after construction, so it applies from the first press on.
    SBListSpecOf(list)->multi_sel = 1;
    return list;
}

YOBJECT YCreateSListClip(YOBJECT parent, YSListFetchProc fetch_fn, void *fetch_data,
                         YSListSearchProc search_cb, void *search_data, YTFont font, INT16 rows,
                         INT16 columns, INT16 line_len, INT32 n) {
    SBLIST_SPEC *spec = NewListSpec(rows, columns, line_len);
    spec->fetch_fn = fetch_fn;
    spec->fetch_data = fetch_data;
    // A negative count is taken as zero.
    spec->n_lines = n < 0 ? 0 : n;
    // a block holds the lines of two screens
    const INT16 row_h = INT16(YCharHeight('A', font) + 2);
    // e.g. a screen 768 high and a character 14 high give rows of 16, so 48 screen rows, a block
    // of 96 and a refetch of 48.
    spec->block_size = INT16(2 * (YGetScreenHeight() / (row_h > 0 ? row_h : 1)));
    spec->refetch = INT16(spec->block_size / 2);
    spec->search_cb = search_cb;
    spec->search_data = search_data;
    spec->list = EmptyLines(spec->line_len, spec->block_size);
    // The object does not exist yet, so the first block is fetched with a null list.
    GetNewBlock(nullptr, spec);
    return CreateSBList(parent, spec, SHADOW_IN, 2, 0, font);
}

YOBJECT YCreateSListSkip(YOBJECT parent, YSListFetchProc fetch_fn, void *fetch_data,
                         YSListSearchProc search_cb, void *search_data, YTFont font, INT16 rows,
                         INT16 columns, INT16 line_len) {
    SBLIST_SPEC *spec = NewListSpec(rows, columns, line_len);
    spec->fetch_fn = fetch_fn;
    spec->fetch_data = fetch_data;
    // A skip list holds exactly one window of lines, and page_buttons marks it as a skip list.
    spec->block_size = rows;
    spec->page_buttons = 1;
    spec->search_cb = search_cb;
    spec->search_data = search_data;
    spec->list = EmptyLines(spec->line_len, rows);
    if (fetch_fn) {
        SLIST_FETCH request{};
        request.kind = 1;
        request.first = 0;
        request.line_len = spec->line_len;
        request.count = rows;
        // The application writes into the preallocated chain of rows items, starting at the head.
        request.items = spec->list->head;
        fetch_fn(nullptr, &request, fetch_data);
        // a refusal delivers nothing; no more lines than the items can show
        spec->n_lines = request.count < 0 ? 0 : (request.count > rows ? rows : request.count);
    }
    return CreateSBList(parent, spec, SHADOW_IN, 2, 0, font);
}

// ---------------------------------------------------------------- adding lines

static int Compare(const XLIST *xl, const char *a, const char *b) {
    // Falls back to strcmp when no sort callback is set.
    return xl->compare ? xl->compare(a, b) : std::strcmp(a, b);
}

// A line added to a block-fetched list whose block is full: kept in step
// with the application's data, inserted only when it falls inside the block.
static INT16 AddToFullBlock(SBLIST_SPEC *spec, const char *data, std::intptr_t value) {
    // Without a sort order the line cannot be placed and nothing is held. A line sorting at or
    // before the head shifts block_start by one, and a line behind the tail leaves the block as it
    // is. Otherwise the tail is dropped to make room, so the block keeps its size.
    XLIST *xl = spec->list;
    if (!xl->compare || !xl->head) return -1;
    if (xl->compare(xl->head->data, data) >= 0) {
        ++spec->block_start;  // the line lies before the block
        return -1;
    }
    if (xl->compare(xl->tail->data, data) < 0) return -1;  // behind the block
    XListDelItem(xl, xl->tail->data);
    return XListAddItem(xl, data, value);
}

// What every addition ends with: the count, the bar, the cursor, a redraw.
static void AfterAdd(YOBJECT list, SBLIST_SPEC *spec) {
    // n_lines grows even when the line went to no held item, since it counts the application's
    // lines. When every line fits in the view, the bar's n is set to the count.
    ++spec->n_lines;
    SListForgetTypeAhead(spec);
    if (spec->vsb) {
        if (spec->rows >= spec->n_lines)
            static_cast<SCROLLBAR_SPEC *>(spec->vsb->spec)->n = spec->n_lines;
        YScrollBarSetMax(spec->vsb, spec->n_lines);
    }
    if (spec->cur_line == -1) spec->cur_line = 0;
    SListRedraw(list);
}

INT16 YSListAddItem(YOBJECT list, const char *data, std::intptr_t value) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec || !spec->list) return -1;
    if (!data) data = "";
    INT16 r;
    // A nonzero refetch marks a block-fetched list; a full block takes a new line only in sort
    // order.
    if (spec->refetch != 0 && spec->block_size <= spec->n_lines) {
        r = AddToFullBlock(spec, data, value);
    } else {
        // For a block-fetched list the line is still counted even when the items refused it.
        r = XListAddItem(spec->list, data, value);
        // a held list that is full has not taken the line
        if (r < 0 && !spec->fetch_fn) return -1;
    }
    AfterAdd(list, spec);
    return r;
}

INT16 YSListAddElement(YOBJECT list, INT16 position, const char *data, std::intptr_t value) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec || !spec->list) return -1;
    if (!data) data = "";
    INT16 r = -1;
    // With a full block the line is only counted, and -1 is returned.
    if (!(spec->refetch != 0 && spec->block_size <= spec->n_lines)) {
        r = XListAddElement(spec->list, position, data, value);
        if (r < 0 && !spec->fetch_fn) return -1;
    }
    AfterAdd(list, spec);
    return r;
}

// ---------------------------------------------------------------- deleting lines

// What every deletion ends with; d is the number of the deleted line, or -1
// when it is not known.
static void AfterDelete(YOBJECT list, SBLIST_SPEC *spec, INT32 d) {
    // The cursor is pulled back onto the last line; e.g. 5 lines with the cursor at 4 leave 4
    // lines with the cursor at 3. When the deleted line lay at or before the cursor, the line
    // under the cursor changed, so the application is told.
    const INT32 old_cur = spec->cur_line;
    --spec->n_lines;
    SListForgetTypeAhead(spec);
    if (old_cur >= spec->n_lines) spec->cur_line = spec->n_lines - 1;
    if (d >= 0 && old_cur >= d) {
        // the callback may destroy the list
        HoldObject(list);
        NotifySelection(list, nullptr);
        const bool alive = ObjectAlive(list);
        ReleaseObject(list);
        if (!alive) return;
    }
    // The bar's maximum never drops below 1.
    if (spec->vsb) YScrollBarSetMax(spec->vsb, spec->n_lines > 0 ? spec->n_lines : 1);
    SListRedraw(list);
}

INT16 YSListDelItem(YOBJECT list, const char *key) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec || !spec->list || !key) return -1;
    XLIST *xl = spec->list;
    INT32 d = -1;
    // In a held list the absolute number of the deleted line is known. In block-fetched lists d
    // stays -1, so no selection is reported.
    if (spec->refetch == 0) {
        const INT16 p = XListDelItem(xl, key);
        if (p == -1) return -1;
        d = p + spec->block_start;
    } else if (!xl->compare) {
        // Without a sort order the line cannot be placed, so the block steps back one line and is
        // fetched again.
        if (spec->block_start != 0) --spec->block_start;
        GetNewBlock(list, spec);
    } else if (xl->head && Compare(xl, xl->head->data, key) > 0) {
        --spec->block_start;  // the line lay before the block
    } else if (xl->tail && Compare(xl, xl->tail->data, key) >= 0) {
        if (spec->block_start + xl->count > spec->n_lines) --spec->block_start;
        if (spec->block_start < 0) spec->block_start = 0;
        GetNewBlock(list, spec);
    }
    AfterDelete(list, spec, d);
    return 0;
}

INT16 YSListDelElement(YOBJECT list, INT32 position) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec || !spec->list || position < 0 || position >= spec->n_lines) return -1;
    // For block-fetched lists a line before the block shifts it back, and one inside it makes the
    // block be fetched again. A line behind the block changes only the count.
    if (spec->fetch_fn && spec->refetch != 0) {
        if (position < spec->block_start)
            --spec->block_start;
        else if (position < spec->block_start + spec->block_size)
            GetNewBlock(list, spec);
    } else if (position >= spec->list->count || XListDelElement(spec->list, INT16(position)) < 0) {
        return -1;
    }
    AfterDelete(list, spec, position);
    return 0;
}

// ---------------------------------------------------------------- changing lines

void YSListChangeItem(YOBJECT list, const char *key, const char *data, std::intptr_t value) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec || !spec->list || !key) return;
    // p is the index among held items, so block_start is added to compare it with the cursor.
    const INT16 p = XListChangeItem(spec->list, key, data ? data : "", value);
    if (p == -1) return;
    SListRedraw(list);
    if (spec->block_start + p == spec->cur_line) NotifySelection(list, nullptr);
}

void YSListChangeElement(YOBJECT list, INT32 position, const char *data, std::intptr_t value) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec || !spec->list) return;
    // a line outside the held items is not there to change
    if (!SListLineItem(spec, position)) return;
    // Here position is absolute, so it is turned into an index within the block.
    XListChangeElement(spec->list, INT16(position - spec->block_start), data ? data : "", value);
    SListRedraw(list);
    if (position == spec->cur_line) NotifySelection(list, nullptr);
}

void YSListClear(YOBJECT list) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec || !spec->list) return;
    XListClear(spec->list);
    SListForgetTypeAhead(spec);
    spec->n_lines = 0;
    spec->first_line = 0;
    // -1 means no cursor line; the next addition sets it to 0.
    spec->cur_line = -1;
    if (spec->vsb) YScrollBarSetMax(spec->vsb, 1);
    SListRedraw(list);
    NotifySelection(list, nullptr);
}
