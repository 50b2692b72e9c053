// Bitmap files: the file header, the 40-byte information header, the colour
// map and the pixel rows, bottom row first, as the image keeps them.
#include "backend/bmpfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "backend/image.h"
#include "backend/sysdir.h"
#include "yalo.h"

namespace {

const int FILE_HEADER_BYTES = 14;
const int INFO_HEADER_BYTES = 40;

// The fields of the two headers that the reader looks at.
struct BmpHeader {
    CARD16 type;
    CARD32 offset;       // of the pixel data, from the start of the file
    CARD32 header_size;  // of the information header
    INT32 width, height;
    CARD16 bits;
    CARD32 compression;
};

CARD16 Get16(const CARD8 *p) { return CARD16(p[0] | p[1] << 8); }
CARD32 Get32(const CARD8 *p) { return CARD32(p[0]) | CARD32(p[1]) << 8 | CARD32(p[2]) << 16 | CARD32(p[3]) << 24; }

bool ReadHeader(std::FILE *file, BmpHeader *h) {
    CARD8 b[FILE_HEADER_BYTES + INFO_HEADER_BYTES];
    if (std::fread(b, 1, sizeof b, file) != sizeof b) return false;
    h->type = Get16(b);
    h->offset = Get32(b + 10);
    h->header_size = Get32(b + 14);
    h->width = INT32(Get32(b + 18));
    h->height = INT32(Get32(b + 22));
    h->bits = Get16(b + 28);
    h->compression = Get32(b + 30);
    return true;
}

long FileSize(std::FILE *file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

// The header describes an image this reader can take from a file of
// file_size bytes: the sizes fit the image record, the colour map and every
// pixel row lie inside the file, and the pixel block stays within bounds.
bool HeaderUsable(const BmpHeader &h, long file_size) {
    if (h.type != 0x4D42) return false;  // "BM"
    if (h.header_size < INFO_HEADER_BYTES) return false;
    if (h.compression != 0) return false;
    if (h.width <= 0 || h.width > 0x7FFF || h.height <= 0 || h.height > 0x7FFF) return false;
    if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24) return false;
    long row_bytes = ImageRowBytes(INT16(h.width), INT16(h.bits));
    if (row_bytes == 0) return false;
    long pixel_bytes = row_bytes * h.height;
    if (pixel_bytes > BMP_MAX_PIXEL_BYTES) return false;
    long headers_end = FILE_HEADER_BYTES + long(h.header_size);
    long cmap_end = headers_end + (h.bits == 24 ? 0 : 4L << h.bits);
    if (cmap_end > file_size) return false;
    if (long(h.offset) < headers_end) return false;  // pixels inside the headers
    return long(h.offset) <= file_size - pixel_bytes;
}

}  // namespace

YIMAGE ReadBMPStream(std::FILE *file) {
    BmpHeader h;
    if (!ReadHeader(file, &h)) return nullptr;
    if (!HeaderUsable(h, FileSize(file))) return nullptr;

    YIMAGE image = YAllocImage(INT16(h.width), INT16(h.height), INT16(h.bits));
    if (!image) return nullptr;
    // the colour map follows the information header, whatever its
    // colours-used field says
    std::size_t cmap_bytes = std::size_t(image->cmap_size) * 4;
    bool ok = std::fseek(file, FILE_HEADER_BYTES + long(h.header_size), SEEK_SET) == 0 &&
              std::fread(image->cmap, 1, cmap_bytes, file) == cmap_bytes &&
              std::fseek(file, long(h.offset), SEEK_SET) == 0;
    for (INT16 row = 0; ok && row < image->height; row++) {
        CARD8 *dst = image->pixels + std::size_t(row) * image->row_bytes;
        ok = std::fread(dst, 1, std::size_t(image->row_bytes), file) == std::size_t(image->row_bytes);
    }
    if (!ok) {
        YFreeImage(image);
        return nullptr;
    }
    return image;
}

// Opens path for reading when it is a regular file. A named pipe, a device
// or a folder counts as missing: without O_NONBLOCK opening a pipe would wait
// for a writer, and reading a device may never end.
static std::FILE *OpenRegular(const char *path) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    std::FILE *file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

// Opens name, or else name in the system directory.
static std::FILE *OpenBMP(const char *name) {
    std::FILE *file = OpenRegular(name);
    if (file) return file;
    const char *dir = YGetSysDir();
    if (!*dir) return nullptr;
    char path[1024];
    int n = std::snprintf(path, sizeof path, "%s%c%s", dir, '/', name);
    if (n < 0 || n >= int(sizeof path)) return nullptr;  // a cut path would name another file
    return OpenRegular(path);
}

YIMAGE YReadBMPFile(const char *name) {
    if (!name) return nullptr;
    std::FILE *file = OpenBMP(name);
    if (!file) return nullptr;
    YIMAGE image = ReadBMPStream(file);
    std::fclose(file);
    if (image) {
        // without its copy of the name the image is still usable
        std::size_t n = std::strlen(name) + 1;
        image->file_name = static_cast<char *>(std::malloc(n));
        if (image->file_name) std::memcpy(image->file_name, name, n);
    }
    return image;
}
