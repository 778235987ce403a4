// The save point (type 23): what a touch writes into the progress record,
// per level, and that the record goes to the record store.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "tests/support/fake_host.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

// Runs updateType23 on a staged save point and reads Game::s_saveRecord back through little-endian
// helpers. The tests check where a touch writes the checkpoint, the object states, the owned forms
// and the level blocks for levels 4, 6 and 9. They also check that the 1741-byte record reaches
// the fake host's save store. Each test sets Game and Actor statics first and ticks once, so the
// record shows the state at the moment of the touch. SaveStage places the player inside the save
// point's box unless told otherwise.
constexpr int32_t kSaveUid = 41;

// Signed 16-bit little-endian read: bytes 0x34 then 0xFF give 0xFF34, which is -204.
int32_t s16At(int32_t offset) {
    const Arr<int8_t>& r = Game::s_saveRecord;
    return static_cast<int16_t>((r[offset] & 0xFF) | ((r[offset + 1] & 0xFF) << 8));
}

// Signed 32-bit little-endian read; the & 0xFF masks stop each byte sign-extending into the bytes
// above it.
int32_t s32At(int32_t offset) {
    const Arr<int8_t>& r = Game::s_saveRecord;
    return static_cast<int32_t>(static_cast<uint32_t>(r[offset] & 0xFF) | (static_cast<uint32_t>(r[offset + 1] & 0xFF) << 8) |
                                (static_cast<uint32_t>(r[offset + 2] & 0xFF) << 16) |
                                (static_cast<uint32_t>(r[offset + 3] & 0xFF) << 24));
}

// Inclusive at both ends. Prefilling shows which bytes a save leaves untouched.
void fillRecord(int32_t from, int32_t to, int8_t value) {
    for (int32_t i = from; i <= to; ++i) Game::s_saveRecord[i] = value;
}

// A level with an object before the save point (list slot 0), the save
// point at (200, 279) (slot 1), and the player at `playerX`.
struct SaveStage {
    StagingLevel level;
    Ref<Actor> player;
    Ref<Actor> other;
    Ref<Actor> savePoint;

    // levelIndex picks the level block written. The save point's box is (180, 219)..(220, 279), so
    // the default playerX of 205 touches it and 400 does not.
    explicit SaveStage(int32_t levelIndex, int32_t playerX = 205, bool facingLeft = false)
        : level(40, 16, levelIndex) {
        player = level.placePlayer(playerX, 279, facingLeft);
        player->updateCollisionBounds();
        // Added before the save point so it takes list slot 0 and the save point takes slot 1.
        other = level.addObject({45, 40, 600, 279, 0, 0});
        savePoint = level.addObject({23, kSaveUid, 200, 279, 0, 0x8, -20, -60, 40, 60});
    }
};

TEST(SavePoint, NoTouchWritesNothing) {
    SaveStage s(0, 400);
    // Fills every byte, 0..1740, so the loop below can show that a tick without a touch changes
    // none of them.
    fillRecord(0, 1740, 7);
    s.savePoint->updateType23();
    for (int32_t i = 0; i < 1741; ++i) ASSERT_EQ(Game::s_saveRecord[i], 7) << i;
    EXPECT_TRUE(isInActorTable(s.savePoint));
    EXPECT_TRUE(fakeHost().saveWrites.empty());
}

