// PNG files of XRGB pictures. Window pictures are large plain areas, lines
// and a little anti-aliased text: the "up" filter turns rows that repeat the
// row above into zeros, and a compressor made for long runs of zeros does
// the rest, line by line (png_deflate.h). A picture of at
// most 256 colours goes out with a palette, one byte a pixel instead of three.
#include "png_write.h"

#include <libdeflate.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "internal.h"
#include "png_deflate.h"

namespace {

// The first error of the file being written (errno), kept so that later
// calls cannot hide why the writing failed; one for each thread writing.
thread_local int write_error = 0;

std::size_t fwrite_checked(const void* data, std::size_t n, std::FILE* f) {
    std::size_t done = std::fwrite(data, 1, n, f);
    if (done != n && !write_error) write_error = errno ? errno : EIO;
    return done;
}

// Symbols of one compressed block: large enough that a block's codes cost
// little, small enough that they follow the picture's parts.
const std::size_t DEFAULT_BLOCK_TOKENS = 32768;
std::size_t block_tokens = DEFAULT_BLOCK_TOKENS;
// Compressed bytes gathered before they go out as an IDAT chunk.
const std::size_t IDAT_PIECE = std::size_t(256) << 10;

// Colour -> palette index for up to 256 colours (open addressing).
class Palette {
public:
    Palette() { std::memset(key_, 0, sizeof key_); }
    // Index of colour c (XRGB, X ignored), added when new; -1 for a 257th colour.
    int index(std::uint32_t c) {
        c &= 0xFFFFFF;
        std::uint32_t k = c | 0x1000000;  // 0 marks a free slot
        std::uint32_t h = (c * 0x9E3779B1u) >> (32 - BITS);
        for (;;) {
            if (key_[h] == k) return index_[h];
            if (key_[h] == 0) {
                if (count_ == 256) return -1;
                key_[h] = k;
                index_[h] = std::uint8_t(count_);
                colours_[count_] = c;
                return count_++;
            }
            h = (h + 1) & (SLOTS - 1);
        }
    }
    int count() const { return count_; }
    std::uint32_t colour(int i) const { return colours_[i]; }

private:
    static constexpr int BITS = 10;
    static constexpr int SLOTS = 1 << BITS;
    std::uint32_t key_[SLOTS];
    std::uint8_t index_[SLOTS];
    std::uint32_t colours_[256];
    int count_ = 0;
};

// Collects the picture's colours; false as soon as there are more than 256.
bool collect_palette(const PngSource& src, Palette* pal, std::uint32_t* scratch) {
    for (int y = 0; y < src.height; ++y) {
        const std::uint32_t* row = src.row(src.data, y, scratch);
        std::uint32_t last = ~row[0];
        for (int x = 0; x < src.width; ++x) {
            if (row[x] == last) continue;
            last = row[x];
            if (pal->index(last) < 0) return false;
        }
    }
    return true;
}

// Turns rows into PNG scan lines: filter byte, then the row minus the row
// above ("up" filter; the first row is taken against zeros).
class LineMaker {
public:
    LineMaker(const PngSource& src, Palette* pal)
        : src_(src), pal_(pal), line_(std::size_t(src.width) * (pal ? 1 : 3) + 1),
          zeros_(std::size_t(src.width), 0), cur_(pal ? src.width : 0), prev_(pal ? src.width : 0, 0) {
        scratch_[0].resize(std::size_t(src.width));
        scratch_[1].resize(std::size_t(src.width));
        above_ = zeros_.data();
    }

    std::size_t line_bytes() const { return line_; }

    // Scan line y into out (line_bytes() bytes); rows must come in order.
    void make(int y, std::uint8_t* out) {
        // a converted row must outlive the next one, which is taken against it
        const std::uint32_t* row = src_.row(src_.data, y, scratch_[y & 1].data());
        out[0] = 2;  // up
        if (pal_) indexed(row, out + 1);
        else rgb(row, out + 1);
        above_ = row;
    }

private:
    void indexed(const std::uint32_t* row, std::uint8_t* out) {
        std::uint32_t last = ~row[0];
        std::uint8_t idx = 0;
        for (int x = 0; x < src_.width; ++x) {
            if (row[x] != last) {
                last = row[x];
                idx = std::uint8_t(pal_->index(last));
            }
            cur_[std::size_t(x)] = idx;
        }
        for (int x = 0; x < src_.width; ++x) out[x] = std::uint8_t(cur_[std::size_t(x)] - prev_[std::size_t(x)]);
        cur_.swap(prev_);
    }

    void rgb(const std::uint32_t* row, std::uint8_t* out) {
        const std::uint32_t* up = above_;
        const int w = src_.width;
        int x = 0;
        while (x < w) {
            // most of a window repeats the row above: eight pixels at a time
            if (x + 8 <= w && same8(row + x, up + x)) {
                std::memset(out + 3 * x, 0, 24);
                x += 8;
                continue;
            }
            std::uint32_t d = row[x], u = up[x];
            out[3 * x] = std::uint8_t((d >> 16) - (u >> 16));
            out[3 * x + 1] = std::uint8_t((d >> 8) - (u >> 8));
            out[3 * x + 2] = std::uint8_t(d - u);
            ++x;
        }
    }

