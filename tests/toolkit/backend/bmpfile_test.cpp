// Bitmap files: what is read, from where, and every kind of bad file refused
// without leaving anything allocated.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backend/bmpfile.h"
#include "yalo.h"

namespace {

// A bitmap file as a writer would make it; the fields can be spoiled after.
struct BmpSpec {
    // Width and height are in pixels and bits is bits per pixel; colours_used is both the count of
    // colour map entries written and the value stored at byte 46, and 24 bits writes no map at
    // all.
    int width, height, bits;
    int colours_used = 0;  // entries written (0: all of them)
};

// Stores v low byte first, so 0x1234 puts 0x34 at b[at] and 0x12 at b[at + 1].
void Put16(std::vector<CARD8> &b, size_t at, unsigned v) {
    b[at] = CARD8(v);
    b[at + 1] = CARD8(v >> 8);
}
// Stores the four bytes of v low byte first, shifting by 0, 8, 16 and 24.
void Put32(std::vector<CARD8> &b, size_t at, unsigned v) {
    for (int i = 0; i < 4; i++) b[at + i] = CARD8(v >> 8 * i);
}

// Lays out a 14-byte file header and a 40-byte information header (54 bytes), then the colour map,
// then rows padded to whole 4-byte words, bottom row first; untouched fields such as the
// compression at byte 30 stay zero because the vector starts zeroed.
std::vector<CARD8> MakeBmp(const BmpSpec &s) {
    // A 4-bit spec with colours_used 0 writes 16 entries, with colours_used 5 writes 5, and a
    // 24-bit spec writes none.
    int entries = s.bits == 24 ? 0 : s.colours_used ? s.colours_used : 1 << s.bits;
    // Rounds each row up to a multiple of 32 bits: 10 pixels at 4 bits is 40 bits, (40 + 31) / 32
    // = 2 words, so 8 bytes.
    int row_bytes = (s.width * s.bits + 31) / 32 * 4;
    // A full 8-bit map gives 54 + 1024 = 1078, the pixel offset that TopRowComesLastInTheFile
    // assumes.
    size_t offset = 54 + 4 * entries;
    std::vector<CARD8> b(offset + size_t(row_bytes) * s.height);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, unsigned(b.size()));
    Put32(b, 10, unsigned(offset));
    Put32(b, 14, 40);
    Put32(b, 18, unsigned(s.width));
    Put32(b, 22, unsigned(s.height));
    Put16(b, 26, 1);
    Put16(b, 28, unsigned(s.bits));
    // Written as given, so the default 0 leaves the field at 0 even though every entry is present.
    Put32(b, 46, unsigned(s.colours_used));
    // Entries are blue, green, red and a zero byte; CARD8 wraps, so entry 255 holds blue 255,
    // green 254 and red 253.
    for (int i = 0; i < entries; i++) {  // entry i: blue i, green 2i, red 3i
        b[54 + 4 * i] = CARD8(i);
        b[55 + 4 * i] = CARD8(2 * i);
        b[56 + 4 * i] = CARD8(3 * i);
    }
    // Each pixel byte is derived from its position in the file, so a test can tell from which
    // offset the reader took its pixels.
    for (size_t i = offset; i < b.size(); i++) b[i] = CARD8(i * 7 + 1);
    return b;
}

// Gives every test an empty directory of its own and clears YALODIR before and after, so file
// lookups never depend on the environment the tests run in.
class BmpFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the Xs in place, so tmpl then holds the name of the directory it made.
        char tmpl[] = "/tmp/bmptestXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        unsetenv("YALODIR");
    }
    void TearDown() override {
        unsetenv("YALODIR");
        for (const std::string &f : files) std::remove(f.c_str());
        rmdir(dir.c_str());
    }
    // Opening with "wb" truncates, so tests that write one name again and again replace the file;
    // each path is kept for TearDown to remove before the directory.
    std::string Write(const std::string &name, const std::vector<CARD8> &bytes) {
        std::string path = dir + "/" + name;
        std::FILE *f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        files.push_back(path);
        return path;
    }
    std::string dir;
    std::vector<std::string> files;
};

