// Any bytes as a figure's title: taken exactly when they are well-formed
// UTF-8 (as iconv decodes it) of at most 200 bytes whose every character
// stands for text; the check reads nothing past the text's end.
#include <iconv.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "figure_text.h"

namespace {

// The text decoded by iconv into code points; false when iconv refuses it.
bool Decode(const char *text, std::size_t len, std::vector<std::uint32_t> *out) {
    static iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    if (cd == iconv_t(-1)) std::abort();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out->assign(len + 1, 0);
    char *in = const_cast<char *>(text), *to = reinterpret_cast<char *>(out->data());
    std::size_t in_left = len, out_left = out->size() * 4;
    if (iconv(cd, &in, &in_left, &to, &out_left) == std::size_t(-1)) return false;
    out->resize(out->size() - out_left / 4);
    return true;
}

bool Text(std::uint32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return c <= 0x10FFFF && !(c >= 0xFDD0 && c <= 0xFDEF) && (c & 0xFFFE) != 0xFFFE;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // the text up to its first NUL, in a buffer of exactly its size
    const std::size_t len = std::strlen(std::string(reinterpret_cast<const char *>(data), size).c_str());
    char *text = static_cast<char *>(std::malloc(len + 1));
    std::memcpy(text, data, len);
    text[len] = '\0';
    std::vector<std::uint32_t> cps;
    bool want = len <= std::size_t(FIGURE_TEXT_MAX) && Decode(text, len, &cps);
    for (std::size_t i = 0; want && i < cps.size(); i++) want = Text(cps[i]);
    if ((FigureTextOk(text) != 0) != want) std::abort();
    std::free(text);
    return 0;
}
