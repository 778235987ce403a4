// The release query: asks the release service for the repository's latest
// releases and picks the one to offer with a small JSON scanner (no parsed
// tree). A release is offered only with an https ".zip" archive and its
// ".sig" signature beside it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "launcher/http_transport.h"
#include "launcher/release_version.h"

namespace dkv::launcher {

inline constexpr char kReleaseOwner[] = "keltrin";
inline constexpr char kReleaseRepository[] = "duskveil-rekindled";
inline constexpr char kReleaseTagPrefix[] = "v";

bool fetchLatestRelease(HttpTransport& http, const std::string& owner, const std::string& repository,
                        const std::string& tagPrefix, ReleaseInfo& release, std::string& error);
bool findReleaseInJson(std::string_view json, std::string_view tagPrefix, ReleaseInfo& release);
// The string value of "key" searched from `from`; end (may be null) is the
// position of its closing quote.
bool jsonStringAfter(std::string_view json, std::string_view key, size_t from, std::string& value,
                     size_t* end = nullptr);
// "true" or "false" after "key"; anything else leaves value unchanged.
bool jsonBoolAfter(std::string_view json, std::string_view key, size_t from, bool& value);

}  // namespace dkv::launcher
