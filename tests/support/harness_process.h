// Runs the native dusk_veil_harness program on the generated sample data, for
// tests that check what its outputs show. Native test programs only (popen).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dkv::test {

struct HarnessRun {
    std::vector<int> states;  // trace: state after 0-based tick i
    std::string output;       // standard output and error
    int exitCode = -1;        // as pclose reports it
};

inline std::string harnessPath() { return std::string(DKV_BINARY_DIR) + "/dusk_veil_harness"; }

// A scratch folder per test, removed afterwards; skips when the program or
// the sample data is missing.
class HarnessProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(harnessPath())) GTEST_SKIP() << "harness program not built: " << harnessPath();
        if (!std::filesystem::exists(std::filesystem::path(DKV_SAMPLE_DATA_DIR) / "20"))
            GTEST_SKIP() << "sample data not generated";
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("dkv_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // Runs `ticks` ticks with the script text and quiet logging, plus the
    // given extra options, and reads the trace's states back.
    HarnessRun run(const std::string& script, int ticks, const std::string& extra) {
        const std::filesystem::path scriptPath = dir_ / "script.txt";
        std::ofstream(scriptPath) << script;
        const std::filesystem::path tracePath = dir_ / "trace.txt";
        const std::string cmd = "'" + harnessPath() + "' --quiet --data '" + DKV_SAMPLE_DATA_DIR + "' --ticks " +
                                std::to_string(ticks) + " --script '" + scriptPath.string() + "' --trace '" +
                                tracePath.string() + "' " + extra + " 2>&1";
        HarnessRun r;
        FILE* p = popen(cmd.c_str(), "r");
        if (p == nullptr) return r;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
        r.exitCode = pclose(p);
        std::ifstream trace(tracePath);
        std::string line;
        while (std::getline(trace, line)) {
            std::istringstream in(line);
            long tick = 0;
            unsigned long long hash = 0;
            int state = -1;
            in >> tick >> hash >> state;
            r.states.push_back(state);
        }
        return r;
    }

    std::filesystem::path dir_;
};

}  // namespace dkv::test
