// The level side of the progress record: actor records, the restore of the
// level blocks of levels 4, 6 and 9, and the restart from the checkpoint.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "actors/core/actor.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/progress_record.h"
#include "game/world/actor_tables.h"
#include "game/world/level_data.h"
#include "game/world/level_restore.h"
#include "tests/support/body_sheet.h"
#include "tests/support/fake_host.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

const Arr<int8_t>& rec() { return Game::s_saveRecord; }
void put16(int32_t at, int32_t v) { putShortLE(rec(), at, v); }
void put32(int32_t at, int32_t v) {
    for (int32_t i = 0; i < 4; ++i) rec()[at + i] = static_cast<int8_t>(v >> (8 * i));
}
int32_t le16(const Arr<int8_t>& a, int32_t at) { return static_cast<int16_t>((a[at] & 0xFF) | (a[at + 1] << 8)); }
int32_t le32(const Arr<int8_t>& a, int32_t at) {
    uint32_t v = 0;
    for (int32_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(a[at + i] & 0xFF) << (8 * i);
    return static_cast<int32_t>(v);
}
void clearRecord() {
    for (int32_t i = 0; i < rec()->length; ++i) rec()[i] = 0;
}
// A save point of `level` reached (the level blocks are read only then).
void checkpointOn(int32_t level) {
    rec()[14] = static_cast<int8_t>(level);
    put16(16, 7);
}

TEST(LevelRestore, ActorRecordBytes) {
    StagingLevel level(20, 16);
    Ref<Actor> a = level.create(48, 3, 0, 0, 0);
    a->animationId = 0x1A5;
    a->frameIndex = 3;
    a->positionX = -5;
    a->positionY = 0x1234;
    a->state = 0x01020304;
    a->flags = -2;
    a->timerA = 700;
    a->velocityX = 70000;
    a->velocityY = -70000;
    storeActorSnapshot(a, 2);
    saveActorState(a, 10);
    const Arr<int8_t>& snap = Actor::s_actorSnapshots;
    const Arr<int8_t>& st = Actor::s_actorStateRecords;
    const struct {
        const char* what;
        std::function<int32_t()> got;
        int32_t expected;
    } cases[] = {
        {"snapshot animation (low byte)", [&] { return snap[36] & 0xFF; }, 0xA5},
        {"snapshot frame", [&] { return int32_t{snap[37]}; }, 3},
        {"snapshot x", [&] { return le16(snap, 38); }, -5},
        {"snapshot y", [&] { return le16(snap, 40); }, 0x1234},
        {"snapshot state", [&] { return le32(snap, 42); }, 0x01020304},
        {"snapshot flags", [&] { return le32(snap, 46); }, -2},
        {"snapshot timer", [&] { return le32(snap, 50); }, 700},
        {"state x", [&] { return le16(st, 200); }, -5},
        {"state y", [&] { return le16(st, 202); }, 0x1234},
        {"state vx: low 16 bits of 70000", [&] { return le32(st, 204); }, 4464},
        {"state vy: low 16 bits of -70000", [&] { return le32(st, 208); }, -4464},
        {"state state", [&] { return le32(st, 212); }, 0x01020304},
        {"state flags", [&] { return le32(st, 216); }, -2},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got(), c.expected) << c.what;

    Ref<Actor> b = level.create(48, 3, 0, 0, 0);
    loadActorState(b, 10);
    EXPECT_EQ(b->positionX, -5);
    EXPECT_EQ(b->velocityX, 4464);
    EXPECT_EQ(b->velocityY, -4464);
    EXPECT_EQ(b->flags, -2);
    EXPECT_THROW(saveActorState(nullptr, 0), JavaThrow);
    EXPECT_THROW(loadLeadPartRecord(nullptr), JavaThrow);
}

// Snapshot positions are signed 16-bit values: an actor saved at (-10, -20)
// comes back there.
TEST(LevelRestore, SnapshotKeepsNegativePositions) {
    StagingLevel level(20, 16);
    Ref<Actor> a = level.create(48, 3, 0, 0, 0);
    a->positionX = -10;
    a->positionY = -20;
    a->state = 7;
    storeActorSnapshot(a, 1);
    Ref<Actor> b = level.create(48, 3, 0, 300, 200);
    loadActorSnapshot(b, 1);
    EXPECT_EQ(b->positionX, -10);
    EXPECT_EQ(b->positionY, -20);
    EXPECT_EQ(b->state, 7);
    // The same from the bytes a record holds: x at 18 + 2 (F6 FF), y at
    // 18 + 4 (EC FF), little-endian.
    const Arr<int8_t>& snap = Actor::s_actorSnapshots;
    EXPECT_EQ(static_cast<uint8_t>(snap[20]), 0xF6);
    EXPECT_EQ(static_cast<uint8_t>(snap[21]), 0xFF);
    snap[38] = static_cast<int8_t>(0xD4);  // record 2: x -300 (D4 FE), y 300 (2C 01)
    snap[39] = static_cast<int8_t>(0xFE);
    snap[40] = static_cast<int8_t>(0x2C);
    snap[41] = static_cast<int8_t>(0x01);
    loadActorSnapshot(b, 2);
    EXPECT_EQ(b->positionX, -300);
    EXPECT_EQ(b->positionY, 300);
}

TEST(LevelRestore, LeadPartRecordOrder) {
    StagingLevel level(20, 16, 9);
    Ref<Actor> a = level.create(48, 3, 0, 0, 0);
    a->work4 = 1; a->work2 = 2; a->work3 = 3; a->work1 = 4; a->work5 = 5; a->targetX = 6; a->targetY = -7;
    Actor::s_orbitCentreX = 8; Actor::s_orbitCentreY = 9; Actor::s_orbitRadius = 10; Actor::s_orbitSpeed = 11;
    Actor::s_orbitAngle = 12; Actor::s_orbitClockwise = true; Actor::s_steerAngle = -90;
    saveLeadPartRecord(a);
    const int32_t expected[14] = {1, 2, 3, 4, 5, 6, -7, 8, 9, 10, 11, 12, 1, -90};
    for (int32_t i = 0; i < 14; ++i) EXPECT_EQ(le16(Actor::s_playerRecord, 2 * i), expected[i]) << "value " << i;
    Ref<Actor> b = level.create(48, 3, 0, 0, 0);
    Actor::s_orbitClockwise = false;
    Actor::s_steerAngle = 0;
    loadLeadPartRecord(b);
    EXPECT_EQ(b->work1, 4);
    EXPECT_EQ(b->targetY, -7);
    EXPECT_TRUE(Actor::s_orbitClockwise);
    EXPECT_EQ(Actor::s_steerAngle, -90);
}

// The saved blocks of levels 4, 6 and 9 reach the statics and actors named
// by their offsets.
TEST(LevelRestore, LevelBlocksFromTheRecord) {
    {
        StagingLevel level(20, 16, 4);
        clearRecord();
        level.addRecord({69, 40, 10, 10, 0, 0});
        level.addRecord({69, 41, 10, 10, 0, 0});
        level.spawnAll();
        rec()[772] = 1;
        put16(773, 321);
        put16(775, -12);
        put32(777, 0x10203);
        // Before a save point of this visit (entered other than by Continue)
        // the level-4 block is not the level's: it stays as spawned.
        Game::s_skipPlayerRestore = true;
        Actor::s_autoScrollOn = true;
        restoreLevelState();
        EXPECT_FALSE(Actor::s_autoScrollOn);
        for (const Ref<Actor>& s : {Game::s_specialActor1, Game::s_specialActor2}) {
            ASSERT_TRUE(s);
            EXPECT_EQ(s->positionX, 10);
            EXPECT_EQ(s->positionY, 10);
        }
        Game::s_skipPlayerRestore = false;
        restoreLevelState();
        EXPECT_TRUE(Actor::s_autoScrollOn);
        for (const Ref<Actor>& s : {Game::s_specialActor1, Game::s_specialActor2}) {
            ASSERT_TRUE(s);
            EXPECT_EQ(s->positionX, 321);
            EXPECT_EQ(s->positionY, -12);
            EXPECT_EQ(s->state, 0x10203);
        }
    }
    {
        StagingLevel level(20, 16, 6);
        clearRecord();
        checkpointOn(6);
        level.addRecord({48, 70, 100, 100, 0, 0});
        level.addRecord({48, 71, 200, 300, 0, 0});
        level.addRecord({48, 72, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        put16(792, 70);
        put16(794, -1);
        put16(796, -1);
        put16(805 + 2, 555);  // snapshot 0: x
        put16(805 + 4, 66);   // y
        put32(805 + 6, 9);    // state
        put16(859, 71);       // camera zone
        put16(861, 400);      // cameraY
        put16(863, 30);       // crusher offset
        rec()[802] = 1;
        rec()[804] = 1;
        loadSavedGame(true);
        EXPECT_EQ(Actor::s_savedTrackedIds[0], 70);
        Ref<Actor> tracked = Actor::s_trackedActors[0];
        ASSERT_TRUE(tracked);
        EXPECT_EQ(tracked->uid, 70);
        EXPECT_EQ(tracked->positionX, 555);
        EXPECT_EQ(tracked->state, 9);
        EXPECT_FALSE(Actor::s_trackedActors[1]);
        EXPECT_EQ(Game::s_cameraZoneId, 71);
        Ref<Actor> zone = findActorById(71);
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->flags & 0x30, 0x10);
        EXPECT_EQ(Actor::s_formOwned[0], 1);
        EXPECT_EQ(Actor::s_formOwned[1], 0);
        EXPECT_EQ(Actor::s_formOwned[2], 1);
    }
    {
        StagingLevel level(20, 16, 9);
        clearRecord();
        checkpointOn(9);
        level.addRecord({48, 90, 100, 100, 0, 0});
        level.addRecord({48, 91, 150, 100, 0, 0});
        put16(865, 90);
        put16(867, 91);  // removed
        put16(869, 0);
        put16(871, 0);
        put16(873, 480);
        put16(875, 64);
        put16(877, 99);
        put16(879 + 6, 44);  // lead part work1
        put16(907, 123);     // part 0 x
        put16(907 + 2, 77);  // part 0 y
        put16(859, -1);
        loadSavedGame(true);
        EXPECT_EQ(Actor::s_checkpointId0, 90);
        EXPECT_EQ(Game::cameraX, 480);
        EXPECT_EQ(Game::cameraY, 64);
        EXPECT_EQ(Game::s_cameraTargetY, 64);
        EXPECT_EQ(Game::viewBounds[2], 720);
        EXPECT_EQ(Game::viewBounds[3], 384);
        EXPECT_EQ(Game::s_cameraAnchorY, 99);
        Ref<Actor> lead = Actor::s_bossParts[0];
        ASSERT_TRUE(lead);
        EXPECT_EQ(lead->uid, 90);
        EXPECT_EQ(lead->positionX, 123);
        EXPECT_EQ(lead->positionY, 77);
        EXPECT_EQ(lead->work1, 44);
        EXPECT_FALSE(findActorById(91));  // variant 0 removes the saved UID
    }
}

// Continue on level 4 with auto-scroll saved while the level holds only one
// of the two special actors: that one is moved, and the rest of the restore
// (the player's place and state, health, the forms) still happens.
TEST(LevelRestore, Level4WithOneSpecialActorRestoresTheRest) {
    StagingLevel level(20, 16, 4);
    clearRecord();
    level.addRecord({0, 0, 60, 279, 0, 0});
    level.addRecord({69, 40, 10, 10, 1, 0});
    level.spawnAll();
    ASSERT_TRUE(Game::s_specialActor1);
    ASSERT_FALSE(Game::s_specialActor2);
    Game::s_skipPlayerRestore = false;
    rec()[772] = 1;
    put16(773, 321);
    put16(775, 40);
    put32(777, 100);
    put16(18, 500);
    put16(20, 260);
    put16(22, 1);
    put16(26, 2);
    put16(64, 80);
    put16(66, 45);
    rec()[802] = 1;
    EXPECT_NO_THROW(restoreLevelState());
    EXPECT_TRUE(Actor::s_autoScrollOn);
    EXPECT_EQ(Game::s_specialActor1->positionX, 321);
    EXPECT_EQ(Game::s_specialActor1->state, 100);
    Ref<Actor> player = Game::player;
    ASSERT_TRUE(player);
    EXPECT_EQ(player->positionX, 500);
    EXPECT_EQ(player->positionY, 260);
    EXPECT_TRUE(player->facingLeft);
    EXPECT_EQ(player->state, 2);
    EXPECT_EQ(Game::maxHealth, 80);
    EXPECT_EQ(Game::health, 45);
    EXPECT_EQ(Actor::s_formOwned[0], 1);
}

// No lead part saved (UID 0): the camera stays, the part records are still
// copied, and the rest of the restore runs without an exception.
TEST(LevelRestore, Level9WithoutLeadPartKeepsTheRestOfTheRestore) {
    StagingLevel level(20, 16, 9);
    clearRecord();
    checkpointOn(9);
    level.addRecord({48, 93, 100, 100, 0, 0});
    level.setCamera(40, 20);
    put16(873, 480);
    put16(907, 321);
    put16(879, 17);
    put16(859, 93);
    rec()[803] = 1;
    EXPECT_NO_THROW(loadSavedGame(true));
    EXPECT_EQ(Game::cameraX, 40);
    EXPECT_EQ(Game::cameraY, 20);
    EXPECT_EQ(le16(Actor::s_actorStateRecords, 0), 321);
    EXPECT_EQ(le16(Actor::s_playerRecord, 0), 17);
    EXPECT_EQ(Actor::s_formOwned[1], 1);
    Ref<Actor> zone = findActorById(93);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->flags & 0x30, 0x10);
    EXPECT_FALSE(Actor::s_bossParts[0]);
}

TEST(LevelRestore, RestartReturnsToTheCheckpointWithTheActorsReset) {
    StagingLevel level(40, 16, 2);
    clearRecord();
    level.addRecord({0, 0, 60, 279, 0, 0});
    level.addRecord({48, 50, 300, 279, 0, 0});
    level.addRecord({35, 51, 400, 279, 0, 0});
    level.spawnAll();
    Game::s_skipPlayerRestore = false;
    rec()[14] = static_cast<int8_t>(Game::levelIndex);  // a save point of this level reached
    put16(16, 24);
    put16(18, 500);
    put16(20, 260);
    put16(22, 1);
    put16(64, 60);
    put16(66, 20);
    rec()[1127 + 1] = -99;  // the pickup was taken before the save
    Ref<Actor> moved = findActorById(50);
    ASSERT_TRUE(moved);
    moved->positionX = 999;
    Game::health = 5;
    Game::s_letterboxHeight = 35;
    restartLevel();
    Ref<Actor> player = Game::player;
    ASSERT_TRUE(player);
    EXPECT_EQ(player->positionX, 500);
    EXPECT_EQ(player->positionY, 260);
    EXPECT_TRUE(player->facingLeft);
    Ref<Actor> fresh = findActorById(50);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, moved);
    EXPECT_EQ(fresh->positionX, 300);
    EXPECT_FALSE(findActorById(51));
    EXPECT_EQ(Game::health, 60);
    EXPECT_EQ(Game::s_letterboxHeight, 0);
    EXPECT_EQ(Game::state, GS_PLAYING);
}

