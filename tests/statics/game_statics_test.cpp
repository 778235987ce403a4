// The Game and Actor class initialisers and the walk over their statics.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "runtime/hashtable.h"
#include "tests/statics/recorder.h"

namespace dkv {
namespace {

using test::Recorder;
using test::Visited;

// Both initialisers run before every test, so start values hold even after an earlier test changed
// the statics.
class StaticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        initGameStatics();
        initActorStatics();
    }
    // Each walk reads the statics' current values into a fresh Recorder.
    static Recorder walkGame() {
        Recorder r;
        visitGameStatics(r);
        return r;
    }
    static Recorder walkActor() {
        Recorder r;
        visitActorStatics(r);
        return r;
    }
};

// Copies any element type into int64_t so one literal list can be compared. A null array gives an
// empty list.
template <class T>
std::vector<int64_t> elements(const JArray<T>* a) {
    std::vector<int64_t> out;
    if (a == nullptr) return out;
    for (int32_t i = 0; i < a->length; ++i) out.push_back(a->data()[i]);
    return out;
}

// The game walk must give 356 entries and the actor walk 238. Within each walk, every key and
// every name must be new; set::insert returns false on a repeat.
TEST_F(StaticsTest, WalksEveryStaticOnceInDeclarationOrder) {
    Recorder g = walkGame();
    Recorder a = walkActor();
    ASSERT_EQ(g.fields.size(), 356u);
    ASSERT_EQ(a.fields.size(), 238u);
    EXPECT_EQ(g.fields.front().key, "a");
    EXPECT_EQ(g.fields.back().key, "ez");
    EXPECT_EQ(a.fields.front().key, "d");
    EXPECT_EQ(a.fields.back().key, "ex");
    for (const Recorder* r : {&g, &a}) {
        std::set<std::string> keys, names;
        for (const Visited& f : r->fields) {
            // Keys and names go into separate sets, so a key equal to some name, as with "random",
            // is allowed.
            EXPECT_TRUE(keys.insert(f.key).second) << "duplicate key " << f.key;
            EXPECT_TRUE(names.insert(f.name).second) << "duplicate name " << f.name;
        }
    }
    // Positions, keys and kinds that the dump format pins down.
    struct Row {
        size_t index;
        const char* key;
        const char* name;
        FieldKind kind;
    };
    const Row gameRows[] = {
        {5, "b", "s_frameSheets", FieldKind::ObjectArray},
        {9, "random", "random", FieldKind::Ref},
        {17, "lastPaintMs", "lastPaintMs", FieldKind::Long},
        {21, "o", "s_lastKeyCode", FieldKind::Int},
        {134, "bm", "s_hudKeyAnimKind", FieldKind::Byte},
        {148, "dialogText", "dialogText", FieldKind::String},
        {190, "actors", "actors", FieldKind::ObjectArray},
        {206, "ct", "s_killedLists", FieldKind::ShortMatrix},
        {232, "cH", "s_intTables", FieldKind::IntMatrix},
        {233, "fr", "s_texts", FieldKind::StringMatrix},
        {238, "fv", "s_packEntryCount", FieldKind::Short},
        {246, "cL", "s_lzmaRange", FieldKind::Long},
        {253, "fD", "s_menus", FieldKind::ByteMatrix},
        {259, "cV", "s_cinematicTracks", FieldKind::ByteCube},
        {278, "do_", "s_qteFailureCinematic", FieldKind::Int},
        {285, "dv", "s_spareInt", FieldKind::Int},
        {343, "en", "s_adpcmStepTable", FieldKind::ShortArray},
        {355, "ez", "s_backgroundImages", FieldKind::ObjectArray},
    };
    // Each row pins the entry at one position: its dump key, readable name and kind.
    for (const Row& row : gameRows) {
        const Visited& f = g.fields.at(row.index);
        EXPECT_EQ(f.key, row.key) << row.index;
        EXPECT_EQ(f.name, row.name) << row.index;
        EXPECT_EQ(f.kind, row.kind) << row.index;
    }
    const Row actorRows[] = {
        {2, "E", "s_boss", FieldKind::Ref},
        {11, "ah", "s_spawnRecordByUid", FieldKind::Ref},
        {12, "ai", "s_spawnRecords", FieldKind::IntMatrix},
        {23, "ey", "s_scratchRect", FieldKind::IntArray},
        {26, "aV", "s_weapon0Effects", FieldKind::ObjectArray},
        {49, "bs", "s_typeSprite", FieldKind::ByteArray},
        {63, "bG", "s_savedTrackedIds", FieldKind::ShortArray},
        {157, "do_", "s_rangeRemoval", FieldKind::Bool},
        {159, "dq", "s_pairTable", FieldKind::ObjectArray},
        {211, "dX", "s_badgeText", FieldKind::String},
    };
    for (const Row& row : actorRows) {
        const Visited& f = a.fields.at(row.index);
        EXPECT_EQ(f.key, row.key) << row.index;
        EXPECT_EQ(f.name, row.name) << row.index;
        EXPECT_EQ(f.kind, row.kind) << row.index;
    }
}

