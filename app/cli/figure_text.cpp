// Figure texts: well-formed UTF-8 of characters that stand for text, since
// a PDF or SVG writer stops at, or spoils its file with, anything else.
#include "figure_text.h"

#include <cstring>

namespace {

// The code point of the UTF-8 sequence at p, its length in *len; -1 for a
// sequence that is cut short, overlong, a surrogate or beyond U+10FFFF.
long DecodeUtf8(const unsigned char *p, int *len) {
    const unsigned c = p[0];
    int more;
    long cp;
    if (c < 0x80) {
        *len = 1;
        return long(c);
    }
    if (c >= 0xC2 && c < 0xE0) {
        more = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c < 0xF0) {
        more = 2;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c < 0xF5) {
        more = 3;
        cp = c & 0x07;
    } else {
        return -1;
    }
    // a NUL is no continuation byte: nothing past it is read
    for (int i = 1; i <= more; i++) {
        if ((p[i] & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    static const long kLeast[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    *len = more + 1;
    return cp;
}

bool StandsForText(long cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;  // C0, DEL, C1
    return !(cp >= 0xFDD0 && cp <= 0xFDEF) && (cp & 0xFFFE) != 0xFFFE;
}

}  // namespace

int FigureTextOk(const char *text) {
    if (std::strlen(text) > std::size_t(FIGURE_TEXT_MAX)) return 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p;) {
        int len;
        if (!StandsForText(DecodeUtf8(p, &len))) return 0;
        p += len;
    }
    return 1;
}
