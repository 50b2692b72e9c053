// Scrolled lists: the compound of forms and bars around the list object,
// fetching blocks of lines, layout, scrolling, drawing and the class handler.
#include "widgets/slist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/object.h"
#include "core/route.h"
#include "core/xlist.h"
#include "widgets/form.h"
#include "widgets/form_handler.h"

// ---------------------------------------------------------------- templates

static OBJ_REC MakeDefaultSBListObj() {
    OBJ_REC o{};
    o.type = T_SBLIST;
    o.flags = ST_SENSITIVE;
    // Resizable in both directions and selectable.
    o.attrib = AT_RESIZE_W | AT_RESIZE_H | AT_SELECTABLE;
    o.handler = SBListHandler;
    return o;
}

const OBJ_REC DefaultSBListObj = MakeDefaultSBListObj();

// A padded line; item sizes and column counts stay below it.
static constexpr int kLineBuf = 522;

SBLIST_SPEC *SBListSpecOf(YOBJECT object) {
    return (object && object->type == T_SBLIST) ? static_cast<SBLIST_SPEC *>(object->spec) : nullptr;
}

static bool Sensitive(YOBJECT o) {
    // A list counts as sensitive only with both its own and its parent flag set.
    return (o->flags & (ST_SENSITIVE | ST_PARENT_SENSITIVE)) == (ST_SENSITIVE | ST_PARENT_SENSITIVE);
}

// ---------------------------------------------------------------- construction

static YOBJECT PlainRowForm(YOBJECT parent) {
    YOBJECT f = YCreateRowForm(parent);
    YFormSetSpacing(f, 0);
    YObjectSetShadow(f, 0, 0, 0);
    return f;
}

// The right form: the vertical bar, or the page buttons of a skip list.
static void MakeRightSide(YOBJECT list, SBLIST_SPEC *spec, YOBJECT left, YOBJECT right) {
    // A skip list with page buttons gets four buttons instead of a vertical bar; a null vsb marks
    // this case elsewhere.
    if (spec->mode == 1 && spec->page_buttons) {
        spec->page_form = right;
        spec->vsb = nullptr;
        for (INT16 key : {INT16(KEY_UP), INT16(KEY_PAGE_UP), INT16(KEY_PAGE_DOWN), INT16(KEY_DOWN)})
            AddPageButton(right, list, key);
        list->attrib &= CARD16(~AT_RESIZE_H);
        YBottomAttach(left, ATTACH_NONE, 0, nullptr);
        YTopAttach(right, ATTACH_NONE, 0, nullptr);
        return;
    }
    // The vertical bar shows rows lines out of n_lines.
    spec->vsb = YCreateScrollBar(right, 1, spec->rows, spec->n_lines);
    YScrollBarSetPosCallback(spec->vsb, VScrollCB, list);
    // the bar ends level with the lines, above the horizontal bar
    if (spec->hsb) YBottomAttach(spec->vsb, ATTACH_FORM, 20, nullptr);
}

YOBJECT CreateSBList(YOBJECT parent, SBLIST_SPEC *spec, INT16 shadow, INT16 in_thick,
                     INT16 out_thick, YTFont font) {
    YOBJECT list = static_cast<YOBJECT>(Ymalloc(sizeof(OBJ_REC)));
    *list = DefaultSBListObj;
    DefaultObjColor(list);
    list->spec = spec;
    list->font = font;
    spec->line_spacing = 2;
    spec->margin = 3;
    spec->char_w = YCharWidth('A', font);
    spec->line_h = INT16(YCharHeight('A', font) + spec->line_spacing);
    const INT16 b = INT16(list->in_thick + list->out_thick);
    // e.g. rows 10, line_h 15 and bevel 2 give 154; columns 40, char_w 8, margin 3 and bevel 2
    // give width 330.
    list->height = INT16(spec->rows * spec->line_h + 2 * b);
    list->width = INT16(spec->columns * spec->char_w + 2 * spec->margin + 2 * b);

    // The frame is a column form with a left and a right row form; the left holds the clipped
    // heading form, the bevelled inner form around the list and any horizontal bar, the right the
    // vertical bar or page buttons.
    YOBJECT frame = YCreateColForm(parent);
    YFormSetSpacing(frame, 0);
    YObjectSetShadow(frame, SHADOW_ETCHED_IN, 1, 2);
    FormSpecOf(frame)->focus_highlight = 1;
    YOBJECT left = PlainRowForm(frame);
    YOBJECT right = PlainRowForm(frame);
    spec->head_form = YCreateClippedForm(left, list->width, -1);
    YObjectSetShadow(spec->head_form, 0, 0, 0);
    YOBJECT inner = YCreateRowForm(left);
    YFormSetSpacing(inner, 0);
    YObjectSetShadow(inner, shadow, in_thick, out_thick);
    YAddChild(inner, list);
    spec->hsb = nullptr;
    // A horizontal bar is made unless this is mode 1 and lines fit within the columns.
    if (spec->mode != 1 || spec->line_len > spec->columns) {
        spec->hsb = YCreateScrollBar(left, 0, spec->columns, spec->line_len);
        YScrollBarSetPosCallback(spec->hsb, HScrollCB, list);
    }
    MakeRightSide(list, spec, left, right);
    list->attrib |= AT_COMPONENT;
    inner->attrib |= AT_COMPONENT;
    left->attrib |= AT_COMPONENT;
    return list;
}

