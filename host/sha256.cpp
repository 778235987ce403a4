/*
 * Computes SHA-256 digests. Sha256 gathers input into 64-byte blocks and hands whole blocks to
 * compress, which sends them either to the SHA-extension routine or to the portable routine below;
 * finish then pads the message and writes the state out big-endian. The CPU check is made once,
 * while g_forcePortable is read on every compress call, so the engine can change between calls.
 * sha256 and sha256Hex wrap one Sha256 for a single buffer.
 */
#include "host/sha256.h"

#include <atomic>
#include <cstring>

#include "host/sha256_blocks.h"

namespace dkv {

namespace {

// The 64 round constants, shared with the extension routine so that both paths use the same table.
constexpr const uint32_t* kRound = kSha256RoundConstants;

// Callers pass only shift counts from 2 to 25, so 32 - n is never 32 and the left shift stays
// defined.
inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Message words are read big-endian whatever the host order: bytes 01 02 03 04 give 0x01020304.
inline uint32_t loadBe32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline uint32_t bigSigma0(uint32_t x) { return rotr(x, 2) ^ rotr(x, 13) ^ rotr(x, 22); }
inline uint32_t bigSigma1(uint32_t x) { return rotr(x, 6) ^ rotr(x, 11) ^ rotr(x, 25); }
inline uint32_t smallSigma0(uint32_t x) { return rotr(x, 7) ^ rotr(x, 18) ^ (x >> 3); }
inline uint32_t smallSigma1(uint32_t x) { return rotr(x, 17) ^ rotr(x, 19) ^ (x >> 10); }

// One round with the working variables named by position; the caller rotates
// the names instead of moving eight values each round.
#define DKV_SHA256_ROUND(a, b, c, d, e, f, g, h, k, w)                       \
    do {                                                                     \
        uint32_t t1 = h + bigSigma1(e) + (g ^ (e & (f ^ g))) + (k) + (w);    \
        uint32_t t2 = bigSigma0(a) + ((a & b) | (c & (a | b)));              \
        d += t1;                                                             \
        h = t1 + t2;                                                         \
    } while (0)

// Each round shifts the names one place, so after eight rounds they are back in their starting
// places and the next group can again begin with a. W is DKV_LOAD for the first sixteen rounds and
// DKV_NEXT afterwards.
#define DKV_SHA256_EIGHT(i, W)                                               \
    DKV_SHA256_ROUND(a, b, c, d, e, f, g, h, kRound[(i) + 0], W((i) + 0));   \
    DKV_SHA256_ROUND(h, a, b, c, d, e, f, g, kRound[(i) + 1], W((i) + 1));   \
    DKV_SHA256_ROUND(g, h, a, b, c, d, e, f, kRound[(i) + 2], W((i) + 2));   \
    DKV_SHA256_ROUND(f, g, h, a, b, c, d, e, kRound[(i) + 3], W((i) + 3));   \
    DKV_SHA256_ROUND(e, f, g, h, a, b, c, d, kRound[(i) + 4], W((i) + 4));   \
    DKV_SHA256_ROUND(d, e, f, g, h, a, b, c, kRound[(i) + 5], W((i) + 5));   \
    DKV_SHA256_ROUND(c, d, e, f, g, h, a, b, kRound[(i) + 6], W((i) + 6));   \
    DKV_SHA256_ROUND(b, c, d, e, f, g, h, a, kRound[(i) + 7], W((i) + 7))

}  // namespace

// Updates st in place for count blocks read from p, which must hold 64 * count bytes. w is a
// 16-word ring: schedule word i sits in slot i & 15, and DKV_NEXT adds to that slot, which still
// holds word i - 16. For example, at i = 16 slot 0 holds w0 and becomes w0 + smallSigma1(w14) + w9
// + smallSigma0(w1).
void sha256BlocksPortable(uint32_t* st, const uint8_t* p, size_t count) {
    uint32_t w[16];
    while (count-- > 0) {
        uint32_t a = st[0], b = st[1], c = st[2], d = st[3];
        uint32_t e = st[4], f = st[5], g = st[6], h = st[7];
#define DKV_LOAD(i) (w[i] = loadBe32(p + 4 * (i)))
#define DKV_NEXT(i)                                                                              \
    (w[(i) & 15] += smallSigma1(w[((i) - 2) & 15]) + w[((i) - 7) & 15] + smallSigma0(w[((i) - 15) & 15]))
        DKV_SHA256_EIGHT(0, DKV_LOAD);
        DKV_SHA256_EIGHT(8, DKV_LOAD);
        // Covers rounds 16 to 63 as i = 16, 32, 48, sixteen rounds per pass.
        for (int i = 16; i < 64; i += 16) {
            DKV_SHA256_EIGHT(i, DKV_NEXT);
            DKV_SHA256_EIGHT(i + 8, DKV_NEXT);
        }
#undef DKV_LOAD
#undef DKV_NEXT
        // Adds the working variables onto the state, which then carries over to the next block.
        st[0] += a;
        st[1] += b;
        st[2] += c;
        st[3] += d;
        st[4] += e;
        st[5] += f;
        st[6] += g;
        st[7] += h;
        p += 64;
    }
}

#undef DKV_SHA256_EIGHT
#undef DKV_SHA256_ROUND

namespace {

// Only this flag passes between threads, so relaxed ordering is enough.
std::atomic<bool> g_forcePortable{false};

// Compresses `count` consecutive 64-byte blocks into the state with the
// CPU's SHA extensions when it has them, else with the portable code.
void compress(uint32_t* st, const uint8_t* p, size_t count) {
    // The cpuid answer is cached by a function-local static, which is initialised once even under
    // concurrent first calls.
    static const bool haveExtensions = sha256CpuHasShaExtensions();
    if (haveExtensions && !g_forcePortable.load(std::memory_order_relaxed)) {
        sha256BlocksShaExtensions(st, p, count);
    } else {
        sha256BlocksPortable(st, p, count);
    }
}

}  // namespace

// Asks cpuid on each call instead of using the cached value; the answer is the same.
Sha256Engine sha256Engine() {
    return sha256CpuHasShaExtensions() && !g_forcePortable.load(std::memory_order_relaxed) ? Sha256Engine::ShaExtensions
                                                                                          : Sha256Engine::Portable;
}

// Takes effect from the next compress call on, including in the middle of a hash.
void sha256ForcePortable(bool force) { g_forcePortable.store(force, std::memory_order_relaxed); }

void Sha256::reset() {
    static constexpr uint32_t kInit[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(state_, kInit, sizeof state_);
    totalBytes_ = 0;
    blockFill_ = 0;
}

// Works in three steps: it tops up a partial block, compresses the whole blocks straight from the
// input without copying them, then buffers the tail. For example, with blockFill_ = 10 and len =
// 150, 54 bytes complete one block, one whole block follows, and 32 bytes stay with blockFill_ =
// 32.
void Sha256::update(const uint8_t* data, size_t len) {
    if (len == 0) return;
    totalBytes_ += len;
    if (blockFill_ > 0) {
        size_t take = 64 - blockFill_;
        if (take > len) take = len;
        std::memcpy(block_ + blockFill_, data, take);
        blockFill_ += take;
        data += take;
        len -= take;
        // The block is still partial and all the input has gone into it.
        if (blockFill_ < 64) return;
        compress(state_, block_, 1);
        blockFill_ = 0;
    }
    size_t whole = len / 64;
    if (whole > 0) {
        compress(state_, data, whole);
        data += whole * 64;
        len -= whole * 64;
    }
    if (len > 0) {
        std::memcpy(block_, data, len);
        blockFill_ = len;
    }
}

std::array<uint8_t, 32> Sha256::finish() {
    // Taken before the padding goes through update, which also adds the padding to totalBytes_.
    const uint64_t bitLength = totalBytes_ * 8;
    // 72 bytes is the largest case: blockFill_ = 56 needs padLen 64 plus the 8 length bytes.
    uint8_t pad[72] = {0x80};
    // One 0x80 byte, zeros up to 56 mod 64, then the 64-bit big-endian bit length.
    size_t padLen = (blockFill_ < 56) ? (56 - blockFill_) : (120 - blockFill_);
    for (int i = 0; i < 8; ++i) pad[padLen + i] = uint8_t(bitLength >> (56 - 8 * i));
    update(pad, padLen + 8);
    std::array<uint8_t, 32> digest;
    // Each state word is written most significant byte first.
    for (int i = 0; i < 8; ++i) {
        digest[4 * i] = uint8_t(state_[i] >> 24);
        digest[4 * i + 1] = uint8_t(state_[i] >> 16);
        digest[4 * i + 2] = uint8_t(state_[i] >> 8);
        digest[4 * i + 3] = uint8_t(state_[i]);
    }
    return digest;
}

std::array<uint8_t, 32> sha256(const uint8_t* data, size_t len) {
    Sha256 h;
    h.update(data, len);
    return h.finish();
}

std::string sha256Hex(const uint8_t* data, size_t len) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::array<uint8_t, 32> d = sha256(data, len);
    // Sized to 64 characters up front; the loop overwrites every one.
    std::string text(64, '0');
    for (size_t i = 0; i < 32; ++i) {
        text[2 * i] = kHex[d[i] >> 4];
        text[2 * i + 1] = kHex[d[i] & 15];
    }
    return text;
}

std::string sha256Hex(const std::vector<uint8_t>& bytes) { return sha256Hex(bytes.data(), bytes.size()); }

}  // namespace dkv
