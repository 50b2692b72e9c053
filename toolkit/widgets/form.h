// Forms inside the toolkit: the class templates, the standard images, the
// child arrays and the helpers that the form's modules share. The public
// form operations are declared in yalo.h.
#pragma once

#include "yalo.h"

// Index of a side in the arrays of FORM_ATT; the facing side is side ^ 1.
enum { SIDE_TOP = 0, SIDE_BOTTOM = 1, SIDE_LEFT = 2, SIDE_RIGHT = 3 };

// ---------------------------------------------------------------- templates

// What a new form is copied from: type T_FORM, sensitive, 200 x 160,
// etched-out bevel 1 + 1, the form class handler.
extern const OBJ_REC DefaultFormObj;
// Row form, spacing 3, focus wrap on, no pages yet.
extern const FORM_SPEC DefaultFormSpec;
// All four sides ATTACH_FORM, offsets 0, no siblings.
extern const FORM_ATT DefaultFormAttachment;

// ---------------------------------------------------------------- standard images
// Read by the first form creation; null where a file could not be read.

extern INT16 images_loaded;
extern YIMAGE pfpagup, pfpagdw, pfhome, pfend, pfrowup, pfrowdw;  // page buttons
extern YIMAGE sbup, sbdown, sbleft, sbright;                       // scroll-bar arrows

// Reads and installs the ten standard bitmaps from the system directory and
// sets images_loaded.
void LoadFormImages();

// ---------------------------------------------------------------- forms

// A form with n_pages (at least 1) empty pages and the given pref_att, added
// to parent with YAddChild (a null parent leaves it parentless).
YOBJECT CreatePForm(YOBJECT parent, INT16 n_pages, INT16 pref_att);
// The class data of a form; null for null or any other object.
FORM_SPEC *FormSpecOf(YOBJECT object);
// The current page of a form's class data.
FORM_PAGE *FormCurrentPage(FORM_SPEC *spec);
// in_thick + out_thick: the width of the bevel inside which children lie.
INT16 FormBorder(YOBJECT form);

// Makes room in the page's arrays for one more child (grows by 4).
void ChildRealloc(FORM_PAGE *page);
// 1 and the object's index and page when its parent form holds it; 0 for
// null, a shell, a parentless object or a parent that is not a form.
INT16 FindChild(YOBJECT object, INT16 *index, INT16 *page);

// Stores the bevel as given (no normalisation) and redraws the form; the
// size is not recomputed.
void FormSetShadow(YOBJECT form, INT16 shadow, INT16 in_thick, INT16 out_thick);
// Scrolls a clipped form's content to x (kept within the content) and moves
// what is on the screen; no effect on a form without clip state.
void FormSetClipX(YOBJECT form, INT16 x);
// The same vertically.
void FormSetClipY(YOBJECT form, INT16 y);

// The form's answer to E_DESTROY: destroys and frees every child (depth
// first), then the pages, the clip state and the key callbacks. The form's
// own record and class data are freed by whoever destroys the form.
void FormDestroy(YOBJECT form);
