// A log line written the first time a condition is met, not on every frame
// that meets it again.
#pragma once

#include <string>

#include "runtime/host_services.h"

namespace dkv {

// `line` through hostLog the first time only: `logged` records that it was.
inline void logLineOnce(bool& logged, const std::string& line) noexcept {
    if (logged) return;
    logged = true;
    hostLog(line);
}

}  // namespace dkv
