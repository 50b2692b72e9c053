// The back end's colour, font and drawing modules started on a headless
// platform with one window, as Initialize would start them; on the true
// colour display or on the emulated palette display.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "backend/colors.h"
#include "backend/draw.h"
#include "backend/fonts.h"
#include "headless/headless.h"
#include "platform.h"

class DrawFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 120;

    void SetUp() override {
        if (palette()) setenv("YALO_PALETTE", "1", 1);
        else unsetenv("YALO_PALETTE");
        ASSERT_TRUE(plat_open("headless"));
        win = make_window(kWidth, kHeight);
        InitDrawing();
        InitColors();
        LoadFonts();
    }
    void TearDown() override {
        UnloadFonts();
        TermDrawing();
        TermColors();
        plat_close();
        unsetenv("YALO_PALETTE");
    }
    virtual bool palette() const { return false; }

    PlatWindow make_window(int w, int h) {
        PlatWindowDesc d{"draw", PLAT_WIN_FRAME, plat_default_proc, nullptr, 10, 10, w, h};
        PlatWindow id = plat_window_create(&d);
        plat_window_show(id, true);
        plat_validate(id, nullptr);
        return id;
    }

    // Opens the target on the whole window and paints it white.
    void clear(PlatWindow w = 0) {
        SetClipArea(w ? w : win, 0, 0, kWidth, kHeight);
        vDrawFilledBox(0, 0, kWidth, kHeight, YWhiteColor());
    }

    // What the window's surface holds at (x, y), as PLAT_RGB.
    PlatColor pixel(int x, int y, PlatWindow w = 0) {
        PlatDC* dc = plat_get_dc(w ? w : win);
        PlatColor c = plat_dc_get_pixel(dc, x, y);
        plat_release_dc(dc);
        return c;
    }

    // Pixels of the rectangle that are not white.
    int ink(int x, int y, int w, int h) {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) n += pixel(i, j) != PLAT_RGB(255, 255, 255);
        return n;
    }

    // Bounding box of the non-white pixels of the window; false when there are none.
    bool ink_box(PlatRect* box) {
        *box = {kWidth, kHeight, 0, 0};
        for (int j = 0; j < kHeight; ++j)
            for (int i = 0; i < kWidth; ++i)
                if (pixel(i, j) != PLAT_RGB(255, 255, 255)) {
                    box->left = std::min(box->left, i);
                    box->top = std::min(box->top, j);
                    box->right = std::max(box->right, i + 1);
                    box->bottom = std::max(box->bottom, j + 1);
                }
        return box->right > 0;
    }

    PlatWindow win = 0;
};

class PaletteFixture : public DrawFixture {
protected:
    bool palette() const override { return true; }
};

// Both displays: the parameter says whether the palette display is emulated.
class BothDisplays : public DrawFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool palette() const override { return GetParam(); }
};

inline std::string DisplayName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Palette" : "TrueColor";
}
