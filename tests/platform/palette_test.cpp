// The emulated palette display: 8-bit surfaces holding system palette
// indices, logical palettes realized into the system palette, and animation
// that recolours presented pixels without a redraw.
#include "fixture.h"

namespace {

// Overriding palette() makes the fixture set YALO_PALETTE before opening, so every test here runs
// on the emulated 8-bit display.
class Palette : public HeadlessTest {
protected:
    bool palette() const override { return true; }

    // Presents what changed, as the loop does after each message.
    void present() {
        PlatMsg none = {};
        plat_dispatch_message(&none);
    }
};

TEST_F(Palette, DisplayReportsEightBitsAndTrueColourDoesNot) {
    EXPECT_EQ(plat_bits_per_pixel(), 8);
    EXPECT_EQ(plat_palette_size(), 256);
    // Here (250, 4, 3) has no exact entry, so the nearest system colour, pure red, is reported. In
    // true colour the next lines expect the colour unchanged.
    EXPECT_EQ(plat_nearest_color(PLAT_RGB(250, 4, 3)), PLAT_RGB(255, 0, 0));
    plat_close();
    // Unsetting before reopening gives the true colour display for the second half.
    unsetenv("YALO_PALETTE");
    ASSERT_TRUE(plat_open("headless"));
    EXPECT_EQ(plat_bits_per_pixel(), 32);
    EXPECT_EQ(plat_palette_size(), 0);
    EXPECT_EQ(plat_nearest_color(PLAT_RGB(250, 4, 3)), PLAT_RGB(250, 4, 3));
}

TEST_F(Palette, AnimatingAnEntryRecoloursBothWindowsWithoutRedraw) {
    PlatWindow other = make_window(300, 100, 40, 40);
    // Only entry 2 is reserved, which is what allows it to be animated; entries 0 and 1 are
    // ordinary.
    PlatPaletteEntry e[3] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {200, 40, 40, PLAT_PE_RESERVED}};
    PlatPalette* pal = plat_palette_create(e, 3);
    PlatDC* a = plat_get_dc(win);
    PlatDC* b = plat_get_dc(other);
    plat_dc_select_palette(a, pal);
    plat_dc_select_palette(b, pal);
    // Realize returns how many entries it newly maps: the first DC maps all 3, and the second,
    // sharing the palette, maps none.
    EXPECT_EQ(plat_realize_palette(a), 3);
    EXPECT_EQ(plat_realize_palette(b), 0) << "the system palette already holds it";
    for (PlatDC* dc : {a, b}) {
        plat_dc_set_brush(dc, PLAT_PALETTE_INDEX(1));
        plat_fill_rect(dc, 0, 0, 40, 40);
        plat_dc_set_brush(dc, PLAT_PALETTE_INDEX(2));
        // Each window gets a white area with a 5x5 block of entry 2 at (10, 10). The checks below
        // read (12, 12) and (14, 14) inside the block and (20, 20) outside it.
        plat_fill_rect(dc, 10, 10, 5, 5);
    }
    present();
    EXPECT_EQ(headless_window_pixel(win, 12, 12), PLAT_RGB(200, 40, 40));
    EXPECT_EQ(headless_window_pixel(other, 12, 12), PLAT_RGB(200, 40, 40));
    EXPECT_EQ(headless_window_pixel(other, 20, 20), PLAT_RGB(255, 255, 255));
    int presents = headless_present_count();
    PlatPaletteEntry blue{10, 20, 230, PLAT_PE_RESERVED};
    plat_palette_animate(pal, 2, 1, &blue);
    EXPECT_GT(headless_present_count(), presents) << "shown at once";
    EXPECT_EQ(headless_window_pixel(win, 12, 12), PLAT_RGB(10, 20, 230));
    EXPECT_EQ(headless_window_pixel(other, 14, 14), PLAT_RGB(10, 20, 230));
    EXPECT_EQ(headless_window_pixel(other, 20, 20), PLAT_RGB(255, 255, 255));
    // The other window is at screen (300, 100), so this screen pixel lies inside its block. This
    // shows the presented output changed, not only the surface.
    EXPECT_EQ(headless_screen_pixel(300 + 12, 100 + 12), PLAT_RGB(10, 20, 230));
    // an ordinary entry is not animated
    PlatPaletteEntry grey{90, 90, 90, 0};
    plat_palette_animate(pal, 1, 1, &grey);
    EXPECT_EQ(headless_window_pixel(win, 20, 20), PLAT_RGB(255, 255, 255));
    plat_release_dc(a);
    plat_release_dc(b);
    plat_palette_destroy(pal);
}