TEST_F(BmpFileTest, ReadsEveryDepthWithItsRowsAndColourMap) {
    // The 33-pixel 24-bit case has 792 bits per row, padded to 100 bytes, so row padding is also
    // compared.
    const BmpSpec specs[] = {{10, 3, 1}, {10, 3, 4}, {10, 3, 8}, {10, 3, 24}, {1, 1, 1}, {33, 2, 24}};
    for (const BmpSpec &s : specs) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << "x" << s.bits);
        std::vector<CARD8> bytes = MakeBmp(s);
        std::string path = Write("any.bmp", bytes);
        YIMAGE image = YReadBMPFile(path.c_str());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, s.width);
        EXPECT_EQ(image->height, s.height);
        EXPECT_EQ(image->depth, s.bits);
        EXPECT_EQ(image->installed, 0);
        ASSERT_NE(image->file_name, nullptr);
        EXPECT_STREQ(image->file_name, path.c_str());
        // Pixels sit at the end of a MakeBmp file, so the last row_bytes * height bytes are where
        // the reader should have taken them from.
        size_t offset = bytes.size() - size_t(image->row_bytes) * s.height;
        // The image keeps the file's own row order and padding, bottom row first.
        EXPECT_EQ(0, std::memcmp(image->pixels, bytes.data() + offset, bytes.size() - offset));
        if (s.bits != 24) {
            INT16 r, g, b;
            // Only the last entry is checked; for 8 bits it is entry 255, whose wrapped values
            // show whether all 256 entries were read.
            YImageGetCMapEntry(image, INT16(image->cmap_size - 1), &r, &g, &b);
            int i = image->cmap_size - 1;
            EXPECT_EQ(b, CARD8(i));
            EXPECT_EQ(g, CARD8(2 * i));
            EXPECT_EQ(r, CARD8(3 * i));
        }
        YFreeImage(image);
    }
}

TEST_F(BmpFileTest, RowBytesOfTenPixelWideFiles) {
    // Each pair is derived from the rounding in MakeBmp: 10, 40, 80 and 240 bits round up to 4, 8,
    // 12 and 32 bytes.
    for (auto [bits, row_bytes] : {std::pair{1, 4}, {4, 8}, {8, 12}, {24, 32}}) {
        YIMAGE image = YReadBMPFile(Write("ten.bmp", MakeBmp({10, 2, bits})).c_str());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->row_bytes, row_bytes) << bits;
        YFreeImage(image);
    }
}