TEST(SavePoint, TouchWritesTheCheckpointAndStoresTheRecord) {
    struct Case {
        bool facingLeft;
        int32_t facing;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SaveStage s(0, 205, c.facingLeft);
        s.player->state = 3;
        Actor::s_chosenFormType = 15;
        Game::s_skipPlayerRestore = true;
        // Prefilling with 0x55 shows that each checked field is really written, not left over.
        fillRecord(16, 29, 0x55);
        s.savePoint->updateType23();
        ASSERT_EQ(Game::s_saveRecord->length, 1741);
        // Offset 16 holds the save point's UID plus one (42). Offsets 18 and 20 hold the player's
        // position, 22 the facing, 26 the player's state and 28 Actor::s_chosenFormType.
        EXPECT_EQ(s16At(16), kSaveUid + 1);
        EXPECT_EQ(s16At(18), 205);
        EXPECT_EQ(s16At(20), 279);
        EXPECT_EQ(s16At(22), c.facing);
        EXPECT_EQ(s16At(26), 3);
        EXPECT_EQ(s16At(28), 15);
        EXPECT_FALSE(Game::s_skipPlayerRestore);
        // The save point has left; its own state in the record is -99.
        EXPECT_FALSE(isInActorTable(s.savePoint));
        // Object states sit at 1127 + list slot. The save point, in slot 1, has marked itself -99
        // before the record is stored.
        EXPECT_EQ(Game::s_saveRecord[1127 + s.savePoint->listIndex], -99);
        EXPECT_EQ(Game::s_saveRecord[1127 + s.other->listIndex], 0);
        ASSERT_EQ(fakeHost().saves.count("kestrel.sav"), 1u);
        const std::vector<uint8_t>& stored = fakeHost().saves["kestrel.sav"];
        ASSERT_EQ(stored.size(), 1741u);
        // The stored copy must carry the same bytes, including the -99 at 1128.
        EXPECT_EQ(stored[16], kSaveUid + 1);
        EXPECT_EQ(static_cast<int8_t>(stored[1127 + 1]), -99);
    }
}

TEST(SavePoint, ObjectStatesAndOwnedFormsAreCopied) {
    SaveStage s(0);
    // Entry i of Game::s_objectStates is copied to record byte 1127 + i, so entry 549 lands at
    // 1676.
    Game::s_objectStates[7] = 3;
    Game::s_objectStates[549] = -99;
    // Entry i of Actor::s_formOwned goes to record byte 802 + i.
    Actor::s_formOwned[0] = 1;
    Actor::s_formOwned[2] = 1;
    s.savePoint->updateType23();
    EXPECT_EQ(Game::s_saveRecord[1127 + 7], 3);
    EXPECT_EQ(Game::s_saveRecord[1127 + 549], -99);
    EXPECT_EQ(Game::s_saveRecord[802], 1);
    EXPECT_EQ(Game::s_saveRecord[803], 0);
    EXPECT_EQ(Game::s_saveRecord[804], 1);
}

TEST(SavePoint, LevelSixWritesTheTrackedGroup) {
    SaveStage s(6);
    Ref<Actor> a = s.level.addObject({45, 61, 300, 200, 0, 0});
    Ref<Actor> b = s.level.addObject({45, 63, 320, 210, 0, 0});
    a->state = 101;
    // Tracked slot 1 stays empty, so its UID is written as -1 and its snapshot is not rewritten.
    Actor::s_trackedActors[0] = a;
    Actor::s_trackedActors[2] = b;
    // Snapshot 1 (bytes 18..35) holds old contents that stay.
    for (int32_t i = 18; i < 36; ++i) Actor::s_actorSnapshots[i] = 9;
    Game::s_cameraZoneId = 77;
    Game::cameraY = 345;
    Game::s_crusherOffsetY = -12;
    s.savePoint->updateType23();
    // Tracked UIDs are 16-bit values at 792, 794 and 796.
    EXPECT_EQ(s16At(792), 61);
    EXPECT_EQ(s16At(794), -1);
    EXPECT_EQ(s16At(796), 63);
    // Actor::s_savedTrackedIds mirrors what was written, -1 for the empty slot.
    EXPECT_EQ(Actor::s_savedTrackedIds[1], -1);
    // Snapshot 0: animation, frame, x, y, state ...
    EXPECT_EQ(s16At(805 + 2), 300);
    EXPECT_EQ(s16At(805 + 4), 200);
    // Each snapshot is 18 bytes, with state as a 32-bit value at offset 6.
    EXPECT_EQ(s32At(805 + 6), 101);
    // Snapshot 1 in the record equals the old Actor::s_actorSnapshots bytes.
    for (int32_t i = 18; i < 36; ++i) EXPECT_EQ(Game::s_saveRecord[805 + i], 9) << i;
    // Snapshot 2 starts at 805 + 36, and its x is b's 320.
    EXPECT_EQ(s16At(805 + 36 + 2), 320);
    // After the three snapshots come camera zone id at 859, cameraY at 861 and the crusher offset
    // at 863.
    EXPECT_EQ(s16At(859), 77);
    EXPECT_EQ(s16At(861), 345);
    EXPECT_EQ(s16At(863), -12);
}

