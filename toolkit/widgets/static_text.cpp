// Static texts: a read-only, scrollable view of a longer text, made as a
// scrolled list in its static mode whose items are the text's lines.
#include "widgets/static_text.h"

#include <cstdlib>
#include <cstring>

#include "core/xlist.h"
#include "widgets/slist.h"

XLIST *SplitLines(const char *text) {
    // A null text is taken as an empty one.
    if (!text) text = "";
    // count the line feeds and find the longest line, the last one included
    INT32 feeds = 0, longest = 0, len = 0;
    for (const char *p = text; *p; ++p) {
        if (*p == '\n') {
            ++feeds;
            len = 0;
        } else if (++len > longest) {
            longest = len;
        }
    }
    if (longest > kSTextLineMax) longest = kSTextLineMax;
    // Items hold the longest kept line plus its terminator. For "ab\ncde", feeds is 1 and longest
    // is 3, so items are 4 bytes and two lines are added.
    XLIST *list = AllocXList(INT16(longest + 1), INT16(feeds > 32767 ? 32767 : feeds), nullptr);
    char line[kSTextLineMax + 1];
    for (const char *p = text; *p;) {
        const char *end = std::strchr(p, '\n');
        const std::size_t n = end ? std::size_t(end - p) : std::strlen(p);
        const std::size_t kept = n > std::size_t(kSTextLineMax) ? std::size_t(kSTextLineMax) : n;
        std::memcpy(line, p, kept);
        line[kept] = 0;
        // A piece after the last line feed is added only if it is non-empty. So "a\n" gives one
        // line, "\n\n" gives two empty lines and "" gives none.
        if (end || n > 0) XListAddItem(list, line, 0);
        if (!end) break;
        p = end + 1;
    }
    return list;
}

static SBLIST_SPEC *NewStaticSpec(INT16 rows, INT16 columns) {
    SBLIST_SPEC *spec = static_cast<SBLIST_SPEC *>(Ycalloc(1, sizeof(SBLIST_SPEC)));
    // Mode 0 is the static mode, in which the list holds its lines itself.
    spec->mode = 0;
    spec->rows = rows;
    spec->columns = columns;
    return spec;
}

YOBJECT YCreateSText(YOBJECT parent, const char *text, YTFont font, INT16 rows, INT16 columns) {
    SBLIST_SPEC *spec = NewStaticSpec(rows, columns);
    spec->list = SplitLines(text);
    // Every line is held at once, so the block covers the whole text; line_len is the longest kept
    // line.
    spec->n_lines = spec->list->count;
    spec->block_size = spec->list->count;
    spec->line_len = INT16(spec->list->item_size - 1);
    return CreateSBList(parent, spec, SHADOW_ETCHED_OUT, 1, 1, font);
}

void YSTextSetString(YOBJECT stext, const char *text) {
    SBLIST_SPEC *spec = SBListSpecOf(stext);
    if (!spec) return;
    // The old items are freed before the new lines replace them.
    FreeXList(spec->list);
    spec->list = SplitLines(text);
    YSListReset(stext);
}

YOBJECT YCreateSTextClip(YOBJECT parent, YSListFetchProc function, void *data, YTFont font, INT16 rows,
                         INT16 columns, INT16 line_len, INT32 n) {
    SBLIST_SPEC *spec = NewStaticSpec(rows, columns);
    // A negative line length is treated as 0.
    if (line_len < 0) line_len = 0;
    spec->fetch_fn = function;
    spec->fetch_data = data;
    spec->n_lines = n;
    // Lines arrive from the application in blocks of 100, with refetch set to 50.
    spec->block_size = 100;
    spec->refetch = 50;
    spec->line_len = line_len;
    spec->list = AllocXList(INT16(line_len + 1), 0, nullptr);
    // Fills 100 empty items, one per line of a block, for GetNewBlock to write into.
    for (int i = 0; i < 100; ++i) XListAddItem(spec->list, "", 0);
    GetNewBlock(nullptr, spec);
    return CreateSBList(parent, spec, SHADOW_ETCHED_OUT, 1, 1, font);
}
