// What an update's signature covers, and the check behind an interface (the
// Windows layer verifies with CNG: launcher/win32/launcher_signature.cpp).
// The signature is a raw 64-byte ECDSA P-256 signature (r then s, 32 bytes
// each, big-endian) over the SHA-256 of the signed text. The text binds the
// archive to its release tag, so an old signed archive cannot be offered
// again as a newer release.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dkv::launcher {

inline constexpr size_t kSignatureBytes = 64;
inline constexpr size_t kMaxSignatureDownload = 4096;

// "duskveil-update-1\n" + tag + "\n" + size + "\n" + lower-case hex SHA-256 + "\n".
std::string signedUpdateText(std::string_view tag, uint64_t archiveSize, std::string_view archiveSha256Hex);

// A public key as 128 hexadecimal digits: the point's X then Y, 32 bytes
// each, big-endian. False for anything else (an empty setting included).
bool parsePublicKeyHex(std::string_view hex, std::array<uint8_t, 64>& key);

class SignatureVerifier {
public:
    virtual ~SignatureVerifier() = default;
    // True when signature is a valid signature of text under the verifier's key.
    virtual bool verify(const std::string& text, const std::vector<uint8_t>& signature) = 0;
};

}  // namespace dkv::launcher
