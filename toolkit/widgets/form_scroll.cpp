// Scrolled forms (a clipped content form with scroll bars in a frame),
// paged forms with their page buttons, and switching pages.
#include "widgets/form_scroll.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/object.h"
#include "core/selection.h"
#include "widgets/form.h"

// ---------------------------------------------------------------- scrolled forms

void HScrollBarPosCB(YOBJECT, INT32 pos, void *content) {
    // The bar's 32-bit position is cut to INT16; FormSetClipX then keeps it within the content,
    // which is the form registered with the bar in YCreateScrolledForm.
    FormSetClipX(static_cast<YOBJECT>(content), INT16(pos));
}

void VScrollBarPosCB(YOBJECT, INT32 pos, void *content) {
    FormSetClipY(static_cast<YOBJECT>(content), INT16(pos));
}

// Non-null only for a clipped form marked AT_COMPONENT, as YCreateScrolledForm leaves its content;
// any other form gives null.
YOBJECT ScrolledFormFrame(YOBJECT content) {
    FORM_SPEC *spec = FormSpecOf(content);
    if (!spec || !spec->clip || !(content->attrib & AT_COMPONENT)) return nullptr;
    return content->parent;
}

// Puts the bars along the content's right side and bottom, leaving the
// corner square free when there are both.
static void AttachBars(YOBJECT content, YOBJECT hsb, YOBJECT vsb) {
    if (!vsb) return;  // a lone horizontal bar keeps the frame's row chain
    YTopAttach(vsb, ATTACH_FORM, 0, nullptr);
    // The content's right side follows the vertical bar, so the content takes the width the bar
    // leaves.
    YRightAttach(content, ATTACH_OBJECT, 0, vsb);
    if (hsb) {
        YBottomAttach(vsb, ATTACH_FORM, 18, nullptr);
        YRightAttach(hsb, ATTACH_FORM, 18, nullptr);
        YBottomAttach(hsb, ATTACH_FORM, 0, nullptr);
        YBottomAttach(content, ATTACH_OBJECT, 0, hsb);
    } else {
        YBottomAttach(content, ATTACH_FORM, 0, nullptr);
        YBottomAttach(vsb, ATTACH_FORM, 0, nullptr);
    }
}

YOBJECT YCreateScrolledForm(YOBJECT parent, INT16 w, INT16 h) {
    YOBJECT frame = YCreateRowForm(parent);
    if (!frame) return nullptr;
    // The frame stays unmapped while it is built, so each YAddChild only marks the geometry
    // pending instead of resizing once per child.
    YObjectUnmap(frame);
    YFormSetSpacing(frame, 0);
    YObjectSetShadow(frame, SHADOW_ETCHED_IN, 1, 2);
    YOBJECT content = YCreateRowForm(frame);
    FormSetShadow(content, SHADOW_IN, 0, 0);
    // The full size starts equal to the visible size; a zero w or h gets no bar on that axis.
    FORM_CLIP *clip = static_cast<FORM_CLIP *>(Ycalloc(1, sizeof(FORM_CLIP)));
    clip->vis_w = clip->full_w = w;
    clip->vis_h = clip->full_h = h;
    FormSpecOf(content)->clip = clip;
    if (w > 0) content->attrib |= AT_RESIZE_W;
    if (h > 0) content->attrib |= AT_RESIZE_H;
    if (w > 0) {
        clip->hsb = YCreateScrollBar(frame, 0, w, w);
        YScrollBarSetPosCallback(clip->hsb, HScrollBarPosCB, content);
    }
    if (h > 0) {
        clip->vsb = YCreateScrollBar(frame, 1, h, h);
        YScrollBarSetPosCallback(clip->vsb, VScrollBarPosCB, content);
    }
    AttachBars(content, clip->hsb, clip->vsb);
    // Set last; ScrolledFormFrame answers only once this flag is on, and callers get the content,
    // not the frame.
    content->attrib |= AT_COMPONENT;
    YObjectMap(frame);
    // Measures the finished frame once, when mapping has shown it.
    if (MappedAndRealized(frame)) YObjectResize(frame, -1, -1);
    return content;
}

// ---------------------------------------------------------------- paged forms

YOBJECT YCreatePagedForm(YOBJECT parent, INT16 n) { return CreatePForm(parent, n, 1); }

// pref_att 1 makes YAddChild chain each new child below the one before it; 2 chains it to the
// right.
YOBJECT YCreatePagedRowForm(YOBJECT parent, INT16 n) { return CreatePForm(parent, n, 1); }

YOBJECT YCreatePagedColForm(YOBJECT parent, INT16 n) { return CreatePForm(parent, n, 2); }

