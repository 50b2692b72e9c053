// Little-endian integers on standard streams, as the bitmap files keep them.
#include "yalo.h"

void YWriteCARD8(std::FILE *file, CARD8 value) { std::fputc(value, file); }

void YWriteCARD16(std::FILE *file, CARD16 value) {
    std::fputc(value & 0xFF, file);
    std::fputc(value >> 8, file);
}

void YWriteCARD32(std::FILE *file, CARD32 value) {
    for (int shift = 0; shift < 32; shift += 8) std::fputc((value >> shift) & 0xFF, file);
}

INT16 YReadCARD8(std::FILE *file) {
    int c = std::fgetc(file);
    return c == EOF ? -1 : INT16(c);
}

// A value cut short by the end of the file reads as all bits set, the same
// "nothing there" as YReadCARD8's -1, rather than a half-assembled number.
static CARD32 ReadLittle(std::FILE *file, int bytes) {
    CARD32 value = 0;
    for (int i = 0; i < bytes; ++i) {
        int c = std::fgetc(file);
        if (c == EOF) return 0xFFFFFFFFu;
        value |= CARD32(c) << (8 * i);
    }
    return value;
}

CARD16 YReadCARD16(std::FILE *file) { return CARD16(ReadLittle(file, 2)); }

CARD32 YReadCARD32(std::FILE *file) { return ReadLittle(file, 4); }
