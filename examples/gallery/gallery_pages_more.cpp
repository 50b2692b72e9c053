// Gallery pages: scrolled and paged forms, lists, static text, message
// dialogs and help.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gallery.h"

namespace {

// Heading has the same body as in gallery_pages.cpp; each file keeps its own copy in an anonymous
// namespace, so the two do not clash.
YOBJECT Heading(YOBJECT form, const char *text) {
    YOBJECT label = YCreateLabel(form, text, 5);
    YLabelSetAlignment(label, 0);
    return label;
}

// ---------------------------------------------------------------- lists

void ListSelectCB(YOBJECT, SLIST_ITEM *item, void *) {
    char text[96];
    // item->index is the line's number in the list, shown before its text.
    std::snprintf(text, sizeof text, "Line %d: %s", int(item->index), item->text);
    GallerySay(text);
}

void ListActivateCB(YOBJECT, SLIST_ITEM *item, void *) {
    char text[96];
    std::snprintf(text, sizeof text, "Activated: %s", item->text);
    GallerySay(text);
}

// Orders names by byte values through strcmp; of the fruit, "Apple" comes before "Banana" and
// "Plum" before "Quince".
int ByName(const char *a, const char *b) { return std::strcmp(a, b); }

// This count serves both as the number of lines given to YCreateSListClip and as the bound
// FetchLines checks.
constexpr INT32 kFetchedLines = 5000;

// The fetched list's lines are made up on request.
void FetchLines(YOBJECT, SLIST_FETCH *request, void *) {
    XLITEM *item = request->items;
    // Fills up to request->count items, stopping early if the item chain ends; item k holds line
    // request->first + k.
    for (INT32 k = 0; k < request->count && item; ++k, item = item->next) {
        const INT32 line = request->first + k;
        if (line < kFetchedLines)
            std::snprintf(item->data, std::size_t(request->line_len) + 1, "Line %05d of %d", int(line),
                          int(kFetchedLines));
        else
            item->data[0] = '\0';
    }
}

void SearchLines(YOBJECT, SLIST_SEARCH *request, void *) {
    // lines read "Line NNNNN ...": only the digits after "Line " lead anywhere
    if (std::strncmp(request->text, "Line ", 5) == 0) request->line = std::atoi(request->text + 5);
}

YOBJECT List(YOBJECT list, const char *head) {
    // Gives a list its heading and both callbacks, then returns the list, so it can wrap the
    // creation call.
    YSBLSetHead(list, head);
    YSListSetSelectionCallback(list, ListSelectCB, nullptr);
    YSListSetCallback(list, ListActivateCB, nullptr);
    return list;
}

// ---------------------------------------------------------------- dialogs

void OneButtonCB(YOBJECT, void *, void *) {
    YMessageDialog("Information", "The plot has been saved.|Nothing else happened.", " Ok ", nullptr);
    // The status line changes only after YMessageDialog returns.
    GallerySay("The information was read");
}

void ThreeButtonsCB(YOBJECT, void *, void *) {
    // The buttons are listed in the same order as answers, so r indexes that array; any value
    // outside 0 to 2 is reported as "none".
    const INT16 r = IFA("Question", "Save the changes before closing?", "Yes|No|Cancel");
    const char *answers[] = {"Yes", "No", "Cancel"};
    char text[64];
    std::snprintf(text, sizeof text, "The answer was %s", r >= 0 && r < 3 ? answers[r] : "none");
    GallerySay(text);
}

}  // namespace

void PageForms(YOBJECT form) {
    Heading(form, "Scrolled and paged forms");
    YOBJECT row = YCreateColForm(form);
    YOBJECT content = YCreateScrolledForm(row, 220, 110);
    // Eight rows of four buttons, 32 in all, with no callbacks; the longest caption, "Cell 8.4",
    // fits in 16 bytes.
    for (int r = 0; r < 8; ++r) {
        YOBJECT line = YCreateColForm(content);
        for (int c = 0; c < 4; ++c) {
            char text[16];
            std::snprintf(text, sizeof text, "Cell %d.%d", r + 1, c + 1);
            YCreatePButton(line, text, 1);
        }
    }
    YOBJECT paged = YCreatePagedFormExt(row, 3);
    const char *texts[] = {"First page\nof three", "Second page:\nthe buttons turn", "Third page,\nthe last one"};
    // As in GalleryCreate, each page is made active before its label is created, so label p lands
    // on page p; page 0 is shown at the end.
    for (INT16 p = 0; p < 3; ++p) {
        YPagedFormSetActivePage(paged, p);
        YOBJECT label = YCreateLabel(paged, texts[p], 1);
        YLabelSetMargin(label, 10, 10);
    }
    YPagedFormSetActivePage(paged, 0);
}

