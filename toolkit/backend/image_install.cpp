// Installing images: the drawable copy that PutImage draws and, on a palette
// display, the colour table entries the image's colours take.
#include <cstdlib>
#include <cstring>

#include "backend/image.h"
#include "platform.h"

// The drawable copy: a device-independent bitmap with its own pixels and
// colour map, taken at install time like a device bitmap.
struct ImageBitmapRec {
    PlatDib dib;
    CARD8 cmap[256 * 4];
    // row_bytes * height pixel bytes follow the record
};

static ImageBitmapRec *CreateBitmap(YIMAGE image) {
    std::size_t pixel_bytes = std::size_t(image->row_bytes) * image->height;
    auto *b = static_cast<ImageBitmapRec *>(std::malloc(sizeof(ImageBitmapRec) + pixel_bytes));
    if (!b) return nullptr;
    CARD8 *pixels = reinterpret_cast<CARD8 *>(b + 1);
    std::memcpy(b->cmap, image->cmap, sizeof b->cmap);
    std::memcpy(pixels, image->pixels, pixel_bytes);
    b->dib = PlatDib{image->width, image->height, image->depth, image->row_bytes,
                     pixels, b->cmap, image->cmap_size};
    return b;
}

const PlatDib *ImageBitmap(YIMAGE image) {
    if (!image || !image->bitmap) return nullptr;
    return &static_cast<ImageBitmapRec *>(image->bitmap)->dib;
}

void YInstallImage(YIMAGE image) {
    if (!image || image->installed) return;
    if (!image->bitmap) {
        image->bitmap = CreateBitmap(image);
        if (!image->bitmap) return;
    }
    image->installed = 1;
}

void YUninstallImage(YIMAGE image) {
    if (!image || !image->installed) return;
    std::free(image->bitmap);
    image->bitmap = nullptr;
    image->installed = 0;
}
