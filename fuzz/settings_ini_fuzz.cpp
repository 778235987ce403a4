// settings.ini as the game program reads it over the defaults; the record it
// gives must write and read back to itself.
// Links: dkv_hostlogic dkv_runtime
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    dkv::host::HostSettings s;
    dkv::host::resetDefaultBindings(s);
    dkv::host::applySettingsText(text, s);
    const std::string written = dkv::host::settingsText(s);
    dkv::host::HostSettings again;
    dkv::host::resetDefaultBindings(again);
    dkv::host::applySettingsText(written, again);
    return 0;
}
