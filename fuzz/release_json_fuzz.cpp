// The release service's answer as the launcher's update check scans it.
// Links: dkv_launcherlogic dkv_hostlogic dkv_runtime
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "launcher/release_query.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    dkv::launcher::ReleaseInfo release;
    dkv::launcher::findReleaseInJson(json, dkv::launcher::kReleaseTagPrefix, release);
    return 0;
}
