// Start and end of modal events: the HUD, the type kept while one runs, the
// upgrade screen after a piece, the boss random tables (checked against the
// JDK's generator sequence replayed by hand: java.util.Random's LCG), the
// front-layer flags.
#include <gtest/gtest.h>

#include <cstdint>

#include "actors/core/actor.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "game/world/modal_events.h"
#include "runtime/random.h"
#include "runtime/string.h"
#include "tests/support/jdk_random_lcg.h"
#include "tests/support/staging_level.h"

namespace dkv::test {
namespace {

// The second start leaves type 14 and beam frame 0 from the first in place. Its only effect is
// hiding the HUD again after the test showed it.
TEST(ModalEvents, SecondStartIsDroppedButHidesTheHud) {
    StagingLevel level(20, 16);
    level.placePlayer(60, 279);
    startModal(14);
    Game::s_hudVisible = true;
    startModal(5);
    EXPECT_FALSE(Game::s_hudVisible);
    EXPECT_TRUE(Game::modalActive);
    EXPECT_EQ(Game::s_modalType, 14);
    EXPECT_EQ(Game::s_beamFrame, 0);
}

// Only type 5 leaves the HUD hidden on ending. For every type, ending clears the text, the
// cinematic wait, the player's front-layer flag and the modal type.
TEST(ModalEvents, EndingShowsTheHudExceptAfterASpeakerDialogue) {
    struct Case {
        int32_t type;
        bool hud;
    };
    for (const Case c : {Case{5, false}, Case{14, true}, Case{1, true}, Case{17, true}}) {
        StagingLevel level(20, 16);
        Ref<Actor> player = level.placePlayer(60, 279);
        startModal(c.type);
        Game::dialogText = u"x"_js;
        Game::s_cinematicWaitsForDialog = true;
        player->flags |= Actor::kFlagFrontLayer;
        endModal();
        EXPECT_EQ(Game::s_hudVisible, c.hud) << c.type;
        EXPECT_FALSE(Game::modalActive);
        EXPECT_EQ(Game::s_modalType, -1);
        EXPECT_FALSE(Game::dialogText);
        EXPECT_FALSE(Game::s_cinematicWaitsForDialog);
        EXPECT_EQ(player->flags & Actor::kFlagFrontLayer, 0) << c.type;
    }
}

TEST(ModalEvents, PiecesLeadToTheUpgradeScreen) {
    struct Case {
        int32_t type, health, magic, kind;
    };
    // Type 10 adds a health piece (3 to 4) and opens upgrade kind 0. Type 11 adds a magic piece (2
    // to 3) and opens kind 1. Both start from GS_PLAYING.
    for (const Case c : {Case{10, 4, 2, 0}, Case{11, 3, 3, 1}}) {
        StagingLevel level(20, 16);
        level.placePlayer(60, 279);
        Game::state = GS_PLAYING;
        Game::s_healthPieces = 3;
        Game::s_magicPieces = 2;
        // A stale frame 9 and applied flag are planted to show that the upgrade screen resets
        // both.
        Game::s_upgradeScreenFrame = 9;
        Game::s_upgradeApplied = true;
        startModal(c.type);
        endModal();
        EXPECT_EQ(Game::state, GS_UPGRADE);
        EXPECT_EQ(Game::s_healthPieces, c.health);
        EXPECT_EQ(Game::s_magicPieces, c.magic);
        EXPECT_EQ(Game::s_upgradeScreenKind, c.kind);
        EXPECT_EQ(Game::s_upgradeScreenFrame, 0);
        EXPECT_FALSE(Game::s_upgradeApplied);
        EXPECT_FALSE(Game::s_hudVisible);
    }
}

// A level freed while a piece pickup runs (a restart from the death screen
// opened during it, a quit from the pause menu): the event ends with its
// clearing steps only. The state stays for the caller to change, no piece
// is counted and no upgrade screen opens.
TEST(ModalEvents, FreeingTheLevelEndsAPiecePickupWithoutItsPiece) {
    // Both piece events are freed in both states the level can be freed from.
    for (int32_t type : {10, 11}) {
        for (int32_t state : {GS_DEATH, GS_PAUSE_MENU}) {
            SCOPED_TRACE(testing::Message() << "event " << type << " in state " << state);
            StagingLevel level(20, 16);
            Ref<Actor> player = level.placePlayer(60, 279);
            Ref<Actor> pickup = level.create(48, 3, 0, 100, 279);
            // The pickup is registered as the modal actor, so the check below can show that
            // freeing the level drops this reference too.
            Game::s_modalActor = pickup;
            startModal(type);
            player->flags |= Actor::kFlagFrontLayer;
            // The state is set after startModal, so it is the state the freeing finds. The first
            // check shows it is left untouched.
            Game::state = state;
            Game::s_healthPieces = 3;
            Game::s_magicPieces = 2;
            Game::s_upgradeScreenKind = 7;
            freeLevelActors();
            EXPECT_EQ(Game::state, state);
            EXPECT_EQ(Game::s_healthPieces, 3);
            EXPECT_EQ(Game::s_magicPieces, 2);
            EXPECT_EQ(Game::s_upgradeScreenKind, 7);
            EXPECT_FALSE(Game::modalActive);
            EXPECT_EQ(Game::s_modalType, -1);
            EXPECT_FALSE(Game::s_modalActor);
            EXPECT_EQ(player->flags & Actor::kFlagFrontLayer, 0);
        }
    }
}

// Types 13 and 16 draw two numbers per row, a for table A then b for table B, ten rows in order.
// A[i] = |a| % 18 + 36 i keeps each entry inside its own slot 36 i .. 36 i + 17. B[i] = |b| % 10 +
// 5 lies in 5..14.
TEST(ModalEvents, BossEventsFillTheTablesAndRaiseThePlayer) {
    for (int32_t type : {13, 16}) {
        StagingLevel level(20, 16);
        Ref<Actor> player = level.placePlayer(60, 279);
        Game::random = make<Random>(777);
        JdkRandom jdk(777);
        startModal(type);
        for (int32_t i = 0; i < 10; ++i) {
            const int32_t a = jdk.nextInt();
            const int32_t b = jdk.nextInt();
            // The value is widened to 64 bits before negating, so INT32_MIN has a defined absolute
            // value.
            const int64_t absA = a < 0 ? -static_cast<int64_t>(a) : a;
            const int64_t absB = b < 0 ? -static_cast<int64_t>(b) : b;
            EXPECT_EQ(Actor::s_eventTableA[i], static_cast<int32_t>(absA % 18 + 36 * i)) << i;
            EXPECT_EQ(Actor::s_eventTableB[i], static_cast<int32_t>(absB % 10 + 5)) << i;
            EXPECT_GE(Actor::s_eventTableA[i], 36 * i);
            EXPECT_LE(Actor::s_eventTableA[i], 36 * i + 17);
        }
        // Both boss events set the player's front-layer flag and s_frontLayerActive, and endModal
        // clears both.
        EXPECT_NE(player->flags & Actor::kFlagFrontLayer, 0);
        EXPECT_TRUE(Game::s_frontLayerActive);
        endModal();
        EXPECT_EQ(player->flags & Actor::kFlagFrontLayer, 0);
        EXPECT_FALSE(Game::s_frontLayerActive);
    }
}

// With a beam already running, a start of type 3 keeps its frame at 7. A start without a beam
// leaves s_beamFrame at 0.
TEST(ModalEvents, BeamKeepsItsFrame) {
    StagingLevel level(20, 16);
    level.placePlayer(60, 279);
    Game::s_beamActive = true;
    Game::s_beamFrame = 7;
    startModal(3);
    EXPECT_EQ(Game::s_beamFrame, 7);
}

}  // namespace
}  // namespace dkv::test
