// Labels: lines of text in a box, their natural size and their drawing.
#include "widgets/label.h"

#include <cstdlib>
#include <cstring>

#include "core/object.h"

// ---------------------------------------------------------------- templates

static OBJ_REC MakeDefaultLabelObj() {
    // Value-initialised, so every field not set below starts at zero; YCreateLabel copies this
    // whole record into each new label.
    OBJ_REC o{};
    o.type = T_LABEL;
    o.attrib = AT_RESIZE_W;
    o.handler = LabelHandler;
    return o;
}

const OBJ_REC DefaultLabelObj = MakeDefaultLabelObj();

const LABEL_SPEC DefaultLabelSpec = {
    nullptr,  // text
    3,        // h_margin
    2,        // v_margin
    2,        // h_spacing
    2,        // alignment: centred
    0,        // least_w
};

// ---------------------------------------------------------------- text helpers

LABEL_SPEC *LabelSpecOf(YOBJECT object) {
    // A null object or one of any other type gives null, so each public setter below simply
    // returns for them.
    return (object && object->type == T_LABEL) ? static_cast<LABEL_SPEC *>(object->spec) : nullptr;
}

INT16 LineLength(const char *text) {
    const char *end = std::strchr(text, '\n');
    const std::size_t n = end ? std::size_t(end - text) : std::strlen(text);
    // The count is capped to fit INT16, so a longer line counts as only its first 32767
    // characters.
    return INT16(n > 32767 ? 32767 : n);
}

char *CopyText(const char *text) {
    // A null text becomes an empty one, so later strlen and drawing calls always get a real
    // string.
    if (!text) text = "";
    const std::size_t n = std::strlen(text);
    char *copy = static_cast<char *>(Ymalloc(n + 1));
    // n + 1 bytes, so the terminator is copied too.
    std::memcpy(copy, text, n + 1);
    return copy;
}

void GetTextWR(const char *text, YTFont font, INT16 *width, INT16 *lines) {
    // n starts at 1 and grows once per line feed. For "ab\ncdef" the loop runs twice: lines = 2
    // and width = the wider of the widths of "ab" and "cdef". An empty text gives one line.
    INT16 w = 0, n = 1;
    for (const char *line = text ? text : ""; ; ++n) {
        const INT16 len = LineLength(line);
        const INT16 lw = YTextNWidth(line, font, len);
        if (lw > w) w = lw;
        // The character after the line is a line feed only when another line follows; otherwise
        // the walk stops here.
        if (line[len] != '\n') break;
        line += len + 1;
    }
    *width = w;
    *lines = n;
}

// ---------------------------------------------------------------- public operations

YOBJECT YCreateLabel(YOBJECT parent, const char *text, YTFont font) {
    YOBJECT label = static_cast<YOBJECT>(Ymalloc(sizeof(OBJ_REC)));
    LABEL_SPEC *spec = static_cast<LABEL_SPEC *>(Ymalloc(sizeof(LABEL_SPEC)));
    *label = DefaultLabelObj;
    *spec = DefaultLabelSpec;
    // Colours are set after the template copy, which would otherwise overwrite them.
    DefaultObjColor(label);
    label->font = font;
    spec->text = CopyText(text);
    label->spec = spec;
    // The child is added last, once its font and class data are in place.
    YAddChild(parent, label);
    return label;
}

void YLabelSetAlignment(YOBJECT label, INT16 alignment) {
    LABEL_SPEC *spec = LabelSpecOf(label);
    if (!spec) return;
    spec->alignment = alignment;
    YObjectRedraw(label);
}

void YLabelSetMargin(YOBJECT label, INT16 h_margin, INT16 v_margin) {
    LABEL_SPEC *spec = LabelSpecOf(label);
    if (!spec) return;
    spec->h_margin = h_margin;
    spec->v_margin = v_margin;
    YObjectRedraw(label);
}

static void LabelAutoSize(YOBJECT label, const LABEL_SPEC *spec);

void YLabelKeepWidth(YOBJECT label) {
    LABEL_SPEC *spec = LabelSpecOf(label);
    if (!spec) return;
    // Cleared first so that LabelAutoSize measures the text alone rather than clamping to the old
    // least width.
    spec->least_w = 0;
    // The present size is saved because LabelAutoSize overwrites it. The measured width becomes
    // the floor for later auto-sizes, while the label keeps its current size for now.
    const INT16 w = label->width, h = label->height;
    LabelAutoSize(label, spec);
    spec->least_w = label->width;
    label->width = w;
    label->height = h;
}

void YLabelSetHSpacing(YOBJECT label, INT16 spacing) {
    LABEL_SPEC *spec = LabelSpecOf(label);
    if (!spec) return;
    spec->h_spacing = spacing;
    YObjectRedraw(label);
}

