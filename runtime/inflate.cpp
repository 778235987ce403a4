// DEFLATE decoder (RFC 1951), whole-buffer, table driven.
//
// Decoding uses two-level lookup tables built per block. The tables reproduce
// exactly what a bit-by-bit canonical Huffman decoder yields, including for
// incomplete code sets (an unused code fails when met) and over-subscribed
// sets (codes that do not fit their length are unreachable).
//
// Input bits are consumed from a 64-bit buffer. Near the end of the input the
// buffer is padded with zero bytes that are counted; consuming any padded bit
// fails the decode at once, so a truncated stream can never loop on zeros.
#include "runtime/inflate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace dkv {
namespace {

// Table entry layout (uint32):
//   bits 0..5   number of bits the entry consumes (at most 15); alone in the
//               low six bits, so that a 64-bit shift by the entry needs no mask
//   bits 6..8   kind
//   bits 9..15  extra bits (length/distance) or subtable index bits (link)
//   bits 16..31 value: literal byte, length/distance base, subtable offset
enum Kind : uint32_t { kLiteral = 0, kLength = 1, kEnd = 2, kLink = 3, kInvalid = 4 };

constexpr uint32_t makeEntry(uint32_t kind, uint32_t nbits, uint32_t extra, uint32_t value) {
    return nbits | (kind << 6) | (extra << 9) | (value << 16);
}
constexpr uint32_t kindOf(uint32_t e) { return (e >> 6) & 7; }
constexpr uint32_t bitsOf(uint32_t e) { return e & 63; }
constexpr uint32_t extraOf(uint32_t e) { return (e >> 9) & 0x7F; }
constexpr uint32_t valueOf(uint32_t e) { return e >> 16; }

constexpr uint32_t kInvalidEntry = makeEntry(kInvalid, 0, 0, 0);

constexpr unsigned kMaxCodeBits = 15;
constexpr unsigned kLitBits = 11;   // primary table index bits, literal/length
constexpr unsigned kDistBits = 8;   // primary table index bits, distance
constexpr unsigned kClenBits = 7;   // code-length code: at most 7 bits, no subtables

// Worst case sizes: every reachable long code gets its own subtable of the
// largest size (prefix-free reachable codes bound the number of links).
constexpr size_t kLitTableSize = (1u << kLitBits) + 288u * (1u << (kMaxCodeBits - kLitBits));
constexpr size_t kDistTableSize = (1u << kDistBits) + 32u * (1u << (kMaxCodeBits - kDistBits));

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kClenOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

enum class Alphabet { CodeLength, LitLen, Distance };

uint32_t symbolEntry(Alphabet a, unsigned sym, unsigned nbits) {
    switch (a) {
        case Alphabet::CodeLength:
            return makeEntry(kLiteral, nbits, 0, sym);
        case Alphabet::LitLen:
            if (sym < 256) return makeEntry(kLiteral, nbits, 0, sym);
            if (sym == 256) return makeEntry(kEnd, nbits, 0, 0);
            if (sym < 286) return makeEntry(kLength, nbits, kLengthExtra[sym - 257], kLengthBase[sym - 257]);
            return kInvalidEntry;  // 286, 287: present in the fixed code, never valid
        case Alphabet::Distance:
            if (sym < 30) return makeEntry(kLength, nbits, kDistExtra[sym], kDistBase[sym]);
            return kInvalidEntry;  // 30, 31
    }
    return kInvalidEntry;
}

// Builds a lookup table for `n` code lengths (0 = symbol absent).
void buildTable(const uint8_t* lens, unsigned n, unsigned primaryBits, Alphabet alphabet, uint32_t* table) {
    unsigned count[kMaxCodeBits + 1] = {};
    for (unsigned s = 0; s < n; ++s) count[lens[s]]++;
    count[0] = 0;
    uint32_t next[kMaxCodeBits + 2] = {};
    uint32_t code = 0;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }

    const uint32_t primarySize = 1u << primaryBits;
    const uint32_t primaryMask = primarySize - 1;
    std::fill(table, table + primarySize, kInvalidEntry);