void GetNewBlock(YOBJECT list, SBLIST_SPEC *spec) {
    if (!spec->fetch_fn || !spec->list) return;
    SLIST_FETCH request{};
    request.first = spec->block_start;
    request.line_len = spec->line_len;
    // The request covers two refetch units from block_start and fills the list's own items.
    request.count = INT16(2 * spec->refetch);
    request.items = spec->list->head;
    spec->fetch_fn(list, &request, spec->fetch_data);
}

// ---------------------------------------------------------------- size and scrolling

static void AutoSize(YOBJECT list, const SBLIST_SPEC *spec) {
    // Unlike CreateSBList, the size here leaves out the bevel and adds 1 pixel, e.g. rows 10 and
    // line_h 15 give 151.
    list->height = INT16(spec->rows * spec->line_h + 1);
    list->width = INT16(spec->columns * spec->char_w + 2 * spec->margin);
}

static void Resize(YOBJECT list, SBLIST_SPEC *spec, INT16 w, INT16 h) {
    // The inverse of AutoSize: h 151 with line_h 15 gives 10 rows; negative counts are clamped to
    // 0.
    if (spec->line_h > 0) spec->rows = INT16((h - 1) / spec->line_h);
    if (spec->char_w > 0) spec->columns = INT16((w - 2 * spec->margin) / spec->char_w);
    if (spec->rows < 0) spec->rows = 0;
    if (spec->columns < 0) spec->columns = 0;
    // AutoSize then snaps the box to whole rows and columns.
    AutoSize(list, spec);
    if (spec->vsb) YScrollBarSetN(spec->vsb, spec->rows);
    if (spec->hsb) YScrollBarSetN(spec->hsb, spec->columns);
}

void HScrollCB(YOBJECT, INT32 pos, void *data) {
    YOBJECT list = static_cast<YOBJECT>(data);
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec) return;
    const INT32 old = spec->first_col;
    spec->first_col = INT16(pos);
    // The contents shift by char_w pixels per column moved, and the heading form is clipped to the
    // same offset so headings follow.
    HMove(list, INT16(spec->char_w * (pos - old)), spec->margin);
    FormSetClipX(spec->head_form, INT16(pos * spec->char_w));
}

void VScrollCB(YOBJECT, INT32 pos, void *data) {
    YOBJECT list = static_cast<YOBJECT>(data);
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec) return;
    const INT32 old = spec->first_line;
    spec->first_line = pos;
    // The pixel shift is held to the INT16 range, e.g. line_h 15 and a jump of 3000 lines gives
    // 45000, cut to 32767.
    INT32 d = INT32(spec->line_h) * (pos - old);
    if (d > 32767) d = 32767;
    if (d < -32768) d = -32768;
    VMove(list, INT16(d), 0);
}

// ---------------------------------------------------------------- drawing

YTColor LineFillColor(YOBJECT list, const XLITEM *item) {
    // Marked lines get the light or the dark colour, chosen by whether the foreground is black.
    if (!(item->flags & kLineMarked)) return list->bgc;
    return list->fgc == YBlackColor() ? list->light_c : list->dark_c;
}

YTColor LineTextColor(YOBJECT list, const XLITEM *item) {
    YTColor c = Sensitive(list) ? list->fgc : list->dark_c;
    // Checked lines flip the text to black or white.
    if (item->flags & kLineChecked) c = (c == YWhiteColor()) ? YBlackColor() : YWhiteColor();
    return c;
}