TEST_F(BmpFileTest, TopRowComesLastInTheFile) {
    std::vector<CARD8> bytes = MakeBmp({4, 3, 8});
    // A 4x3 8-bit file has 4-byte rows with no padding, after the full 1024-byte map.
    size_t offset = 54 + 1024;
    bytes[offset + 2 * 4 + 1] = 99;  // third row of the file: the top row, x = 1
    YIMAGE image = YReadBMPFile(Write("rows.bmp", bytes).c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(YImageGetPixelIndex(image, 1, 0), 99);
    YFreeImage(image);
}

TEST_F(BmpFileTest, ShortColoursUsedFieldStillReadsSixteenEntries) {
    // Five entries written, pixels right after them: entries 5 to 15 come
    // from the pixel bytes, the pixels from the offset.
    std::vector<CARD8> bytes = MakeBmp({16, 8, 4, 5});
    YIMAGE image = YReadBMPFile(Write("short.bmp", bytes).c_str());
    ASSERT_NE(image, nullptr);
    // The map still has 16 entries although the field says 5: MakeBmp put the pixel offset at 54 +
    // 20 = 74, so entry 5 starts at byte 74.
    EXPECT_EQ(image->cmap_size, 16);
    INT16 r, g, b;
    // Entry 4 is one of the five written ones: blue 4, green 8, red 12.
    YImageGetCMapEntry(image, 4, &r, &g, &b);
    EXPECT_EQ(r, 12);
    EXPECT_EQ(g, 8);
    EXPECT_EQ(b, 4);
    YImageGetCMapEntry(image, 5, &r, &g, &b);
    EXPECT_EQ(b, bytes[74]);
    EXPECT_EQ(g, bytes[75]);
    EXPECT_EQ(r, bytes[76]);
    // The pixels still come from the offset 74: 16 pixels at 4 bits make 8-byte rows, 8 rows make
    // 64 bytes.
    EXPECT_EQ(0, std::memcmp(image->pixels, bytes.data() + 74, 64));
    YFreeImage(image);
}

TEST_F(BmpFileTest, LargerInformationHeaderIsSkipped) {
    // a 108-byte header: the colour map follows it, the offset says where the pixels are
    std::vector<CARD8> bytes = MakeBmp({8, 2, 1});
    // The 68 filler bytes grow the 40-byte header to 108; a map read from byte 54 would hold 0xEE,
    // so red 3 in entry 1 shows the map was taken after byte 14 + 108 = 122.
    bytes.insert(bytes.begin() + 54, 68, 0xEE);
    Put32(bytes, 14, 108);
    // The two 4-byte entries of a 1-bit map come after the larger header.
    Put32(bytes, 10, 54 + 68 + 8);
    YIMAGE image = YReadBMPFile(Write("v4.bmp", bytes).c_str());
    ASSERT_NE(image, nullptr);
    INT16 r, g, b;
    YImageGetCMapEntry(image, 1, &r, &g, &b);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(b, 1);
    YFreeImage(image);
}

// A label for the trace and a function that damages a good file's bytes in place.
struct BadCase {
    const char *what;
    void (*spoil)(std::vector<CARD8> &b);
};

// Each spoil works on MakeBmp({10, 4, 4}): 16 entries, pixels at 118, 8-byte rows, 4 rows, 150
// bytes in all; so 54 + 60 stops inside the map and an offset of 54 + 64 + 1 leaves 31 pixel bytes
// for 32.
const BadCase kBadFiles[] = {
    {"empty file", [](std::vector<CARD8> &b) { b.clear(); }},
    {"cut in the header", [](std::vector<CARD8> &b) { b.resize(30); }},
    {"cut in the colour map", [](std::vector<CARD8> &b) { b.resize(54 + 4 * 15); }},
    {"last row one byte short", [](std::vector<CARD8> &b) { b.pop_back(); }},
    {"not a bitmap", [](std::vector<CARD8> &b) { b[0] = 'P'; }},
    {"compressed", [](std::vector<CARD8> &b) { Put32(b, 30, 2); }},
    {"12-byte header", [](std::vector<CARD8> &b) { Put32(b, 14, 12); }},
    {"header larger than the file", [](std::vector<CARD8> &b) { Put32(b, 14, 0xFFFFFFF0u); }},
    {"width 0", [](std::vector<CARD8> &b) { Put32(b, 18, 0); }},
    {"negative width", [](std::vector<CARD8> &b) { Put32(b, 18, unsigned(-4)); }},
    {"width 65540 (low 16 bits 4)", [](std::vector<CARD8> &b) { Put32(b, 18, 65540); }},
    {"width 40000", [](std::vector<CARD8> &b) { Put32(b, 18, 40000); }},
    {"height 0", [](std::vector<CARD8> &b) { Put32(b, 22, 0); }},
    {"top-down height", [](std::vector<CARD8> &b) { Put32(b, 22, unsigned(-4)); }},
    {"height 65540", [](std::vector<CARD8> &b) { Put32(b, 22, 65540); }},
    {"huge size in a small file", [](std::vector<CARD8> &b) { Put32(b, 18, 32767); Put32(b, 22, 32767); }},
    {"depth 0", [](std::vector<CARD8> &b) { Put16(b, 28, 0); }},
    {"depth 2", [](std::vector<CARD8> &b) { Put16(b, 28, 2); }},
    {"depth 16", [](std::vector<CARD8> &b) { Put16(b, 28, 16); }},
    {"depth 32", [](std::vector<CARD8> &b) { Put16(b, 28, 32); }},
    {"offset inside the headers", [](std::vector<CARD8> &b) { Put32(b, 10, 20); }},
    {"offset past the end", [](std::vector<CARD8> &b) { Put32(b, 10, 0x7FFFFFF0u); }},
    {"offset leaving rows short", [](std::vector<CARD8> &b) { Put32(b, 10, 54 + 64 + 1); }},
};

TEST_F(BmpFileTest, BadFilesGiveNullAndLeaveNothing) {
    for (const BadCase &c : kBadFiles) {
        SCOPED_TRACE(c.what);
        std::vector<CARD8> bytes = MakeBmp({10, 4, 4});
        // The untouched file is read first, so a null result can only come from the spoil.
        YIMAGE control = YReadBMPFile(Write("good.bmp", bytes).c_str());
        ASSERT_NE(control, nullptr);
        YFreeImage(control);
        c.spoil(bytes);
        EXPECT_EQ(YReadBMPFile(Write("bad.bmp", bytes).c_str()), nullptr);
    }
}

TEST_F(BmpFileTest, PixelBlockIsBounded) {
    // A sparse file long enough for its header's 6000 x 6000 true-colour
    // pixels (108 MB) is still refused.
    std::vector<CARD8> bytes = MakeBmp({6000, 1, 24});
    // Only one row is written; the header then claims 6000 rows of 18000 bytes, since 6000 pixels
    // of 24 bits fill exactly 4500 words.
    Put32(bytes, 22, 6000);
    std::string path = Write("huge.bmp", bytes);
    // Extends the file to exactly the length the header asks for, so only a limit on the pixel
    // block size can refuse it.
    ASSERT_EQ(truncate(path.c_str(), 54 + 18000L * 6000), 0);
    EXPECT_EQ(YReadBMPFile(path.c_str()), nullptr);
}

TEST_F(BmpFileTest, MissingFileIsLookedForInTheSystemDirectory) {
    // A bare name with YALODIR unset is not found, and a null name gives null too.
    EXPECT_EQ(YReadBMPFile("only_in_sysdir.bmp"), nullptr);
    EXPECT_EQ(YReadBMPFile(nullptr), nullptr);
    Write("only_in_sysdir.bmp", MakeBmp({3, 3, 8}));
    setenv("YALODIR", dir.c_str(), 1);
    EXPECT_STREQ(YGetSysDir(), dir.c_str());
    // With YALODIR set, YGetSysDir returns that directory and the bare name is found there, while
    // file_name keeps the name as it was passed.
    YIMAGE image = YReadBMPFile("only_in_sysdir.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->file_name, "only_in_sysdir.bmp");
    EXPECT_EQ(image->width, 3);
    YFreeImage(image);
}

TEST_F(BmpFileTest, StandardBitmapsAreFoundWithoutYALODIR) {
    const char *sysdir = YGetSysDir();
    // Relies on the system directory having a default when YALODIR is unset.
    ASSERT_STRNE(sysdir, "");
    const struct {
        const char *name;
        int size;
    } standard[] = {{"pfpagup.bmp", 15}, {"pfpagdw.bmp", 15}, {"pfhome.bmp", 15}, {"pfend.bmp", 15},
                    {"pfrowup.bmp", 15}, {"pfrowdw.bmp", 15}, {"sbup.bmp", 13},   {"sbdown.bmp", 13},
                    {"sbleft.bmp", 13},  {"sbright.bmp", 13}};
    for (const auto &s : standard) {
        SCOPED_TRACE(s.name);
        std::string path = std::string(sysdir) + "/" + s.name;
        YIMAGE image = YReadBMPFile(path.c_str());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, s.size);
        EXPECT_EQ(image->height, s.size);
        // black on the default grey, with some of each
        INT16 r, g, b;
        YImageGetCMapEntry(image, 1, &r, &g, &b);
        EXPECT_EQ(r, 192);
        int ink = 0;
        for (INT16 y = 0; y < s.size; y++)
            for (INT16 x = 0; x < s.size; x++) ink += YImageGetPixelIndex(image, x, y) == 0;
        EXPECT_GT(ink, 10);
        // Index-0 pixels must be more than 10 and fewer than 112 of 225 for 15x15, or 84 of 169
        // for 13x13.
        EXPECT_LT(ink, s.size * s.size / 2);
        YFreeImage(image);
    }
}

TEST(BmpStream, ReadsFromMemory) {
    std::vector<CARD8> bytes = MakeBmp({5, 5, 24});
    std::FILE *f = fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(f, nullptr);
    // Reads from a stream the caller opened and closes; the image stays usable after fclose, and
    // with no name its file_name is null.
    YIMAGE image = ReadBMPStream(f);
    std::fclose(f);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->file_name, nullptr);
    YFreeImage(image);
}

}  // namespace