    // Assign codes; remember bit-reversed codes of the reachable symbols.
    uint16_t rev[288];
    uint8_t maxSub[1u << kLitBits];
    std::memset(maxSub, 0, primarySize);
    bool anyLong = false;
    for (unsigned s = 0; s < n; ++s) {
        unsigned len = lens[s];
        rev[s] = 0xFFFF;
        if (len == 0) continue;
        uint32_t c = next[len]++;
        if (c >= (1u << len)) continue;  // over-subscribed: cannot be read
        uint32_t r = 0;
        for (unsigned i = 0; i < len; ++i) r |= ((c >> i) & 1u) << (len - 1 - i);
        rev[s] = static_cast<uint16_t>(r);
        if (len > primaryBits) {
            anyLong = true;
            uint8_t sub = static_cast<uint8_t>(len - primaryBits);
            uint8_t& m = maxSub[r & primaryMask];
            if (sub > m) m = sub;
        }
    }
    if (anyLong) {
        uint32_t cursor = primarySize;
        for (uint32_t p = 0; p < primarySize; ++p) {
            if (maxSub[p] == 0) continue;
            table[p] = makeEntry(kLink, primaryBits, maxSub[p], cursor);
            std::fill(table + cursor, table + cursor + (1u << maxSub[p]), kInvalidEntry);
            cursor += 1u << maxSub[p];
        }
    }
    for (unsigned s = 0; s < n; ++s) {
        if (rev[s] == 0xFFFF) continue;
        unsigned len = lens[s];
        uint32_t r = rev[s];
        if (len <= primaryBits) {
            uint32_t e = symbolEntry(alphabet, s, len);
            for (uint32_t k = r; k < primarySize; k += 1u << len) table[k] = e;
        } else {
            uint32_t link = table[r & primaryMask];
            uint32_t* sub = table + valueOf(link);
            unsigned subBits = extraOf(link);
            unsigned sl = len - primaryBits;
            uint32_t e = symbolEntry(alphabet, s, sl);
            for (uint32_t k = r >> primaryBits; k < (1u << subBits); k += 1u << sl) sub[k] = e;
        }
    }
}

struct FixedTables {
    std::array<uint32_t, kLitTableSize> lit;
    std::array<uint32_t, kDistTableSize> dist;
    FixedTables() {
        uint8_t lens[288];
        for (unsigned i = 0; i < 288; ++i) lens[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        buildTable(lens, 288, kLitBits, Alphabet::LitLen, lit.data());
        uint8_t dl[32];
        std::fill(dl, dl + 32, 5);
        buildTable(dl, 32, kDistBits, Alphabet::Distance, dist.data());
    }
};

const FixedTables& fixedTables() {
    static const FixedTables t;
    return t;
}

inline uint64_t loadLE64(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    return w;
}

constexpr size_t kSlack = 16;           // writable bytes kept past the output end
constexpr size_t kWindow = 32768;        // longest match distance
constexpr size_t kMaxMatch = 258;
constexpr size_t kStoredPiece = 4096;    // stored data is copied at most this much at a time
constexpr size_t kFirstVectorOutput = 65536;  // smallest first allocation of a vector output

// Where the decoded bytes go.
enum class Output {
    Vector,  // appended to a std::vector, which grows up to a limit
    Fixed,   // into caller memory of a fixed capacity
    Window,  // through a sliding window to a sink
};

class Inflater {
public:
    // `whole`: the source is one piece (the input's end is known up front).
    Inflater(InflateSource& source, bool whole) : source_(source), whole_(whole) {}

    // Skips the two bytes of a zlib header; false when the input has fewer.
    bool skipHeader() {
        for (int i = 0; i < 2; ++i) {
            if (p_ == end_ && !nextPiece()) return false;
            ++p_;
        }
        return true;
    }

    // `len`: the input's size, for the first allocation.
    void toVector(std::vector<uint8_t>& out, size_t limit, size_t len) {
        mode_ = Output::Vector;
        vec_ = &out;
        pos_ = out.size();
        start_ = pos_;
        hard_ = limit;
        cap_ = pos_;
        // The limit (a declared entry size) is not believed up front: a
        // damaged stream that fails at its first block must not cost the
        // memory it claims. Start from a typical ratio and double as output
        // appears (makeRoom), so no more than about twice what was produced
        // is ever allocated and zeroed.
        if (hard_ > pos_) {
            const size_t initial = std::min(std::max(len > SIZE_MAX / 4 ? SIZE_MAX : len * 4, kFirstVectorOutput),
                                            hard_ - pos_);
            growVector(satAdd(pos_ + initial, kSlack));
        }
        base_ = out.data();
        updateFastEnd();
    }

