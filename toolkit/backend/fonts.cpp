// Fonts: the font table, loading and unloading, and text measuring.
#include "backend/fonts.h"

#include <cstring>

#include "yalo.h"

namespace {

// font table: slots 0 to 7 fixed, the rest for YLoadFont; null = free
PlatFont *font_table[FONT_SLOTS];

// The fixed fonts, by slot.
struct FixedFont {
    const char *face;
    INT16 height;
};
// Indexed by slot, each with its face name and cell height.
const FixedFont fixed_fonts[FIXED_FONTS] = {
    {"Courier new", 18}, {"Courier new", 15}, {"Courier new", 18}, {"Courier", 22},
    {"Times", 18},       {"Times", 22},       {"Arial", 16},       {"Arial", 22},
};
// The order in which start-up creates them.
const int fixed_order[FIXED_FONTS] = {1, 2, 0, 3, 4, 5, 6, 7};

bool valid_slot(YTFont f) { return f >= 0 && f < FONT_SLOTS; }

}  // namespace

// ---------------------------------------------------------------- the table

PlatFont *CreateMyFont(INT16 height, const char *face, INT16 bold, INT16 italic, CARD8 charset) {
    // Zeroing the record first leaves the face terminated: strncpy copies at most 31 bytes, so a
    // 40-character name is cut to 31 and the last byte stays 0.
    LOGICAL_FONT lf;
    std::memset(&lf, 0, sizeof lf);
    lf.height = height;
    lf.weight = bold ? 700 : 400;
    lf.italic = italic ? 1 : 0;
    lf.charset = charset;
    if (face) std::strncpy(lf.face, face, sizeof lf.face - 1);  // the record stays terminated
    return plat_font_create(lf.face, lf.height, lf.weight, lf.italic != 0);
}

void LoadFonts() {
    // Each slot's old font is destroyed before its replacement is stored, so calling LoadFonts
    // again replaces the fixed fonts.
    for (int slot : fixed_order) {
        plat_font_destroy(font_table[slot]);
        font_table[slot] = CreateMyFont(fixed_fonts[slot].height, fixed_fonts[slot].face, 0, 0, 1);
    }
}

void MeasureFixedFonts() {
    // ' ' to '~' are the 95 codes 32 to 126, so index 95 holds the terminator.
    char printable[96];
    for (int c = ' '; c <= '~'; c++) printable[c - ' '] = char(c);
    printable[95] = '\0';
    for (int slot : fixed_order) plat_font_text_extent(font_table[slot], printable, 95, nullptr, nullptr);
}

void UnloadFonts() {
    for (PlatFont *&f : font_table) {
        plat_font_destroy(f);
        f = nullptr;
    }
}

PlatFont *FontHandle(YTFont f) {
    // Falls back to slot 0; when that is empty too the result is null.
    if (!valid_slot(f) || !font_table[f]) f = 0;
    return font_table[f];
}

YTFont YLoadFont(const char *face, INT16 height, INT16 bold, INT16 italic) {
    // The search starts at slot 0, so the new font lands in slot 8 or later only once LoadFonts
    // has filled 0 to 7; a full table or a refused font gives 0, the first fixed font.
    int slot = 0;
    while (slot < FONT_SLOTS && font_table[slot]) ++slot;
    if (slot == FONT_SLOTS) return 0;
    font_table[slot] = CreateMyFont(height, face, bold, italic, 1);
    return font_table[slot] ? YTFont(slot) : 0;
}

void YUnloadFont(YTFont font) {
    // Slot 0, the fallback of FontHandle, is never unloaded here; the other fixed slots are not
    // protected.
    if (font <= 0 || font >= FONT_SLOTS || !font_table[font]) return;
    plat_font_destroy(font_table[font]);
    font_table[font] = nullptr;
}

// ---------------------------------------------------------------- measuring

void TextExtent(const char *text, YTFont font, int n, INT16 *width, INT16 *height) {
    int w = 0, h = 0;
    // Null text is measured as the empty string.
    plat_font_text_extent(FontHandle(font), text ? text : "", n, &w, &h);
    if (width) *width = INT16(w);
    if (height) *height = INT16(h);
}

INT16 YTextWidth(const char *text, YTFont font) {
    INT16 w;
    TextExtent(text, font, text ? int(std::strlen(text)) : 0, &w, nullptr);
    return w;
}

INT16 YTextNWidth(const char *text, YTFont font, INT16 n) {
    INT16 w;
    // the platform stops at the terminator, so n never reads past the text
    TextExtent(text, font, n, &w, nullptr);
    return w;
}

INT16 YCharWidth(char c, YTFont font) {
    char s[2] = {c, 0};
    INT16 w;
    TextExtent(s, font, 1, &w, nullptr);
    return w;
}

INT16 YCharHeight(char c, YTFont font) {
    char s[2] = {c, 0};
    INT16 h;
    TextExtent(s, font, 1, nullptr, &h);
    return h;
}

// The text is ignored: every line of a font has the font's cell height.
INT16 YTextHeight(const char *, YTFont font) { return INT16(plat_font_cell_height(FontHandle(font))); }

INT16 YTextCharX(const char *text, YTFont font, INT16 x) {
    if (!valid_slot(font)) font = 0;
    if (!text) return 0;
    INT32 sum = 0;
    INT16 i = 0;
    // Returns the index of the character under pixel x: with 8-pixel characters and x 20, the sums
    // 8, 16, 24 stop at i = 2. The end of the text or a newline returns the line's length; the
    // INT16_MAX bound keeps i from overflowing.
    for (; text[i] && text[i] != '\n' && i < INT16_MAX; ++i) {
        sum += YCharWidth(text[i], font);
        if (sum > x) return i;
    }
    return i;
}