TEST_F(Palette, ChangedEntriesAreMappedAgainOnRealize) {
    PlatPaletteEntry e[2] = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    PlatPalette* pal = plat_palette_create(e, 2);
    PlatDC* dc = plat_get_dc(win);
    plat_dc_select_palette(dc, pal);
    // The counts 2, then 0, then 1 show that an entry changed by set_entries needs mapping again,
    // while unchanged ones do not.
    EXPECT_EQ(plat_realize_palette(dc), 2);
    EXPECT_EQ(plat_realize_palette(dc), 0);
    PlatPaletteEntry n{70, 80, 90, 0};
    plat_palette_set_entries(pal, 1, 1, &n);
    EXPECT_EQ(plat_realize_palette(dc), 1);
    plat_dc_set_brush(dc, PLAT_PALETTE_INDEX(1));
    plat_fill_rect(dc, 0, 0, 4, 4);
    EXPECT_EQ(plat_dc_get_pixel(dc, 1, 1), PLAT_RGB(70, 80, 90));
    // (12, 18, 33) is closest to entry 0, (10, 20, 30); (75, 80, 80) is closest to entry 1's new
    // value, (70, 80, 90).
    EXPECT_EQ(plat_palette_nearest_index(pal, PLAT_RGB(12, 18, 33)), 0);
    EXPECT_EQ(plat_palette_nearest_index(pal, PLAT_RGB(75, 80, 80)), 1);
    // a true colour on a palette surface shows as the nearest system colour
    plat_dc_set_brush(dc, PLAT_RGB(68, 81, 92));
    plat_fill_rect(dc, 0, 0, 4, 4);
    EXPECT_EQ(plat_dc_get_pixel(dc, 1, 1), PLAT_RGB(70, 80, 90));
    plat_release_dc(dc);
    plat_palette_destroy(pal);
}

TEST_F(Palette, FullSystemPaletteFallsBackToNearestColours) {
    std::vector<PlatPaletteEntry> e;
    // Entry i is (i, 255 - i, 77), so 256 distinct entries fill the whole system palette.
    for (int i = 0; i < 256; ++i) e.push_back({std::uint8_t(i), std::uint8_t(255 - i), 77, 0});
    PlatPalette* pal = plat_palette_create(e.data(), 256);
    PlatDC* dc = plat_get_dc(win);
    plat_dc_select_palette(dc, pal);
    EXPECT_EQ(plat_realize_palette(dc), 256);
    // every entry draws as some colour close to its own
    for (int i = 0; i < 256; i += 15) {
        plat_set_pixel(dc, 0, 0, PLAT_PALETTE_INDEX(i));
        PlatColor c = plat_dc_get_pixel(dc, 0, 0);
        // With the system palette full, an entry may draw as a near colour rather than its own, so
        // the low byte only has to be within 64 of i.
        EXPECT_NEAR(int(c & 0xFF), i, 64) << i;
    }
    // a reserved entry of a second palette gets no shared entry when none is free
    PlatPaletteEntry r{1, 2, 3, PLAT_PE_RESERVED};
    PlatPalette* anim = plat_palette_create(&r, 1);
    plat_dc_select_palette(dc, anim);
    EXPECT_EQ(plat_realize_palette(dc), 1);
    plat_palette_destroy(pal);  // its entries become free again
    plat_palette_destroy(anim);
    PlatPaletteEntry x{5, 6, 7, 0};
    PlatPalette* p3 = plat_palette_create(&x, 1);
    plat_dc_select_palette(dc, p3);
    plat_realize_palette(dc);
    // Once the freed entries are available again, the one-entry palette is mapped exactly and
    // draws its own colour.
    plat_set_pixel(dc, 0, 0, PLAT_PALETTE_INDEX(0));
    EXPECT_EQ(plat_dc_get_pixel(dc, 0, 0), PLAT_RGB(5, 6, 7));
    plat_release_dc(dc);
    plat_palette_destroy(p3);
}

}  // namespace
