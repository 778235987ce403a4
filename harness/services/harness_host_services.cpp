// The harness's set of host services (the object library
// dkv_services_harness, linked into dusk_veil_harness only); the logic lives
// in HarnessHost.
#include "harness/harness_host.h"
#include "runtime/host_services.h"

namespace dkv {

bool hostReadResource(const std::string& name, std::vector<uint8_t>& out) noexcept {
    try {
        return harness::harnessHost().readResource(name, out);
    } catch (...) {
        return false;
    }
}

bool hostReadSave(const std::string& name, std::vector<uint8_t>& out) noexcept {
    try {
        return harness::harnessHost().readSave(name, out);
    } catch (...) {
        return false;
    }
}

bool hostWriteSave(const std::string& name, const std::vector<uint8_t>& bytes) noexcept {
    try {
        return harness::harnessHost().writeSave(name, bytes);
    } catch (...) {
        return false;
    }
}

void hostSetAsideDamagedSave(const std::string& name, const std::string& reason) noexcept {
    try {
        harness::harnessHost().setAsideDamagedSave(name, reason);
    } catch (...) {
    }
}

void hostLog(const std::string& line) noexcept {
    try {
        harness::harnessHost().log(line);
    } catch (...) {
    }
}

void hostPlaySound(const std::vector<uint8_t>&, bool, int32_t) noexcept { harness::harnessHost().soundPlaying = true; }

void hostStopSound() noexcept { harness::harnessHost().soundPlaying = false; }

bool hostIsSoundPlaying() noexcept { return harness::harnessHost().soundPlaying; }

// The harness has no settings: the OPTIONS screen shows its pages without
// items, and leaving it has nothing to write.
bool hostIsKeyCapturePending() noexcept { return false; }

void hostChangeOption(int32_t, int32_t, int32_t) noexcept {}

int32_t hostOptionCount(int32_t) noexcept { return 0; }

std::string hostOptionLabel(int32_t, int32_t) noexcept { return std::string(); }

std::string hostOptionValue(int32_t, int32_t) noexcept { return std::string(); }

bool hostCloseOptions() noexcept { return true; }

}  // namespace dkv
