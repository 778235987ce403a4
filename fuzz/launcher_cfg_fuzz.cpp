// launcher.cfg as the launcher reads it, then the jar path it resolves and the
// file it writes back.
// Links: dkv_launcherlogic dkv_hostlogic dkv_runtime
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "launcher/launcher_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    dkv::launcher::LauncherSettings s = dkv::launcher::parseLauncherSettings(text);
    if (s.scale < 1 || s.scale > 8) __builtin_trap();
    dkv::launcher::isAbsoluteWindowsPath(s.jar);
    dkv::launcher::resolveJarPath("C:\\Games\\Duskveil", s.jar);
    const std::string written = dkv::launcher::formatLauncherSettings(s);
    dkv::launcher::parseLauncherSettings(written);
    return 0;
}
