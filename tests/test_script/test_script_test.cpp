// scripts/test.sh on a stand-in project (tests/test_script/stand_in_runs.py):
// the script itself, with stand-ins for the programs it starts, whose steps
// hold, fail or are killed where a case says.
//  - Stopped by a TERM or an INT (a cancelled CI job, `timeout`, Ctrl-C)
//    during the foreground native build, a foreground suite, a background
//    build beside a suite or waited for, or the fuzz smoke run, the script
//    exits with 128 + the signal's number and leaves no process of its run
//    (the held steps ignore TERM; a held build job runs in a session of its
//    own, as ninja's jobs run in groups of their own, and so does a process
//    of a run nested in it that a held suite started), its Wine servers
//    ended with `wineserver -k`; processes of the run that started it, of
//    another run or of none are left alone. A background build the run
//    waits for runs at normal priority.
//  - A background build's failure is printed where the run waits for the
//    build, not among the lines of the suite beside it, and a build ended
//    by a signal is named so; a run where nothing fails passes and leaves
//    nothing running.
// The runs wait for each event they check (a step holding, the script's
// exit, a process gone) with deadlines of minutes against a hang only: a
// busy machine makes them slower, never failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/shell_command.h"

namespace dkv::test {
namespace {

ShellResult standInRuns(const std::string& which) {
    const std::filesystem::path source(DKV_SOURCE_DIR);
    const std::filesystem::path work = std::filesystem::path(DKV_BINARY_DIR) / "test-script-runs";
    return runShell("python3 -B " + shellQuote((source / "tests/test_script/stand_in_runs.py").string()) +
                    " --scripts " + shellQuote((source / "scripts").string()) + " --work " +
                    shellQuote(work.string()) + " " + which);
}

TEST(TestScript, AStopEndsEveryProcessOfTheRun) {
    const ShellResult r = standInRuns("stop");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("ok      TERM during the foreground native build"), std::string::npos) << r.out;
}

TEST(TestScript, ABackgroundBuildIsReportedWhereTheRunWaitsForIt) {
    const ShellResult r = standInRuns("report");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("ok      nothing fails"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace dkv::test
