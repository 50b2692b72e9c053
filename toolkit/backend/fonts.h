// Fonts: the table of 32 font slots (0 to 7 fixed, loaded at start-up; 8 to
// 31 for YLoadFont) and what the back end shares about it. Measuring needs no
// open drawing target. The public font functions are declared in yalo.h.
#pragma once

#include "platform.h"
#include "yalodefs.h"

constexpr int FONT_SLOTS = 32;
constexpr int FIXED_FONTS = 8;
// Room for a face name in the logical font record, terminator included.
constexpr int FONT_FACE_SIZE = 32;

// What a font is made from: all zero but for the fields below.
struct LOGICAL_FONT {
    INT16 height;                // character cell height in pixels
    INT16 weight;                // 700 bold, 400 regular
    CARD8 italic;
    CARD8 charset;
    char face[FONT_FACE_SIZE];   // cut to fit, always terminated
};

// Creates a font of that face and cell height (face null or unknown: the
// default face); null when the platform refuses it. The caller owns it.
PlatFont *CreateMyFont(INT16 height, const char *face, INT16 bold, INT16 italic, CARD8 charset);
// Fills slots 0 to 7 with the fixed fonts (Initialize).
void LoadFonts();
// Deletes every font in the table (YALOTerm).
void UnloadFonts();
// Measures every printable ASCII character of the fixed fonts once: their
// advances are then known to every process forked afterwards.
void MeasureFixedFonts();
// The font of slot f, or font 0's when f is out of range or names an empty slot.
PlatFont *FontHandle(YTFont f);
// Width and height in pixels of the first n characters (stopping at the end
// of the text); null text measures 0 wide.
void TextExtent(const char *text, YTFont font, int n, INT16 *width, INT16 *height);
