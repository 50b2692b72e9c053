// Clipboard text, with the line-end conversion in both directions.
#include "backend/clipboard.h"

#include <cstdlib>
#include <cstring>

#include "platform.h"
#include "yalo.h"

// clipboard state: the toolkit's copy of the text, and whether the text on
// the clipboard is the one the toolkit put there
static char *cut_copy = nullptr;
static INT16 cut_owner = 0;

void FreeCutBuffer() {
    std::free(cut_copy);
    cut_copy = nullptr;
}

// The clipboard form of n characters: each line feed preceded by a carriage return.
static char *WithCarriageReturns(const char *text, int n) {
    int feeds = 0;
    for (int i = 0; i < n; i++) feeds += text[i] == '\n';
    char *block = static_cast<char *>(std::malloc(std::size_t(n) + feeds + 1));
    if (!block) return nullptr;
    char *out = block;
    for (int i = 0; i < n; i++) {
        if (text[i] == '\n') *out++ = '\r';
        *out++ = text[i];
    }
    *out = '\0';
    return block;
}

void SetCutBuffer(Window window, const char *text, int n) {
    FreeCutBuffer();
    if (!window) {
        cut_owner = 0;
        return;
    }
    if (!plat_window_exists(window)) {
        YBeep();
        return;
    }
    // never read past the end of the text
    if (!text || n < 0) n = 0;
    else n = int(strnlen(text, std::size_t(n)));

    cut_copy = static_cast<char *>(std::malloc(std::size_t(n) + 1));
    char *block = cut_copy ? WithCarriageReturns(text, n) : nullptr;
    if (!block || !plat_clipboard_set_text(window, block)) {
        std::free(block);
        FreeCutBuffer();
        YBeep();
        return;
    }
    if (n > 0) std::memcpy(cut_copy, text, std::size_t(n));
    cut_copy[n] = '\0';
    std::free(block);
    cut_owner = 1;
}

char *GetCutBuffer(Window) {
    // A failed SetCutBuffer leaves no copy although the clipboard still
    // holds the toolkit's earlier text: then it is read back like any other.
    if (cut_owner && cut_copy) return cut_copy;
    const char *text = plat_clipboard_text();
    if (!text) {
        YBeep();
        return nullptr;
    }
    FreeCutBuffer();
    cut_copy = static_cast<char *>(std::malloc(std::strlen(text) + 1));
    if (!cut_copy) {
        YBeep();
        return nullptr;
    }
    char *out = cut_copy;
    for (; *text; text++)
        if (*text != '\r') *out++ = *text;
    *out = '\0';
    return cut_copy;
}
