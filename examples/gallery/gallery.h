// The widget gallery: a window with one page per widget class, a column of
// buttons that turn to the pages (also by the keys F1 to F11) and a status
// line that tells what the widgets report.
#pragma once

#include "yalo.h"

// Number of pages.
constexpr INT16 kGalleryPages = 11;

// Builds the gallery window (not yet shown); returns its shell.
YOBJECT GalleryCreate();
// The paged form holding the pages.
YOBJECT GalleryPages();
// The button of the page column that turns to page.
YOBJECT GalleryPageButton(INT16 page);
// The status line.
YOBJECT GalleryStatus();
// Turns to page (0 to kGalleryPages - 1).
void GalleryShowPage(INT16 page);
// The key that turns to page: F1 ... F11.
CARD16 GalleryPageKey(INT16 page);
// Shows text in the status line.
void GallerySay(const char *text);

// The pages (gallery_pages*.cpp), each filling the form given.
void PageLabels(YOBJECT form);
void PageButtons(YOBJECT form);
void PageToggles(YOBJECT form);
void PageEdits(YOBJECT form);
void PageMultiLine(YOBJECT form);
void PageScrollBars(YOBJECT form);
void PageForms(YOBJECT form);
void PageLists(YOBJECT form);
void PageStaticText(YOBJECT form);
void PageDialogs(YOBJECT form);
void PageHelp(YOBJECT form);