// The level blocks belong to the record's checkpoint: a record without one,
// of a finished level or of another level leaves the level as spawned.
TEST(LevelRestore, LevelBlocksOnlyFromACheckpointOfTheLevel) {
    struct Case {
        const char* name;
        int32_t recordLevel, checkpoint, finished;
        bool read;
    };
    const Case cases[] = {
        {"checkpoint of level 6", 6, 7, 0, true},
        {"no checkpoint", 6, 0, 0, false},
        {"level finished", 6, 7, 1, false},
        {"checkpoint of level 5", 5, 7, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StagingLevel level(20, 16, 6);
        clearRecord();
        level.addRecord({48, 70, 100, 100, 0, 0});
        rec()[14] = static_cast<int8_t>(c.recordLevel);
        put16(16, c.checkpoint);
        put16(24, c.finished);
        put16(792, 70);
        put16(794, -1);
        put16(796, -1);
        put16(805 + 2, 555);
        put16(859, -1);
        loadSavedGame(true);
        Ref<Actor> a = findActorById(70);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->positionX, c.read ? 555 : 100);
    }
}

// A snapshot names an animation and a frame (or, while the actor's frame
// time is below 0, a module or a frame) that the actor's sheet must hold.
TEST(LevelRestore, SnapshotMustBeShownByTheActorsSheet) {
    StagingLevel level(20, 16, 6);
    Ref<Actor> a = level.create(48, 3, 0, 100, 100);
    // Four animations of one frame each, four modules, four frames.
    a->sprite = uniformBodySheet(4, 20, 40);
    struct Case {
        int32_t frameTime, anim, frame;
        bool holds;
    };
    const Case cases[] = {
        {0, 3, 0, true},    {0, -1, 9, true},   {0, 4, 0, false},  {0, 100, 0, false},
        {0, 0, 1, false},   {0, 0, -1, false},  {0, -2, 0, false}, {-1, 3, 9, true},
        {-1, 4, 0, false},  {-1, -1, 3, true},  {-1, -1, 4, false}, {-1, -1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameTime) + " " + std::to_string(c.anim) + " " + std::to_string(c.frame));
        a->frameTime = c.frameTime;
        Actor::s_actorSnapshots[18] = static_cast<int8_t>(c.anim);
        Actor::s_actorSnapshots[19] = static_cast<int8_t>(c.frame);
        EXPECT_EQ(snapshotProblem(*a, 1).empty(), c.holds) << snapshotProblem(*a, 1);
    }
}

