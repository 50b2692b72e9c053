// Forms: templates, constructors, the standard images, settings, key
// callbacks, clip position and the destruction of a form's descendants.
#include "widgets/form.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/callbacks.h"
#include "core/object.h"
#include "widgets/form_handler.h"

// ---------------------------------------------------------------- templates

static OBJ_REC MakeDefaultFormObj() {
    OBJ_REC o{};
    o.type = T_FORM;
    o.flags = ST_SENSITIVE;
    o.width = 200;
    o.height = 160;
    o.shadow = SHADOW_ETCHED_OUT;
    o.in_thick = 1;
    o.out_thick = 1;
    o.handler = FormHandler;
    return o;
}

const OBJ_REC DefaultFormObj = MakeDefaultFormObj();

const FORM_SPEC DefaultFormSpec = {
    1,        // pref_att: row form
    3,        // spacing
    0,        // focus_highlight
    1,        // focus_wrap
    0,        // n_pages
    0,        // cur_page
    0,        // iter
    nullptr,  // pages
    nullptr,  // clip
    nullptr,  // focus_next
    nullptr,  // focus_prev
    nullptr,  // page_label
    nullptr,  // select_cb
    nullptr,  // select_data
    nullptr,  // key_cbs
};

const FORM_ATT DefaultFormAttachment = {
    {ATTACH_FORM, ATTACH_FORM, ATTACH_FORM, ATTACH_FORM},
    {0, 0, 0, 0},
    {-1, -1, -1, -1},
    0,
    0,
    0,
    0,
};

// ---------------------------------------------------------------- standard images

INT16 images_loaded = 0;
YIMAGE pfpagup, pfpagdw, pfhome, pfend, pfrowup, pfrowdw;
YIMAGE sbup, sbdown, sbleft, sbright;

static const struct {
    const char *file;
    YIMAGE *image;
} form_images[] = {
    {"pfpagup.bmp", &pfpagup}, {"pfpagdw.bmp", &pfpagdw}, {"pfhome.bmp", &pfhome},
    {"pfend.bmp", &pfend},     {"pfrowup.bmp", &pfrowup}, {"pfrowdw.bmp", &pfrowdw},
    {"sbup.bmp", &sbup},       {"sbdown.bmp", &sbdown},   {"sbleft.bmp", &sbleft},
    {"sbright.bmp", &sbright},
};

void LoadFormImages() {
    const char *dir = YGetSysDir();
    // the directory may be any installed path: a path that does not fit is
    // not read at all, since a cut one would name another file
    char path[1024];
    for (const auto &entry : form_images) {
        int n = std::snprintf(path, sizeof path, "%s%c%s", dir, '/', entry.file);
        *entry.image = (n > 0 && n < int(sizeof path)) ? YReadBMPFile(path) : nullptr;
        YInstallImage(*entry.image);
    }
    images_loaded = 1;
}

void YFormLoadImages() {
    if (!images_loaded && !YPaletteMode()) LoadFormImages();
}

// ---------------------------------------------------------------- constructors

FORM_SPEC *FormSpecOf(YOBJECT object) {
    return (object && object->type == T_FORM) ? static_cast<FORM_SPEC *>(object->spec) : nullptr;
}

FORM_PAGE *FormCurrentPage(FORM_SPEC *spec) { return &spec->pages[spec->cur_page]; }

INT16 FormBorder(YOBJECT form) { return INT16(form->in_thick + form->out_thick); }

YOBJECT CreatePForm(YOBJECT parent, INT16 n_pages, INT16 pref_att) {
    if (!images_loaded) LoadFormImages();
    if (n_pages < 1) n_pages = 1;  // every form has a current page
    YOBJECT form = static_cast<YOBJECT>(Ymalloc(sizeof(OBJ_REC)));
    *form = DefaultFormObj;
    FORM_SPEC *spec = static_cast<FORM_SPEC *>(Ymalloc(sizeof(FORM_SPEC)));
    *spec = DefaultFormSpec;
    spec->pages = static_cast<FORM_PAGE *>(Ycalloc(std::size_t(n_pages), sizeof(FORM_PAGE)));
    for (INT16 p = 0; p < n_pages; ++p) spec->pages[p].selected = -1;
    spec->n_pages = n_pages;
    spec->pref_att = pref_att;
    DefaultObjColor(form);
    form->spec = spec;
    YAddChild(parent, form);
    return form;
}

YOBJECT YCreateRowForm(YOBJECT parent) { return CreatePForm(parent, 1, 1); }

YOBJECT YCreateColForm(YOBJECT parent) { return CreatePForm(parent, 1, 2); }

YOBJECT YCreateClippedForm(YOBJECT parent, INT16 width, INT16 height) {
    YOBJECT form = YCreateRowForm(parent);
    // no spacing and no bevel: the content meets the edges of the window onto it
    YFormSetSpacing(form, 0);
    FormSetShadow(form, 0, 0, 0);
    FORM_CLIP *clip = static_cast<FORM_CLIP *>(Ycalloc(1, sizeof(FORM_CLIP)));
    clip->vis_w = clip->full_w = width;
    clip->vis_h = clip->full_h = height;
    FormSpecOf(form)->clip = clip;
    // the enclosing form may give more room than asked; the visible size follows
    if (width > 0) form->attrib |= AT_RESIZE_W;
    if (height > 0) form->attrib |= AT_RESIZE_H;
    return form;
}

