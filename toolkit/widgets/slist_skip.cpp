// Scrolled lists: skip lists, whose items are exactly the visible lines,
// delivered by the application's line function by relative moves; and the
// head label above the lines.
#include <cstdlib>

#include "core/object.h"
#include "core/xlist.h"
#include "widgets/form_handler.h"
#include "widgets/slist.h"

// ---------------------------------------------------------------- skip lists

void SkipFetch(YOBJECT list, INT16 kind, INT32 first) {
    // Asks the application's line function for a block of lines starting at `first` and writes
    // them into the items from the list head onward. The request offers block_size lines, and the
    // function writes back how many it delivered. A negative count means failure: n_lines and the
    // display are left unchanged, although scrolled_up has already been cleared.
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec || !spec->fetch_fn) return;
    spec->scrolled_up = 0;
    SLIST_FETCH request{};
    request.kind = kind;
    request.first = first;
    request.line_len = spec->line_len;
    request.count = spec->block_size;
    request.items = spec->list->head;
    spec->fetch_fn(list, &request, spec->fetch_data);
    if (request.count < 0) return;
    // never more lines than the items can show
    spec->n_lines = request.count < spec->list->count ? request.count : spec->list->count;
    SBListExpose(list, nullptr);
}

// Links an item at the end (down) or at the start (up) of the list.
static void LinkItem(XLIST *xl, XLITEM *item, bool at_end) {
    if (at_end) {
        item->next = nullptr;
        // On an empty list the new item becomes both head and tail.
        if (xl->tail) xl->tail->next = item; else xl->head = item;
        xl->tail = item;
    } else {
        item->next = xl->head;
        xl->head = item;
        // If the list was empty, the prepended item is also the tail.
        if (!xl->tail) xl->tail = item;
    }
    ++xl->count;
}

void ScrollOneLine(YOBJECT list, INT16 dir) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec || !spec->fetch_fn || spec->n_lines <= 0) return;
    XLIST *xl = spec->list;
    // The item comes from the heap. On a failed fetch it is freed here; otherwise it goes into the
    // list.
    XLITEM *item = AllocXLItem(xl->item_size + 1);
    INT32 move;
    // Moves are relative to the line the function delivered last. After an up scroll that is the
    // top line, otherwise the bottom one. With 10 lines shown, a down scroll after an up scroll
    // moves 10 and after a down scroll moves 1; an up scroll moves -1 or -10 to match.
    if (dir > 0)
        move = spec->scrolled_up ? spec->n_lines : 1;
    else
        move = spec->scrolled_up ? -1 : -spec->n_lines;
    SLIST_FETCH request{1, move, spec->line_len, 1, item};
    spec->fetch_fn(list, &request, spec->fetch_data);
    // The list is changed only after a successful fetch, so a failure leaves the shown lines as
    // they were.
    if (request.count < 0) {
        std::free(item);
        return;
    }
    if (dir > 0) {
        // Scrolling down drops the top item, appends the new line and shifts the view by one line
        // height.
        XListDelElement(xl, 0);
        LinkItem(xl, item, true);
        spec->scrolled_up = 0;
        VMove(list, spec->line_h, 0);
    } else {
        // Scrolling up drops the last shown item, puts the new line in front and shifts the view
        // the other way.
        XListDelElement(xl, INT16(spec->n_lines - 1));
        LinkItem(xl, item, false);
        spec->scrolled_up = 1;
        VMove(list, INT16(-spec->line_h), 0);
    }
}

// ---------------------------------------------------------------- head label

void AutoSizeHeadCB(YOBJECT head, void *, void *data) {
    YOBJECT list = static_cast<YOBJECT>(data);
    // Runs on auto-size and gives the head the list's font, but only while the list still exists.
    if (ObjectAlive(list)) head->font = list->font;
}

void YSBLSetHead(YOBJECT list, const char *text) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec) return;
    // A second call only replaces the text of the existing label.
    if (spec->head) {
        YObjectSetText(spec->head, text);
        return;
    }
    spec->head = YCreateLabel(spec->head_form, text, list->font);
    YObjectSetShadow(spec->head, SHADOW_OUT, 2, 0);
    YLabelSetAlignment(spec->head, 0);
    YLabelSetMargin(spec->head, 5, 3);
    // Keeps the head's font in step with the list's each time the head is auto-sized.
    YObjectAddEventNotifyCallback(spec->head, AutoSizeHeadCB, list, E_AUTO_SIZE_MASK);
}

void YSBLHeadSetColor(YOBJECT list, YTColor bgc, YTColor fgc) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    // Does nothing until YSBLSetHead has made a head.
    if (spec && spec->head) YObjectSetColor(spec->head, bgc, fgc);
}