// A snapshot of animation 100 or frame 255 on a level 6 checkpoint: the actor
// stays as spawned (one log line), the other tracked actor takes its own,
// and ticks of play go on without an exception.
TEST(LevelRestore, SnapshotOutsideTheSheetLeavesTheActorAsSpawned) {
    for (int32_t bad : {0, 1}) {
        SCOPED_TRACE(bad == 0 ? "animation 100" : "frame 255");
        resetFakeHost();
        StagingLevel level(20, 16, 6);
        clearRecord();
        checkpointOn(6);
        for (int32_t i = 0; i < 52; ++i) Game::s_frameSheets[i] = uniformBodySheet(4, 20, 40);
        level.addRecord({0, 0, 60, 279, 0, 0});
        level.addRecord({48, 70, 100, 279, 0, 0});
        level.addRecord({48, 71, 200, 279, 0, 0});
        put16(792, 70);
        put16(794, 71);
        put16(796, -1);
        rec()[805 + bad] = static_cast<int8_t>(bad == 0 ? 100 : 255);
        put16(805 + 2, 555);
        put16(805 + 18 + 2, 666);
        put16(859, -1);
        loadSavedGame(true);
        Ref<Actor> refused = findActorById(70);
        Ref<Actor> taken = findActorById(71);
        ASSERT_TRUE(refused && taken);
        EXPECT_EQ(refused->positionX, 100);
        EXPECT_EQ(refused->animationId, 0);
        EXPECT_EQ(refused->frameIndex, 0);
        EXPECT_EQ(taken->positionX, 666);
        int lines = 0;
        for (const std::string& line : fakeHost().logLines) lines += line.find("stays as spawned") != std::string::npos;
        EXPECT_EQ(lines, 1);
        EXPECT_NO_THROW(level.tick(10));
    }
}

