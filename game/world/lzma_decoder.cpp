// LZMA decoder (13-byte-header form). The main loop keeps the range decoder
// in locals whose address never escapes, so they stay in registers across the
// output stores; it stores them back into the global state when it ends,
// normally or just before it raises an exception.
//
// Integer model: the range is below 2^32 at all times and fits uint32_t. The
// code is a Java long that is shifted left without masking, so a damaged
// stream can push it past 32 bits and wrap it; it is held as a wrapping
// uint64_t and compared as a signed 64-bit value, exactly like the long.
// Output positions and distances are uint32_t with wrapping arithmetic; every
// output index is tested against the array length before it is used.
#include "game/world/lzma_decoder.h"

#include <algorithm>
#include <cstring>

#include "game/flow/game_statics.h"

namespace dkv {

namespace {

#define DKV_LZMA_INLINE inline __attribute__((always_inline))

constexpr uint32_t kTop = 1u << 24;
constexpr int32_t kHeaderSize = 13;
constexpr int32_t kProbInit = 1024;

// Range decoder over a byte buffer. The main loop only forms probability
// indexes that lie inside the table by construction, so they are not tested.
struct RangeDecoder {
    const uint8_t* in;
    uint32_t inLen;
    uint32_t inPos;
    uint32_t range;
    uint64_t code;
    int16_t* probs;

    DKV_LZMA_INLINE uint32_t nextByte() {
        if (inPos < inLen) [[likely]]
            return in[inPos++];
        return 0xFF;  // missing input reads as 255; the position stays
    }

    DKV_LZMA_INLINE void normalize() {
        if (range < kTop) {
            range <<= 8;
            code = (code << 8) | nextByte();
        }
    }

    // normalize() with the shift chosen arithmetically while input is left
    // (the byte is read either way and kept only when the range is small).
    DKV_LZMA_INLINE void normalizeBranchless() {
        if (inPos < inLen) [[likely]] {
            const uint32_t small = range < kTop ? 1u : 0u;
            const uint32_t shift = small << 3;
            code = (code << shift) | (in[inPos] & (0u - small));
            range <<= shift;
            inPos += small;
        } else {
            normalize();
        }
    }

    DKV_LZMA_INLINE uint32_t bit(uint32_t index) {
        int16_t& p = probs[index];
        const uint32_t pv = static_cast<uint16_t>(p);
        const uint32_t bound = (range >> 11) * pv;
        uint32_t b;
        if (static_cast<int64_t>(code) < static_cast<int64_t>(bound)) {
            range = bound;
            p = static_cast<int16_t>(pv + ((2048u - pv) >> 5));
            b = 0;
        } else {
            range -= bound;
            code -= bound;
            p = static_cast<int16_t>(pv - (pv >> 5));
            b = 1;
        }
        normalize();
        return b;
    }

    DKV_LZMA_INLINE uint32_t directBits(uint32_t count) {
        uint32_t result = 0;
        for (uint32_t i = 0; i < count; ++i) {
            range >>= 1;
            const uint32_t b = static_cast<int64_t>(code) >= static_cast<int64_t>(range) ? 1u : 0u;
            code -= range & (uint64_t{0} - b);
            result = (result << 1) | b;
            normalize();
        }
        return result;
    }

    DKV_LZMA_INLINE uint32_t tree(uint32_t base, uint32_t bits) {
        uint32_t m = 1;
        for (uint32_t i = 0; i < bits; ++i) m = (m << 1) | bitBranchless(base + m);
        return m - (1u << bits);
    }

    DKV_LZMA_INLINE uint32_t reverseTree(uint32_t base, uint32_t bits) {
        uint32_t m = 1;
        uint32_t result = 0;
        for (uint32_t i = 0; i < bits; ++i) {
            const uint32_t b = bitBranchless(base + m);
            m = (m << 1) | b;
            result |= b << i;
        }
        return result;
    }

