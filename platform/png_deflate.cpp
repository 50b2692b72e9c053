// Deflate for PNG scan lines: runs whole, islands by a hash chain, each block
// with Huffman codes of its own (see png_deflate.h).
#include "png_deflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>

namespace {

const std::size_t WINDOW = 32768;  // the farthest deflate looks back
const std::size_t MAX_MATCH = 258;
const std::size_t MIN_MATCH = 4;  // the hash reads four bytes
const std::size_t BUFFER = 8 * WINDOW;
const int HASH_BITS = 15;
const int CHAIN = 8;           // candidates tried for a match
const std::size_t NICE = 64;   // a match this long is taken without looking further
const std::size_t RUN_MIN = 16;  // shorter repeats go through the hash chain
const std::size_t INSERT_MAX = 32;  // inside longer matches no position is hashed

const int MAX_BITS = 15, MAX_CL_BITS = 7;

const std::uint16_t LEN_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const std::uint8_t LEN_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const std::uint16_t DIST_BASE[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                     33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const std::uint8_t DIST_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// the order in which the code lengths' own code lengths are stored
const std::uint8_t CL_ORDER[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

int top_bit(std::uint32_t x) { return 31 - __builtin_clz(x); }

// Index into LEN_BASE of a match length of 3..258.
int length_code(unsigned len) {
    if (len == 258) return 28;
    const unsigned x = len - 3;
    if (x < 8) return int(x);
    const int b = top_bit(x);
    return 4 * (b - 1) + int((x >> (b - 2)) & 3);
}

// Index into DIST_BASE of a distance of 1..32768.
int distance_code(unsigned d) {
    const unsigned x = d - 1;
    if (x < 4) return int(x);
    const int b = top_bit(x);
    return 2 * b + int((x >> (b - 1)) & 1);
}

std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

std::uint32_t hash4(const std::uint8_t* p) { return (load32(p) * 0x9E3779B1u) >> (32 - HASH_BITS); }

// Bytes equal at a and b, at most max.
std::size_t common(const std::uint8_t* a, const std::uint8_t* b, std::size_t max) {
    std::size_t n = 0;
    while (n + 8 <= max) {
        std::uint64_t p, q;
        std::memcpy(&p, a + n, 8);
        std::memcpy(&q, b + n, 8);
        if (p != q) return n + std::size_t(__builtin_ctzll(p ^ q) / 8);
        n += 8;
    }
    while (n < max && a[n] == b[n]) ++n;
    return n;
}

// Huffman code lengths of at most max_bits for the n symbols of freq (0 for
// symbols that do not occur). At least two symbols must occur.
void code_lengths(const std::uint32_t* freq, int n, int max_bits, std::uint8_t* len) {
    std::fill(len, len + n, 0);
    std::vector<std::pair<std::uint32_t, int>> used;  // (frequency, symbol), rarest first
    for (int s = 0; s < n; ++s)
        if (freq[s]) used.push_back({freq[s], s});
    std::sort(used.begin(), used.end());
    const int m = int(used.size());
    // the tree by two queues: leaves in order, then the merged nodes as made
    std::vector<std::uint64_t> weight(std::size_t(2 * m - 1));
    std::vector<int> parent(std::size_t(2 * m - 1), 0), depth(std::size_t(2 * m - 1), 0);
    for (int i = 0; i < m; ++i) weight[std::size_t(i)] = used[std::size_t(i)].first;
    int leaf = 0, node = m;
    auto smallest = [&](int made) {
        if (leaf < m && (node >= made || weight[std::size_t(leaf)] <= weight[std::size_t(node)])) return leaf++;
        return node++;
    };
    for (int made = m; made < 2 * m - 1; ++made) {
        const int a = smallest(made), b = smallest(made);
        weight[std::size_t(made)] = weight[std::size_t(a)] + weight[std::size_t(b)];
        parent[std::size_t(a)] = parent[std::size_t(b)] = made;
    }
    for (int i = 2 * m - 3; i >= 0; --i) depth[std::size_t(i)] = depth[std::size_t(parent[std::size_t(i)])] + 1;
    // too long codes: shortened, a code of another length split to keep the sum
    int count[33] = {};
    for (int i = 0; i < m; ++i) ++count[std::min(depth[std::size_t(i)], max_bits)];
    std::uint32_t total = 0;
    for (int b = max_bits; b > 0; --b) total += std::uint32_t(count[b]) << (max_bits - b);
    while (total > (1u << max_bits)) {
        --count[max_bits];
        for (int b = max_bits - 1; b > 0; --b)
            if (count[b]) {
                --count[b];
                count[b + 1] += 2;
                break;
            }
        --total;
    }
    // the longest codes to the rarest symbols
    int i = 0;
    for (int b = max_bits; b > 0; --b)
        for (int k = 0; k < count[b]; ++k) len[used[std::size_t(i++)].second] = std::uint8_t(b);
}

// Canonical codes for the lengths, bit-reversed as deflate writes them.
void codes_of(const std::uint8_t* len, int n, std::uint16_t* code) {
    int count[MAX_BITS + 1] = {};
    for (int s = 0; s < n; ++s) ++count[len[s]];
    count[0] = 0;
    int next[MAX_BITS + 2] = {};
    for (int b = 1, c = 0; b <= MAX_BITS; ++b) {
        c = (c + count[b - 1]) << 1;
        next[b] = c;
    }
    for (int s = 0; s < n; ++s) {
        const int l = len[s];
        if (!l) continue;
        unsigned c = unsigned(next[l]++), r = 0;
        for (int k = 0; k < l; ++k, c >>= 1) r = (r << 1) | (c & 1);
        code[s] = std::uint16_t(r);
    }
}

// At least two symbols in a code: a lone one is given a partner that never
// occurs, as a complete code needs.
void two_at_least(std::uint32_t* freq, int n) {
    int used = 0;
    for (int s = 0; s < n; ++s) used += freq[s] != 0;
    for (int s = 0; s < n && used < 2; ++s)
        if (!freq[s]) {
            freq[s] = 1;
            ++used;
        }
}

}  // namespace

PngDeflate::PngDeflate(std::size_t block_tokens)
    : buf_(BUFFER), head_(std::size_t(1) << HASH_BITS, 0), prev_(WINDOW, 0),
      block_tokens_(std::max<std::size_t>(block_tokens, 1)) {
    tokens_.reserve(block_tokens_);
    std::memset(lit_freq_, 0, sizeof lit_freq_);
    std::memset(dist_freq_, 0, sizeof dist_freq_);
    out_.push_back(0x78);  // zlib: deflate, 32 KiB window
    out_.push_back(0x01);
}

void PngDeflate::add(const std::uint8_t* data, std::size_t n) {
    adler_ = libdeflate_adler32(adler_, data, n);
    while (n) {
        if (fill_ == BUFFER) slide();
        const std::size_t take = std::min(n, BUFFER - fill_);
        std::memcpy(buf_.data() + fill_, data, take);
        fill_ += take;
        data += take;
        n -= take;
        // a match may reach MAX_MATCH bytes ahead
        if (fill_ > MAX_MATCH) tokenize(fill_ - MAX_MATCH);
    }
}

void PngDeflate::finish() {
    tokenize(fill_);
    write_block(true);
    align();
    for (int s = 24; s >= 0; s -= 8) out_.push_back(std::uint8_t(adler_ >> s));
}

// Keeps the last window of history before the bytes not compressed yet.
void PngDeflate::slide() {
    const std::size_t keep_from = pos_ > WINDOW ? pos_ - WINDOW : 0;
    if (keep_from == 0) return;
    std::memmove(buf_.data(), buf_.data() + keep_from, fill_ - keep_from);
    fill_ -= keep_from;
    pos_ -= keep_from;
    start_ += std::uint32_t(keep_from);
}

void PngDeflate::insert(std::size_t i) {
    const std::uint32_t h = hash4(buf_.data() + i), at = start_ + std::uint32_t(i);
    prev_[at & (WINDOW - 1)] = head_[h];
    head_[h] = at;
}

// The longest earlier match of the bytes at i, at most max_len long, found
// along i's hash chain (which i then joins).
std::size_t PngDeflate::longest_match(std::size_t i, std::size_t max_len, unsigned* distance) {
    const std::uint8_t* here = buf_.data() + i;
    const std::uint32_t at = start_ + std::uint32_t(i);
    std::uint32_t cand = head_[hash4(here)];
    insert(i);
    std::size_t best = 0;
    std::uint32_t last = 0;
    for (int tries = CHAIN; tries > 0 && best < max_len; --tries) {
        const std::uint32_t d = at - cand;
        // positions overwritten or out of the window end the chain
        if (d == 0 || d > WINDOW || d > i || d <= last) break;
        last = d;
        const std::uint8_t* there = here - d;
        if (there[best] == here[best] && load32(there) == load32(here)) {
            const std::size_t n = common(here, there, max_len);
            if (n > best) {
                best = n;
                *distance = d;
                if (n >= NICE) break;
            }
        }
        cand = prev_[cand & (WINDOW - 1)];
    }
    return best;
}

// Compresses the bytes from pos_ up to end.
void PngDeflate::tokenize(std::size_t end) {
    std::size_t i = pos_;
    const std::uint8_t* b = buf_.data();
    while (i < end) {
        const std::size_t avail = fill_ - i;
        // a run of the byte before: taken whole, one byte back
        if (i > 0 && b[i] == b[i - 1] && avail >= RUN_MIN) {
            const std::size_t n = common(b + i, b + i - 1, avail);
            if (n >= RUN_MIN) {
                run(b[i], n);
                i += n;
                continue;
            }
        }
        unsigned d = 0;
        const std::size_t n = avail >= MIN_MATCH ? longest_match(i, std::min(avail, MAX_MATCH), &d) : 0;
        if (n >= MIN_MATCH) {
            match(unsigned(n), d);
            if (n <= INSERT_MAX && i + n + MIN_MATCH <= fill_)
                for (std::size_t k = i + 1; k < i + n; ++k) insert(k);
            i += n;
        } else {
            literal(b[i]);
            ++i;
        }
    }
    pos_ = i;
}

void PngDeflate::run(std::uint8_t byte, std::size_t length) {
    while (length >= 3) {
        std::size_t n = std::min(length, MAX_MATCH);
        if (length - n == 1 || length - n == 2) n -= 3;  // the rest must make a match too
        match(unsigned(n), 1);
        length -= n;
    }
    while (length--) literal(byte);  // one or two bytes left
}

void PngDeflate::literal(std::uint8_t b) {
    tokens_.push_back({b, 0});
    ++lit_freq_[b];
    if (tokens_.size() >= block_tokens_) write_block(false);
}

void PngDeflate::match(unsigned length, unsigned distance) {
    tokens_.push_back({std::uint16_t(length), std::uint16_t(distance)});
    ++lit_freq_[257 + length_code(length)];
    ++dist_freq_[distance_code(distance)];
    if (tokens_.size() >= block_tokens_) write_block(false);
}

void PngDeflate::put(std::uint32_t bits, int n) {
    bits_ |= std::uint64_t(bits) << bit_count_;
    bit_count_ += n;
    while (bit_count_ >= 8) {
        out_.push_back(std::uint8_t(bits_));
        bits_ >>= 8;
        bit_count_ -= 8;
    }
}

void PngDeflate::align() {
    if (bit_count_) put(0, 8 - bit_count_);
}

// The tokens so far as one block with codes of its own.
void PngDeflate::write_block(bool last) {
    ++lit_freq_[256];  // the end of the block
    two_at_least(lit_freq_, 286);
    two_at_least(dist_freq_, 30);
    std::uint8_t len[286 + 30];
    code_lengths(lit_freq_, 286, MAX_BITS, len);
    code_lengths(dist_freq_, 30, MAX_BITS, len + 286);
    int n_lit = 286, n_dist = 30;
    while (n_lit > 257 && !len[n_lit - 1]) --n_lit;
    while (n_dist > 1 && !len[286 + n_dist - 1]) --n_dist;
    // the lengths of both codes in one sequence, runs shortened (16, 17, 18)
    std::uint8_t seq[286 + 30];
    std::memcpy(seq, len, std::size_t(n_lit));
    std::memcpy(seq + n_lit, len + 286, std::size_t(n_dist));
    const int n_seq = n_lit + n_dist;
    struct ClSym {
        std::uint8_t sym, extra;
    };
    std::vector<ClSym> cl;
    std::uint32_t cl_freq[19] = {};
    auto emit = [&](int sym, int extra) {
        cl.push_back({std::uint8_t(sym), std::uint8_t(extra)});
        ++cl_freq[sym];
    };
    for (int i = 0; i < n_seq;) {
        const int v = seq[i];
        int same = 1;
        while (i + same < n_seq && seq[i + same] == v) ++same;
        i += same;
        if (v == 0) {
            while (same >= 11) {
                const int r = std::min(same, 138);
                emit(18, r - 11);
                same -= r;
            }
            if (same >= 3) {
                emit(17, same - 3);
                same = 0;
            }
        } else {
            emit(v, 0);
            --same;
            while (same >= 3) {
                const int r = std::min(same, 6);
                emit(16, r - 3);
                same -= r;
            }
        }
        while (same-- > 0) emit(v, 0);
    }
    two_at_least(cl_freq, 19);
    std::uint8_t cl_len[19];
    std::uint16_t cl_code[19] = {};
    code_lengths(cl_freq, 19, MAX_CL_BITS, cl_len);
    codes_of(cl_len, 19, cl_code);
    int n_cl = 19;
    while (n_cl > 4 && !cl_len[CL_ORDER[n_cl - 1]]) --n_cl;

    put(last ? 1 : 0, 1);
    put(2, 2);  // dynamic Huffman codes
    put(unsigned(n_lit - 257), 5);
    put(unsigned(n_dist - 1), 5);
    put(unsigned(n_cl - 4), 4);
    for (int i = 0; i < n_cl; ++i) put(cl_len[CL_ORDER[i]], 3);
    static const int CL_EXTRA_BITS[3] = {2, 3, 7};
    for (const ClSym& s : cl) {
        put(cl_code[s.sym], cl_len[s.sym]);
        if (s.sym >= 16) put(s.extra, CL_EXTRA_BITS[s.sym - 16]);
    }

    std::uint16_t lit_code[286] = {}, dist_code[30] = {};
    codes_of(len, 286, lit_code);
    codes_of(len + 286, 30, dist_code);
    for (const Token& t : tokens_) {
        if (!t.distance) {
            put(lit_code[t.value], len[t.value]);
            continue;
        }
        const int lc = length_code(t.value), dc = distance_code(t.distance);
        put(lit_code[257 + lc], len[257 + lc]);
        put(t.value - LEN_BASE[lc], LEN_EXTRA[lc]);
        put(dist_code[dc], len[286 + dc]);
        put(t.distance - DIST_BASE[dc], DIST_EXTRA[dc]);
    }
    put(lit_code[256], len[256]);
    tokens_.clear();
    std::memset(lit_freq_, 0, sizeof lit_freq_);
    std::memset(dist_freq_, 0, sizeof dist_freq_);
}