// Animation -1 in a snapshot is taken: the actor shows nothing yet. Its
// paint draws nothing and its animation step waits, without an exception
// (both failed on every frame), until it is given an animation.
TEST(LevelRestore, SnapshotOfAnimationMinus1ShowsNothingYet) {
    resetFakeHost();
    StagingLevel level(20, 16, 6);
    clearRecord();
    checkpointOn(6);
    for (int32_t i = 0; i < 52; ++i) Game::s_frameSheets[i] = uniformBodySheet(4, 20, 40);
    level.addRecord({0, 0, 60, 279, 0, 0});
    level.addRecord({48, 70, 100, 279, 0, 0});
    put16(792, 70);
    put16(794, -1);
    put16(796, -1);
    rec()[805] = static_cast<int8_t>(-1);
    put16(805 + 2, 555);
    put16(859, -1);
    loadSavedGame(true);
    Ref<Actor> a = findActorById(70);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->positionX, 555);
    EXPECT_EQ(a->animationId, -1);
    a->frameTime = 0;
    for (int32_t i = 0; i < 3; ++i) EXPECT_NO_THROW(a->paint());
    EXPECT_EQ(a->animationId, -1);
    EXPECT_EQ(a->frameTime, 0);
    for (const std::string& line : fakeHost().logLines) EXPECT_EQ(line.find("xception"), std::string::npos) << line;
    a->setAnim(2);
    EXPECT_EQ(a->animationId, 2);
}