    // The same decision as bit() computed without a branch: literal bits are
    // close to random, where a mispredicted branch per bit costs more than
    // the few extra instructions.
    DKV_LZMA_INLINE uint32_t bitBranchless(uint32_t index) {
        int16_t& p = probs[index];
        const uint32_t pv = static_cast<uint16_t>(p);
        const uint32_t bound = (range >> 11) * pv;
        const uint32_t b = static_cast<int64_t>(code) < static_cast<int64_t>(bound) ? 0u : 1u;
        const uint32_t mask = 0u - b;  // all ones for a 1 bit
        range = (bound & ~mask) | ((range - bound) & mask);
        code -= bound & (uint64_t{0} - b);
        // 0 bit: p += (2048 - p) >> 5; 1 bit: p -= p >> 5.
        const uint32_t up = (2048u - pv) >> 5, down = pv >> 5;
        p = static_cast<int16_t>(pv + ((up & ~mask) | ((0u - down) & mask)));
        normalizeBranchless();
        return b;
    }

    DKV_LZMA_INLINE uint32_t literal(uint32_t base) {
        uint32_t symbol = 1;
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) symbol = (symbol << 1) | bitBranchless(base + symbol);
        return symbol;
    }

    // Bits follow the match byte's bits (index 0x100 + its bit << 8 + symbol)
    // until the first one that differs, then the plain literal tree (index
    // symbol): `offset` drops from 0x100 to 0 at that bit.
    DKV_LZMA_INLINE uint32_t matchedLiteral(uint32_t base, uint32_t matchByte) {
        uint32_t symbol = 1;
        uint32_t offset = 0x100;
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) {
            matchByte <<= 1;
            const uint32_t matchBit = matchByte & offset;
            const uint32_t b = bitBranchless(base + offset + matchBit + symbol);
            symbol = (symbol << 1) | b;
            offset &= b ? matchBit : ~matchBit;
        }
        return symbol;
    }

    DKV_LZMA_INLINE uint32_t length(uint32_t base, uint32_t posState) {
        if (bit(base) == 0) return tree(base + 2 + posState * 8, 3);
        if (bit(base + 1) == 0) return 8 + tree(base + 130 + posState * 8, 3);
        return 16 + tree(base + 258, 8);
    }
};

// Stores the range decoder back into the globals (at the end of a decode or
// before an exception leaves it). Takes a copy so that the decoder's own
// address never escapes the main loop.
void writeBack(RangeDecoder rc) {
    Game::s_lzmaInPos = static_cast<int32_t>(rc.inPos);
    Game::s_lzmaRange = static_cast<int64_t>(rc.range);
    Game::s_lzmaCode = static_cast<int64_t>(rc.code);
}

[[noreturn, gnu::cold, gnu::noinline]] void throwIndex(uint32_t index, uint32_t length) {
    throwArrayIndexOutOfBounds(static_cast<int32_t>(index), static_cast<int32_t>(length));
}

[[noreturn, gnu::cold, gnu::noinline]] void throwIndexAt(uint32_t index, uint32_t length, RangeDecoder rc) {
    writeBack(rc);
    throwIndex(index, length);
}

// Index of the byte at distance rep0 behind pos (Java: pos - rep0, an int),
// tested against the output length.
DKV_LZMA_INLINE uint32_t sourceIndex(uint32_t pos, uint32_t rep0, uint32_t outLen, const RangeDecoder& rc) {
    const uint32_t src = pos - rep0;
    if (src >= outLen) [[unlikely]]
        throwIndexAt(src, outLen, rc);
    return src;
}

// Copies count bytes from distance behind dst (the source may overlap the
// destination), in words where it can. Writes nothing past the match: after
// an exception the output holds exactly what was decoded.
DKV_LZMA_INLINE void copyMatch(uint8_t* dst, uint32_t distance, uint32_t count) {
    const uint8_t* src = dst - distance;
    if (distance >= 8) {
        // Every source word lies before the destination word it fills, so a
        // last word ending at the match's end may overlap bytes already
        // copied: it writes them again with the same values.
        if (count >= 8) {
            for (uint32_t done = 0; done + 8 <= count; done += 8) std::memcpy(dst + done, src + done, 8);
            std::memcpy(dst + count - 8, src + count - 8, 8);
            return;
        }
        if (count >= 4) {
            std::memcpy(dst, src, 4);
            std::memcpy(dst + count - 4, src + count - 4, 4);
            return;
        }
    } else if (count >= 8) {
        // Period 1..7: an 8-byte word of the pattern repeats at every
        // multiple of the period; store it at the largest such step <= 8,
        // then the rest byte by byte.
        uint8_t pattern[8];
        uint32_t i = 0;
        for (; i < distance; ++i) pattern[i] = src[i];
        for (; i < 8; ++i) pattern[i] = pattern[i - distance];
        uint64_t word;
        std::memcpy(&word, pattern, 8);
        const uint32_t step = 8 - 8 % distance;
        uint32_t done = 0;
        for (; count - done >= 8; done += step) std::memcpy(dst + done, &word, 8);
        for (; done < count; ++done) dst[done] = src[done];
        return;
    }
    for (uint32_t i = 0; i < count; ++i) dst[i] = src[i];
}

}  // namespace