// Looks each scalar up by its readable name. A missing name stops the test, and each value is
// compared as int64_t.
TEST_F(StaticsTest, GameScalarsStartValues) {
    Recorder g = walkGame();
    struct Case {
        const char* name;
        int64_t value;
    };
    const Case cases[] = {
        {"health", 60},          {"maxHealth", 60},          {"magic", 60},
        {"maxMagic", 60},        {"s_lastKeyCode", -256},    {"s_pointerX", 0},
        {"s_pointerY", 0},       {"s_mapArea", 11},          {"s_uiAnimIdle", 1},
        {"s_soundOn", 1},        {"resumeSoundId", -1},      {"s_spareInt", 0},
        {"s_hudOffsetY", -41},   {"s_beamFrame", -1},        {"s_cameraZoneId", -1},
        {"s_crusherOffsetY", -1}, {"s_cameraFollowY", 1},    {"s_collisionUndoCount", -1},
        {"s_actorCapacity", 550}, {"s_saveRecordLength", 1741}, {"s_midiCount", 18},
        {"s_menuCursorY", 110},  {"s_markerStage", 2},       {"s_auraAngleB", 180},
        {"s_letterboxRepaint", 2}, {"s_cinematicSkipAllowed", 1}, {"s_hudVisible", 1},
        {"s_noMagicMs", 0},      {"s_transitionOffset", 5},  {"s_rainDropCount", 20},
    };
    for (const Case& c : cases) {
        const Visited* f = g.find(c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->scalar, c.value) << c.name;
    }
}

