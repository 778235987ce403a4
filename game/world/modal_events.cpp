#include "game/world/modal_events.h"

#include "actors/core/actor.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_tables.h"
#include "runtime/java_math.h"
#include "runtime/random.h"

namespace dkv {

void startModal(int32_t type) {
    Game::s_hudVisible = false;
    if (Game::modalActive) return;
    Game::modalActive = true;
    Game::s_modalType = type;
    if (!Game::s_beamActive) Game::s_beamFrame = 0;
    Ref<Actor> modalActor = Game::s_modalActor;
    if (modalActor) modalActor->flags |= Actor::kFlagFrontLayer;
    if (type == 13 || type == 16) {
        Ref<Random> random = Game::random;
        for (int32_t i = 0; i < 10; ++i) {
            const int32_t a = random->nextInt();
            Actor::s_eventTableA[i] = iadd(irem(javaAbs(a), 18), imul(36, i));
            const int32_t b = random->nextInt();
            Actor::s_eventTableB[i] = iadd(irem(javaAbs(b), 10), 5);
        }
        Ref<Actor> player = Game::player;
        if (player) player->flags |= Actor::kFlagFrontLayer;
        Ref<Actor> companion = Game::s_companion;
        if (companion) companion->flags |= Actor::kFlagFrontLayer;
        Game::s_frontLayerActive = true;
    }
}

namespace {

// What every end of an event does: the HUD back (but after the fade of
// type 5), the event's actor gone, the front layer and the dialogue cleared.
// `returnToPlay` runs between them: the pickup events' upgrade screen.
void closeModal(void (*returnToPlay)(int32_t type)) {
    const int32_t type = Game::s_modalType;
    Game::modalActive = false;
    if (type != 5) Game::s_hudVisible = true;
    if (returnToPlay) returnToPlay(type);
    Game::s_modalType = -1;
    Ref<Actor> modalActor = Game::s_modalActor;
    if (modalActor) {
        removeActor(modalActor);
        Game::s_modalActor = nullptr;
    }
    Ref<Actor> player = Game::player;
    if (player) player->flags &= ~Actor::kFlagFrontLayer;
    Game::s_frontLayerActive = false;
    Game::dialogText = nullptr;
    Game::s_cinematicWaitsForDialog = false;
}

// A health piece (10) or magic piece (11) taken: it counts, and the upgrade
// screen shows it.
void openPieceUpgradeScreen(int32_t type) {
    if (type != 10 && type != 11) return;
    Game::state = GS_UPGRADE;
    if (type == 10) {
        Game::s_healthPieces = iadd(Game::s_healthPieces, 1);
        Game::s_upgradeScreenKind = 0;
    } else {
        Game::s_magicPieces = iadd(Game::s_magicPieces, 1);
        Game::s_upgradeScreenKind = 1;
    }
    Game::s_upgradeScreenFrame = 0;
    Game::s_upgradeApplied = false;
    Game::s_hudVisible = false;
}

}  // namespace

void endModal() { closeModal(openPieceUpgradeScreen); }

void dropModal() { closeModal(nullptr); }

}  // namespace dkv