void lzmaDecode(int32_t probBytes, int32_t lc, int32_t lp, int32_t pb, const Arr<int8_t>& input,
                int32_t outSize) {
    if (lc < 0 || lp < 0 || pb < 0 || lc + lp > 24 || pb > 30) return;  // no table is that large
    const int64_t needed = 3692 + (int64_t(1536) << (lc + lp));
    if (int64_t(probBytes) < needed) return;

    JArray<int16_t>* probArray = Game::s_lzmaProbs.checked();
    const uint32_t probCount = static_cast<uint32_t>(probArray->length);
    // Every index the loop forms lies below 1846 + (768 << (lc + lp)) (pb up
    // to 5 stays inside the fixed groups); a smaller table cannot be used
    // unchecked.
    const uint64_t tableNeeded = uint64_t(kLzmaLiteral) + (uint64_t(768) << (lc + lp));
    if (uint64_t(probCount) < tableNeeded || pb > 5) {
        // Not a table this decoder was sized for: the Java access test of the
        // first index past the end.
        throwIndex(probCount, probCount);
    }
    std::fill_n(probArray->data(), probCount, static_cast<int16_t>(kProbInit));

    JArray<int8_t>* in = input.checked();
    Game::s_lzmaInput = input;
    Game::s_lzmaInLength = in->length;

    RangeDecoder rc{};
    rc.in = reinterpret_cast<const uint8_t*>(in->data());
    rc.inLen = static_cast<uint32_t>(in->length);
    rc.inPos = 0;
    rc.range = 0xFFFFFFFFu;
    rc.code = 0;
    rc.probs = probArray->data();
    for (int i = 0; i < 5; ++i) rc.code = (rc.code << 8) | rc.nextByte();

    if (outSize <= 0) {
        writeBack(rc);
        return;
    }
    JArray<int8_t>* outArray = Game::s_lzmaOutput.checked();
    const uint32_t outLen = static_cast<uint32_t>(outArray->length);
    const uint32_t limit = std::min(static_cast<uint32_t>(outSize), outLen);
    uint8_t* const out = reinterpret_cast<uint8_t*>(outArray->data());

    const uint32_t pbMask = (1u << pb) - 1;
    const uint32_t lpMask = (1u << lp) - 1;
    const uint32_t lcShift = 8u - static_cast<uint32_t>(lc);
    uint32_t rep0 = 1, rep1 = 1, rep2 = 1, rep3 = 1;
    uint32_t state = 0;
    uint32_t prev = 0;
    bool afterMatch = false;
    uint32_t pos = 0;

    while (pos < limit) {
        const uint32_t posState = pos & pbMask;
        if (rc.bit(kLzmaIsMatch + state * 16 + posState) == 0) {
            const uint32_t base =
                kLzmaLiteral + 768 * ((prev >> lcShift) + ((pos & lpMask) << static_cast<uint32_t>(lc)));
            state = state < 4 ? 0 : (state < 10 ? state - 3 : state - 6);
            uint32_t symbol;
            if (afterMatch) {
                const uint32_t src = sourceIndex(pos, rep0, outLen, rc);
                symbol = rc.matchedLiteral(base, out[src]);
                afterMatch = false;
            } else {
                symbol = rc.literal(base);
            }
            prev = symbol & 0xFF;
            out[pos++] = static_cast<uint8_t>(prev);
            continue;
        }
        afterMatch = true;
        uint32_t len;
        if (rc.bit(kLzmaIsRep + state) != 0) {
            if (rc.bit(kLzmaIsRepG0 + state) == 0) {
                if (rc.bit(kLzmaIsRep0Long + state * 16 + posState) == 0) {
                    // One byte at distance rep0.
                    state = state < 7 ? 9 : 11;
                    const uint32_t src = sourceIndex(pos, rep0, outLen, rc);
                    prev = out[src];
                    out[pos++] = static_cast<uint8_t>(prev);
                    continue;
                }
            } else {
                uint32_t dist;
                if (rc.bit(kLzmaIsRepG1 + state) == 0) {
                    dist = rep1;
                } else {
                    if (rc.bit(kLzmaIsRepG2 + state) == 0) {
                        dist = rep2;
                    } else {
                        dist = rep3;
                        rep3 = rep2;
                    }
                    rep2 = rep1;
                }
                rep1 = rep0;
                rep0 = dist;
            }
            len = rc.length(kLzmaRepLenCoder, posState);
            state = state < 7 ? 8 : 11;
        } else {
            rep3 = rep2;
            rep2 = rep1;
            rep1 = rep0;
            len = rc.length(kLzmaLenCoder, posState);
            state = state < 7 ? 7 : 10;
            const uint32_t slot = rc.tree(kLzmaPosSlot + std::min(len, 3u) * 64, 6);
            uint32_t dist;
            if (slot < 4) {
                dist = slot;
            } else {
                const uint32_t n = (slot >> 1) - 1;
                dist = (2u | (slot & 1)) << n;
                if (slot < 14) {
                    dist += rc.reverseTree(kLzmaSpecPos + dist - slot - 1, n);
                } else {
                    dist += rc.directBits(n - 4) << 4;
                    dist += rc.reverseTree(kLzmaAlign, 4);
                }
            }
            rep0 = dist + 1;  // wraps to 0 for the end marker, which is not recognised
        }

        // Copy len + 2 bytes from rep0 behind, stopping when the output is full.
        uint32_t count = len + 2;
        const uint32_t left = limit - pos;
        if (count > left) count = left;
        if (rep0 != 0 && rep0 <= pos) {
            // Source [pos - rep0, pos - rep0 + count) lies before the end of
            // the destination range, which lies inside the output.
            copyMatch(out + pos, rep0, count);
            pos += count;
        } else {
            // Distance 0, before the start, or past 2^31 (a negative Java
            // int): each byte tests its own index like the Java array access.
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t src = sourceIndex(pos, rep0, outLen, rc);
                out[pos] = out[src];
                ++pos;
            }
        }
        prev = out[pos - 1];
    }
    writeBack(rc);
    if (static_cast<uint32_t>(outSize) > outLen) throwIndex(outLen, outLen);
}

