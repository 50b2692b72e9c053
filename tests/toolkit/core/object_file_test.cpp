// Little-endian integer files: byte order on disk, round trips, short files.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "yalo.h"

namespace {

// Rewinds before reading every byte up to EOF and again afterwards, so the caller's next read or
// write starts at the file's beginning.
std::vector<int> Bytes(std::FILE *f) {
    std::rewind(f);
    std::vector<int> out;
    for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(c);
    std::rewind(f);
    return out;
}

// 258 is 0x0102 and is written as 2 then 1; 0x11223344 goes out as 0x44, 0x33, 0x22, 0x11; the
// masked 0x1FF is the single byte 0xFF.
TEST(ObjectFile, WritesLeastSignificantByteFirst) {
    std::FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    YWriteCARD16(f, 258);
    YWriteCARD32(f, 0x11223344u);
    YWriteCARD8(f, 0x1FF & 0xFF);
    EXPECT_EQ(Bytes(f), (std::vector<int>{2, 1, 0x44, 0x33, 0x22, 0x11, 0xFF}));
    std::fclose(f);
}

TEST(ObjectFile, RoundTripsExtremes) {
    std::FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    const CARD16 v16[] = {0, 1, 0x00FF, 0xFF00, 0xFFFF};
    const CARD32 v32[] = {0, 1, 0x80000000u, 0xFFFFFFFEu, 0x01020304u};
    for (CARD16 v : v16) YWriteCARD16(f, v);
    for (CARD32 v : v32) YWriteCARD32(f, v);
    YWriteCARD8(f, 0);
    YWriteCARD8(f, 255);
    std::rewind(f);
    for (CARD16 v : v16) EXPECT_EQ(YReadCARD16(f), v);
    for (CARD32 v : v32) EXPECT_EQ(YReadCARD32(f), v);
    EXPECT_EQ(YReadCARD8(f), 0);
    EXPECT_EQ(YReadCARD8(f), 255);
    // A CARD8 read past the last byte gives -1.
    EXPECT_EQ(YReadCARD8(f), -1);
    std::fclose(f);
}

// The lone byte is too short for a CARD16; the later writes overwrite it from the start, leaving
// three bytes, one short of a CARD32, and both short reads give all bits set.
TEST(ObjectFile, ValueCutShortReadsAllBitsSet) {
    std::FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    YWriteCARD8(f, 0x34);
    std::rewind(f);
    EXPECT_EQ(YReadCARD16(f), 0xFFFF);
    std::rewind(f);
    YWriteCARD16(f, 0x1234);
    YWriteCARD8(f, 0x56);
    std::rewind(f);
    EXPECT_EQ(YReadCARD32(f), 0xFFFFFFFFu);
    std::fclose(f);
}

}  // namespace
