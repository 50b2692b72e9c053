// Installing images: the drawable copy that PutImage draws and, on a palette
// display, the colour table entries the image's colours take.
#include <cstdlib>
#include <cstring>

#include "backend/colors.h"
#include "backend/image.h"
#include "platform.h"

// The drawable copy: a device-independent bitmap with its own pixels and
// colour map, taken at install time like a device bitmap.
struct ImageBitmapRec {
    PlatDib dib;
    CARD8 cmap[256 * 4];
    // row_bytes * height pixel bytes follow the record
};

// Colour map entry i: blue, green, red, and its palette index.
static CARD8 *Entry(CARD8 *cmap, int i) { return cmap + 4 * i; }

// On a palette display the copy shows the colours of the table entries the
// image got, which may be neighbours when the table was full.
static ImageBitmapRec *CreateBitmap(YIMAGE image) {
    std::size_t pixel_bytes = std::size_t(image->row_bytes) * image->height;
    auto *b = static_cast<ImageBitmapRec *>(std::malloc(sizeof(ImageBitmapRec) + pixel_bytes));
    if (!b) return nullptr;
    CARD8 *pixels = reinterpret_cast<CARD8 *>(b + 1);
    std::memcpy(b->cmap, image->cmap, sizeof b->cmap);
    std::memcpy(pixels, image->pixels, pixel_bytes);
    if (YPaletteMode()) {
        for (int i = 0; i < image->cmap_size; i++) {
            CARD16 r, g, bl;
            YQueryColor(Entry(image->cmap, i)[3], &r, &g, &bl);
            CARD8 *e = Entry(b->cmap, i);
            e[0] = CARD8(bl);
            e[1] = CARD8(g);
            e[2] = CARD8(r);
        }
    }
    b->dib = PlatDib{image->width, image->height, image->depth, image->row_bytes,
                     pixels, b->cmap, image->cmap_size};
    return b;
}

const PlatDib *ImageBitmap(YIMAGE image) {
    if (!image || !image->bitmap) return nullptr;
    return &static_cast<ImageBitmapRec *>(image->bitmap)->dib;
}

// Gives each of the first n colour map entries a colour table entry, with
// one reference, and stores its index in the entry's fourth byte: an equal
// colour is shared, the others take free entries in order, and when the
// table is full the nearest colour of the palette.
static void InstallImageColors(CARD8 *cmap, int n) {
    if (n > 256) n = 256;
    bool pending[256] = {};
    for (int i = 0; i < n; i++) {
        CARD8 *e = Entry(cmap, i);
        INT16 index, free_index;
        if (FindColorEntry(e[2], e[1], e[0], &index, &free_index)) e[3] = CARD8(index);
        else pending[i] = true;
    }
    INT16 first = -1, last = -1, slot = 0;
    for (int i = 0; i < n; i++) {
        if (!pending[i]) continue;
        while (slot < 256 && !ColorEntryFree(slot)) slot++;
        if (slot == 256) break;
        CARD8 *e = Entry(cmap, i);
        ColorEntrySet(slot, e[2], e[1], e[0]);
        e[3] = CARD8(slot);
        pending[i] = false;
        if (first < 0) first = slot;
        last = slot++;
    }
    if (first >= 0) ColorPaletteWrite(first, INT16(last - first + 1));
    for (int i = 0; i < n; i++) {
        if (!pending[i]) continue;
        CARD8 *e = Entry(cmap, i);
        e[3] = CARD8(NearestColorEntry(e[2], e[1], e[0]));
    }
}

static void ReleaseImageColors(YIMAGE image) {
    for (int i = 0; i < image->cmap_size; i++) YFreeColor(Entry(image->cmap, i)[3]);
}

void YInstallImage(YIMAGE image) {
    if (!image || image->installed) return;
    bool palette = YPaletteMode() != 0;
    if (palette) InstallImageColors(image->cmap, image->cmap_size);
    if (!image->bitmap) {
        image->bitmap = CreateBitmap(image);
        if (!image->bitmap) {
            // not installed: the colours must not stay held
            if (palette) ReleaseImageColors(image);
            return;
        }
    }
    image->installed = 1;
}

void YUninstallImage(YIMAGE image) {
    if (!image || !image->installed) return;
    std::free(image->bitmap);
    image->bitmap = nullptr;
    image->installed = 0;
    if (YPaletteMode()) ReleaseImageColors(image);
}
