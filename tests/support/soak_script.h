// The seeded random key script of one soak run, as the soak tool
// (tools/soak/soak.py) writes it: boot, the first entry into `level` by the
// run's start route (the hidden level select, Continue or the world map over
// the run's record, or the level after a finished one), then random play up
// to `ticks`. Native test programs only (popen).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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

// The harness arguments that give the run its record (--save-in, written to
// `file`), or none when its start route needs no record or the tool cannot
// write it (the script then stays in the menus, which a test notices).
inline std::vector<std::string> soakRecordArguments(int level, int seed, const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    const std::string cmd = "python3 -B '" + std::string(DKV_SOURCE_DIR) + "/tools/soak/soak.py' --print-record " +
                            std::to_string(level) + " " + std::to_string(seed) + " '" + file.string() + "'";
    if (std::system(cmd.c_str()) != 0 || !std::filesystem::exists(file)) return {};
    return {"--save-in", file.filename().string()};
}

}  // namespace dkv::test
