// The data kit's damaged progress records (gendata.py --save FILE --break
// KIND, the save-* kinds), with what the game must do with each when the
// player chooses Continue: refuse the record naming its fault, or play the
// checkpoint's level with the damaged block left aside (logged). A file too
// short for the record's global progress is refused as the game starts. For the
// tests that run the game on them (harness natively, game program under
// Wine).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/java_test_helpers.h"
#include "tests/support/shell_command.h"

namespace dkv::test {

struct DamagedSaveKind {
    const char* kind;   // gendata.py --break KIND
    const char* fault;  // refused: why, as the game names it; empty: the level plays
    const char* note;   // the level plays: what the log says of the damaged block
    // Refused when the game starts (the file's length), not at Continue: the
    // main menu never offers Continue, and the player is told at once.
    bool toldAtStart = false;
};

inline const std::vector<DamagedSaveKind>& damagedSaveKinds() {
    static const std::vector<DamagedSaveKind> kinds = {
        {"save-weapon-5", "the current weapon is 5 (0 or 1 expected)", ""},
        {"save-points-negative", "the points are -5 (0 or more expected)", ""},
        {"save-upgrade-negative", "the first weapon's upgrade track 1 is -5 (0 to 4 expected)", ""},
        {"save-upgrade-above-cap", "the first weapon's level is 4 (0 to 3 expected)", ""},
        {"save-level-50", "the level is 50 (0 to 10 or 16 expected)", ""},
        {"save-level-11", "the level is 11 (0 to 10 or 16 expected)", ""},
        {"save-max-health-0", "the maximum health is 0 (60 to 120 expected)", ""},
        {"save-player-killed", "", "the killed UIDs of level 2 list the player's record (UID 0): the player spawns"},
        {"save-player-state-3", "", "player state 3 without the lead part it steers: state 0 instead"},
        {"save-snapshot-animation-100", "",
         "level 6 snapshot 0 (animation 100, frame 0) of the actor of type 61, UID 1105, is not in its sheet: "
         "the actor stays as spawned"},
        {"save-snapshot-frame-255", "",
         "level 6 snapshot 0 (animation 9, frame -1) of the actor of type 61, UID 1105, is not in its sheet: "
         "the actor stays as spawned"},
        // Short files and the current health.
        {"save-short-16", "the file has 16 bytes (1741 expected)", "", true},
        {"save-short-50", "the file has 50 bytes (1741 expected)", "", true},
        {"save-health-81", "the health is 81 (at most 80 expected)", ""},
    };
    return kinds;
}

// Writes the damaged record of `kind` to `file` with the data kit; the kit's
// output when it fails, else empty.
inline std::string makeDamagedSave(const DamagedSaveKind& kind, const std::filesystem::path& file) {
    const ShellResult r = runShell("python3 -B " + shellQuote(std::string(DKV_SOURCE_DIR) + "/tools/gendata/gendata.py") +
                                   " --save " + shellQuote(file.string()) + " --break " + kind.kind);
    return r.code == 0 ? std::string() : r.out.empty() ? "gendata failed" : r.out;
}

}  // namespace dkv::test
