#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/harness_options.h"
#include "harness/input_script.h"

namespace dkv::harness {
namespace {

struct Args {
    std::vector<std::string> texts;
    std::vector<const char*> argv;
    explicit Args(std::vector<std::string> a) : texts(std::move(a)) {
        texts.insert(texts.begin(), "dusk_veil_harness");
        for (const std::string& t : texts) argv.push_back(t.c_str());
    }
    ParseOutcome parse(HarnessOptions& o) const { return parseCommandLine(static_cast<int>(argv.size()), argv.data(), o); }
};

TEST(HarnessOptions, DefaultsWithoutArguments) {
    HarnessOptions o;
    ASSERT_EQ(Args({}).parse(o).exitCode, 0);
    EXPECT_EQ(o.dataFolder, "dusk/extracted");
    EXPECT_EQ(o.ticks, 100);
    EXPECT_EQ(o.seed, 12345);
    EXPECT_EQ(o.logicalWidth, 240);
    EXPECT_TRUE(o.scriptPath.empty() && o.tracePath.empty());
    EXPECT_TRUE(o.dumps.empty() && o.shots.empty() && o.midShots.empty());
    EXPECT_FALSE(o.describe || o.interpolation || o.verifyReplay || o.optionsMenu || o.quietLog || o.traceThrows);
    EXPECT_EQ(o.throwTraceBudget, 0);
}

TEST(HarnessOptions, EveryOptionSetsItsField) {
    HarnessOptions o;
    Args a({"--data", "d", "--ticks", "7", "--seed", "-3", "--script", "s", "--trace", "t", "--width", "400",
            "--dump", "5", "dump.txt", "--save-in", "in", "--save-out", "out", "--describe", "--trace-throws", "2",
            "--quiet", "--options-menu"});
    ASSERT_EQ(a.parse(o).exitCode, 0);
    EXPECT_EQ(o.dataFolder, "d");
    EXPECT_EQ(o.ticks, 7);
    EXPECT_EQ(o.seed, -3);
    EXPECT_EQ(o.scriptPath, "s");
    EXPECT_EQ(o.tracePath, "t");
    EXPECT_EQ(o.logicalWidth, 400);
    const std::vector<std::pair<int32_t, std::string>> dumps(o.dumps.begin(), o.dumps.end());
    EXPECT_EQ(dumps, (std::vector<std::pair<int32_t, std::string>>{{5, "dump.txt"}}));
    EXPECT_EQ(o.saveInPath, "in");
    EXPECT_EQ(o.saveOutPath, "out");
    EXPECT_TRUE(o.describe && o.quietLog && o.optionsMenu && o.traceThrows);
    EXPECT_EQ(o.throwTraceBudget, 2);
    EXPECT_FALSE(o.interpolation);
}

TEST(HarnessOptions, InterpolationSwitches) {
    struct Case {
        const char* option;
        bool verify;
    };
    for (Case c : {Case{"--interpolation", false}, Case{"--verify-replay", true}}) {
        HarnessOptions o;
        ASSERT_EQ(Args({c.option}).parse(o).exitCode, 0);
        EXPECT_TRUE(o.interpolation) << c.option;
        EXPECT_EQ(o.verifyReplay, c.verify) << c.option;
    }
    HarnessOptions o;
    ASSERT_EQ(Args({"--mid-shot", "3", "m.ppm"}).parse(o).exitCode, 0);
    EXPECT_TRUE(o.interpolation);
    EXPECT_FALSE(o.verifyReplay);
    ASSERT_EQ(o.midShots.count(3), 1u);
}

TEST(HarnessOptions, WidthIsAWholeNumberFrom240To960) {
    for (const char* good : {"240", "427", "960", "0569"}) {
        HarnessOptions o;
        ASSERT_EQ(Args({"--width", good}).parse(o).exitCode, 0) << good;
        EXPECT_EQ(o.logicalWidth, std::stoi(good)) << good;
    }
    for (const char* bad : {"0", "-1", "abc", "100000", "239", "961", "", "480px", " 480", "+480", "4294967536"}) {
        HarnessOptions o;
        const ParseOutcome r = Args({"--width", bad, "--describe"}).parse(o);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_EQ(r.message, std::string("bad value for --width: ") + bad + " (a whole number from 240 to 960)\n");
        EXPECT_EQ(o.logicalWidth, 240) << bad;
    }
}

TEST(HarnessOptions, UnknownArgumentsStopWithExitCode2) {
    for (const char* bad : {"--tick", "-ticks", "ticks", "--ticks=5", "--TICKS", "--"}) {
        HarnessOptions o;
        ParseOutcome r = Args({"--describe", bad, "--ticks"}).parse(o);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_EQ(r.message, std::string("unknown option ") + bad + "\n");
    }
}

TEST(HarnessOptions, MissingValueStopsWithExitCode2) {
    struct Case {
        std::vector<std::string> args;
        const char* option;
    };
    const Case cases[] = {
        {{"--ticks"}, "--ticks"},
        {{"--seed"}, "--seed"},
        {{"--describe", "--data"}, "--data"},
        {{"--dump", "5"}, "--dump"},
        {{"--shot", "5"}, "--shot"},
        {{"--mid-shot"}, "--mid-shot"},
        {{"--trace-throws"}, "--trace-throws"},
    };
    for (const Case& c : cases) {
        HarnessOptions o;
        ParseOutcome r = Args(c.args).parse(o);
        EXPECT_EQ(r.exitCode, 2) << c.option;
        EXPECT_EQ(r.message, std::string("missing value for ") + c.option + "\n");
    }
}

TEST(HarnessOptions, ValuesAreTakenVerbatimEvenWhenTheyLookLikeOptions) {
    HarnessOptions o;
    ASSERT_EQ(Args({"--trace", "--describe"}).parse(o).exitCode, 0);
    EXPECT_EQ(o.tracePath, "--describe");
    EXPECT_FALSE(o.describe);
}

TEST(HarnessOptions, LaterOptionReplacesEarlierExceptShotsAndDumps) {
    HarnessOptions o;
    Args a({"--dump", "7", "a.txt", "--shot", "9", "first.ppm", "--ticks", "5", "--dump", "3", "b.txt", "--shot", "2",
            "early.ppm", "--shot", "9", "second.ppm", "--ticks", "6", "--dump", "7", "c.txt"});
    ASSERT_EQ(a.parse(o).exitCode, 0);
    const std::vector<std::pair<int32_t, std::string>> dumps(o.dumps.begin(), o.dumps.end());
    EXPECT_EQ(dumps, (std::vector<std::pair<int32_t, std::string>>{{3, "b.txt"}, {7, "a.txt"}, {7, "c.txt"}}));
    EXPECT_EQ(o.ticks, 6);
    std::vector<std::pair<int32_t, std::string>> shots(o.shots.begin(), o.shots.end());
    std::vector<std::pair<int32_t, std::string>> expected = {{2, "early.ppm"}, {9, "first.ppm"}, {9, "second.ppm"}};
    EXPECT_EQ(shots, expected);
}

TEST(HarnessOptions, NumbersReadLikeCIntegersAndWrap) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"42", 42},          {"  \t-17", -17},     {"+8", 8},           {"12abc", 12},
        {"abc", 0},          {"", 0},              {"-", 0},            {" - 5", 0},
        {"2147483647", 2147483647},                {"2147483648", INT32_MIN},
        {"-2147483648", INT32_MIN},                {"4294967297", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(parseInt32(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(parseInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(parseInt64("9223372036854775808"), INT64_MIN);
    EXPECT_EQ(parseInt64("18446744073709551617"), 1);
    EXPECT_EQ(parseInt64(" -12345x"), -12345);
}

TEST(HarnessOptions, SeedIsSixtyFourBit) {
    HarnessOptions o;
    ASSERT_EQ(Args({"--seed", "281474976710656"}).parse(o).exitCode, 0);
    EXPECT_EQ(o.seed, int64_t{1} << 48);
}

// ---- input script ---------------------------------------------------------

TEST(InputScript, LinesBecomeEventsOrIgnored) {
    struct Case {
        const char* line;
        bool taken;
        bool unlock;
        int32_t tick, value;
        bool pressed;
        bool mainMenuOnly = false;
    };
    const Case cases[] = {
        {"10 + -5", true, false, 10, -5, true},
        {"10 m+ 42", true, false, 10, 42, true, true},
        {"10 m- 42", true, false, 10, 42, false},
        {"10 - -5", true, false, 10, -5, false},
        {"10 up -5", true, false, 10, -5, false},
        {"10 ++ 3", true, false, 10, 3, false},
        {"10 ! 4", true, true, 10, 4, false},
        {"  7\t+\t53  trailing words", true, false, 7, 53, true},
        {"7 + 53\r", true, false, 7, 53, true},
        {"-1 + 53", true, false, -1, 53, true},
        {"3 + 12x", true, false, 3, 12, true},
        {"10 +", false, false, 0, 0, false},
        {"10 + x", false, false, 0, 0, false},
        {"# 10 + 5", false, false, 0, 0, false},
        {"", false, false, 0, 0, false},
        {"   ", false, false, 0, 0, false},
        {"x 10 + 5", false, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        InputScript s;
        EXPECT_EQ(addScriptLine(c.line, s), c.taken) << c.line;
        if (!c.taken) {
            EXPECT_TRUE(s.keys.empty() && s.unlocks.empty()) << c.line;
            continue;
        }
        if (c.unlock) {
            ASSERT_EQ(s.unlocks.size(), 1u) << c.line;
            EXPECT_TRUE(s.keys.empty());
            EXPECT_EQ(s.unlocks.begin()->first, c.tick);
            EXPECT_EQ(s.unlocks.begin()->second.level, c.value);
        } else {
            ASSERT_EQ(s.keys.size(), 1u) << c.line;
            EXPECT_TRUE(s.unlocks.empty());
            const ScriptKeyEvent& e = s.keys.begin()->second;
            EXPECT_EQ(s.keys.begin()->first, c.tick);
            EXPECT_EQ(e.tick, c.tick);
            EXPECT_EQ(e.keyCode, c.value) << c.line;
            EXPECT_EQ(e.pressed, c.pressed) << c.line;
            EXPECT_EQ(e.mainMenuOnly, c.mainMenuOnly) << c.line;
        }
    }
}

TEST(InputScript, EventsSortByTickAndKeepFileOrderWithinATick) {
    InputScript s;
    parseScript("10 + 1\n3 + 9\n10 ! 4\n10 - 2\nbad line\n10 ! 5\n10 + 3", s);
    std::vector<int32_t> keyOrder;
    for (const auto& [tick, e] : s.keys) keyOrder.push_back(tick * 100 + e.keyCode);
    EXPECT_EQ(keyOrder, (std::vector<int32_t>{309, 1001, 1002, 1003}));
    std::vector<int32_t> unlocks;
    for (const auto& [tick, e] : s.unlocks) unlocks.push_back(e.level);
    EXPECT_EQ(unlocks, (std::vector<int32_t>{4, 5}));
}

TEST(InputScript, MissingFileIsUnreadable) {
    InputScript s;
    EXPECT_FALSE(loadScript(std::string(DKV_BINARY_DIR) + "/no-such-script.txt", s));
    EXPECT_FALSE(loadScript(DKV_BINARY_DIR, s));  // a folder is not a script
}

}  // namespace
}  // namespace dkv::harness
