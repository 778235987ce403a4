/*
 * Places the consent file inside the per-user Duskveil101 folder under local application data, or
 * gives empty text when that folder is unknown.
 */
#include "host/win32/build_consent_win32.h"

#include "host/build_consent.h"
#include "host/win32/file_system_win32.h"

namespace dkv::host {

std::u16string buildConsentFile() {
    const std::u16string local = localAppDataFolder();
    if (local.empty()) return {};
    return dkv::buildConsentPath(joinPath(local, kSaveFolderName));
}

}  // namespace dkv::host
