/*
 * Checks the harness's command-line parser and its input-script reader only through what they
 * return. Args builds an argv array the way a real launch would and hands it to parseCommandLine.
 * The ParseOutcome it returns carries an exit code and the text shown on a stop: 0 on success, 2
 * for every error these tests feed it. The HarnessOptions it fills are then read back field by
 * field. parseWholeNumber, the number reader behind the options, is tested on its own against
 * per-case ranges. addScriptLine and parseScript turn text lines into key and unlock events kept
 * in tick order, and loadScript reads a script from a file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/harness_options.h"
#include "harness/input_script.h"

namespace dkv::harness {
namespace {

// Owns the argument strings and a parallel array of pointers into them. The program name is
// inserted first so the options start at argv[1], as on a real command line. The pointers come
// from c_str of the stored strings, so texts must not change once the constructor has filled argv.
struct Args {
    std::vector<std::string> texts;
    std::vector<const char*> argv;
    explicit Args(std::vector<std::string> a) : texts(std::move(a)) {
        texts.insert(texts.begin(), "dusk_veil_harness");
        for (const std::string& t : texts) argv.push_back(t.c_str());
    }
    // Passes the count and pointers unchanged, so each test sees exactly what parseCommandLine
    // does with that argv and the options struct it was given.
    ParseOutcome parse(HarnessOptions& o) const { return parseCommandLine(static_cast<int>(argv.size()), argv.data(), o); }
};

// With only the program name, every field keeps the value a default-constructed HarnessOptions
// holds. Both failing-frame bounds read -1 when they are not given.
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
    EXPECT_EQ(o.failFramesFrom, -1);
    EXPECT_EQ(o.failFramesUntil, -1);
    // Only --data sets dataGiven, as the next test shows, so the default folder alone leaves it
    // false.
    EXPECT_FALSE(o.dataGiven);
}

// Every value option and every flag except the interpolation ones is given once. The seed takes a
// negative value, and --dump reads two values: a tick and then a file name.
TEST(HarnessOptions, EveryOptionSetsItsField) {
    HarnessOptions o;
    Args a({"--data", "d", "--ticks", "7", "--seed", "-3", "--script", "s", "--trace", "t", "--width", "400",
            "--dump", "5", "dump.txt", "--save-in", "in", "--save-out", "out", "--describe", "--trace-throws", "2",
            "--quiet", "--options-menu", "--fail-frames-from", "4", "--fail-frames-until", "6"});
    ASSERT_EQ(a.parse(o).exitCode, 0);
    EXPECT_EQ(o.dataFolder, "d");
    EXPECT_EQ(o.ticks, 7);
    EXPECT_EQ(o.seed, -3);
    EXPECT_EQ(o.scriptPath, "s");
    EXPECT_EQ(o.tracePath, "t");
    EXPECT_EQ(o.logicalWidth, 400);
    // Dumps are copied into a vector of pairs so the whole container, order included, can be
    // compared in one assertion.
    const std::vector<std::pair<int32_t, std::string>> dumps(o.dumps.begin(), o.dumps.end());
    EXPECT_EQ(dumps, (std::vector<std::pair<int32_t, std::string>>{{5, "dump.txt"}}));
    EXPECT_EQ(o.saveInPath, "in");
    EXPECT_EQ(o.saveOutPath, "out");
    EXPECT_TRUE(o.describe && o.quietLog && o.optionsMenu && o.traceThrows);
    EXPECT_EQ(o.throwTraceBudget, 2);
    EXPECT_EQ(o.failFramesFrom, 4);
    EXPECT_EQ(o.failFramesUntil, 6);
    EXPECT_TRUE(o.dataGiven);
    // None of --interpolation, --verify-replay or --mid-shot is given, so interpolation stays off.
    EXPECT_FALSE(o.interpolation);
}

// --verify-replay turns on interpolation as well as the replay check, and --mid-shot turns on
// interpolation alone. --interpolation sets only its own flag.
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

// Leading zeros are allowed, so "0569" reads as 569. Refused are values outside 240 to 960, signs,
// spaces, suffixes and the empty string. 4294967536 is refused too; it is 2^32 + 240, so cut to 32
// bits it would land on an allowed width.
TEST(HarnessOptions, WidthIsAWholeNumberFrom240To960) {
    for (const char* good : {"240", "427", "960", "0569"}) {
        HarnessOptions o;
        ASSERT_EQ(Args({"--width", good}).parse(o).exitCode, 0) << good;
        EXPECT_EQ(o.logicalWidth, std::stoi(good)) << good;
    }
    for (const char* bad : {"0", "-1", "abc", "100000", "239", "961", "", "480px", " 480", "+480", "4294967536"}) {
        HarnessOptions o;
        // The message names only the width even though --describe follows it, and logicalWidth
        // keeps its default of 240.
        const ParseOutcome r = Args({"--width", bad, "--describe"}).parse(o);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_EQ(r.message, std::string("bad value for --width: ") + bad + " (a whole number from 240 to 960)\n");
        EXPECT_EQ(o.logicalWidth, 240) << bad;
    }
}

// Options are matched whole and case-sensitively: no single-dash, bare or "=value" forms, and "--"
// alone is not accepted either. The trailing --ticks lacks its value, yet that is never reported,
// because the parse stops at the unknown argument first.
TEST(HarnessOptions, UnknownArgumentsStopWithExitCode2) {
    for (const char* bad : {"--tick", "-ticks", "ticks", "--ticks=5", "--TICKS", "--"}) {
        HarnessOptions o;
        ParseOutcome r = Args({"--describe", bad, "--ticks"}).parse(o);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_EQ(r.message, std::string("unknown option ") + bad + "\n");
    }
}

// A value is missing when the arguments end before all of an option's values are read. --dump and
// --shot need two, so a tick alone is not enough. The --describe case shows that a valid option
// before it does not change the message.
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
        {{"--fail-frames-until"}, "--fail-frames-until"},
    };
    for (const Case& c : cases) {
        HarnessOptions o;
        ParseOutcome r = Args(c.args).parse(o);
        EXPECT_EQ(r.exitCode, 2) << c.option;
        EXPECT_EQ(r.message, std::string("missing value for ") + c.option + "\n");
    }
}

// The argument after a value option is taken as its value whatever it looks like, so --describe
// here becomes the trace path and the flag stays unset.
TEST(HarnessOptions, ValuesAreTakenVerbatimEvenWhenTheyLookLikeOptions) {
    HarnessOptions o;
    ASSERT_EQ(Args({"--trace", "--describe"}).parse(o).exitCode, 0);
    EXPECT_EQ(o.tracePath, "--describe");
    EXPECT_FALSE(o.describe);
}

// Plain options keep the last value given, so ticks ends at 10, while dumps and shots keep every
// entry. Both read back sorted by tick, with same-tick entries in command-line order: tick 7 lists
// a.txt before c.txt, and tick 9 lists first.ppm before second.ppm.
TEST(HarnessOptions, LaterOptionReplacesEarlierExceptShotsAndDumps) {
    HarnessOptions o;
    Args a({"--dump", "7", "a.txt", "--shot", "9", "first.ppm", "--ticks", "5", "--dump", "3", "b.txt", "--shot", "2",
            "early.ppm", "--shot", "9", "second.ppm", "--ticks", "10", "--dump", "7", "c.txt"});
    ASSERT_EQ(a.parse(o).exitCode, 0);
    const std::vector<std::pair<int32_t, std::string>> dumps(o.dumps.begin(), o.dumps.end());
    EXPECT_EQ(dumps, (std::vector<std::pair<int32_t, std::string>>{{3, "b.txt"}, {7, "a.txt"}, {7, "c.txt"}}));
    EXPECT_EQ(o.ticks, 10);
    std::vector<std::pair<int32_t, std::string>> shots(o.shots.begin(), o.shots.end());
    std::vector<std::pair<int32_t, std::string>> expected = {{2, "early.ppm"}, {9, "first.ppm"}, {9, "second.ppm"}};
    EXPECT_EQ(shots, expected);
}

// parseWholeNumber accepts only an optional leading minus followed by decimal digits, reads the
// whole string, and checks the result against min and max inclusive. On failure it leaves value
// untouched, which the -99 sentinel checks. "-0" is refused although zero is in range. The 64-bit
// extremes are taken, while one step past either, or a number past 2^64, is refused rather than
// wrapped.
TEST(HarnessOptions, NumbersAreReadWholeWithinTheirRange) {
    struct Case {
        const char* text;
        int64_t min, max;
        bool taken;
        int64_t value;
    };
    const Case cases[] = {
        {"42", 0, 100, true, 42},
        {"007", 0, 100, true, 7},
        {"0", 0, 100, true, 0},
        {"100", 0, 100, true, 100},
        {"101", 0, 100, false, 0},
        {"-1", 0, 100, false, 0},
        {"-0", 0, 100, false, 0},
        {"-17", -20, 20, true, -17},
        {"+8", 0, 100, false, 0},
        {"12abc", 0, 100, false, 0},
        {"abc", 0, 100, false, 0},
        {"", 0, 100, false, 0},
        {"-", -5, 5, false, 0},
        {" 5", 0, 100, false, 0},
        {"5 ", 0, 100, false, 0},
        {"2147483647", 0, INT32_MAX, true, INT32_MAX},
        {"2147483648", 0, INT32_MAX, false, 0},
        {"99999999999", 0, INT32_MAX, false, 0},
        {"9223372036854775807", INT64_MIN, INT64_MAX, true, INT64_MAX},
        {"-9223372036854775808", INT64_MIN, INT64_MAX, true, INT64_MIN},
        {"9223372036854775808", INT64_MIN, INT64_MAX, false, 0},
        {"-9223372036854775809", INT64_MIN, INT64_MAX, false, 0},
        {"18446744073709551617", INT64_MIN, INT64_MAX, false, 0},
    };
    for (const Case& c : cases) {
        int64_t value = -99;
        EXPECT_EQ(parseWholeNumber(c.text, c.min, c.max, value), c.taken) << '"' << c.text << '"';
        EXPECT_EQ(value, c.taken ? c.value : -99) << '"' << c.text << '"';
    }
}

// Messages take a few forms. Plain options quote their number range. --shot, --dump and --mid-shot
// quote a tick from 0 to ticks - 1, so --dump 100 fails against the default 100 ticks. --ticks 0
// gets a text of its own. --fail-frames-until needs --fail-frames-from and a tick strictly after
// it, so 30 after 30 fails. The --mid-shot case gives --ticks after the shot, so tick limits are
// checked against the final tick count.
TEST(HarnessOptions, BadNumbersStopWithExitCode2) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--ticks", "abc"}, "bad value for --ticks: abc (a whole number from 0 to 2147483647)\n"},
        {{"--ticks", "-5"}, "bad value for --ticks: -5 (a whole number from 0 to 2147483647)\n"},
        {{"--ticks", ""}, "bad value for --ticks:  (a whole number from 0 to 2147483647)\n"},
        {{"--ticks", "10x"}, "bad value for --ticks: 10x (a whole number from 0 to 2147483647)\n"},
        {{"--ticks", "99999999999"}, "bad value for --ticks: 99999999999 (a whole number from 0 to 2147483647)\n"},
        {{"--seed", "abc"},
         "bad value for --seed: abc (a whole number from -9223372036854775808 to 9223372036854775807)\n"},
        {{"--seed", "9223372036854775808"},
         "bad value for --seed: 9223372036854775808 (a whole number from -9223372036854775808 to "
         "9223372036854775807)\n"},
        {{"--dump", "abc", "F"}, "bad value for --dump: abc (a whole number from 0 to 2147483647)\n"},
        {{"--dump", "-1", "F"}, "bad value for --dump: -1 (a whole number from 0 to 2147483647)\n"},
        {{"--mid-shot", "x", "F"}, "bad value for --mid-shot: x (a whole number from 0 to 2147483647)\n"},
        {{"--ticks", "12", "--shot", "12", "F"}, "bad value for --shot: 12 (a tick from 0 to 11, below --ticks)\n"},
        {{"--dump", "100", "F"}, "bad value for --dump: 100 (a tick from 0 to 99, below --ticks)\n"},
        {{"--mid-shot", "5", "F", "--ticks", "5"}, "bad value for --mid-shot: 5 (a tick from 0 to 4, below --ticks)\n"},
        {{"--ticks", "0", "--shot", "0", "F"}, "bad value for --shot: 0 (no tick runs with --ticks 0)\n"},
        {{"--fail-frames-from", "abc"}, "bad value for --fail-frames-from: abc (a whole number from 0 to 2147483647)\n"},
        {{"--fail-frames-from", "-1"}, "bad value for --fail-frames-from: -1 (a whole number from 0 to 2147483647)\n"},
        {{"--fail-frames-until", "3x"},
         "bad value for --fail-frames-until: 3x (a whole number from 0 to 2147483647)\n"},
        {{"--fail-frames-until", "30"}, "bad value for --fail-frames-until: 30 (it needs --fail-frames-from)\n"},
        {{"--fail-frames-from", "30", "--fail-frames-until", "30"},
         "bad value for --fail-frames-until: 30 (a tick after --fail-frames-from 30)\n"},
        {{"--trace-throws", "-2"}, "bad value for --trace-throws: -2 (a whole number from 0 to 2147483647)\n"},
    };
    for (const Case& c : cases) {
        HarnessOptions o;
        const ParseOutcome r = Args(c.args).parse(o);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_EQ(r.message, c.message);
    }
}

// The boundary values all pass. Shot 11 is the last tick of 12 and is accepted even though --ticks
// comes after it. Dump 0 is the first tick, the seed is INT64_MIN, and the failing-frame range may
// end at INT32_MAX.
TEST(HarnessOptions, TicksOfOutputsAndFailingFramesWithinTheRun) {
    HarnessOptions o;
    ASSERT_EQ(Args({"--shot", "11", "s.ppm", "--ticks", "12", "--dump", "0", "d.txt", "--seed",
                    "-9223372036854775808", "--fail-frames-from", "0", "--fail-frames-until", "2147483647"})
                  .parse(o)
                  .exitCode,
              0);
    EXPECT_EQ(o.shots.count(11), 1u);
    EXPECT_EQ(o.dumps.count(0), 1u);
    EXPECT_EQ(o.seed, INT64_MIN);
    EXPECT_EQ(o.failFramesFrom, 0);
    EXPECT_EQ(o.failFramesUntil, INT32_MAX);
}

// 281474976710656 is 2^48, too large for 32 bits, so only a 64-bit seed holds it.
TEST(HarnessOptions, SeedIsSixtyFourBit) {
    HarnessOptions o;
    ASSERT_EQ(Args({"--seed", "281474976710656"}).parse(o).exitCode, 0);
    EXPECT_EQ(o.seed, int64_t{1} << 48);
}

// ---- input script ---------------------------------------------------------

TEST(InputScript, LinesBecomeEventsOrIgnored) {
    // A line is a tick, an action and a number, separated by spaces or tabs. "+" presses and "-"
    // releases the key given by the number; "!" adds an unlock whose level is the number. Digits
    // before "+", as in "12+", limit the press to that state, and the cases expect 2 for "m+". A
    // release never carries a state, and an action that fits no accepted form, such as "up", "++",
    // "1x+" or an overflowing state, still yields a release in any state.
    struct Case {
        const char* line;
        bool taken;
        bool unlock;
        int32_t tick, value;
        bool pressed;
        int32_t onlyInState = ScriptKeyEvent::kInAnyState;
    };
    // Words after the number, a trailing carriage return and leading blanks are ignored, and a
    // negative tick is taken. A number followed by letters is read up to the letters, so "12x"
    // gives 12. A line adds nothing and is refused when it is blank, starts with "#", or lacks a
    // numeric tick or number.
    const Case cases[] = {
        {"10 + -5", true, false, 10, -5, true},
        {"10 m+ 42", true, false, 10, 42, true, 2},
        {"10 m- 42", true, false, 10, 42, false},
        {"10 12+ -6", true, false, 10, -6, true, 12},
        {"10 0+ -6", true, false, 10, -6, true, 0},
        {"10 12- -6", true, false, 10, -6, false},
        {"10 1x+ -6", true, false, 10, -6, false},
        {"10 99999999999+ -6", true, false, 10, -6, false},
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
            EXPECT_EQ(e.onlyInState, c.onlyInState) << c.line;
        }
    }
}

// keys and unlocks are keyed by tick, and tick * 100 + keyCode packs each key event into one
// number. So 309 is tick 3 with key 9, and 1001 to 1003 are the tick-10 keys in file order. The
// bad line is skipped without stopping the parse.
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