    void toFixed(uint8_t* out, size_t capacity) {
        mode_ = Output::Fixed;
        base_ = out;
        hard_ = capacity;
        cap_ = capacity;
        updateFastEnd();
    }

    void toWindow(InflateSink& sink, size_t batch) {
        mode_ = Output::Window;
        sink_ = &sink;
        hard_ = SIZE_MAX;
        cap_ = satAdd(kWindow + std::max(kMaxMatch, kStoredPiece) + kSlack, batch);
        window_.reset(new uint8_t[cap_]);  // written before it is read: not zeroed
        base_ = window_.get();
        updateFastEnd();
    }

    bool run() {
        const bool ok = decode();
        switch (mode_) {
            case Output::Vector: vec_->resize(pos_); break;
            case Output::Fixed: break;
            case Output::Window:
                if (ok && pos_ > taken_) taken_ += sink_->take(base_ + taken_, pos_ - taken_);
                break;
        }
        return ok;
    }

    size_t produced() const { return pos_; }

private:
    static size_t satAdd(size_t a, size_t b) { return a > SIZE_MAX - b ? SIZE_MAX : a + b; }

    // ---- input bits ----
    // Moves to the next piece that holds data; false when none is left.
    bool nextPiece() {
        InflatePiece piece{nullptr, 0};
        while (source_.next(piece)) {
            if (piece.size != 0 && piece.data != nullptr) {
                p_ = piece.data;
                end_ = piece.data + piece.size;
                return true;
            }
        }
        return false;
    }

    // Fills the bit buffer to at least 57 bits. Bits above bc_ may hold the
    // bytes that follow (an 8-byte load reads past what it counts); they are
    // the same bytes the next refill puts there, so or-ing them is harmless.
    void refill() {
        if (end_ - p_ >= 8) {
            bb_ |= loadLE64(p_) << bc_;
            p_ += (63 - bc_) >> 3;
            bc_ |= 56;
        } else {
            while (bc_ <= 56) {
                uint64_t b = 0;
                if (p_ != end_ || nextPiece()) {
                    b = *p_++;
                } else {
                    pad_ += 8;
                }
                bb_ |= b << bc_;
                bc_ += 8;
            }
        }
    }
    // Consumes n bits (n <= bc_); false when a padded bit was consumed.
    bool consume(unsigned n) {
        bb_ >>= n;
        bc_ -= n;
        return bc_ >= pad_;
    }
    bool getBits(unsigned n, uint32_t& v) {
        if (bc_ < n) refill();
        v = static_cast<uint32_t>(bb_ & ((uint64_t{1} << n) - 1));
        return consume(n);
    }
    // Whether n more whole input bytes remain (at a byte boundary); for a
    // source of several pieces, which are not known ahead, always true.
    bool holds(size_t n) const { return !whole_ || (bc_ - pad_) / 8 + static_cast<size_t>(end_ - p_) >= n; }
    // One whole byte at a byte boundary: from the bit buffer while it holds
    // one, then straight from the input.
    bool takeByte(uint8_t& b) {
        if (bc_ >= 8) {
            b = static_cast<uint8_t>(bb_);
            return consume(8);
        }
        bb_ = 0;  // bc_ == 0: drop the bytes a wide load left above it, they are read here
        if (p_ == end_ && !nextPiece()) return false;
        b = *p_++;
        return true;
    }

    // ---- output ----
    void updateFastEnd() { fastEnd_ = std::min(cap_ >= kSlack ? cap_ - kSlack : 0, hard_); }

