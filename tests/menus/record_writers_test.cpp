// The game's own writers of the progress record, read back through the
// check that Continue and the world map run: what the game stores is never
// refused. The end of the final level raises the highest level reached to
// 17, and the hidden free mode ends levels and reaches save points at a
// health of 0 or below; such records continue and open the map.
#include <string>
#include <vector>

#include "game/flow/progress_record.h"
#include "game/flow/saved_progress_check.h"
#include "game/world/level_finish.h"
#include "tests/menus/menu_fixture.h"

namespace dkv::test {
namespace {

class RecordWriters : public MenuGame {
protected:
    // The record the game stored, in a new run.
    void bootOn(const std::vector<uint8_t>& stored) {
        resetFakeHost();
        resetBridge();
        fakeHost().resourceDir = DKV_SAMPLE_DATA_DIR;
        fakeHost().saves[kSaveName] = stored;
        bootToMenu(false);
    }
};

struct FinishCase {
    const char* name;
    int level;
    int health;
    bool toWorldMap;
    int storedLevel;    // byte 14
    int storedReached;  // byte 15
    int mapFarthest;    // the farthest node Right reaches on the map
    int mapPastIt;      // the node one more Right gives there
};

// Finishing a level as the transition screen (to the map) or the last
// level's white flash (into the final level) does, at the health the free
// mode leaves.
TEST_F(RecordWriters, FinishedLevelsAtAnyHealthAreContinued) {
    const FinishCase cases[] = {
        {"level 0 at health 0", 0, 0, true, 0, 1, 1, 1},
        {"level 4 after an auto-scroll death", 4, -100, true, 4, 5, 5, 5},
        // Every node open: the map wraps around to the first level.
        {"level 10 into the final level", 10, 0, false, 10, 11, 10, 0},
        // Past the final level every node is open too, but the map goes
        // no further than the last one.
        {"the final level", 16, 0, true, 16, 17, 10, 10},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetFakeHost();
        resetBridge();
        fakeHost().resourceDir = DKV_SAMPLE_DATA_DIR;
        bootToMenu(false);
        Game::levelIndex = c.level;
        Game::maxUnlockedLevel = c.level == 16 ? 11 : c.level;
        Game::health = c.health;
        finishLevel(c.toWorldMap);
        const std::vector<uint8_t> stored = fakeHost().saves[kSaveName];
        ASSERT_EQ(stored.size(), static_cast<size_t>(kRecordLength));
        EXPECT_EQ(static_cast<int8_t>(stored[14]), c.storedLevel);
        EXPECT_EQ(static_cast<int8_t>(stored[15]), c.storedReached);
        EXPECT_EQ(getLE16(stored, 24), 1);
        EXPECT_EQ(getLE16(stored, 66), c.health);
        EXPECT_EQ(savedProgressFault(), "");

        // A save point reached earlier makes the menu offer Continue and
        // the map; each plays on from the stored record.
        std::vector<uint8_t> withCheckpoint = stored;
        putLE16(withCheckpoint, 16, 5);
        for (int item : {2, 3}) {
            SCOPED_TRACE(item == 2 ? "Continue" : "world map");
            bootOn(withCheckpoint);
            goTo(item);
            select();
            EXPECT_TRUE(fakeHost().damagedSaves.empty());
            if (item == 2) {
                ASSERT_EQ(Game::state, GS_LOADING);
                // The next level, or the final level again (there is none
                // after it, nor after level 10).
                EXPECT_EQ(Game::levelIndex, c.level < 10 ? c.level + 1 : c.level);
            } else {
                ASSERT_EQ(Game::state, GS_WORLD_MAP);
                // Right once the marker rests, until the farthest node, and
                // once more there.
                const auto pressRight = [] {
                    for (int t = 0; t < 200 && !(Game::s_mapPhase == 0 && Game::s_markerStage == 2); ++t) tickGame();
                    tap(kKeyRight);
                };
                for (int i = 0; i < 12 && Game::s_mapSelectedLevel < c.mapFarthest; ++i) pressRight();
                ticks(60);
                EXPECT_EQ(Game::s_mapSelectedLevel, c.mapFarthest);
                pressRight();
                ticks(200);
                EXPECT_EQ(Game::s_mapSelectedLevel, c.mapPastIt);
                EXPECT_EQ(Game::state, GS_WORLD_MAP);
            }
        }
    }
}

}  // namespace
}  // namespace dkv::test