TEST(SavePoint, LevelFourWritesTheAutoScrollBlock) {
    SaveStage s(4);
    Ref<Actor> scroller = s.level.addObject({45, 70, 1234, 56, 0, 0});
    scroller->state = 100;
    // The level 4 block takes Game::s_specialActor1 as the scroller.
    Game::s_specialActor1 = scroller;
    Actor::s_autoScrollOn = true;
    s.savePoint->updateType23();
    // Byte 772 holds the auto-scroll flag, followed by the scroller's x and y as 16-bit values and
    // its state as 32 bits at 777.
    EXPECT_EQ(Game::s_saveRecord[772], 1);
    EXPECT_EQ(s16At(773), 1234);
    EXPECT_EQ(s16At(775), 56);
    EXPECT_EQ(s32At(777), 100);
}

TEST(SavePoint, LevelFourWithoutTheScrollerStillSaves) {
    SaveStage s(4);
    Actor::s_autoScrollOn = false;
    // With auto scroll off, only byte 772 is written; bytes 773..780 keep 0x33.
    fillRecord(773, 780, 0x33);
    s.savePoint->updateType23();
    EXPECT_EQ(Game::s_saveRecord[772], 0);
    EXPECT_EQ(Game::s_saveRecord[773], 0x33);
    EXPECT_EQ(fakeHost().saves.count("kestrel.sav"), 1u);
}

TEST(SavePoint, LevelNineWithoutBossPartsWritesNoBossFields) {
    SaveStage s(9);
    // Bytes 865..906 are the boss fields; with no boss parts set they keep 0x44.
    fillRecord(865, 906, 0x44);
    // All 220 state-record bytes must land at 907..1126, just below the object states at 1127.
    for (int32_t i = 0; i < 220; ++i) Actor::s_actorStateRecords[i] = static_cast<int8_t>(i);
    Game::s_cameraZoneId = 12;
    s.savePoint->updateType23();
    for (int32_t i = 865; i <= 906; ++i) EXPECT_EQ(Game::s_saveRecord[i], 0x44) << i;
    for (int32_t i = 0; i < 220; ++i) EXPECT_EQ(Game::s_saveRecord[907 + i], static_cast<int8_t>(i)) << i;
    EXPECT_EQ(s16At(859), 12);
}

TEST(SavePoint, LevelNineWritesTheLeadPart) {
    SaveStage s(9);
    Ref<Actor> lead = s.level.addObject({45, 90, 500, 100, 0, 0});
    Ref<Actor> child = s.level.addObject({45, 91, 520, 100, 0, 0});
    Ref<Actor> second = s.level.addObject({45, 92, 540, 100, 0, 0});
    lead->variantCode = 3;
    lead->child0 = child;
    lead->work4 = 1111;
    Actor::s_bossParts[0] = lead;
    // Part 0 is the lead. Part 1 is checked only through its state record; these records are 20
    // bytes each, so part 1's starts at 927.
    Actor::s_bossParts[1] = second;
    Actor::s_checkpointId1 = 88;
    Game::s_cameraTargetX = 400;
    Game::s_cameraTargetY = 20;
    Game::s_cameraAnchorY = 30;
    s.savePoint->updateType23();
    // Lead fields in order: its UID, Actor::s_checkpointId1, child0's UID, variantCode, camera
    // target x and y, camera anchor y, then work4.
    EXPECT_EQ(s16At(865), 90);
    EXPECT_EQ(s16At(867), 88);
    EXPECT_EQ(s16At(869), 91);
    EXPECT_EQ(s16At(871), 3);
    EXPECT_EQ(s16At(873), 400);
    EXPECT_EQ(s16At(875), 20);
    EXPECT_EQ(s16At(877), 30);
    EXPECT_EQ(s16At(879), 1111);  // first value of the lead-part record: work4
    EXPECT_EQ(s16At(907 + 20), 540);  // part 1's state record: x first
    // Saving also sets checkpoint id 0 to the lead's UID and checkpoint id 2 to its child's UID.
    EXPECT_EQ(Actor::s_checkpointId0, 90);
    EXPECT_EQ(Actor::s_checkpointId2, 91);
}

}  // namespace
}  // namespace dkv::test