    // Makes room for n more bytes at pos_ (n <= max(kMaxMatch, kStoredPiece)
    // in window mode); false when the limit forbids it.
    bool makeRoom(size_t n) {
        switch (mode_) {
            case Output::Vector:
                if (pos_ + n > hard_) return false;
                if (pos_ + n + kSlack > cap_) {
                    // Roughly double the appended part; never shrink below the request.
                    size_t want = std::max(pos_ + n + kSlack, satAdd(cap_, std::max(cap_ - start_, size_t{4096})));
                    growVector(std::min(want, satAdd(hard_, kSlack)));
                    base_ = vec_->data();
                }
                break;
            case Output::Fixed:
                if (pos_ + n > hard_) return false;
                break;
            case Output::Window:
                if (pos_ + n + kSlack > cap_) slideWindow(n);
                break;
        }
        updateFastEnd();
        return true;
    }
    bool room(size_t n) { return pos_ + n <= fastEnd_ || makeRoom(n); }

    // Resizes the output vector to `size` bytes with exactly that capacity
    // (the vector's own growth could take up to twice as much).
    void growVector(size_t size) {
        if (size > vec_->capacity()) vec_->reserve(size);
        vec_->resize(size);
        cap_ = size;
    }

    // Offers the new bytes to the sink, then keeps what it left and the last
    // 32 KiB at the window's start; grows the window when that leaves no room
    // for n more bytes.
    void slideWindow(size_t n) {
        if (pos_ > taken_) taken_ += sink_->take(base_ + taken_, pos_ - taken_);
        const size_t keepFrom = std::min(taken_, pos_ > kWindow ? pos_ - kWindow : 0);
        if (keepFrom > 0) {
            std::memmove(base_, base_ + keepFrom, pos_ - keepFrom);
            pos_ -= keepFrom;
            taken_ -= keepFrom;
            dropped_ += keepFrom;
        }
        if (pos_ + n + kSlack > cap_) {
            const size_t grown = std::max(satAdd(cap_, cap_), pos_ + n + kSlack);
            std::unique_ptr<uint8_t[]> bigger(new uint8_t[grown]);
            std::memcpy(bigger.get(), base_, pos_);
            window_ = std::move(bigger);
            base_ = window_.get();
            cap_ = grown;
        }
    }

    // ---- blocks ----
    bool decode() {
        for (;;) {
            uint32_t hdr;
            if (!getBits(3, hdr)) return false;
            bool final = hdr & 1;
            switch (hdr >> 1) {
                case 0:
                    if (!stored()) return false;
                    break;
                case 1:
                    if (!huffman(fixedTables().lit.data(), fixedTables().dist.data())) return false;
                    break;
                case 2:
                    if (!dynamic()) return false;
                    break;
                default:
                    return false;
            }
            if (final) return true;
        }
    }

    bool stored() {
        // Drop the rest of the current byte; LEN and NLEN follow (NLEN is not compared).
        if (!consume(bc_ & 7)) return false;
        uint8_t header[4];
        for (uint8_t& b : header)
            if (!takeByte(b)) return false;
        size_t len = header[0] | (size_t{header[1]} << 8);
        if (!holds(len)) return false;  // nothing of a short block in one piece is appended
        while (len > 0 && bc_ >= 8) {  // bytes still in the bit buffer
            uint8_t b;
            if (!takeByte(b) || !room(1)) return false;
            base_[pos_++] = b;
            --len;
        }
        if (len > 0) bb_ = 0;  // bc_ == 0: the rest comes straight from the input
        while (len > 0) {
            if (p_ == end_ && !nextPiece()) return false;
            const size_t n = std::min({len, static_cast<size_t>(end_ - p_), kStoredPiece});
            if (!room(n)) return false;
            std::memcpy(base_ + pos_, p_, n);
            pos_ += n;
            p_ += n;
            len -= n;
        }
        return true;
    }

