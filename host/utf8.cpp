/*
 * Converts between UTF-8 and UTF-16 without failing: malformed input turns into U+FFFD. The
 * decoder checks each lead byte and the range of its first continuation byte; the encoder joins
 * surrogate pairs and replaces lone surrogates.
 */
#include "host/utf8.h"

#include <cstdint>

namespace dkv {

namespace {

// Splits code points above U+FFFF into a surrogate pair: U+1F600 leaves 0xF600 after the
// subtraction, giving 0xD83D and 0xDE00.
void appendCodePoint(std::u16string& out, uint32_t cp) {
    if (cp < 0x10000) {
        out.push_back(char16_t(cp));
    } else {
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

std::u16string utf8ToWide(std::string_view text) {
    std::u16string out;
    // A UTF-16 result never has more units than the input has bytes, so this one reservation is
    // enough.
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t b0 = uint8_t(text[i]);
        if (b0 < 0x80) {
            out.push_back(char16_t(b0));
            ++i;
            continue;
        }
        int need;
        uint32_t cp;
        // Bounds of the first continuation byte exclude overlongs and surrogates.
        uint8_t lo = 0x80, hi = 0xBF;
        // Lead bytes 0xC0 and 0xC1, 0xF5 and above, and stray continuation bytes all take the
        // replacement branch, one U+FFFD per byte.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2;
            cp = b0 & 0x0F;
            // Narrowing the first continuation byte rejects overlong three-byte forms for E0 and
            // surrogates for ED.
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3;
            cp = b0 & 0x07;
            // For F0 this rejects overlong four-byte forms; for F4 it stops code points above
            // U+10FFFF.
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < need; ++k, ++j) {
            if (j >= n) {
                ok = false;
                break;
            }
            const uint8_t b = uint8_t(text[j]);
            const uint8_t low = (k == 0) ? lo : 0x80;
            const uint8_t high = (k == 0) ? hi : 0xBF;
            if (b < low || b > high) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            // The lead byte and the valid continuation bytes seen so far make one invalid subpart.
            out.push_back(u'\uFFFD');
            // j points at the byte that failed, which is not consumed, so the next pass reads it
            // as a new lead. "E2 82 41" gives U+FFFD and then 'A'; a sequence cut short at the end
            // gives one U+FFFD.
            i = j;
            continue;
        }
        appendCodePoint(out, cp);
        i = j;
    }
    return out;
}

std::string wideToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = text[i];
        // A high surrogate followed by a low one forms a single code point: D83D DE00 becomes
        // U+1F600, encoded in four bytes.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace dkv
