// Runs the native dusk_veil_harness program as a separate process (the game
// core starts once per process) on the generated sample data, for tests that
// check what its outputs show. Native test programs only (std::system and a
// POSIX shell).
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/java_test_helpers.h"

namespace dkv::test {

struct HarnessResult {
    int exitCode = -1;        // the program's exit code; -1 when it did not exit normally
    std::string out;          // standard output
    std::string err;          // standard error
    std::vector<int> states;  // runScript only: the trace's state after 0-based tick i
};

inline std::string readTextFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text as one single-quoted shell word.
inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

// Input-script lines: boot, "no" to the sound question and a key on the
// title reach the main menu at tick 61.
inline constexpr const char* kToMenu = "48 + -7\n49 - -7\n60 + 49\n61 - 49\n";

// Input-script lines: the key goes down at `tick` and up one tick later.
inline std::string tapAt(int tick, int key) {
    return std::to_string(tick) + " + " + std::to_string(key) + "\n" + std::to_string(tick + 1) + " - " +
           std::to_string(key) + "\n";
}

// A binary PPM (P6, maxval 255) as the harness writes it; width and height 0
// when the file is short.
struct PpmImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // 0xRRGGBB of pixel (x, y).
    uint32_t at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
    }
};

inline PpmImage readPpm(const std::filesystem::path& file) {
    PpmImage img;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> img.width >> img.height >> maxval;
    in.get();
    img.rgb.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
    if (!in) img.width = img.height = 0;
    return img;
}

// A fresh folder per test under the build tree (left in place afterwards,
// for a look at the outputs), in which every command runs.
class HarnessProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = std::filesystem::path(DKV_BINARY_DIR) / "dusk_veil_harness";
        ASSERT_TRUE(std::filesystem::exists(program_)) << "the harness program is not built: " << program_;
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(DKV_SAMPLE_DATA_DIR) / "20"))
            << "the sample data is not generated in " << DKV_SAMPLE_DATA_DIR;
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(DKV_BINARY_DIR) / "harness-run" /
               (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }

    // Runs `command` (already quoted) in the test's folder.
    HarnessResult shell(const std::string& command) {
        const std::string line =
            "cd " + shellQuote(dir_.string()) + " && " + command + " >stdout.txt 2>stderr.txt";
        const int status = std::system(line.c_str());
        HarnessResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readTextFile(dir_ / "stdout.txt");
        r.err = readTextFile(dir_ / "stderr.txt");
        return r;
    }

    // Runs the harness with exactly these arguments.
    HarnessResult run(const std::vector<std::string>& args) {
        std::string cmd = shellQuote(program_.string());
        for (const std::string& a : args) cmd += " " + shellQuote(a);
        return shell(cmd);
    }

    static std::vector<std::string> withData(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", DKV_SAMPLE_DATA_DIR});
        return args;
    }

    // Runs `ticks` ticks on the sample data with the script text, quiet
    // logging and a trace, plus the extra arguments, and reads the trace's
    // states back.
    HarnessResult runScript(const std::string& script, int ticks, std::vector<std::string> extra = {}) {
        std::ofstream(dir_ / "script.txt") << script;
        std::filesystem::remove(dir_ / "trace.txt");
        std::vector<std::string> args = withData(
            {"--quiet", "--ticks", std::to_string(ticks), "--script", "script.txt", "--trace", "trace.txt"});
        args.insert(args.end(), extra.begin(), extra.end());
        HarnessResult r = run(args);
        for (const std::string& line : splitLines(readTextFile(dir_ / "trace.txt"))) {
            std::istringstream in(line);
            long tick = 0;
            unsigned long long hash = 0;
            int state = -1;
            in >> tick >> hash >> state;
            r.states.push_back(state);
        }
        return r;
    }

    std::filesystem::path program_;
    std::filesystem::path dir_;
};

}  // namespace dkv::test