    bool dynamic() {
        uint32_t hlit, hdist, hclen;
        if (!getBits(5, hlit) || !getBits(5, hdist) || !getBits(4, hclen)) return false;
        hlit += 257;
        hdist += 1;
        hclen += 4;
        if (hlit > 286 || hdist > 30) return false;
        uint8_t clens[19] = {};
        for (unsigned i = 0; i < hclen; ++i) {
            uint32_t v;
            if (!getBits(3, v)) return false;
            clens[kClenOrder[i]] = static_cast<uint8_t>(v);
        }
        uint32_t clTable[1u << kClenBits];
        buildTable(clens, 19, kClenBits, Alphabet::CodeLength, clTable);

        uint8_t lens[286 + 30];
        const unsigned total = hlit + hdist;
        unsigned i = 0;
        while (i < total) {
            if (bc_ < 16) refill();
            uint32_t e = clTable[bb_ & ((1u << kClenBits) - 1)];
            if (kindOf(e) != kLiteral) return false;
            if (!consume(bitsOf(e))) return false;
            uint32_t sym = valueOf(e);
            if (sym < 16) {
                lens[i++] = static_cast<uint8_t>(sym);
                continue;
            }
            uint32_t rep, v;
            uint8_t fill = 0;
            if (sym == 16) {
                if (i == 0) return false;
                fill = lens[i - 1];
                if (!getBits(2, v)) return false;
                rep = 3 + v;
            } else if (sym == 17) {
                if (!getBits(3, v)) return false;
                rep = 3 + v;
            } else {
                if (!getBits(7, v)) return false;
                rep = 11 + v;
            }
            if (i + rep > total) return false;
            std::memset(lens + i, fill, rep);
            i += rep;
        }
        buildTable(lens, hlit, kLitBits, Alphabet::LitLen, litTable_.data());
        buildTable(lens + hlit, hdist, kDistBits, Alphabet::Distance, distTable_.data());
        return huffman(litTable_.data(), distTable_.data());
    }

    // One block's symbols. The fast loop runs while at least kFastInput
    // input bytes and a longest match plus slack of output room are left, so
    // it needs no per-symbol input or output test; near either end the
    // careful step below decodes one symbol at a time.
    bool huffman(const uint32_t* lit, const uint32_t* dist) {
        for (;;) {
            switch (fastSymbols(lit, dist)) {
                case FastExit::End: return true;
                case FastExit::Error: return false;
                case FastExit::NearEnd: break;
            }
            switch (carefulSymbol(lit, dist)) {
                case FastExit::End: return true;
                case FastExit::Error: return false;
                case FastExit::NearEnd: break;
            }
        }
    }

    enum class FastExit { End, Error, NearEnd };

    static constexpr uint64_t kLitMask = (1u << kLitBits) - 1;
    static constexpr uint64_t kDistMask = (1u << kDistBits) - 1;
    // Input a fast iteration may read: one 8-byte load per refill.
    static constexpr ptrdiff_t kFastInput = 8;

    FastExit fastSymbols(const uint32_t* lit, const uint32_t* dist) {
        // Everything the loop touches lives in locals: output stores through
        // a byte pointer would otherwise force the members back to memory.
        const uint8_t* p = p_;
        const uint8_t* const end = end_;
        uint64_t bb = bb_;
        unsigned bc = bc_;
        uint8_t* const base = base_;
        size_t pos = pos_;
        // Room for a match of the longest length, three literals, and the
        // copy's overshoot of up to 15 bytes: fastEnd_ keeps kSlack back.
        const size_t outEnd = fastEnd_;
        const uint64_t reach = dropped_;
        FastExit result = FastExit::NearEnd;
        while (end - p >= kFastInput && pos + kMaxMatch <= outEnd) {
            bb |= loadLE64(p) << bc;
            p += (63 - bc) >> 3;
            bc |= 56;  // >= 56 bits: length + extra + distance + extra need 48
            uint32_t e = lit[bb & kLitMask];
            if (kindOf(e) == kLiteral) {
                // Up to three literals per refill (15 bits each at most).
                bb >>= bitsOf(e);
                bc -= bitsOf(e);
                base[pos++] = static_cast<uint8_t>(valueOf(e));
                e = lit[bb & kLitMask];
                if (kindOf(e) != kLiteral) continue;
                bb >>= bitsOf(e);
                bc -= bitsOf(e);
                base[pos++] = static_cast<uint8_t>(valueOf(e));
                e = lit[bb & kLitMask];
                if (kindOf(e) != kLiteral) continue;
                bb >>= bitsOf(e);
                bc -= bitsOf(e);
                base[pos++] = static_cast<uint8_t>(valueOf(e));
                continue;
            }
            if (kindOf(e) == kLink) {
                bb >>= kLitBits;
                bc -= kLitBits;
                e = lit[valueOf(e) + (bb & ((1u << extraOf(e)) - 1))];
                if (kindOf(e) == kLiteral) {
                    bb >>= bitsOf(e);
                    bc -= bitsOf(e);
                    base[pos++] = static_cast<uint8_t>(valueOf(e));
                    continue;
                }
            }
            if (kindOf(e) != kLength) {
                if (kindOf(e) == kEnd) {
                    bb >>= bitsOf(e);
                    bc -= bitsOf(e);
                    result = FastExit::End;
                } else {
                    result = FastExit::Error;
                }
                break;
            }
            bb >>= bitsOf(e);
            bc -= bitsOf(e);
            unsigned extra = extraOf(e);
            const size_t length = valueOf(e) + (bb & ((1u << extra) - 1));
            bb >>= extra;
            bc -= extra;

            uint32_t d = dist[bb & kDistMask];
            if (kindOf(d) == kLink) {
                bb >>= kDistBits;
                bc -= kDistBits;
                d = dist[valueOf(d) + (bb & ((1u << extraOf(d)) - 1))];
            }
            if (kindOf(d) != kLength) {
                result = FastExit::Error;
                break;
            }
            bb >>= bitsOf(d);
            bc -= bitsOf(d);
            extra = extraOf(d);
            const size_t distance = valueOf(d) + (bb & ((1u << extra) - 1));
            bb >>= extra;
            bc -= extra;
            if (distance > pos + reach) {
                result = FastExit::Error;
                break;
            }
            copyMatch(base + pos, distance, length);
            pos += length;
        }
        p_ = p;
        bb_ = bb;
        bc_ = bc;
        pos_ = pos;
        return result;
    }

