// The public key that update signatures are checked against, compiled in
// from the build setting DKV_UPDATE_PUBLIC_KEY (128 hex digits: X then Y).
#include "launcher/win32/launcher_update_win.h"

#ifndef DKV_UPDATE_PUBLIC_KEY
#define DKV_UPDATE_PUBLIC_KEY ""
#endif

namespace dkv::launcher {

bool compiledUpdateKey(std::array<uint8_t, 64>& key) { return parsePublicKeyHex(DKV_UPDATE_PUBLIC_KEY, key); }

bool updatesEnabled() {
    std::array<uint8_t, 64> key;
    return compiledUpdateKey(key);
}

}  // namespace dkv::launcher
