// Builds a resource pack file around fuzz input: the input is the unpacked
// content of the pack (header, offset table, entries), and the file the game
// reads is its s32 big-endian length and an LZMA stream of it (13-byte header
// form). The stream codes every byte as a literal, with its own small range
// encoder: a fuzzer then mutates the pack's content, not the compression, and
// the game's own LZMA decoder still runs on every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dkv::fuzz {

class LiteralLzmaEncoder {
public:
    // Properties lc 3, lp 0, pb 2 (byte 93): the packs' usual choice.
    static constexpr int kLc = 3;
    static constexpr int kLiteralBase = 1846;

    std::vector<uint8_t> encode(const uint8_t* data, size_t size) {
        out_.clear();
        probs_.assign(kLiteralBase + (0x300 << kLc), 1024);
        low_ = 0;
        range_ = 0xFFFFFFFFu;
        cache_ = 0;
        cacheSize_ = 1;
        const uint32_t dictSize = 1u << 16;
        out_.push_back(93);
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(dictSize >> (8 * i)));
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<uint8_t>(uint64_t(size) >> (8 * i)));
        uint8_t prev = 0;
        for (size_t pos = 0; pos < size; ++pos) {
            // is-match bit of state 0 at this position: 0, a literal.
            encodeBit(probs_[(pos & 3)], 0);
            const int base = kLiteralBase + 0x300 * (prev >> (8 - kLc));
            uint32_t symbol = 1;
            for (int bit = 7; bit >= 0; --bit) {
                const uint32_t b = (data[pos] >> bit) & 1u;
                encodeBit(probs_[base + symbol], b);
                symbol = (symbol << 1) | b;
            }
            prev = data[pos];
        }
        for (int i = 0; i < 5; ++i) shiftLow();
        return std::move(out_);
    }

private:
    void encodeBit(uint16_t& prob, uint32_t bit) {
        const uint32_t bound = (range_ >> 11) * prob;
        if (bit == 0) {
            range_ = bound;
            prob = static_cast<uint16_t>(prob + ((2048 - prob) >> 5));
        } else {
            low_ += bound;
            range_ -= bound;
            prob = static_cast<uint16_t>(prob - (prob >> 5));
        }
        while (range_ < (1u << 24)) {
            range_ <<= 8;
            shiftLow();
        }
    }

    void shiftLow() {
        if (static_cast<uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
            uint8_t temp = cache_;
            do {
                out_.push_back(static_cast<uint8_t>(temp + static_cast<uint8_t>(low_ >> 32)));
                temp = 0xFF;
            } while (--cacheSize_ != 0);
            cache_ = static_cast<uint8_t>(low_ >> 24);
        }
        ++cacheSize_;
        low_ = (low_ & 0x00FFFFFFu) << 8;
    }

    std::vector<uint8_t> out_;
    std::vector<uint16_t> probs_;
    uint64_t low_ = 0;
    uint32_t range_ = 0;
    uint8_t cache_ = 0;
    uint64_t cacheSize_ = 1;
};

// The pack file: s32 big-endian length, then the LZMA data.
inline std::vector<uint8_t> packFile(const uint8_t* content, size_t size) {
    std::vector<uint8_t> lzma = LiteralLzmaEncoder().encode(content, size);
    const uint32_t n = static_cast<uint32_t>(lzma.size());
    std::vector<uint8_t> file = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    file.insert(file.end(), lzma.begin(), lzma.end());
    return file;
}

}  // namespace dkv::fuzz
