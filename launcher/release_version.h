// The launcher's version and the records its update threads post to the
// window (filled by the release query and the update install).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dkv::launcher {

inline constexpr char kLauncherVersion[] = "1.0.1";

struct ReleaseInfo {
    std::string tag;
    std::string version;
    std::string assetName;
    std::string downloadUrl;
    std::string signatureUrl;  // downloadUrl + ".sig"
    bool prerelease = false;
};

// Posted with WM_APP+1 by the check thread.
struct CheckResult {
    bool ok = false;
    ReleaseInfo release;
    std::string error;
};

// Posted with WM_APP+2 by the install thread.
struct UpdateProgress {
    int phase = 0;  // 0 downloading, 1 verifying, checking or unpacking, 2 installing, 3 done
    uint64_t done = 0;
    uint64_t total = 0;
    std::u16string text;
};

// Posted with WM_APP+3 by the install thread.
struct InstallResult {
    bool ok = false;
    std::string tag;
    std::string error;
};

struct VersionTriple {
    int major = 0, minor = 0, patch = 0;
    std::string suffix;
};

VersionTriple parseVersion(std::string_view text);
// -1, 0 or 1; a version without suffix is above the same one with a suffix.
int compareVersions(std::string_view a, std::string_view b);
// False for an empty version or one (longer than three characters) containing "-dev".
bool isReleaseBuild(std::string_view version);

}  // namespace dkv::launcher
