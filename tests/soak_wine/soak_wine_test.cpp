// A sample of the soak tool's random key scripts gives the same trace (tick,
// state hash, game state) and final state dump natively and in the Windows
// harness under Wine.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness_process.h"
#include "tests/support/soak_script.h"

namespace dkv::test {
namespace {

class SoakWine : public HarnessProcessTest {};

TEST_F(SoakWine, SoakScriptsTraceTheSameUnderWine) {
    struct Run {
        int level, seed, ticks;
    } runs[] = {{5, 2, 1500}, {8, 3, 1500}, {10, 4, 1500}};
    for (const Run& run : runs) {
        SCOPED_TRACE("level " + std::to_string(run.level) + " seed " + std::to_string(run.seed));
        const std::string script = soakScript(run.level, run.seed, run.ticks);
        ASSERT_FALSE(script.empty());
        expectSameTraceUnderWine(script, run.ticks, soakRecordArguments(run.level, run.seed, dir_ / "record.sav"));
        if (IsSkipped()) return;
    }
}

}  // namespace
}  // namespace dkv::test