void lzmaDecompress(const Arr<int8_t>& data) {
    JArray<int8_t>* d = data.checked();
    // Header first, then the body (whose length goes negative for input
    // under 13 bytes and raises before anything else happens).
    Arr<int8_t> body = newByteArray(d->length - kHeaderSize);
    std::memcpy(body->data(), d->data() + kHeaderSize, static_cast<std::size_t>(body->length));
    const uint8_t* header = reinterpret_cast<const uint8_t*>(d->data());

    const int32_t props = header[0];
    const int32_t lc = props % 9;
    const int32_t lp = (props % 45) / 9;
    const int32_t pb = props / 45;
    // Only the low 32 bits of the 64-bit size count, as a signed size.
    const int32_t size = static_cast<int32_t>(uint32_t(header[5]) | uint32_t(header[6]) << 8 |
                                              uint32_t(header[7]) << 16 | uint32_t(header[8]) << 24);

    Game::s_lzmaOutput = newByteArray(size);  // negative: NegativeArraySizeException; huge: OutOfMemoryError
    Game::s_lzmaProbs = newShortArray(kLzmaLiteral + (768 << (lc + lp)));
    lzmaDecode(3692 + (1536 << (lc + lp)), lc, lp, pb, body, size);
    Game::s_lzmaProbs = nullptr;
    Game::s_lzmaInput = nullptr;
}

}  // namespace dkv
