// Installing images on both displays: what PutImage then shows, and the
// colour table references an image holds while installed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "backend/colors.h"
#include "backend/draw.h"
#include "backend/image.h"
#include "headless/headless.h"
#include "platform.h"
#include "yalo.h"

namespace {

struct Rgb {
    INT16 r, g, b;
};

// Black, white and colours that no start-up allocates.
const Rgb kColours[] = {{0, 0, 0}, {255, 255, 255}, {200, 10, 10}, {10, 150, 10}, {10, 20, 250}, {90, 90, 40}};
const int kColourCount = 6;

class InstallTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) setenv("YALO_PALETTE", "1", 1);
        else unsetenv("YALO_PALETTE");
        ASSERT_TRUE(plat_open("headless"));
        PlatWindowDesc d{"image", PLAT_WIN_FRAME, plat_default_proc, nullptr, 10, 10, 64, 32};
        win = plat_window_create(&d);
        plat_window_show(win, true);
        InitDrawing();
        InitColors();
    }
    void TearDown() override {
        TermDrawing();
        TermColors();
        plat_close();
        unsetenv("YALO_PALETTE");
    }
    // A 4-bit image 6 x 2 whose first six entries are kColours and whose
    // pixel (x, y) has index (x + y) % 6; the other entries are black.
    static YIMAGE MakeImage() {
        YIMAGE image = YAllocImage(6, 2, 4);
        for (INT16 i = 0; i < 16; i++) {
            const Rgb &c = kColours[i < kColourCount ? i : 0];
            YImageSetCMapEntry(image, i, c.r, c.g, c.b);
        }
        for (INT16 y = 0; y < 2; y++)
            for (INT16 x = 0; x < 6; x++) YImageSetPixelIndex(image, x, y, INT16((x + y) % 6));
        return image;
    }
    // Paints the window white, then the image.
    void Draw(YIMAGE image, int dx, int dy) {
        SetClipArea(win, 0, 0, 64, 32);
        vDrawFilledBox(0, 0, 64, 32, YWhiteColor());
        PutImage(image, 0, 0, image->width, image->height, dx, dy);
        ResetClipArea();
    }
    PlatColor Pixel(int x, int y) {
        PlatDC *dc = plat_get_dc(win);
        PlatColor c = plat_dc_get_pixel(dc, x, y);
        plat_release_dc(dc);
        return c;
    }
    PlatWindow win = 0;
};

TEST_P(InstallTest, InstalledImageDrawsItsColours) {
    YIMAGE image = MakeImage();
    ASSERT_NE(image, nullptr);
    Draw(image, 3, 4);  // not installed: nothing
    EXPECT_EQ(Pixel(3, 4), PLAT_RGB(255, 255, 255));
    EXPECT_EQ(ImageBitmap(image), nullptr);

    YInstallImage(image);
    ASSERT_EQ(image->installed, 1);
    ASSERT_NE(ImageBitmap(image), nullptr);
    Draw(image, 3, 4);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 6; x++) {
            const Rgb &c = kColours[(x + y) % 6];
            EXPECT_EQ(Pixel(3 + x, 4 + y), PLAT_RGB(c.r, c.g, c.b)) << x << "," << y;
        }

    // the drawable copy is taken at install time
    YImageSetPixelIndex(image, 0, 0, 2);
    Draw(image, 3, 4);
    EXPECT_EQ(Pixel(3, 4), PLAT_RGB(0, 0, 0));
    YUninstallImage(image);
    EXPECT_EQ(image->installed, 0);
    EXPECT_EQ(ImageBitmap(image), nullptr);
    YInstallImage(image);
    Draw(image, 3, 4);
    EXPECT_EQ(Pixel(3, 4), PLAT_RGB(200, 10, 10));
    YFreeImage(image);  // installed: uninstalled first
}

TEST_P(InstallTest, TrueColourImageDraws) {
    YIMAGE image = YAllocImage(3, 3, 24);
    ASSERT_NE(image, nullptr);
    YImageSetPixelRGB(image, 2, 1, 200, 10, 10);
    YInstallImage(image);
    Draw(image, 0, 0);
    // a palette display shows the nearest colour it has: a 24-bit image takes no entries
    EXPECT_EQ(Pixel(2, 1), plat_nearest_color(PLAT_RGB(200, 10, 10)));
    EXPECT_EQ(Pixel(1, 1), PLAT_RGB(0, 0, 0));
    EXPECT_EQ(Pixel(3, 1), PLAT_RGB(255, 255, 255));
    YFreeImage(image);
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, InstallTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? "Palette" : "TrueColor";
                         });

class PaletteInstallTest : public InstallTest {};

TEST_P(PaletteInstallTest, ReferencesHeldWhileInstalled) {
    INT32 black = ColorRefCount(YBlackColor()), white = ColorRefCount(YWhiteColor());
    YIMAGE image = MakeImage();
    YInstallImage(image);
    YInstallImage(image);  // again: nothing more taken
    // each entry names a table entry of its colour
    for (int i = 0; i < 16; i++) {
        CARD16 r, g, b;
        YQueryColor(image->cmap[4 * i + 3], &r, &g, &b);
        const Rgb &c = kColours[i < kColourCount ? i : 0];
        EXPECT_EQ(r, c.r) << i;
        EXPECT_EQ(g, c.g) << i;
        EXPECT_EQ(b, c.b) << i;
    }
    EXPECT_EQ(image->cmap[3], YBlackColor());
    EXPECT_EQ(image->cmap[7], YWhiteColor());
    EXPECT_EQ(ColorRefCount(YBlackColor()), black + 11);  // entry 0 and entries 6 to 15
    EXPECT_EQ(ColorRefCount(YWhiteColor()), white + 1);
    CARD8 red = image->cmap[4 * 2 + 3];
    EXPECT_EQ(ColorRefCount(red), 1);

    YUninstallImage(image);
    EXPECT_EQ(ColorRefCount(YBlackColor()), black);
    EXPECT_EQ(ColorRefCount(YWhiteColor()), white);
    EXPECT_EQ(ColorRefCount(red), 0);
    YFreeImage(image);
    EXPECT_EQ(headless_message_box_count(), 0);  // no colour freed twice
}

TEST_P(PaletteInstallTest, FullTableSharesTheNearestColour) {
    // blues far from the image's red in all free entries but one, which
    // takes the red's neighbour
    int free_entries = 0;
    for (int i = 0; i < 256; i++) free_entries += ColorEntryFree(INT16(i));
    for (int k = 0; k < free_entries - 1; k++) YAllocColor(CARD8(k), CARD8(k), 255);
    YTColor red_neighbour = YAllocColor(201, 10, 10);
    INT32 before = ColorRefCount(red_neighbour);
    ASSERT_EQ(before, 1);
    for (int i = 0; i < 256; i++) ASSERT_FALSE(ColorEntryFree(INT16(i))) << i;

    YIMAGE image = YAllocImage(1, 1, 1);
    YImageSetCMapEntry(image, 0, 200, 10, 10);
    YImageSetCMapEntry(image, 1, 0, 0, 0);
    YInstallImage(image);
    EXPECT_EQ(image->cmap[3], red_neighbour);
    EXPECT_EQ(ColorRefCount(red_neighbour), before + 1);
    YFreeImage(image);
    EXPECT_EQ(ColorRefCount(red_neighbour), before);
    EXPECT_EQ(headless_message_box_count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Palette, PaletteInstallTest, testing::Values(true),
                         [](const testing::TestParamInfo<bool> &) { return "Palette"; });

}  // namespace
