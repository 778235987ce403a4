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
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/game_key_sink.h"
#include "tests/support/java_test_helpers.h"
#include "tests/support/ppm_image.h"
#include "tests/support/shell_command.h"
#include "tests/support/wine_session.h"

namespace dkv::test {

struct HarnessResult {
    int exitCode = -1;        // the program's exit code; -1 when it did not exit normally
    std::string out;          // standard output
    std::string err;          // standard error
    std::vector<int> states;  // runScript only: the trace's state after 0-based tick i
};

// Key codes of the input scripts: the phone's game keys (phone::Fire...).
namespace phone = host::phone;

// Input-script lines: boot, "no" to the sound question and a key on the
// title reach the main menu at tick 61.
inline constexpr const char* kToMenu = "48 + -7\n49 - -7\n60 + 49\n61 - 49\n";
// The same with "yes" to the sound question: the title music starts there,
// and each level's music with the level.
inline constexpr const char* kToMenuWithSound = "48 + -6\n49 - -6\n60 + 49\n61 - 49\n";

// Input-script lines: the key goes down at `tick` and up one tick later.
inline std::string tapAt(int tick, int key) {
    return std::to_string(tick) + " + " + std::to_string(key) + "\n" + std::to_string(tick + 1) + " - " +
           std::to_string(key) + "\n";
}

// Input-script lines: from the main menu, unlock the hidden level select
// (3, 2, 2, 4), move to `level` (0 picks the next one), load it with * and
// press fire when the loading screen waits for a key. `playAt` receives the
// first tick of play. `withSound` answers "yes" to the sound question.
inline std::string levelSelectScript(int level, int* playAt, bool withSound = false) {
    std::string script = withSound ? kToMenuWithSound : kToMenu;
    int t = 64;
    for (int key : {51, 50, 50, 52}) {
        script += tapAt(t, key);
        t += 4;
    }
    for (int i = 0; i < level; ++i) {
        script += tapAt(t, 48);
        t += 4;
    }
    script += tapAt(t, 42);
    const int keyAt = t + 1 + 90;
    script += tapAt(keyAt, -5);
    *playAt = keyAt + 10;
    return script;
}

// Every actor of a state dump written by --dump: its key=value fields by
// its slot in the actor table ("actor[3]").
inline std::map<std::string, std::map<std::string, std::string>> dumpedActors(const std::string& dump) {
    std::map<std::string, std::map<std::string, std::string>> byActor;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("actor[", 0) != 0) continue;
        const size_t close = line.find("].");
        const size_t eq = line.find('=');
        if (close == std::string::npos || eq == std::string::npos) continue;
        byActor[line.substr(0, close)][line.substr(close + 2, eq - close - 2)] = line.substr(eq + 1);
    }
    return byActor;
}

// The key=value fields of the actor of `type` whose UID (dump key "an") is
// `uid` in a state dump written by --dump; empty when there is none.
inline std::map<std::string, std::string> dumpedActor(const std::string& dump, int type, int uid) {
    for (auto& [name, fields] : dumpedActors(dump)) {
        if (fields["type"] == std::to_string(type) && fields["an"] == std::to_string(uid)) return fields;
    }
    return {};
}

// The value of one `key=value` line of a dump ("e.health", "b.E"); "" when
// absent.
inline std::string dumpValue(const std::string& dump, const std::string& key) {
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "";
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

    // The Windows build of the harness (DKV_WINDOWS_BUILD_DIR, else
    // build/windows), or an empty path when it or Wine is missing.
    static std::filesystem::path windowsHarness() {
        const std::filesystem::path exe = windowsBuildDir() / "dusk_veil_harness.exe";
        if (!std::filesystem::exists(exe)) return {};
        if (!haveProgram("wine64") && !haveProgram("wine")) return {};
        return exe;
    }

    // The environment words of the Wine prefix of this test program's harness
    // runs. Each program has its own: a KeptWineServer ends the prefix's
    // server with `wineserver -k`, which also ends the Wine runs of any other
    // program that ctest runs at the same time in that prefix.
    static std::string harnessWineEnv() {
        return wineEnv(ownWinePrefix(std::string("harness-run-wineprefix-") + DKV_TEST_PROGRAM));
    }

    // Runs the Windows harness under Wine with these arguments, in a Wine
    // prefix of this test program's own, and waits for the Wine server
    // (unless a KeptWineServer keeps it: the program has exited, its files
    // are written).
    HarnessResult runUnderWine(const std::filesystem::path& exe, const std::vector<std::string>& args) {
        const std::string env = harnessWineEnv();
        std::string cmd = env + "$(command -v wine64 || command -v wine) " + shellQuote(exe.string());
        for (const std::string& a : args) cmd += " " + shellQuote(a);
        HarnessResult r = shell(cmd);
        if (!wineServerKept_) waitForWineServer(env);
        return r;
    }

    // Keeps the Wine server of the harness prefix running across the Wine
    // runs of one test (started for each run, Wine takes seconds to come up
    // and to go), and ends it, and waits for it, when it goes.
    class KeptWineServer {
    public:
        explicit KeptWineServer(HarnessProcessTest& test) : test_(test), env_(harnessWineEnv()) {
            runShell(env_ + "wineserver -p >/dev/null");
            test_.wineServerKept_ = true;
        }
        ~KeptWineServer() {
            test_.wineServerKept_ = false;
            runShell(env_ + "wineserver -k");
            waitForWineServer(env_);
        }
        KeptWineServer(const KeptWineServer&) = delete;
        KeptWineServer& operator=(const KeptWineServer&) = delete;

    private:
        HarnessProcessTest& test_;
        std::string env_;
    };

    // Runs the script for `ticks` ticks natively and with the Windows harness
    // under Wine (skipping when either is missing) and expects the same trace
    // and final dump from both; `extra` are further harness arguments.
    void expectSameTraceUnderWine(const std::string& script, int ticks, const std::vector<std::string>& extra = {}) {
        const std::filesystem::path exe = windowsHarness();
        if (exe.empty()) GTEST_SKIP() << "no Windows harness under Wine (set DKV_WINDOWS_BUILD_DIR)";
        std::ofstream(dir_ / "script.txt") << script;
        auto outputs = [&](const std::string& tag) {
            std::vector<std::string> args =
                withData({"--quiet", "--ticks", std::to_string(ticks), "--script", "script.txt", "--trace",
                          "trace-" + tag + ".txt", "--dump", std::to_string(ticks - 1), "dump-" + tag + ".txt"});
            args.insert(args.end(), extra.begin(), extra.end());
            return args;
        };
        HarnessResult native = run(outputs("native"));
        ASSERT_EQ(native.exitCode, 0) << native.err;
        HarnessResult windows = runUnderWine(exe, outputs("windows"));
        ASSERT_EQ(windows.exitCode, 0) << windows.err;
        EXPECT_EQ(splitLines(readTextFile(dir_ / "trace-native.txt")).size(), static_cast<size_t>(ticks));
        EXPECT_EQ(readTextFile(dir_ / "trace-windows.txt"), readTextFile(dir_ / "trace-native.txt"));
        EXPECT_EQ(readTextFile(dir_ / "dump-windows.txt"), readTextFile(dir_ / "dump-native.txt"));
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
    bool wineServerKept_ = false;
};

}  // namespace dkv::test