const char *YLabelValue(YOBJECT label) {
    LABEL_SPEC *spec = LabelSpecOf(label);
    return spec ? spec->text : nullptr;
}

// ---------------------------------------------------------------- the handler

static void LabelAutoSize(YOBJECT label, const LABEL_SPEC *spec) {
    // This is the bevel thickness of one side; it is counted twice, once for each side.
    const INT16 b = INT16(label->in_thick + label->out_thick);
    INT16 w, n;
    GetTextWR(spec->text, label->font, &w, &n);
    const INT16 t = YTextHeight(spec->text, label->font);
    label->width = INT16(w + 2 * spec->h_margin + 2 * b);
    if (label->width < spec->least_w) label->width = spec->least_w;
    // Example: 3 lines of height 12, spacing 2, v_margin 2, no bevel gives 36 + 4 + 4 = 44.
    label->height = INT16(n * t + (n - 1) * spec->h_spacing + 2 * spec->v_margin + 2 * b);
}

// A size that would not hold the bare text is refused in that direction.
static void LabelResize(YOBJECT label, const LABEL_SPEC *spec, INT16 w, INT16 h) {
    INT16 tw, n;
    GetTextWR(spec->text, label->font, &tw, &n);
    const INT32 th = INT32(n) * YTextHeight(spec->text, label->font);
    // The width is compared with the bare text width only, without margins or bevel. A width equal
    // to or smaller than it is ignored.
    if (w > tw) label->width = w;
    if (h > th) label->height = h;
}

static void LabelExpose(YOBJECT label, const LABEL_SPEC *spec, const YExposeEvent *event) {
    if (!MappedAndRealized(label)) return;
    GrabDrawing(label, event);
    YDrawWindow(label);
    const INT16 b = INT16(label->in_thick + label->out_thick);
    const INT16 t = YTextHeight(spec->text, label->font);
    const INT16 x = INT16(spec->h_margin + b);
    // y is kept in INT32 so the running sum cannot wrap before it is compared with the height.
    INT32 y = b + spec->v_margin;
    for (const char *line = spec->text;; ) {
        const INT16 len = LineLength(line);
        // Each line is drawn in the width left inside the margin and bevel on both sides, and
        // alignment applies within that width.
        YDrawNText(label, x, INT16(y), INT16(label->width - 2 * x), t, line, label->font, label->fgc,
                   spec->alignment, len);
        y += t + spec->h_spacing;
        // Drawing stops after the last line, or once the next line would start below the label.
        if (line[len] != '\n' || y > label->height) break;
        line += len + 1;
    }
    UngrabDrawing();
}

static void LabelSetText(YOBJECT label, LABEL_SPEC *spec, const char *text) {
    char *copy = CopyText(text);  // the new text may be a part of the old one
    std::free(spec->text);
    spec->text = copy;
    // The text is only redrawn; the label's size is not recomputed until an E_AUTO_SIZE arrives.
    LabelExpose(label, spec, nullptr);
}

static void LabelGetText(const LABEL_SPEC *spec, YSetGetTextEvent *event) {
    const std::size_t n = std::strlen(spec->text);
    // With no buffer given, an exactly sized one is allocated and left in the event for the
    // caller. A given buffer must hold strlen + 1 bytes.
    if (!event->text) event->text = static_cast<char *>(Ymalloc(n + 1));
    std::memcpy(event->text, spec->text, n + 1);
}

void LabelHandler(YOBJECT label, YEvent *event) {
    LABEL_SPEC *spec = LabelSpecOf(label);
    // E_DESTROY nulls the text, so every event after it is ignored here.
    if (!spec || !spec->text) return;  // torn down already
    switch (event->type) {
        case E_EXPOSE: LabelExpose(label, spec, &event->expose); break;
        case E_DESTROY:
            std::free(spec->text);
            spec->text = nullptr;
            break;
        case E_AUTO_SIZE: LabelAutoSize(label, spec); break;
        case E_RESIZE: LabelResize(label, spec, event->resize.width, event->resize.height); break;
        case E_SET_SHADOW:
            // The CARD8 casts keep only the low byte, so each value lands in the range 0 to 255.
            label->shadow = CARD8(event->setshadow.shadow);
            label->in_thick = CARD8(event->setshadow.in_thick);
            label->out_thick = CARD8(event->setshadow.out_thick);
            LabelExpose(label, spec, nullptr);
            break;
        case E_SET_TEXT: LabelSetText(label, spec, event->setgettext.text); break;
        case E_GET_TEXT: LabelGetText(spec, &event->setgettext); break;
        default: break;
    }
}
