// The scan lines' compressor: every stream inflates back to its input with
// zlib, whatever the input's kind, the pieces it comes in and the size of
// the blocks; long runs cost almost nothing.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "png_deflate.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Compress(const Bytes& in, std::size_t piece, std::size_t block_tokens) {
    PngDeflate d(block_tokens);
    Bytes out;
    for (std::size_t at = 0; at < in.size(); at += piece) {
        d.add(in.data() + at, std::min(piece, in.size() - at));
        // the caller takes the output as it comes
        out.insert(out.end(), d.output().begin(), d.output().end());
        d.output().clear();
    }
    d.finish();
    out.insert(out.end(), d.output().begin(), d.output().end());
    return out;
}

// The stream inflated by zlib, which also checks the header and Adler-32.
bool Inflate(const Bytes& z, std::size_t size, Bytes* back) {
    back->assign(size + 16, 0);
    uLongf n = back->size();
    const int rc = uncompress(back->data(), &n, z.data(), uLong(z.size()));
    back->resize(n);
    return rc == Z_OK;
}

Bytes Make(std::size_t n, const std::function<std::uint8_t(std::size_t)>& byte) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = byte(i);
    return b;
}

std::uint32_t Noise(std::size_t i) {
    std::uint32_t x = std::uint32_t(i) * 2654435761u + 12345u;
    x ^= x >> 13;
    return x * 0x5bd1e995u;
}

struct Case {
    const char* name;
    Bytes input;
};

std::vector<Case> Cases() {
    return {
        {"empty", {}},
        {"one byte", {7}},
        {"two zeros", {0, 0}},
        {"noise", Make(100000, [](std::size_t i) { return std::uint8_t(Noise(i)); })},
        // a filtered window: zero runs around islands, rows of 6157 bytes
        {"islands", Make(900000, [](std::size_t i) { return i % 6157 == 0 ? 2 : Noise(i / 97) % 23 == 0 ? std::uint8_t(Noise(i) % 5) : 0; })},
        // runs of every length around the 258 a match can hold, of other bytes than 0
        {"runs", Make(300000, [](std::size_t i) { return std::uint8_t(Noise(i / 255 + i / 259) % 4 ? 0x55 : i); })},
        // repeats as far back as deflate reaches (32768) and just beyond
        {"far repeats", Make(400000, [](std::size_t i) { return std::uint8_t(Noise(i % 32768) ^ (i / 32769 % 2 ? Noise(i % 32769) : 0)); })},
        {"text", Make(200000, [](std::size_t i) { return std::uint8_t("curvix plots sin(x) "[Noise(i / 7) % 19]); })},
    };
}

TEST(PngDeflate, EveryStreamInflatesToItsInput) {
    for (const Case& c : Cases())
        for (std::size_t piece : {std::size_t(1) << 30, std::size_t(6157), std::size_t(1)})
            for (std::size_t tokens : {std::size_t(32768), std::size_t(3)}) {
                if (piece == 1 && c.input.size() > 5000) continue;  // byte by byte only the small ones
                SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece) + ", blocks of " +
                             std::to_string(tokens));
                Bytes back;
                ASSERT_TRUE(Inflate(Compress(c.input, piece, tokens), c.input.size(), &back));
                EXPECT_TRUE(back == c.input);
            }
}

TEST(PngDeflate, LongZeroRunsTakeAboutTwoBitsEach) {
    // 8 MB of zeros with a filter byte every row: about 31000 matches of 258
    const Bytes rows = Make(std::size_t(8) << 20, [](std::size_t i) { return i % 6157 == 0 ? 2 : 0; });
    const Bytes z = Compress(rows, 6157, 32768);
    Bytes back;
    ASSERT_TRUE(Inflate(z, rows.size(), &back));
    EXPECT_TRUE(back == rows);
    EXPECT_LT(z.size(), std::size_t(16000));
}

}  // namespace
