// Where the game program and the launcher keep the player's consent to
// unverified game builds: the per-user folder %LOCALAPPDATA%\Duskveil101,
// whatever --config or --save-dir say.
#pragma once

#include <string>

namespace dkv::host {

// The consent file; empty when the system names no local application-data
// folder (nothing is kept then).
std::u16string buildConsentFile();

}  // namespace dkv::host
