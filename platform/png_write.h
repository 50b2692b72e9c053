// Writing XRGB pictures as PNG files (screenshots, saved frames).
#pragma once

#include <cstddef>
#include <cstdint>

// Where the writer takes the picture's rows from: row(data, y, scratch)
// returns the `width` XRGB pixels of row y, either its own or filled into
// `scratch` (room for `width` pixels). Rows are asked for in order, possibly
// twice over.
struct PngSource {
    int width, height;
    const std::uint32_t* (*row)(const void* data, int y, std::uint32_t* scratch);
    const void* data;
};

// Writes the picture as a standard 8-bit PNG: with a palette when it has at
// most 256 colours, as RGB otherwise. False, with errno saying why, when the
// file cannot be opened or written to its end (a full disk, the file-size
// limit, a closed pipe) or memory runs out; a regular file it made is then
// removed (a device, a pipe or a link written through is left alone).
bool png_write(const char* path, const PngSource& src);

// Tuning knob of the writer, for its tests and benchmarks: the most symbols
// one compressed block holds (0: the usual number). Few make many blocks,
// each with its own codes.
void png_write_set_block_tokens(std::size_t tokens);
