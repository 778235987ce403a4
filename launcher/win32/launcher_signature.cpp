// Update signatures checked with CNG. The declarations used come from the
// platform's bcrypt header; the library is bcrypt.
#include <windows.h>
#include <bcrypt.h>

#include <cstring>

#include "host/sha256.h"
#include "launcher/win32/launcher_update_win.h"

namespace dkv::launcher {

bool CngSignatureVerifier::verify(const std::string& text, const std::vector<uint8_t>& signature) {
    if (signature.size() != kSignatureBytes) return false;
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0))) {
        return false;
    }
    // BCRYPT_ECCKEY_BLOB header, then X and Y (32 bytes each, big-endian).
    uint8_t blob[sizeof(BCRYPT_ECCKEY_BLOB) + 64];
    BCRYPT_ECCKEY_BLOB header;
    header.dwMagic = BCRYPT_ECDSA_PUBLIC_P256_MAGIC;
    header.cbKey = 32;
    std::memcpy(blob, &header, sizeof header);
    std::memcpy(blob + sizeof header, key_.data(), key_.size());
    BCRYPT_KEY_HANDLE key = nullptr;
    bool valid = false;
    if (BCRYPT_SUCCESS(BCryptImportKeyPair(algorithm, nullptr, BCRYPT_ECCPUBLIC_BLOB, &key, blob, sizeof blob, 0))) {
        std::array<uint8_t, 32> digest = sha256(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        std::vector<uint8_t> sig = signature;  // the call takes non-const buffers
        valid = BCRYPT_SUCCESS(BCryptVerifySignature(key, nullptr, digest.data(), ULONG(digest.size()), sig.data(),
                                                     ULONG(sig.size()), 0));
        BCryptDestroyKey(key);
    }
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return valid;
}

}  // namespace dkv::launcher
