// Runs the dusk_veil_harness program as a separate process on the sample
// data (the game core starts once per process) and checks its outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/harness_process.h"

namespace {

namespace fs = std::filesystem;

using dkv::test::HarnessResult;
using dkv::test::kToMenu;
using dkv::test::splitLines;
using dkv::test::readTextFile;
using dkv::test::shellQuote;

// The test bodies use run, withData, runScript and the folder dir_ from HarnessProcessTest;
// relative file names in the arguments are written and read in dir_.
class HarnessRun : public dkv::test::HarnessProcessTest {};

TEST_F(HarnessRun, NoArgumentsRunsTheDefaultRun) {
    HarnessResult r = run({});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

// Each bad command line ends with exit code 2, its one message on stderr and nothing on stdout.
// With a missing script and a missing save both given, the save is the one named; a dump tick must
// lie below --ticks, so 5 fails with 5 ticks (0 to 4).
TEST_F(HarnessRun, CommandLineErrorsExitWith2BeforeAnythingStarts) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"--ticks", "5", "--bogus", "--quiet"}, "unknown option --bogus\n"},
        {{"plain"}, "unknown option plain\n"},
        {{"--describe", "--dump", "3"}, "missing value for --dump\n"},
        {{"--script", "missing-script.txt", "--save-in", "missing.sav"}, "cannot read missing.sav\n"},
        {{"--script", "missing-script.txt"}, "cannot read missing-script.txt\n"},
        {{"--ticks", "10x"}, "bad value for --ticks: 10x (a whole number from 0 to 2147483647)\n"},
        {{"--ticks", "5", "--dump", "5", "d.txt"}, "bad value for --dump: 5 (a tick from 0 to 4, below --ticks)\n"},
        {{"--trace", "missing/t.txt"}, "bad value for --trace: missing/t.txt (its folder missing does not exist)\n"},
        {{"--dump", "3", "missing/d.txt"}, "bad value for --dump: missing/d.txt (its folder missing does not exist)\n"},
        {{"--shot", "3", "missing/s.ppm"}, "bad value for --shot: missing/s.ppm (its folder missing does not exist)\n"},
        {{"--mid-shot", "3", "missing/m.ppm"},
         "bad value for --mid-shot: missing/m.ppm (its folder missing does not exist)\n"},
        {{"--save-out", "missing/o.sav"}, "bad value for --save-out: missing/o.sav (its folder missing does not exist)\n"},
        {{"--data", "missing"}, "bad value for --data: missing (not a folder)\n"},
        {{"--data", "a-file"}, "bad value for --data: a-file (not a folder)\n"},
    };
    // A plain file for the case that gives --data a file instead of a folder.
    std::ofstream(dir_ / "a-file") << "not a folder";
    for (const Case& c : cases) {
        // The given --data comes last and wins.
        HarnessResult r = run(c.args[0] == "--data" ? c.args : withData(c.args));
        EXPECT_EQ(r.exitCode, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // No failing option made the folder it asked for.
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

// An output file that cannot be written (here a folder stands at its path)
// ends the run with its name and exit code 1; an output that was not asked
// is not written, and the run has gone no further than the failure.
TEST_F(HarnessRun, AFailedWriteIsAnError) {
    // Two bytes so the --save-in case has a save to read before --save-out fails.
    std::ofstream(dir_ / "in.sav", std::ios::binary) << std::string("\x01\x02", 2);
    // A folder at the output path makes every write to "taken" fail.
    fs::create_directories(dir_ / "taken");
    const std::vector<std::vector<std::string>> cases = {
        {"--trace", "taken"},
        {"--dump", "3", "taken"},
        {"--shot", "3", "taken"},
        {"--save-in", "in.sav", "--save-out", "taken"},
    };
    for (const std::vector<std::string>& c : cases) {
        std::vector<std::string> args = c;
        // A shot at tick 5 is added as a marker of how far the run got.
        args.insert(args.end(), {"--ticks", "6", "--quiet", "--describe", "--shot", "5", "after.ppm"});
        HarnessResult r = run(withData(args));
        EXPECT_EQ(r.exitCode, 1) << c[0];
        EXPECT_EQ(r.err, "cannot write taken\n") << c[0];
        EXPECT_TRUE(fs::is_directory(dir_ / "taken")) << c[0];
        // The save is written after the run, so only there the tick-5 shot exists; the other
        // failures stop the run before tick 5.
        EXPECT_EQ(fs::exists(dir_ / "after.ppm"), c[0] == "--save-in") << c[0];
        // Removed so the next case starts without it.
        fs::remove(dir_ / "after.ppm");
    }
}

// The actors of a state dump (their "actor[" lines), where the play shows.
std::vector<std::string> actorLines(const std::string& dump) {
    std::vector<std::string> lines;
    for (const std::string& l : splitLines(dump)) {
        if (l.rfind("actor[", 0) == 0) lines.push_back(l);
    }
    return lines;
}

TEST_F(HarnessRun, SameSeedAndScriptGiveIdenticalOutputs) {
    // Into level 1 by the hidden level select, then 80 ticks of play: walking
    // right and striking, while the level's enemies draw their moves.
    int playAt = 0;
    // levelSelectScript sets playAt to the tick at which play begins.
    std::string script = dkv::test::levelSelectScript(1, &playAt);
    // Right is pressed at playAt and never released, so it is held to the end.
    script += std::to_string(playAt) + " + " + std::to_string(dkv::test::phone::Right) + "\n";
    // Fire is tapped every 6 ticks, from playAt + 2 up to before playAt + 80.
    for (int t = playAt + 2; t < playAt + 80; t += 6) script += dkv::test::tapAt(t, dkv::test::phone::Fire);
    std::ofstream(dir_ / "script.txt") << script;
    const int ticks = playAt + 80;
    const int last = ticks - 1;
    for (const char* seed : {"777", "777", "778"}) {
        // The second run with seed 777 finds trace-777.txt already there and writes its files with
        // a "b" tag; seed 778 runs once and gets none.
        const std::string t = std::string(seed) + (fs::exists(dir_ / ("trace-" + std::string(seed) + ".txt")) ? "b" : "");
        HarnessResult r = run(withData({"--seed", seed, "--ticks", std::to_string(ticks), "--script", "script.txt",
                                        "--trace", "trace-" + t + ".txt", "--dump", std::to_string(last),
                                        "dump-" + t + ".txt", "--shot", std::to_string(last), "shot-" + t + ".ppm",
                                        "--quiet"}));
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    const std::string trace = readTextFile(dir_ / "trace-777.txt");
    EXPECT_EQ(trace, readTextFile(dir_ / "trace-777b.txt"));
    EXPECT_EQ(readTextFile(dir_ / "dump-777.txt"), readTextFile(dir_ / "dump-777b.txt"));
    EXPECT_EQ(readTextFile(dir_ / "shot-777.ppm"), readTextFile(dir_ / "shot-777b.ppm"));

    std::vector<std::string> lines = splitLines(trace);
    // One trace line per tick, each starting with its tick number; the last field is the game
    // state, 8 here.
    ASSERT_EQ(lines.size(), static_cast<size_t>(ticks));
    EXPECT_EQ(lines[0].rfind("0 ", 0), 0u);
    EXPECT_EQ(lines.back().rfind(std::to_string(last) + " ", 0), 0u);
    EXPECT_EQ(lines.back().substr(lines.back().rfind(' ') + 1), "8") << "in play at the end";
    std::vector<std::string> dump = splitLines(readTextFile(dir_ / "dump-777.txt"));
    ASSERT_GE(dump.size(), 609u);
    EXPECT_EQ(dump[0].rfind("e.a=", 0), 0u);
    const std::string shot = readTextFile(dir_ / "shot-777.ppm");
    // A binary PPM 240 wide and 320 high: the 15-byte header, then 3 bytes per pixel, 15 + 230400
    // bytes.
    EXPECT_EQ(shot.substr(0, 15), "P6\n240 320\n255\n");
    EXPECT_EQ(shot.size(), 15u + 240u * 320u * 3u);

    // Another seed plays otherwise: the hash of the last tick and the actors
    // themselves differ.
    const std::vector<std::string> other = splitLines(readTextFile(dir_ / "trace-778.txt"));
    ASSERT_EQ(other.size(), lines.size());
    // Everything but the trailing state is compared, so the two seeds must differ in the tick's
    // hash even when both are in play.
    EXPECT_NE(other.back().substr(0, other.back().rfind(' ')), lines.back().substr(0, lines.back().rfind(' ')));
    const std::vector<std::string> actors = actorLines(readTextFile(dir_ / "dump-777.txt"));
    ASSERT_FALSE(actors.empty());
    EXPECT_NE(actorLines(readTextFile(dir_ / "dump-778.txt")), actors) << "the seed changed nothing in play";
}

// Two shots at tick 10 must give the same bytes; dumps at ticks 3 and 11 must differ.
TEST_F(HarnessRun, TwoShotsOfOneTickAndADumpAtEachTickAsked) {
    HarnessResult r = run(withData({"--ticks", "12", "--shot", "10", "one.ppm", "--dump", "3", "early.txt", "--shot", "10",
                                "two.ppm", "--dump", "11", "late.txt", "--quiet"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "one.ppm"));
    EXPECT_EQ(readTextFile(dir_ / "one.ppm"), readTextFile(dir_ / "two.ppm"));
    ASSERT_TRUE(fs::exists(dir_ / "early.txt"));
    ASSERT_TRUE(fs::exists(dir_ / "late.txt"));
    EXPECT_NE(readTextFile(dir_ / "early.txt"), readTextFile(dir_ / "late.txt"));
}

TEST_F(HarnessRun, UnlockLinesSetTheUnlockedLevelBeforeTheirTick) {
    // The lines set the unlocked level at tick 5 to 4, then 6; the others give tick -1 and no
    // value.
    std::ofstream(dir_ / "unlock.txt") << "5 ! 4\n5 ! 6\n-1 ! 9\n5 !\n";
    auto unlockedAfter = [&](int tick) {
        std::string name = "dump" + std::to_string(tick) + ".txt";
        HarnessResult r = run(withData({"--ticks", "10", "--script", "unlock.txt", "--dump", std::to_string(tick), name,
                                    "--quiet"}));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        for (const std::string& l : splitLines(readTextFile(dir_ / name)))
            if (l.rfind("e.maxUnlockedLevel=", 0) == 0) return l.substr(l.find('=') + 1);
        return std::string("absent");
    };
    // Up to tick 4 no line has acted, the one with tick -1 included.
    EXPECT_EQ(unlockedAfter(4), "0");
    EXPECT_EQ(unlockedAfter(5), "6");  // file order within the tick: the last one stays
}

// A press gated to a state ("N+", "m+" for the main menu) acts only while
// the game is in that state: the hidden level select's keys gated to play do
// nothing in the main menu, gated to the main menu they load the level.
TEST_F(HarnessRun, GatedPressesActOnlyInTheirState) {
    // From tick 64 each key is pressed with the given gate and released a tick later, one key
    // every 4 ticks.
    const auto select = [](const std::string& op) {
        std::string script = kToMenu;
        int t = 64;
        for (int key : {51, 50, 50, 52, 42}) {
            script += std::to_string(t) + " " + op + " " + std::to_string(key) + "\n" + std::to_string(t + 1) +
                      " - " + std::to_string(key) + "\n";
            t += 4;
        }
        return script;
    };
    // "8+" and "12+" gate the presses to play states, "2+" and "m+" to the main menu.
    for (const char* op : {"8+", "12+", "2+", "m+"}) {
        HarnessResult r = runScript(select(op), 100);
        ASSERT_EQ(r.exitCode, 0) << op << ": " << r.err;
        ASSERT_EQ(r.states.size(), 100u) << op;
        const bool acts = std::string(op) == "2+" || std::string(op) == "m+";
        // At tick 70 every run is still in state 2; only the main-menu gates reach state 9 by tick
        // 99.
        EXPECT_EQ(r.states[70], 2) << op;
        EXPECT_EQ(r.states[99], acts ? 9 : 2) << op;
    }
}

// With 120 ticks, lines come at ticks 0, 50 and 100 and after the last tick, 119: four lines.
TEST_F(HarnessRun, SummaryLinesEvery50TicksAndAfterTheLast) {
    HarnessResult r = run(withData({"--ticks", "120", "--describe", "--quiet"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines = splitLines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    const char* ticks[] = {"0 state=", "50 state=", "100 state=", "119 state="};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(lines[i].rfind(ticks[i], 0), 0u) << lines[i];
    EXPECT_NE(lines[0].find(" hp="), std::string::npos);
}

// With no ticks nothing is compared, and the replay check fails with exit code 1 and a line of
// zeros.
TEST_F(HarnessRun, ReplayCheckWithNothingComparedFails) {
    HarnessResult none = run(withData({"--ticks", "0", "--verify-replay"}));
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "replay: 0 world ticks reproduced exactly at alpha 1, 0 mismatches, 0 in-between frames\n");

    HarnessResult boot = run(withData({"--ticks", "30", "--verify-replay", "--trace", "boot.txt", "--quiet"}));
    for (const std::string& l : splitLines(readTextFile(dir_ / "boot.txt"))) {
        // The last field of a trace line is the state.
        int state = std::atoi(l.substr(l.rfind(' ') + 1).c_str());
        // In these states ticks would be compared, so the run no longer matches the zero-tick
        // case.
        if (state == 8 || state == 12 || state == 14 || state == 15 || state == 32)
            GTEST_SKIP() << "the run reached recording state " << state;
    }
    EXPECT_EQ(boot.exitCode, 1);
    EXPECT_EQ(boot.out, none.out);
}

// The stored save is copied byte for byte, a zero and a 0xff byte included; without --save-in no
// file is written, and a failed replay check writes none either.
TEST_F(HarnessRun, SaveOutWritesTheStoredSave) {
    std::ofstream(dir_ / "in.sav", std::ios::binary) << std::string("\x01\x02\x00\xff", 4);
    HarnessResult r = run(withData({"--ticks", "0", "--save-in", "in.sav", "--save-out", "out.sav"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readTextFile(dir_ / "out.sav"), std::string("\x01\x02\x00\xff", 4));

    HarnessResult noSave = run(withData({"--ticks", "0", "--save-out", "none.sav"}));
    EXPECT_EQ(noSave.exitCode, 0);
    EXPECT_FALSE(fs::exists(dir_ / "none.sav"));

    HarnessResult failed = run(withData({"--ticks", "0", "--verify-replay", "--save-in", "in.sav", "--save-out", "f.sav"}));
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_FALSE(fs::exists(dir_ / "f.sav"));
}

TEST_F(HarnessRun, ThrowTracesKeepTheirBudgetAlsoWhenQuiet) {
    // An empty data folder makes the game fail its resource reads.
    fs::create_directories(dir_ / "no-data");
    // An empty data folder makes the game raise exceptions as it reads its resources.
    std::vector<std::string> base = {"--data", (dir_ / "no-data").string(), "--ticks", "40"};
    std::vector<std::string> all = base;
    all.insert(all.end(), {"--trace-throws", "1000"});
    // A budget of 1000 counts every throw of the run.
    HarnessResult everything = run(all);
    size_t total = 0;
    for (const std::string& l : splitLines(everything.err))
        if (l.rfind("[throw] ", 0) == 0) ++total;
    std::vector<std::string> two = base;
    two.insert(two.end(), {"--trace-throws", "2", "--quiet"});
    // With budget 2 and --quiet, stderr holds only the headers and their frame lines.
    HarnessResult r = run(two);
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> lines = splitLines(r.err);
    size_t headers = 0, named = 0;
    for (const std::string& l : lines) {
        if (l.rfind("[throw] ", 0) == 0) {
            ++headers;
        } else {
            EXPECT_EQ(l.rfind("    ", 0), 0u) << "not a frame line: " << l;
            if (l != "    ?") ++named;
        }
    }
    // The header count is checked before the skip, so a run with no throws still must print none.
    EXPECT_EQ(headers, std::min<size_t>(total, 2));
    if (total == 0) GTEST_SKIP() << "the game raised no Java exception in this run";
    EXPECT_GT(named, 0u);

    // Without --trace-throws no header is printed.
    HarnessResult zero = run(base);
    for (const std::string& l : splitLines(zero.err)) EXPECT_NE(l.rfind("[throw] ", 0), 0u) << l;
}

// The Windows build of the harness (run under Wine) gives the same bytes.
TEST_F(HarnessRun, WindowsBuildGivesIdenticalOutputs) {
    // An empty path means no Windows harness was found.
    const fs::path exe = windowsHarness();
    if (exe.empty()) GTEST_SKIP() << "no Windows harness under Wine (set DKV_WINDOWS_BUILD_DIR)";
    std::ofstream(dir_ / "script.txt") << "0 + -5\n3 - -5\n8 + 53\n9 - 53\n12 ! 2\n";
    const std::vector<std::string> args = {"--data", DKV_SAMPLE_DATA_DIR, "--seed", "99", "--ticks", "80",
                                           "--script", "script.txt", "--describe"};
    auto outputs = [&](const std::string& tag) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--trace", "trace-" + tag + ".txt", "--dump", "70", "dump-" + tag + ".txt", "--shot", "79",
                           "shot-" + tag + ".ppm"});
        return a;
    };
    HarnessResult native = run(outputs("native"));
    ASSERT_EQ(native.exitCode, 0) << native.err;

    HarnessResult windows = runUnderWine(exe, outputs("windows"));
    ASSERT_EQ(windows.exitCode, 0) << windows.err;
    EXPECT_EQ(windows.out, native.out);
    EXPECT_EQ(splitLines(readTextFile(dir_ / "trace-native.txt")).size(), 80u);
    EXPECT_EQ(readTextFile(dir_ / "trace-windows.txt"), readTextFile(dir_ / "trace-native.txt"));
    EXPECT_EQ(readTextFile(dir_ / "dump-windows.txt"), readTextFile(dir_ / "dump-native.txt"));
    std::string shot = readTextFile(dir_ / "shot-native.ppm");
    // 230400 is 240 × 320 × 3 bytes.
    EXPECT_EQ(shot.size(), 15u + 230400u);
    EXPECT_TRUE(readTextFile(dir_ / "shot-windows.ppm") == shot) << "PPM files differ";

    // Throw traces: the same blocks, every frame line named or "?", with the
    // game's log silenced.
    fs::create_directories(dir_ / "no-data");
    const std::vector<std::string> throwArgs = {"--data", (dir_ / "no-data").string(), "--ticks", "20",
                                                "--trace-throws", "2", "--quiet"};
    HarnessResult winThrows = runUnderWine(exe, throwArgs);
    HarnessResult nativeThrows = run(throwArgs);
    // Only lines that are not frame lines are compared, since frames may differ between the two
    // builds.
    auto headers = [](const std::string& err) {
        std::vector<std::string> h;
        for (const std::string& l : splitLines(err))
            if (l.rfind("    ", 0) != 0) h.push_back(l);
        return h;
    };
    EXPECT_EQ(headers(winThrows.err), headers(nativeThrows.err));
    // The Windows build also names frames with their namespace.
    EXPECT_NE(winThrows.err.find("    dkv::"), std::string::npos) << winThrows.err;
}

}  // namespace