    // One symbol with every input and output bound tested.
    FastExit carefulSymbol(const uint32_t* lit, const uint32_t* dist) {
        refill();  // >= 56 bits: enough for length + extra + distance + extra (48)
        uint32_t e = lit[bb_ & kLitMask];
        if (kindOf(e) == kLink) {
            bb_ >>= kLitBits;
            bc_ -= kLitBits;
            e = lit[valueOf(e) + (bb_ & ((1u << extraOf(e)) - 1))];
        }
        uint32_t kind = kindOf(e);
        if (kind == kLiteral) {
            if (!consume(bitsOf(e))) return FastExit::Error;
            if (!room(1)) return FastExit::Error;
            base_[pos_++] = static_cast<uint8_t>(valueOf(e));
            return FastExit::NearEnd;
        }
        if (kind == kEnd) return consume(bitsOf(e)) ? FastExit::End : FastExit::Error;
        if (kind != kLength) return FastExit::Error;
        bb_ >>= bitsOf(e);
        bc_ -= bitsOf(e);
        unsigned extra = extraOf(e);
        size_t length = valueOf(e) + (bb_ & ((1u << extra) - 1));
        bb_ >>= extra;
        bc_ -= extra;

        uint32_t d = dist[bb_ & kDistMask];
        if (kindOf(d) == kLink) {
            bb_ >>= kDistBits;
            bc_ -= kDistBits;
            d = dist[valueOf(d) + (bb_ & ((1u << extraOf(d)) - 1))];
        }
        if (kindOf(d) != kLength) return FastExit::Error;
        bb_ >>= bitsOf(d);
        bc_ -= bitsOf(d);
        extra = extraOf(d);
        size_t distance = valueOf(d) + (bb_ & ((1u << extra) - 1));
        if (!consume(extra)) return FastExit::Error;  // also checks every bit consumed above
        if (distance > pos_ + dropped_) return FastExit::Error;
        if (!room(length)) return FastExit::Error;
        if (pos_ + length + kSlack <= cap_) {
            copyMatch(base_ + pos_, distance, length);
        } else {  // at the very end of caller memory: no room for the copy's overshoot
            uint8_t* dst = base_ + pos_;
            for (size_t i = 0; i < length; ++i) dst[i] = dst[i - distance];
        }
        pos_ += length;
        return FastExit::NearEnd;
    }

