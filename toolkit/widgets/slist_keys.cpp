// Scrolled lists: keys in static and list mode, and the type-ahead search
// by the first letters of a line.
#include <cstring>

#include "core/object.h"
#include "core/selection.h"
#include "core/xlist.h"
#include "widgets/slist.h"

// Longest prefix matched: the prefix buffer holds 32 characters.
static constexpr INT16 kTypeAheadMax = 30;

// A skip list has page buttons and no vertical bar; its lines come only from SkipFetch.
static bool IsSkipList(const SBLIST_SPEC *spec) { return !spec->vsb && spec->page_buttons; }

static void VTo(SBLIST_SPEC *spec, INT32 pos) {
    // Without a bar nothing scrolls, so callers that rely on first_line or block_start changing
    // see the old values.
    if (spec->vsb) YScrollBarSetPos(spec->vsb, pos);
}

static INT16 LeadingBlanks(const char *text) {
    // Counts the spaces that open a line, capped at kTypeAheadMax, so that the first typed letter
    // is matched after the indentation; e.g. "  Cat" gives 2.
    INT16 n = 0;
    while (text[n] == ' ' && n < kTypeAheadMax) ++n;
    return n;
}

// ---------------------------------------------------------------- type-ahead

// Lines not held (block-fetched and skip lists): the application's search
// function finds where to go on when the prefix lies outside the items held.
static void SearchOutside(YOBJECT list, SBLIST_SPEC *spec, XLITEM *start, char ch) {
    // This prefix is built as in TypeAhead. On the first letter it is the head's leading blanks
    // plus ch, e.g. "  " and 'd' give "  d". Later it is the ta_len matched characters of start
    // plus ch. If the prefix falls between head and tail under strcmp, the held items are searched
    // and the application is not asked.
    XLIST *xl = spec->list;
    char prefix[32];
    INT16 len = spec->ta_len == 0 ? LeadingBlanks(xl->head->data) : spec->ta_len;
    const INT16 avail = INT16(std::strlen(start->data));
    if (spec->ta_len != 0 && len > avail) len = avail;
    std::memcpy(prefix, spec->ta_len == 0 ? xl->head->data : start->data, std::size_t(len));
    prefix[len] = ch;
    prefix[len + 1] = 0;
    if (std::strcmp(prefix, xl->head->data) >= 0 && std::strcmp(prefix, xl->tail->data) <= 0) return;
    SLIST_SEARCH request{-1, prefix};
    spec->search_cb(list, &request, spec->search_data);
    // The application leaves line at -1 when it finds nothing; the type-ahead state then stays as
    // it was.
    if (request.line < 0) return;
    if (IsSkipList(spec)) {
        SkipFetch(list, 1, 0);
        spec->ta_index = 0;
        spec->ta_item = spec->list->head;
    } else {
        // Scrolling can fetch a new block, so the index is worked out against block_start as it is
        // after the scroll.
        VTo(spec, request.line);
        spec->ta_index = INT16(request.line - spec->block_start);
        spec->ta_item = XListSearchElement(spec->list, spec->ta_index);
    }
}

static void TypeAhead(YOBJECT list, SBLIST_SPEC *spec, char ch) {
    // At 30 matched characters the prefix buffer is full, so further letters only beep.
    if (spec->ta_len >= kTypeAheadMax) {
        YBeep();
        return;
    }
    // SearchOutside may move ta_item, so start is read again afterwards.
    if (spec->search_cb) SearchOutside(list, spec, spec->ta_item ? spec->ta_item : spec->list->head, ch);
    XLITEM *start = spec->ta_item ? spec->ta_item : spec->list->head;
    if (!start) return;
    INT16 len = spec->ta_len == 0 ? LeadingBlanks(start->data) : spec->ta_len;
    const INT16 avail = INT16(std::strlen(start->data));
    if (len > avail) len = avail;
    char prefix[32];
    std::memcpy(prefix, start->data, std::size_t(len));
    prefix[len] = ch;
    prefix[len + 1] = 0;
    const std::size_t m = std::size_t(len) + 1;
    INT16 k = 0;
    XLITEM *item = start;
    // The search goes forward from the last match, counting steps in k. It stops at the first item
    // not below the prefix over len+1 characters. If that item does not equal the prefix, the key
    // beeps and the state is unchanged.
    while (item && std::strncmp(item->data, prefix, m) < 0) {
        item = item->next;
        ++k;
    }
    if (!item || std::strncmp(item->data, prefix, m) != 0) {
        YBeep();
        return;
    }
    // e.g. a match at ta_index 4, found 2 items further on, gives index 6 and cur_line
    // block_start+6. ta_len grows by one, so "b", "be", "bel" narrow step by step.
    spec->ta_index = INT16(spec->ta_index + k);
    spec->ta_len = CARD8(len + 1);
    spec->ta_item = item;
    spec->cur_line = spec->block_start + spec->ta_index;
    // A match outside the view is scrolled to the top. If that scroll loads another block, the
    // match is found again by its absolute line.
    if (spec->cur_line < spec->first_line || spec->cur_line >= spec->first_line + spec->rows) {
        const INT32 block = spec->block_start;
        VTo(spec, spec->cur_line);
        if (spec->block_start != block) {
            spec->ta_index = INT16(spec->cur_line - spec->block_start);
            spec->ta_item = XListSearchElement(spec->list, spec->ta_index);
        }
    }
}