    // Whether eight pixels are the same in their colour (the X byte aside).
    static bool same8(const std::uint32_t* a, const std::uint32_t* b) {
        std::uint64_t diff = 0;
        for (int i = 0; i < 8; i += 2) {
            std::uint64_t p, q;
            std::memcpy(&p, a + i, 8);
            std::memcpy(&q, b + i, 8);
            diff |= p ^ q;
        }
        return (diff & 0x00FFFFFF00FFFFFFull) == 0;
    }

    const PngSource& src_;
    Palette* pal_;
    std::size_t line_;
    std::vector<std::uint32_t> zeros_, scratch_[2];
    const std::uint32_t* above_;
    std::vector<std::uint8_t> cur_, prev_;  // palette indices of this row and the one above
};

void put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

bool write_chunk(std::FILE* f, const char* type, const std::uint8_t* data, std::size_t n) {
    std::uint8_t head[8];
    put32(head, std::uint32_t(n));
    std::memcpy(head + 4, type, 4);
    std::uint32_t crc = libdeflate_crc32(0, head + 4, 4);
    if (n) crc = libdeflate_crc32(crc, data, n);
    std::uint8_t tail[4];
    put32(tail, crc);
    return fwrite_checked(head, 8, f) == 8 && (n == 0 || fwrite_checked(data, n, f) == n) &&
           fwrite_checked(tail, 4, f) == 4;
}

bool write_header(std::FILE* f, const PngSource& src, const Palette* pal) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::uint8_t ihdr[13];
    put32(ihdr, std::uint32_t(src.width));
    put32(ihdr + 4, std::uint32_t(src.height));
    ihdr[8] = 8;              // bits per sample (or palette index)
    ihdr[9] = pal ? 3 : 2;    // palette or RGB
    ihdr[10] = ihdr[11] = ihdr[12] = 0;  // deflate, adaptive filters, no interlace
    if (fwrite_checked(signature, 8, f) != 8 || !write_chunk(f, "IHDR", ihdr, sizeof ihdr)) return false;
    if (!pal) return true;
    std::uint8_t plte[256 * 3];
    for (int i = 0; i < pal->count(); ++i) {
        std::uint32_t c = pal->colour(i);
        plte[3 * i] = std::uint8_t(c >> 16);
        plte[3 * i + 1] = std::uint8_t(c >> 8);
        plte[3 * i + 2] = std::uint8_t(c);
    }
    return write_chunk(f, "PLTE", plte, std::size_t(pal->count()) * 3);
}

// Scan lines filtered one by one and compressed as they come; an IDAT chunk
// whenever enough compressed bytes have gathered.
bool write_data(std::FILE* f, const PngSource& src, LineMaker& lines) {
    PngDeflate deflate(block_tokens);
    std::vector<std::uint8_t> line(lines.line_bytes());
    for (int y = 0; y < src.height; ++y) {
        lines.make(y, line.data());
        deflate.add(line.data(), line.size());
        std::vector<std::uint8_t>& out = deflate.output();
        if (out.size() >= IDAT_PIECE) {
            if (!write_chunk(f, "IDAT", out.data(), out.size())) return false;
            out.clear();
        }
    }
    deflate.finish();
    const std::vector<std::uint8_t>& out = deflate.output();
    return write_chunk(f, "IDAT", out.data(), out.size());
}

bool write_file(std::FILE* f, const PngSource& src) {
    auto pal = std::make_unique<Palette>();
    std::vector<std::uint32_t> scratch(std::size_t(src.width));
    bool indexed = collect_palette(src, pal.get(), scratch.data());
    Palette* p = indexed ? pal.get() : nullptr;
    if (!write_header(f, src, p)) return false;
    LineMaker lines(src, p);
    if (!write_data(f, src, lines)) return false;
    return write_chunk(f, "IEND", nullptr, 0);
}

}  // namespace

void png_write_set_block_tokens(std::size_t tokens) { block_tokens = tokens ? tokens : DEFAULT_BLOCK_TOKENS; }

bool png_write(const char* path, const PngSource& src) {
    if (!path || src.width <= 0 || src.height <= 0 || !src.row) {
        errno = EINVAL;
        return false;
    }
    // a half-written picture is removed, but never a device, a pipe or a
    // link (such as /dev/stdout) through which it was written
    struct stat st;
    const bool existed = lstat(path, &st) == 0;
    const bool was_regular = existed && S_ISREG(st.st_mode);
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool regular = (was_regular || !existed) && fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
    write_error = 0;
    bool ok;
    try {
        ok = write_file(f, src);
        if (!ok && !write_error) write_error = ENOMEM;  // a compressor or buffer that could not be had
    } catch (const std::bad_alloc&) {
        ok = false;
        write_error = ENOMEM;
    }
    // what the buffer still holds is written now: a full disk shows here
    if (std::fflush(f) != 0 && !write_error) write_error = errno ? errno : EIO;
    if (std::fclose(f) != 0 && !write_error) write_error = errno ? errno : EIO;
    ok = ok && !write_error;
    if (!ok && regular) std::remove(path);
    if (!ok) errno = write_error ? write_error : EIO;
    return ok;
}