// Loads the block that holds the view when the view has left it.
static void FetchForView(YOBJECT list, SBLIST_SPEC *spec) {
    if (!spec->fetch_fn || !spec->vsb || spec->refetch <= 0) return;
    // The block is refetched when the view ends past it or starts before it, e.g. refetch 50 with
    // block 0 covering 0..99: first_line 95 and 10 rows reach 105, so block_start becomes 50.
    if (spec->first_line + spec->rows > spec->block_start + 2 * spec->refetch ||
        spec->first_line < spec->block_start) {
        spec->block_start = spec->first_line / spec->refetch * spec->refetch;
        GetNewBlock(list, spec);
    }
}

// Draws the rows r0..r1 of columns c0..c1 inside the open target.
static void DrawRows(YOBJECT list, SBLIST_SPEC *spec, INT32 r0, INT32 r1, INT32 c0, INT32 c1) {
    const INT16 x = INT16(c0 * spec->char_w + spec->margin);
    const INT16 w = INT16((c1 - c0) * spec->char_w);
    // The padded width is at least the visible columns and at most kLineBuf - 1.
    INT32 width = spec->list->item_size > spec->columns ? spec->list->item_size : spec->columns;
    if (width > kLineBuf - 1) width = kLineBuf - 1;
    const INT32 s = spec->first_col + c0;
    INT32 n = c1 - c0;
    // The drawn count is trimmed so it never reads past the padded width.
    if (s + n > width) n = width - s;
    const bool shading = spec->mode == 1 && spec->multi_sel;
    // The focus row is counted from the view's top; -1 draws no focus box.
    const INT32 focus = (spec->mode == 1 && (list->flags & ST_SELECTED)) ? spec->cur_line - spec->first_line : -1;
    // Items are looked up relative to the fetched block, not the whole list.
    XLITEM *item = XListSearchElement(spec->list, INT16(spec->first_line - spec->block_start + r0));
    char line[kLineBuf];
    for (INT32 i = r0; i <= r1 && item; ++i, item = item->next) {
        const INT16 y = INT16(i * spec->line_h);
        // Lines are padded with spaces to the full width, so short lines cover their row.
        std::snprintf(line, sizeof line, "%-*s", int(width), item->data);
        if (shading) YDrawFilledBox(list, x, INT16(y + 2), w, INT16(spec->line_h - 3), LineFillColor(list, item));
        if (n > 0)
            YDrawNText(list, x, y, w, spec->line_h, line + s, list->font, LineTextColor(list, item), 0, INT16(n));
        if (i == focus)
            YDrawSubShadow(list, 0, y, list->width, INT16(spec->line_h + 1), list->light_c, list->dark_c, 2);
    }
}

void SBListExpose(YOBJECT list, const YExposeEvent *event) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    // Without a character width or line height nothing is drawn, which also keeps the divisions
    // below off zero.
    if (!spec || !spec->list || !MappedAndRealized(list) || spec->char_w <= 0 || spec->line_h <= 0) return;
    INT32 c0 = 0, c1 = spec->columns, y0 = 0, h0 = list->height;
    if (event) {
        // The exposed strip becomes a column range rounded outward, e.g. margin 3, char_w 8, x 10
        // width 20 gives columns 0 to 4.
        const INT32 x0 = event->x > spec->margin ? event->x : spec->margin;
        INT32 x1 = event->x + event->width;
        if (x1 > list->width - spec->margin) x1 = list->width - spec->margin;
        c0 = (x0 - spec->margin) / spec->char_w;
        c1 = (x1 - spec->margin + spec->char_w - 1) / spec->char_w;
        y0 = event->y;
        h0 = event->height;
    }
    GrabDrawing(list, event);
    YDrawWindow(list);
    // Rows are cut to the visible rows and to the number of lines.
    INT32 r0 = y0 / spec->line_h, r1 = (y0 + h0) / spec->line_h;
    if (r0 < 0) r0 = 0;
    if (r1 > spec->rows - 1) r1 = spec->rows - 1;
    if (r1 > spec->n_lines - 1) r1 = spec->n_lines - 1;
    // The block holding the view is loaded before any row is drawn.
    FetchForView(list, spec);
    if (c1 > c0 && r1 >= r0) DrawRows(list, spec, r0, r1, c0, c1);
    UngrabDrawing();
}

// ---------------------------------------------------------------- reset and settings