    // Copies `length` bytes from `distance` behind dst (the source may
    // overlap the destination). May write up to 15 bytes past dst + length:
    // every caller keeps kSlack bytes of room past the match.
    static inline void copyMatch(uint8_t* dst, size_t distance, size_t length) {
        const uint8_t* src = dst - distance;
        uint8_t* const stop = dst + length;
        if (distance >= 16) {
            do {
                std::memcpy(dst, src, 16);
                dst += 16;
                src += 16;
            } while (dst < stop);
        } else if (distance == 1) {
            std::memset(dst, *src, length);  // a run of one byte
        } else {
            // A period of 2..15 bytes: 16 bytes of the pattern from its start
            // repeat at every offset that is a multiple of the period; stores
            // advance by the largest such multiple <= 16.
            uint8_t pattern[16];
            size_t i = 0;
            for (; i < distance; ++i) pattern[i] = src[i];
            for (; i < 16; ++i) pattern[i] = pattern[i - distance];
            uint64_t lo, hi;
            std::memcpy(&lo, pattern, 8);
            std::memcpy(&hi, pattern + 8, 8);
            const size_t step = 16 - 16 % distance;
            do {
                std::memcpy(dst, &lo, 8);
                std::memcpy(dst + 8, &hi, 8);
                dst += step;
            } while (dst < stop);
        }
    }

    static constexpr uint8_t kNoInput = 0;
    const uint8_t* p_ = &kNoInput;  // current piece: p_ up to end_
    const uint8_t* end_ = &kNoInput;
    InflateSource& source_;          // the pieces not started yet
    const bool whole_;
    uint64_t bb_ = 0;
    unsigned bc_ = 0;
    unsigned pad_ = 0;

    Output mode_ = Output::Fixed;
    uint8_t* base_ = nullptr;        // output memory; pos_ the next byte to write
    size_t pos_ = 0;
    size_t hard_ = 0;                // pos_ never passes it
    size_t cap_ = 0;                 // end of the writable memory
    size_t fastEnd_ = 0;
    uint64_t dropped_ = 0;           // bytes slid out of the window (count for distances)
    std::vector<uint8_t>* vec_ = nullptr;
    size_t start_ = 0;               // size of the vector before this stream
    InflateSink* sink_ = nullptr;
    size_t taken_ = 0;               // window bytes before it were taken by the sink
    std::unique_ptr<uint8_t[]> window_;

    std::array<uint32_t, kLitTableSize> litTable_;
    std::array<uint32_t, kDistTableSize> distTable_;
};

// The input of the single-buffer forms.
class OnePiece final : public InflateSource {
public:
    OnePiece(const uint8_t* data, size_t size) : piece_{data, size} {}
    bool next(InflatePiece& piece) override {
        if (done_) return false;
        done_ = true;
        piece = piece_;
        return true;
    }

private:
    InflatePiece piece_;
    bool done_ = false;
};

// The decoder state holds its tables (about 45 KiB): on the heap.
std::unique_ptr<Inflater> makeInflater(InflateSource& source, bool whole, bool skipHeader) {
    auto state = std::make_unique<Inflater>(source, whole);
    if (skipHeader && !state->skipHeader()) return nullptr;
    return state;
}

}  // namespace

bool inflateData(const uint8_t* in, size_t len, std::vector<uint8_t>& out, bool skipZlibHeader, size_t outLimit) {
    OnePiece source(in, len);
    auto state = makeInflater(source, true, skipZlibHeader);
    if (!state) return false;
    state->toVector(out, outLimit, in != nullptr ? len : 0);
    return state->run();
}

bool inflateRaw(const uint8_t* in, size_t len, std::vector<uint8_t>& out, size_t outLimit) {
    return inflateData(in, len, out, false, outLimit);
}

bool inflateZlib(const uint8_t* in, size_t len, std::vector<uint8_t>& out, size_t outLimit) {
    return inflateData(in, len, out, true, outLimit);
}

bool inflateInto(const uint8_t* in, size_t len, bool skipZlibHeader, uint8_t* out, size_t capacity,
                 size_t& produced) {
    produced = 0;
    OnePiece source(in, len);
    auto state = makeInflater(source, true, skipZlibHeader);
    if (!state) return false;
    state->toFixed(out, capacity);
    const bool ok = state->run();
    produced = state->produced();
    return ok;
}

bool inflateStream(InflateSource& source, bool skipZlibHeader, InflateSink& sink, size_t batch) {
    auto state = makeInflater(source, false, skipZlibHeader);
    if (!state) return false;
    state->toWindow(sink, batch);
    return state->run();
}

}  // namespace dkv