YOBJECT YCreatePagedFormExt(YOBJECT parent, INT16 n) {
    // One page needs no buttons, so a plain paged form comes back without the frame.
    if (n <= 1) return CreatePForm(parent, 1, 1);
    YOBJECT frame = YCreateColForm(parent);
    FormSetShadow(frame, 0, 0, 0);
    YFormSetSpacing(frame, 0);
    YOBJECT paged = CreatePForm(frame, n, 1);
    YOBJECT column = YCreateRowForm(frame);
    YObjectSetShadow(column, SHADOW_IN, 2, 0);
    YFormSetSpacing(column, 0);
    for (INT16 key : {INT16(KEY_PAGE_UP), INT16(KEY_HOME), INT16(KEY_END), INT16(KEY_PAGE_DOWN)})
        AddPageButton(column, paged, key);
    YOBJECT page_label = YCreateLabel(column, "1", 1);
    YObjectSetResize(page_label, 0, 0);
    YTopAttach(page_label, ATTACH_NONE, 0, nullptr);
    char count[16];
    std::snprintf(count, sizeof count, "%d", int(n));
    YOBJECT count_label = YCreateLabel(column, count, 1);
    YObjectSetResize(count_label, 0, 0);
    // FormSetColor reaches the count label through this user data, and the column and frame
    // through the label's parents.
    YObjectSetUserData(page_label, count_label);
    FormSpecOf(paged)->page_label = page_label;
    return paged;
}

void YPagedFormSetActivePage(YOBJECT form, INT16 page) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (!spec || !spec->pages) return;
    if (page < 0 || page >= spec->n_pages) {
        YBeep();
        return;
    }
    if (page == spec->cur_page) return;
    // The old selection is remembered so the new page can take one if the old page had it.
    const INT16 s = FormCurrentPage(spec)->selected;
    if (s != -1) DeSelectForm(form);
    const bool shown = MappedAndRealized(form);
    // Unmapping lets the handler unrealize the old page's children, and mapping again after
    // cur_page changes realizes only the new page's.
    if (shown) YObjectUnmap(form);
    spec->cur_page = page;
    if (spec->page_label) {
        char text[16];
        // Shown 1-based: page 0 reads "1".
        std::snprintf(text, sizeof text, "%d", page + 1);
        YObjectSetText(spec->page_label, text);
    }
    if (s != -1 && FormCurrentPage(spec)->selected == -1) YSelectFirstChild(form);
    if (shown) YObjectMap(form);
}

// ---------------------------------------------------------------- page buttons

static YIMAGE PageImage(INT16 key) {
    // KEY_UP and KEY_DOWN have row images, though YCreatePagedFormExt asks only for the four page
    // keys.
    switch (CARD16(key)) {
        case KEY_HOME: return pfhome;
        case KEY_UP: return pfrowup;
        case KEY_PAGE_UP: return pfpagup;
        case KEY_END: return pfend;
        case KEY_DOWN: return pfrowdw;
        case KEY_PAGE_DOWN: return pfpagdw;
        default: return nullptr;
    }
}

void AddPageButton(YOBJECT form, YOBJECT target, INT16 key) {
    // Images load on the first button if no form creation has loaded them yet.
    if (!images_loaded) LoadFormImages();
    YIMAGE image = PageImage(key);
    // Without an image, because its file could not be read or the key has none, an empty text
    // button stands in.
    YOBJECT button = image ? YCreateDrawnPButton(form, image, nullptr, nullptr) : YCreatePButton(form, "", 1);
    if (!button) return;
    button->attrib &= CARD16(~(AT_RESIZE_W | AT_SELECTABLE));
    // The key travels as an integer in user_data; PageButtonCB reads it back.
    button->user_data = reinterpret_cast<void *>(std::intptr_t(INT32(key)));
    YPButtonSetCallback(button, PageButtonCB, target);
    YPButtonSetRepeatDelay(button, 500, 100);
    YPButtonSetMargin(button, static_cast<PBUTTON_SPEC *>(button->spec)->h_margin, 0);
}

void PageButtonCB(YOBJECT button, void *, void *data) {
    YOBJECT target = static_cast<YOBJECT>(data);
    if (!(target->flags & ST_SELECTED)) YSelectObject(target);
    // Selecting the target can run other code, so the target is checked to still exist before it
    // gets the event.
    if (!ObjectAlive(target)) return;
    YEvent event;
    std::memset(&event, 0, sizeof event);
    event.key.type = E_KEY_PRESS;
    event.key.state = 0;
    event.key.keycode = CARD16(std::intptr_t(button->user_data));
    // The synthetic key goes through FormHandler to ScrollOrPageKey: on page 1 of 3 (cur_page 0),
    // Page Down turns to page 2; on the last page it only beeps.
    YDispatchObjEvent(target, &event);
}