void YSListReset(YOBJECT list) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec) return;
    // A skip list without a vertical bar resets through SkipFetch instead.
    if (!spec->vsb && spec->page_buttons) {
        SkipFetch(list, 0, 0);
        return;
    }
    if (spec->fetch_fn && spec->n_lines > 0) {
        spec->block_start = 0;
        GetNewBlock(list, spec);
    }
    spec->first_col = 0;
    spec->first_line = 0;
    if (spec->vsb) {
        SCROLLBAR_SPEC *bar = static_cast<SCROLLBAR_SPEC *>(spec->vsb->spec);
        // The bar's maximum is at least 1, and its visible count is the smaller of that and rows,
        // but never below 1.
        const INT32 m = spec->n_lines > 0 ? spec->n_lines : 1;
        bar->n = m < spec->rows ? m : spec->rows;
        if (bar->n < 1) bar->n = 1;
        bar->pos = 0;
        YScrollBarSetMax(spec->vsb, m);
    }
    if (spec->hsb) {
        static_cast<SCROLLBAR_SPEC *>(spec->hsb->spec)->pos = 0;
        YScrollBarSetMax(spec->hsb, spec->line_len);
    }
    // The headings scroll back with the contents.
    FormSetClipX(spec->head_form, 0);
    SBListExpose(list, nullptr);
}

void YSBLSetHMargin(YOBJECT list, INT16 spacing) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec) return;
    spec->line_spacing = spacing;
    // Only line_h changes here; rows is recomputed at the next resize.
    spec->line_h = INT16(YCharHeight('A', list->font) + spacing);
}

// ---------------------------------------------------------------- the handler

static void SetColor(YOBJECT list, SBLIST_SPEC *spec, YTColor bgc, YTColor fgc) {
    // Walks up through the inner, left and frame forms built by CreateSBList; the list's own
    // colours are not set here.
    YOBJECT inner = list->parent;
    YOBJECT left = inner ? inner->parent : nullptr;
    YOBJECT frame = left ? left->parent : nullptr;
    if (inner) YObjectSetColor(inner, bgc, fgc);
    if (left) YObjectSetColor(left, bgc, fgc);
    if (frame) YObjectSetColor(frame, bgc, fgc);
    if (spec->vsb) {
        YObjectSetColor(spec->vsb, bgc, fgc);
        if (spec->vsb->parent) YObjectSetColor(spec->vsb->parent, bgc, fgc);
    }
    if (spec->hsb) YObjectSetColor(spec->hsb, bgc, fgc);
    if (spec->page_form) YObjectSetColor(spec->page_form, bgc, fgc);
}

static void Destroy(SBLIST_SPEC *spec) {
    FreeXList(spec->list);
    spec->list = nullptr;
    spec->ta_item = nullptr;
    // The timeout is cleared only in mode 1.
    if (spec->mode == 1) YClearTimeout(&spec->dbl_timeout);
}

// Three lines per notch; sideways (or with Shift) three columns.
static void Wheel(YOBJECT list, SBLIST_SPEC *spec, YEvent *event) {
    bool sideways;
    const INT16 step = WheelStep(&event->mouse, &sideways);
    const CARD16 live = ST_SENSITIVE | ST_PARENT_SENSITIVE;
    if (step == 0 || (list->flags & live) != live) return;
    // The event is marked used once the list accepts the wheel, even when it has no bar or buttons
    // to move.
    event->type = 0;
    if (sideways) {
        if (spec->hsb) YScrollBarSetPos(spec->hsb, spec->first_col + 3 * step);
    } else if (spec->vsb) {
        YScrollBarSetPos(spec->vsb, spec->first_line + 3 * step);
    } else if (spec->page_buttons) {
        // Steps stop early if the list is no longer alive.
        for (int i = 0; i < 3 && ObjectAlive(list); ++i) ScrollOneLine(list, step);
    }
}

void SBListHandler(YOBJECT list, YEvent *event) {
    SBLIST_SPEC *spec = SBListSpecOf(list);
    if (!spec || !spec->list) return;  // torn down already
    switch (event->type) {
        case E_KEY_PRESS: SBListKey(list, spec, event); break;
        case E_BUTTON_PRESS: SBListPress(list, spec, event); break;
        case E_WHEEL: Wheel(list, spec, event); break;
        case E_EXPOSE: SBListExpose(list, &event->expose); break;
        case E_DESTROY: Destroy(spec); break;
        case E_AUTO_SIZE: AutoSize(list, spec); break;
        case E_RESIZE: Resize(list, spec, event->resize.width, event->resize.height); break;
        case E_SELECT: DrawFocusBox(list); break;
        case E_DESELECT:
            // ta_item, ta_len and ta_index are all reset when the list loses the selection.
            spec->ta_item = nullptr;
            spec->ta_len = 0;
            spec->ta_index = 0;
            EraseFocusBox(list);
            break;
        case E_SET_COLOR: SetColor(list, spec, event->setcolor.bgc, event->setcolor.fgc); break;
        default: break;
    }
}
