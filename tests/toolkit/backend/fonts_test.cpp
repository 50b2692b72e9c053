// Fonts: the fixed slots, loading into free slots, and the fall-back to font 0.
#include <string>

#include "draw_fixture.h"

namespace {

// The platform's font file path for the handle in the given slot.
std::string face_file(YTFont f) { return plat_font_file(FontHandle(f)); }

TEST_F(DrawFixture, FixedFontsFillTheirSlotsWithTheirFacesAndHeights) {
    struct {
        const char* file_part;
        int height;
    } slots[FIXED_FONTS] = {
        {"LiberationMono", 18},  {"LiberationMono", 15},  {"LiberationMono", 18}, {"LiberationMono", 22},
        {"LiberationSerif", 18}, {"LiberationSerif", 22}, {"LiberationSans", 16}, {"LiberationSans", 22},
    };
    for (int i = 0; i < FIXED_FONTS; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        ASSERT_NE(FontHandle(YTFont(i)), nullptr);
        // Each slot is compared with font 0, or with font 1 for slot 0 itself, so a slot that fell
        // back to font 0 fails.
        EXPECT_NE(FontHandle(YTFont(i)), FontHandle(0 == i ? 1 : 0));  // every slot its own font
        EXPECT_NE(face_file(YTFont(i)).find(slots[i].file_part), std::string::npos) << face_file(YTFont(i));
        EXPECT_EQ(YTextHeight("", YTFont(i)), slots[i].height);
        EXPECT_EQ(YCharHeight('M', YTFont(i)), slots[i].height);
    }
}

TEST_F(DrawFixture, LoadedFontsTakeTheLowestFreeSlotUntilAllAreTaken) {
    // Free slots fill in order from FIXED_FONTS. Once every slot is taken, YLoadFont returns 0.
    for (int slot = FIXED_FONTS; slot < FONT_SLOTS; ++slot) ASSERT_EQ(YLoadFont("Arial", 12, 0, 0), slot);
    EXPECT_EQ(YLoadFont("Arial", 12, 0, 0), 0);
    YUnloadFont(9);
    // An unloaded slot resolves to font 0's handle, and the next load reuses it as the lowest free
    // slot.
    EXPECT_EQ(FontHandle(9), FontHandle(0));
    EXPECT_EQ(YLoadFont("Times", 30, 1, 1), 9);
    EXPECT_EQ(YTextHeight("", 9), 30);
    YUnloadFont(3);  // a fixed font can go too
    EXPECT_EQ(YLoadFont("Courier", 10, 0, 0), 3);
}

TEST_F(DrawFixture, UnloadIgnoresSlotZeroBadIndicesAndEmptySlots) {
    PlatFont* zero = FontHandle(0);
    // Unloading slot 0, indices out of range and the empty slot 20 changes nothing, so the first
    // free slot is still FIXED_FONTS.
    for (YTFont f : {YTFont(0), YTFont(-1), YTFont(32), YTFont(100), YTFont(20)}) YUnloadFont(f);
    EXPECT_EQ(FontHandle(0), zero);
    EXPECT_NE(FontHandle(7), zero);
    EXPECT_EQ(YLoadFont("Arial", 12, 0, 0), FIXED_FONTS);
}

TEST_F(DrawFixture, PlatformRefusalGivesSlotZeroAndKeepsTheSlotFree) {
    // The refusal uses up no slot, so the next load still gets FIXED_FONTS.
    EXPECT_EQ(YLoadFont("Arial", 0, 0, 0), 0);  // no font of cell height 0
    EXPECT_EQ(YLoadFont("Arial", 12, 0, 0), FIXED_FONTS);
}

TEST_F(DrawFixture, ALongFaceNameIsCutToTheRecordAndStillMakesAFont) {
    std::string face(300, 'x');
    // The 300-character name is cut to fit, and a font is still made in the first free slot.
    YTFont f = YLoadFont(face.c_str(), 14, 0, 0);
    EXPECT_EQ(f, FIXED_FONTS);
    EXPECT_EQ(YTextHeight("", f), 14);
    EXPECT_EQ(YLoadFont(nullptr, 14, 0, 0), FIXED_FONTS + 1);  // no name: the default face
}

}  // namespace
