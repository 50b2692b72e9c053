// Deflate in the zlib format for PNG scan lines, fed in pieces of any size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A filtered window picture is mostly runs of zeros around small islands of
// detail (text, curves, grid lines). The runs are taken whole, as matches one
// byte back, without hashing each of their bytes; the islands go through a
// hash chain, greedily; each block gets Huffman codes of its own. Memory
// stays a few hundred kilobytes whatever the picture's size.
class PngDeflate {
public:
    // block_tokens: the most symbols a block holds before it is written out
    explicit PngDeflate(std::size_t block_tokens = 32768);

    // Compresses as much of the stream as it can; the rest waits for more
    // input or finish(). The compressed bytes collect in output().
    void add(const std::uint8_t* data, std::size_t n);
    // Compresses what is left and ends the stream (last block, Adler-32).
    void finish();
    // The compressed bytes not taken yet; the caller may clear it.
    std::vector<std::uint8_t>& output() { return out_; }

private:
    void tokenize(std::size_t end);
    void slide();
    void literal(std::uint8_t b);
    void match(unsigned length, unsigned distance);
    void run(std::uint8_t byte, std::size_t length);
    std::size_t longest_match(std::size_t i, std::size_t max_len, unsigned* distance);
    void insert(std::size_t i);
    void write_block(bool last);
    void put(std::uint32_t bits, int n);
    void align();

    std::vector<std::uint8_t> buf_;  // history (up to 32 KiB) and input not compressed yet
    std::size_t fill_ = 0, pos_ = 0;  // bytes in buf_; next byte to compress
    std::uint32_t start_ = 0;        // stream position of buf_[0], modulo 2^32
    std::vector<std::uint32_t> head_, prev_;  // hash chains, by stream position
    struct Token {
        std::uint16_t value;     // literal byte, or match length
        std::uint16_t distance;  // 0 for a literal
    };
    std::vector<Token> tokens_;
    std::size_t block_tokens_;
    std::uint32_t lit_freq_[286], dist_freq_[30];
    std::uint32_t adler_ = 1;
    std::uint64_t bits_ = 0;
    int bit_count_ = 0;
    std::vector<std::uint8_t> out_;
};