// ---------------------------------------------------------------- settings

void YFormSetSpacing(YOBJECT form, INT16 spacing) {
    if (FORM_SPEC *spec = FormSpecOf(form)) spec->spacing = spacing;
}

void YFormSetFocusWrap(YOBJECT form, INT16 on) {
    if (FORM_SPEC *spec = FormSpecOf(form)) spec->focus_wrap = on;
}

void YFormSetFocusHighlight(YOBJECT object, INT16 on) {
    if (FORM_SPEC *spec = FormSpecOf(GetCompMainObject(object))) spec->focus_highlight = on;
}

// 1 when form2 is form1 or one of the forms that enclose it.
static bool EnclosedBy(YOBJECT form1, YOBJECT form2) {
    for (YOBJECT f = form1; f && f->type == T_FORM; f = f->parent)
        if (f == form2) return true;
    return false;
}

void YFormFocusLink(YOBJECT form1, YOBJECT form2) {
    FORM_SPEC *spec1 = FormSpecOf(form1);
    FORM_SPEC *spec2 = FormSpecOf(form2);
    if (!spec1 || !spec2) return;
    if (EnclosedBy(form1, form2) || EnclosedBy(form2, form1)) return;
    spec1->focus_next = form2;
    spec2->focus_prev = form1;
}

void YFormSetChildSelectCallback(YOBJECT form, YFormSelectProc callback, void *data) {
    if (FORM_SPEC *spec = FormSpecOf(form)) {
        spec->select_cb = callback;
        spec->select_data = data;
    }
}

void YFormAddKeyCallback(YOBJECT form, INT16 keycode, YCallbackProc callback, void *data) {
    if (form && form->type == T_SHELL) form = static_cast<SHELL_SPEC *>(form->spec)->child;
    if (FORM_SPEC *spec = FormSpecOf(form)) AddCallback(&spec->key_cbs, callback, data, CARD32(INT32(keycode)));
}

void FormSetShadow(YOBJECT form, INT16 shadow, INT16 in_thick, INT16 out_thick) {
    form->shadow = CARD8(shadow);
    form->in_thick = CARD8(in_thick);
    form->out_thick = CARD8(out_thick);
    FormExpose(form, nullptr);
}

// ---------------------------------------------------------------- clip position

// The position kept inside the content: never past its end, never below 0.
static INT16 ClampClip(INT32 pos, INT32 visible, INT32 full) {
    if (pos + visible > full) pos = full - visible;
    if (pos < 0) pos = 0;
    return INT16(pos);
}

void FormSetClipX(YOBJECT form, INT16 x) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (!spec || !spec->clip) return;
    FORM_CLIP *clip = spec->clip;
    x = ClampClip(x, clip->vis_w, clip->full_w);
    INT16 delta = INT16(x - clip->clip_x);
    clip->clip_x = x;
    HMove(form, delta, FormBorder(form));
}

void FormSetClipY(YOBJECT form, INT16 y) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (!spec || !spec->clip) return;
    FORM_CLIP *clip = spec->clip;
    y = ClampClip(y, clip->vis_h, clip->full_h);
    INT16 delta = INT16(y - clip->clip_y);
    clip->clip_y = y;
    VMove(form, delta, FormBorder(form));
}

// A scrolled form's bar is moved instead: its position callback scrolls the
// content, so bar and content never disagree.
void YFormSetClipX(YOBJECT form, INT16 x) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (spec && spec->clip && spec->clip->hsb)
        YScrollBarSetPos(spec->clip->hsb, x);
    else
        FormSetClipX(form, x);
}

void YFormSetClipY(YOBJECT form, INT16 y) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (spec && spec->clip && spec->clip->vsb)
        YScrollBarSetPos(spec->clip->vsb, y);
    else
        FormSetClipY(form, y);
}

INT16 YFormGetClipX(YOBJECT form) {
    FORM_SPEC *spec = FormSpecOf(form);
    return (spec && spec->clip) ? spec->clip->clip_x : 0;
}

INT16 YFormGetClipY(YOBJECT form) {
    FORM_SPEC *spec = FormSpecOf(form);
    return (spec && spec->clip) ? spec->clip->clip_y : 0;
}

// ---------------------------------------------------------------- destruction

void FormDestroy(YOBJECT form) {
    FORM_SPEC *spec = FormSpecOf(form);
    if (!spec || !spec->pages) return;
    for (INT16 p = 0; p < spec->n_pages; ++p) {
        FORM_PAGE *page = &spec->pages[p];
        // children before the arrays: a child form tears down its own first
        for (INT16 i = 0; i < page->count; ++i) {
            YOBJECT child = page->children[i];
            child->flags |= ST_DESTROYING;
            SendObjEvent(child, E_DESTROY);
            FreeObjectRecord(child);
        }
        page->count = 0;
        std::free(page->children);
        std::free(page->att);
        page->children = nullptr;
        page->att = nullptr;
    }
    std::free(spec->pages);
    spec->pages = nullptr;
    std::free(spec->clip);
    spec->clip = nullptr;
    FreeCallbackList(&spec->key_cbs);
}
