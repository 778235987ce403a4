/*
 * Parses tags of the form "v1.2.3-suffix" into three numbers and a suffix, orders two versions by
 * them, and tells "-dev" builds from releases.
 */
#include "launcher/release_version.h"

namespace dkv::launcher {

VersionTriple parseVersion(std::string_view text) {
    VersionTriple v;
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == 'v' || text[pos] == 'V')) ++pos;
    int* parts[3] = {&v.major, &v.minor, &v.patch};
    for (int i = 0; i < 3; ++i) {
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') break;
        int value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past 100000000 are read but no longer added, so the value stays below 10^9
            // and never overflows an int.
            if (value < 100000000) value = value * 10 + (text[pos] - '0');
            ++pos;
        }
        *parts[i] = value;
        if (i == 2 || pos >= text.size() || text[pos] != '.') break;
        ++pos;
    }
    const size_t from = pos > 0 ? pos - 1 : 0;
    const size_t dash = text.find('-', from);
    // Example: "1.4.0-rc1" gives 1, 4, 0 and "rc1"; "1.4" gives patch 0 and no suffix. Any later
    // "-" starts the suffix.
    if (dash != std::string_view::npos) v.suffix = std::string(text.substr(dash + 1));
    return v;
}

int compareVersions(std::string_view a, std::string_view b) {
    const VersionTriple x = parseVersion(a), y = parseVersion(b);
    if (x.major != y.major) return x.major < y.major ? -1 : 1;
    if (x.minor != y.minor) return x.minor < y.minor ? -1 : 1;
    if (x.patch != y.patch) return x.patch < y.patch ? -1 : 1;
    // A version without a suffix ranks higher; suffixes then compare as plain text, so "rc10"
    // comes before "rc9".
    if (x.suffix.empty() != y.suffix.empty()) return x.suffix.empty() ? 1 : -1;
    const int c = x.suffix.compare(y.suffix);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool isReleaseBuild(std::string_view version) {
    if (version.empty()) return false;
    // Versions of one to three characters always count as releases; "-dev" alone, four characters,
    // does not.
    return !(version.size() > 3 && version.find("-dev") != std::string_view::npos);
}

}  // namespace dkv::launcher