// The player state of the checkpoint: state 3 steers the level-9 lead part
// and becomes state 0 where there is none; states 2, 5 and 99 stay off
// level 4 too.
TEST(LevelRestore, SavedPlayerStateNeedsWhatItSteers) {
    struct Case {
        int32_t level, saved;
        bool leadPart;
        int32_t expected;
    };
    const Case cases[] = {
        {2, 3, false, 0}, {9, 3, false, 0}, {9, 3, true, 3}, {2, 2, false, 2}, {2, 5, false, 5}, {2, 99, false, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.saved));
        StagingLevel level(20, 16, c.level);
        clearRecord();
        level.addRecord({0, 0, 60, 279, 0, 0});
        level.addRecord({48, 90, 100, 100, 0, 0});
        level.spawnAll();
        if (c.leadPart) Actor::s_bossParts[0] = findActorById(90);
        Game::s_skipPlayerRestore = false;
        put16(18, 60);
        put16(20, 279);
        put16(26, c.saved);
        restoreLevelState();
        ASSERT_TRUE(Game::player);
        EXPECT_EQ(Game::player->state, c.expected);
        if (c.expected == 0) {
            EXPECT_NO_THROW(level.tick(5));
        }
        Actor::s_bossParts[0] = nullptr;
    }
}

}  // namespace
}  // namespace dkv::test