TEST_F(StaticsTest, GameArraysAndTables) {
    // 550 matches s_actorCapacity in the scalar test.
    EXPECT_EQ(Game::actors->length, 550);
    EXPECT_EQ(Game::s_paintList->length, 550 + 20 + 3);  // a place for every actor a frame can show
    EXPECT_EQ(Game::s_updateList->length, 200);
    EXPECT_EQ(Game::s_cineActors->length, 20);
    EXPECT_EQ(Game::s_freeActorSlots->length, 550);
    EXPECT_EQ(Game::s_objectStates->length, 550);
    EXPECT_EQ(Game::s_saveRecord->length, 1741);
    EXPECT_EQ(Game::s_actorMemory->length, 60);
    EXPECT_EQ(Game::s_shadeRects->length, 400);
    EXPECT_EQ(Game::s_texts->length, 13);
    EXPECT_TRUE(Game::s_texts[0].isNull());
    EXPECT_EQ(Game::s_killedLists->length, 11);
    EXPECT_EQ(Game::s_killedLists[10]->length, 30);
    EXPECT_EQ(Game::s_soundData->length, 18);
    // Made later by other code, not by the initialiser.
    EXPECT_TRUE(Game::s_frameSheets.isNull());
    EXPECT_TRUE(Game::s_backgroundImages.isNull());
    EXPECT_TRUE(Game::s_objectList.isNull());

    // Through elements, a whole table compares against one literal list in a single check.
    EXPECT_EQ(elements(Game::s_level9QuietZone.get()), (std::vector<int64_t>{636, 420, 660, 480}));
    EXPECT_EQ(elements(Game::s_cameraPanSteps.get()), (std::vector<int64_t>{4, 12, 12, 1, 4, 4}));
    EXPECT_EQ(Game::s_levelKinds->length, 17);
    // All 17 kinds are 0 except 3 at indices 4 and 9 and 2 at index 6.
    EXPECT_EQ(elements(Game::s_levelKinds.get()),
              (std::vector<int64_t>{0, 0, 0, 0, 3, 0, 2, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Game::s_upgradeCosts->length, 24);
    // These are index 2 + 3 * 1 + 12 * 1 = 17 and index 0 + 3 * 3 = 9 of the 24 costs.
    EXPECT_EQ(Game::s_upgradeCosts[2 + 3 * 1 + 12 * 1], 3000);
    EXPECT_EQ(Game::s_upgradeCosts[0 + 3 * 3], 800);
    // 0xFF00FF00 is cast to int32_t because the table holds signed words.
    EXPECT_EQ(Game::s_upgradeColors[0], int32_t(0xFF00FF00u));
    EXPECT_EQ(Game::s_cineArgSizes->length, 22);
    EXPECT_EQ(Game::s_cineArgSizes[11], 8);
    EXPECT_EQ(elements(Game::s_menus[1].get()), (std::vector<int64_t>{12, 13, 6, 7, 0, 9}));
    EXPECT_EQ(Game::s_mapPaths[4]->length, 2);
    EXPECT_EQ(Game::s_mapPoints->length, 5);
    for (int32_t area = 0; area < 5; ++area) EXPECT_EQ(Game::s_mapPoints[area]->length, 38);
    // Area 4 holds the same 38 points as area 1, compared element by element.
    EXPECT_EQ(elements(Game::s_mapPoints[4].get()), elements(Game::s_mapPoints[1].get()));
    EXPECT_EQ(Game::s_mapCursorPoints->length, 22);
    EXPECT_EQ(Game::s_levelSheetEntries->length, 68);
    // Read in rows of four: 4 * 10 + 0 = 40 holds -1, and 4 * 16 + 3 = 67, the last of the 68
    // entries, holds 8.
    EXPECT_EQ(Game::s_levelSheetEntries[4 * 10 + 0], -1);
    EXPECT_EQ(Game::s_levelSheetEntries[4 * 16 + 3], 8);
    EXPECT_EQ(Game::s_levelSheetPalettes[4 * 4], 1);
    EXPECT_TRUE(Game::s_levelPackNames[16]->contentEquals(u"/19"));
    EXPECT_TRUE(Game::s_tilesetPackNames[10]->contentEquals(u"/3"));
    // Pack names are the shared literal strings.
    EXPECT_EQ(Game::s_levelPackNames[0].get(), String::literal(u"/3").get());
}

// Both ADPCM tables are checked for shape: 16 index entries, and 89 steps rising strictly from 7
// to 32767.
TEST_F(StaticsTest, SoundTablesNothingReads) {
    EXPECT_EQ(Game::s_adpcmIndexTable->length, 16);
    ASSERT_EQ(Game::s_adpcmStepTable->length, 89);
    EXPECT_EQ(Game::s_adpcmStepTable[0], 7);
    EXPECT_EQ(Game::s_adpcmStepTable[88], 32767);
    for (int32_t i = 1; i < 89; ++i) EXPECT_GT(Game::s_adpcmStepTable[i], Game::s_adpcmStepTable[i - 1]);
    // The header pieces put together give a 44-byte header of 8000 Hz mono
    // 16-bit PCM (no data), read back field by field.
    std::vector<uint8_t> h;
    // The pieces are appended in the listed order, and s_wavFmtSize appears twice. Its first copy
    // fills the four bytes after "RIFF".
    for (const Arr<int8_t>* piece :
         {&Game::s_wavRiffTag, &Game::s_wavFmtSize /* stands in for the RIFF size */, &Game::s_wavWaveTag,
          &Game::s_wavFmtTag, &Game::s_wavFmtSize, &Game::s_wavFormatCode, &Game::s_wavChannels,
          &Game::s_wavSampleRate, &Game::s_wavByteRate, &Game::s_wavBlockAlign, &Game::s_wavBitsPerSample,
          &Game::s_wavDataTag}) {
        for (int8_t b : *piece->get()) h.push_back(static_cast<uint8_t>(b));
    }
    // The pieces end with the "data" tag at bytes 36 to 39.
    ASSERT_EQ(h.size(), 40u);
    // Little-endian reads. u16 takes the low byte first, and u32 joins two u16 halves with the one
    // at at + 2 as the high half.
    auto u16 = [&](size_t at) { return h[at] | (h[at + 1] << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | (uint32_t(u16(at + 2)) << 16); };
    // "RIFF" must sit at bytes 0 to 3 and "WAVEfmt " at bytes 8 to 15.
    EXPECT_EQ(std::string(h.begin(), h.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(h.begin() + 8, h.begin() + 16), "WAVEfmt ");
    // The fmt chunk size 16 sits at 16, then format code 1 at 20 and 1 channel at 22.
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1);
    EXPECT_EQ(u16(22), 1);
    EXPECT_EQ(u32(24), 8000u);
    // Byte rate 16000 = 8000 samples per second x 1 channel x 2 bytes. Block align 2 = 1 channel x
    // 2 bytes.
    EXPECT_EQ(u32(28), 16000u);
    EXPECT_EQ(u16(32), 2);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::string(h.begin() + 36, h.begin() + 40), "data");
}

TEST_F(StaticsTest, ActorStaticsStartValuesAndTables) {
    // There are 106 entries, and indices 6 and 105 hold -1.
    ASSERT_EQ(Actor::s_typeSprite->length, 106);
    EXPECT_EQ(Actor::s_typeSprite[3], 2);
    EXPECT_EQ(Actor::s_typeSprite[6], -1);
    EXPECT_EQ(Actor::s_typeSprite[0], 0);
    EXPECT_EQ(Actor::s_typeSprite[15], 40);
    EXPECT_EQ(Actor::s_typeSprite[96], 51);
    EXPECT_EQ(Actor::s_typeSprite[100], 13);
    EXPECT_EQ(Actor::s_typeSprite[105], -1);
    ASSERT_EQ(Actor::s_variantCodes->length, 50);
    EXPECT_EQ(Actor::s_variantCodes[37], 22);
    // 22 >> 1 = 11, and 11 & 15 = 11.
    EXPECT_EQ((Actor::s_variantCodes[37] >> 1) & 15, 11);
    EXPECT_EQ(Actor::s_variantCodes[49], 12);
    EXPECT_EQ(elements(Actor::s_upgradeTrack1.get()), (std::vector<int64_t>{1, 0}));
    EXPECT_EQ(elements(Actor::s_savedTrackedIds.get()), (std::vector<int64_t>{-1, -1, -1}));
    EXPECT_EQ(elements(Actor::s_formTypes.get()), (std::vector<int64_t>{70, 14, 15}));
    EXPECT_EQ(elements(Actor::s_type90MovesLong.get()).size(), 24u);
    EXPECT_EQ(Actor::s_type90MovesLong[23], 1000);
    // 200 rows of two. The rows are distinct arrays, so writing one record leaves the others
    // alone.
    EXPECT_EQ(Actor::s_spawnRecords->length, 200);
    EXPECT_EQ(Actor::s_spawnRecords[199]->length, 2);
    EXPECT_NE(Actor::s_spawnRecords[0].get(), Actor::s_spawnRecords[1].get());
    // The length follows s_defeatRayCount's start value of 10.
    EXPECT_EQ(Actor::s_eventTableB->length, Actor::s_defeatRayCount);
    EXPECT_EQ(Actor::s_actorStateRecords->length, 220);
    EXPECT_EQ(Actor::s_pairTable->length, 10);
    EXPECT_EQ(Actor::s_bossParts->length, 11);
    // instanceOf checks the runtime class of the stored Ref.
    EXPECT_TRUE(instanceOf<Hashtable>(Actor::s_spawnRecordByUid));
    // Starts null, because the initialiser does not make it.
    EXPECT_TRUE(Actor::s_weapon0Effects.isNull());
    // The attack step table holds the very row arrays.
    ASSERT_EQ(Actor::s_attackSteps->length, 12);
    // Row 4 is the s_attackMotionRow4 array itself, so a write through either name is seen by
    // both.
    EXPECT_EQ(Actor::s_attackSteps[4].get(), Actor::s_attackMotionRow4.get());
    EXPECT_EQ(Actor::s_attackSteps[10]->length, 17);
    EXPECT_EQ(Actor::s_attackSteps[11][11], -16);
    EXPECT_EQ(Actor::s_beamColoursLong->length, 7);

    // Looks scalars up by name in the actor walk, like the game scalars above.
    Recorder a = walkActor();
    struct Case {
        const char* name;
        int64_t value;
    };
    const Case cases[] = {
        {"s_prevPlayerAnim", -1}, {"s_nextComboAnim", -1},   {"s_hitInvulnerabilityMs", 1000},
        {"s_chosenFormType", -1}, {"s_healthBarOffsetY", 50}, {"s_ringAngleStep", 1},
        {"s_auraId2", 2},         {"s_defeatRayCount", 10},  {"s_defeatPhase2Frames", 30},
        {"s_defeatModeType83", 3}, {"s_puzzleCurrent", 1},   {"s_specialSignal", -1},
        {"s_weaponKeySwitch", -1}, {"s_currentWeapon", 0},   {"s_freeMode", 0},
    };
    for (const Case& c : cases) {
        const Visited* f = a.find(c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->scalar, c.value) << c.name;
    }
}

// A second run of both initialisers gives each table a new array instead of refilling the old one.
// It also puts scalars that have a start value back to it.
TEST_F(StaticsTest, SecondInitialisationGivesFreshArrays) {
    Arr<int8_t> oldSprites = Actor::s_typeSprite;
    Arr<int32_t> oldColors = Game::s_upgradeColors;
    Arr<Ref<Actor>> oldActors = Game::actors;
    Arr<Arr<int32_t>> oldSteps = Actor::s_attackSteps;
    // Writes into the old tables and scalars, to see which ones the second run undoes.
    oldSprites[3] = 99;
    oldColors[0] = 5;
    Game::health = 1;
    Actor::s_chosenFormType = 14;
    Game::state = 7;  // no start value: left as it is

    // Same order as the fixture's SetUp.
    initGameStatics();
    initActorStatics();

    EXPECT_NE(Actor::s_typeSprite.get(), oldSprites.get());
    EXPECT_NE(Game::s_upgradeColors.get(), oldColors.get());
    EXPECT_NE(Game::actors.get(), oldActors.get());
    EXPECT_NE(Actor::s_attackSteps.get(), oldSteps.get());
    EXPECT_EQ(Actor::s_typeSprite[3], 2);
    EXPECT_EQ(Game::s_upgradeColors[0], int32_t(0xFF00FF00u));
    EXPECT_EQ(oldSprites[3], 99);  // holders of the old table keep it
    EXPECT_EQ(oldColors[0], 5);
    EXPECT_EQ(oldSprites->refCount, 1);  // the static let go of it
    EXPECT_EQ(Game::health, 60);
    EXPECT_EQ(Actor::s_chosenFormType, -1);
    EXPECT_EQ(Game::state, 7);
    // Statics outlive the test, and neither initialiser sets state, so it is put back to 0 by hand
    // for later tests.
    Game::state = 0;
}

}  // namespace
}  // namespace dkv
