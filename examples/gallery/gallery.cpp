// The gallery's window: the page column, the paged form and the status line.
#include "gallery.h"

#include <cstdint>
#include <cstdio>

namespace {

// the window's parts
YOBJECT pages = nullptr;
YOBJECT status = nullptr;
// Holds one button per page, indexed by page number.
YOBJECT page_buttons[kGalleryPages];

struct PageDesc {
    const char *title;
    const char *help;
    void (*fill)(YOBJECT form);
};

// Entry i is page i: its fill builds that page, its title follows "F{i+1}" on the button, and its
// help goes to the status line.
const PageDesc kPages[kGalleryPages] = {
    {"Labels", "Text in a box: alignment, margins, bevels", PageLabels},
    {"Push buttons", "Buttons that count, repeat, refuse and show images", PageButtons},
    {"Toggle buttons", "On and off, with text or images", PageToggles},
    {"Edit fields", "Text entry with character filters and validation", PageEdits},
    {"Multi-line edit", "A text of many lines with scroll bars (the page keys turn the pages)", PageMultiLine},
    {"Scroll bars", "Positions within a range", PageScrollBars},
    {"Forms", "A scrolled form and a paged form", PageForms},
    {"Lists", "Plain, sortable and fetched lists: arrows, typing (the page keys turn the pages)", PageLists},
    {"Static text", "A long read-only text: the arrows scroll it", PageStaticText},
    {"Message dialogs", "Modal questions with one or more buttons", PageDialogs},
    {"Help", "Popup help and help lines", PageHelp},
};

// The page number arrives as the callback data, an integer carried in the pointer by
// YPButtonSetCallback below.
void TurnPageCB(YOBJECT, void *, void *data) {
    GalleryShowPage(INT16(reinterpret_cast<std::intptr_t>(data)));
}

// Closing the window ends the program.
void CloseCB(YOBJECT, void *, void *) { YALOTerm(); }

}  // namespace

// Page 0 gives 0x3B00 and each page adds 0x100, up to 0x4400 for page 9; page 10 and above give
// 0x5700.
CARD16 GalleryPageKey(INT16 page) { return page < 10 ? CARD16(0x3B00 + 0x100 * page) : CARD16(0x5700); }

YOBJECT GalleryCreate() {
    YOBJECT shell = YCreateShell("YALO gallery", 0);
    YShellSetWMCloseCallback(shell, CloseCB, nullptr);
    YOBJECT body = YCreateColForm(shell);
    YOBJECT column = YCreateRowForm(body);
    YLabelSetMargin(YCreateLabel(column, "Pages", 1), 4, 2);
    pages = YCreatePagedFormExt(body, kGalleryPages);
    // The status line exists before the loop, because each button's help line and each page's
    // GallerySay target it.
    status = YCreateLabel(shell, "F1 to F11 turn the pages", 1);
    YLabelSetAlignment(status, 0);
    YObjectSetShadow(status, SHADOW_IN, 1, 0);
    YObjectSetResize(status, 1, 0);
    for (INT16 i = 0; i < kGalleryPages; ++i) {
        char caption[48];
        std::snprintf(caption, sizeof caption, "F%d %s", i + 1, kPages[i].title);
        YOBJECT b = page_buttons[i] = YCreatePButton(column, caption, 1);
        YPButtonSetAlignment(b, 0);
        YObjectSetResize(b, 1, 0);
        YPButtonSetCallback(b, TurnPageCB, reinterpret_cast<void *>(std::intptr_t(i)));
        YPButtonSetAccelerator(b, INT16(GalleryPageKey(i)));
        YObjectSetLabelHelp(b, kPages[i].help, status);
        // The fill adds its widgets to the active page, so page i is made active before
        // kPages[i].fill runs; the form is then set back to page 0.
        YPagedFormSetActivePage(pages, i);
        kPages[i].fill(pages);
    }
    YPagedFormSetActivePage(pages, 0);
    return shell;
}

YOBJECT GalleryPages() { return pages; }
YOBJECT GalleryStatus() { return status; }
// An index outside 0 to kGalleryPages - 1 gives nullptr.
YOBJECT GalleryPageButton(INT16 page) { return page >= 0 && page < kGalleryPages ? page_buttons[page] : nullptr; }

void GalleryShowPage(INT16 page) {
    YPagedFormSetActivePage(pages, page);
    // Any page number is passed to the paged form, but only a valid one has a help text to show.
    if (page >= 0 && page < kGalleryPages) GallerySay(kPages[page].help);
}

void GallerySay(const char *text) {
    // Before GalleryCreate has made the status line, this does nothing.
    if (status) YObjectSetText(status, text);
}