void PageLists(YOBJECT form) {
    Heading(form, "Lists");
    YOBJECT row = YCreateColForm(form);
    YOBJECT plain = List(YCreateSList(row, 1, 14, 8, 14), "Plain");
    const char *fruit[] = {"Pear", "Apple", "Quince", "Banana", "Cherry", "Plum", "Fig", "Grape", "Kiwi", "Lemon"};
    for (const char *f : fruit) YSListAddItem(plain, f, 0);
    YOBJECT sorted = List(YCreateSListMultiSel(row, 1, 14, 8, 14), "Sorted, marks");
    // The sort callback is set before any item is added to this list.
    YSListSetSortCallback(sorted, ByName);
    for (const char *f : fruit) YSListAddItem(sorted, f, 0);
    // Marks a line by its text; "Cherry" is one of the items just added.
    YSListSetItemCheckStatus(sorted, "Cherry", 1);
    // No items are added to this list: FetchLines makes its 5000 lines on request, and SearchLines
    // answers typing.
    List(YCreateSListClip(row, FetchLines, nullptr, SearchLines, nullptr, 1, 8, 18, 20, kFetchedLines),
         "Fetched, 5000 lines");
    YLabelSetAlignment(YCreateLabel(form, "Insert or a click marks a line in the middle list.", 0), 0);
}

void PageStaticText(YOBJECT form) {
    Heading(form, "Static text");
    // The buffer has static storage, so it stays valid after this function returns; a second call
    // would rewrite it.
    static char text[4096];
    int n = std::snprintf(text, sizeof text,
                          "A static text shows a long text that the user can only read and scroll.\n"
                          "The arrow keys move it by a line or a column; its bars scroll it too.\n"
                          "(Here the page keys turn the gallery's pages instead.)\n\n");
    // Each numbered line takes 49 bytes and the introduction about 200, so all forty lines fit in
    // 4096. The 80-byte margin only matters for a smaller buffer, where it ends the loop before
    // snprintf would cut a line.
    for (int i = 1; i <= 40 && n < int(sizeof text) - 80; ++i)
        n += std::snprintf(text + n, sizeof text - std::size_t(n), "%2d  The quick brown fox jumps over the lazy dog.\n", i);
    YCreateSText(form, text, 0, 12, 56);
}

void PageDialogs(YOBJECT form) {
    Heading(form, "Message dialogs");
    YPButtonSetCallback(YCreatePButton(form, "A message with one button", 1), OneButtonCB, nullptr);
    YPButtonSetCallback(YCreatePButton(form, "A question with three buttons", 1), ThreeButtonsCB, nullptr);
    YLabelSetAlignment(YCreateLabel(form, "The answer shows in the status line.", 0), 0);
}

void PageHelp(YOBJECT form) {
    Heading(form, "Help");
    YLabelSetAlignment(YCreateLabel(form, "Rest the pointer on a button for its popup help;\n"
                                          "the status line shows each button's help line.", 0), 0);
    YOBJECT row = YCreateColForm(form);
    struct Tip {
        const char *caption, *popup, *line;
    } tips[] = {
        {"Zoom", "Drag a box to zoom in", "Zoom: drag with the left button"},
        {"Pan", "Arrow keys move the view", "Pan: the arrow keys shift by half a view"},
        {"Lock", "Same scale on both axes", "Lock: keeps the axes in proportion"},
    };
    for (const Tip &t : tips) {
        YOBJECT b = YCreatePButton(row, t.caption, 1);
        YObjectSetPopupHelp(b, t.popup, 600, 4000);
        // GalleryStatus is valid here because GalleryCreate makes the status line before it fills
        // any page.
        YObjectSetLabelHelp(b, t.line, GalleryStatus());
    }
}
