/*
 * Builds the exact text that an update signature covers, and reads the configured public key from
 * hexadecimal digits.
 */
#include "launcher/update_signature.h"

namespace dkv::launcher {

// For tag "v2" and size 1000 the result is the fixed first line, then "v2\n1000\n", then the hash
// followed by "\n".
std::string signedUpdateText(std::string_view tag, uint64_t archiveSize, std::string_view archiveSha256Hex) {
    std::string text = "duskveil-update-1\n";
    text += tag;
    text += '\n';
    text += std::to_string(archiveSize);
    text += '\n';
    text += archiveSha256Hex;
    text += '\n';
    return text;
}

// Each pair of digits is one byte, high digit first, and either case is accepted, so "1f" gives
// 31. A bad digit returns false, which can leave key partly written.
bool parsePublicKeyHex(std::string_view hex, std::array<uint8_t, 64>& key) {
    if (hex.size() != 128) return false;
    auto nibble = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < 64; ++i) {
        const int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        key[i] = uint8_t(hi * 16 + lo);
    }
    return true;
}

}  // namespace dkv::launcher