// ---------------------------------------------------------------- keys

// The scrolling keys of both modes; list mode also moves the cursor line.
static void MoveKey(YOBJECT list, SBLIST_SPEC *spec, CARD16 key) {
    const bool lm = spec->mode == 1, skip = IsSkipList(spec);
    switch (key) {
        case KEY_HOME:
            if (lm) spec->cur_line = 0;
            if (skip) SkipFetch(list, 0, 0); else VTo(spec, 0);
            break;
        case KEY_END:
            // After the scroll the cursor goes to the top visible line, not the last line.
            if (skip) SkipFetch(list, 2, -spec->block_size); else VTo(spec, spec->n_lines - spec->rows);
            if (lm) spec->cur_line = spec->first_line;
            break;
        case KEY_PAGE_UP:
            if (skip) SkipFetch(list, 1, 2 - 2 * spec->block_size);
            else VTo(spec, spec->first_line - (spec->rows - 1));
            if (lm) spec->cur_line = spec->first_line;
            break;
        case KEY_PAGE_DOWN:
            if (skip) {
                // A skip list pages forward only when its window is full (rows equal to n_lines).
                if (spec->rows == spec->n_lines) SkipFetch(list, 1, 0);
            } else {
                VTo(spec, spec->first_line + spec->rows - 1);
            }
            if (lm) spec->cur_line = spec->first_line;
            break;
        case KEY_LEFT:
            if (spec->hsb) YScrollBarSetPos(spec->hsb, spec->first_col - 1);
            break;
        case KEY_RIGHT:
            if (spec->hsb) YScrollBarSetPos(spec->hsb, spec->first_col + 1);
            break;
        case KEY_UP:
            if (!lm) {
                VTo(spec, spec->first_line - 1);
            } else if (spec->cur_line <= 0) {
                if (skip) ScrollOneLine(list, -1);
            } else if (--spec->cur_line < spec->first_line) {
                VTo(spec, spec->cur_line);
            }
            break;
        case KEY_DOWN:
            if (!lm) {
                VTo(spec, spec->first_line + 1);
            } else if (spec->n_lines == 0 || spec->cur_line >= spec->n_lines - 1) {
                // A skip list scrolls down only when it holds a full block, that is, when more
                // lines may follow.
                if (skip && spec->block_size == spec->n_lines) ScrollOneLine(list, +1);
            } else if (++spec->cur_line >= spec->first_line + spec->rows) {
                // The cursor becomes the bottom visible row; e.g. cur_line 20 and rows 10 scroll
                // to 11.
                VTo(spec, spec->cur_line - spec->rows + 1);
            }
            break;
        default: break;
    }
}

void SBListKey(YOBJECT list, SBLIST_SPEC *spec, YEvent *event) {
    const CARD16 key = event->key.keycode;
    // In static mode Tab leaves the list and every other key only scrolls.
    if (spec->mode != 1) {
        if (key == KEY_TAB) TabToCousin(list->parent, event->key.state); else MoveKey(list, spec, key);
        return;
    }
    if (key == KEY_ENTER) {
        ActivateLine(list);
        return;
    }
    if (key == KEY_INSERT && spec->multi_sel) {
        ToggleLine(list, spec->cur_line);
        NotifySelection(list, event);
        return;
    }
    const INT32 old = spec->cur_line;
    const bool had_selection = list->flags & ST_SELECTED;
    // The frame is erased before any key can move the cursor, and it is drawn again at the end
    // only if it was shown before.
    EraseFocusBox(list);
    const CARD16 low = key & 0xFF;
    bool keep = false;
    if (key == KEY_BACKSPACE) {
        // Backspace shortens the matched prefix by one and keeps the type-ahead position.
        if (spec->ta_len > 0) {
            --spec->ta_len;
            keep = true;
        }
    } else if (key == KEY_TAB) {
        // Moving focus can destroy the list, so it is held across the call and checked afterwards.
        // The frame is not drawn again after Tab.
        HoldObject(list);
        TabToCousin(list->parent, event->key.state);
        const bool alive = ObjectAlive(list);
        ReleaseObject(list);
        if (!alive) return;
    } else if (low >= 32 && low <= 126) {
        if (spec->list->head) {
            TypeAhead(list, spec, char(low));
            keep = true;
        }
    } else {
        MoveKey(list, spec, key);
    }
    // Any key other than a type-ahead letter or Backspace forgets the prefix. The application is
    // told only when the cursor really moved.
    if (!keep) {
        spec->ta_item = nullptr;
        spec->ta_len = 0;
        spec->ta_index = 0;
        if (spec->cur_line != old) {
            NotifySelection(list, event);
            if (!ObjectAlive(list)) return;
        }
    }
    if (had_selection && key != KEY_TAB) DrawFocusBox(list);
}
