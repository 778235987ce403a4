// The seeded random key script of one soak run, as the soak tool
// (tools/soak/soak.py) writes it: boot, the hidden level select to `level`,
// then random play up to `ticks`. Native test programs only (popen).
#pragma once

#include <cstdio>
#include <string>

namespace dkv::test {

// Empty when the tool cannot run.
inline std::string soakScript(int level, int seed, int ticks) {
    const std::string cmd = "python3 -B '" + std::string(DKV_SOURCE_DIR) + "/tools/soak/soak.py' --print-script " +
                            std::to_string(level) + " " + std::to_string(seed) + " " + std::to_string(ticks);
    std::FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return {};
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    return pclose(p) == 0 ? out : std::string();
}

}  // namespace dkv::test
