// The current boss's defeat overlay and the retiring of an event's actors.
//
// While the boss-defeat modal event runs, the scene painter calls
// updateBossDefeat on the current boss once per painted frame: a black
// disc, then ten rotating white rays over a growing yellow and then red
// disc with sparks around the boss, and at the end the boss's reward, ten
// large coins and the end of the event. The frame counter is the game's
// beam frame, which the cinematic light beam shares (it can drive the
// overlay too, without the end step).
#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/flow/sound_control.h"
#include "game/world/actor_tables.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/modal_events.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/random.h"

namespace dkv {

namespace {

constexpr int32_t kBlack = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kWhite = static_cast<int32_t>(0xFFFFFFFFu);
constexpr int32_t kYellow = static_cast<int32_t>(0xFFFFFE00u);
constexpr int32_t kRed = static_cast<int32_t>(0xFFFF0000u);
constexpr int32_t kEndFrame = -2;
constexpr int32_t kTailSlot = 10;

// The tail of the type-83 chain, which the overlay centres on.
Ref<Actor> chainTail(const Actor& boss) {
    if (boss.type != 83) return Ref<Actor>();
    const Arr<Ref<Actor>>& parts = Actor::s_bossParts;
    if (!parts || parts->length <= kTailSlot) return Ref<Actor>();
    return parts[kTailSlot];
}

void moveBy(const Ref<Actor>& a, int32_t dx, int32_t dy) {
    if (!a) return;
    a->positionX = iadd(a->positionX, dx);
    a->positionY = iadd(a->positionY, dy);
}

int32_t coinModeFor(int32_t type) {
    switch (type) {
        case 8: return Actor::s_defeatModeType8;
        case 11: return Actor::s_defeatModeType11;
        case 83: return Actor::s_defeatModeType83;
        default: return -1;
    }
}

}  // namespace

void Actor::updateBossDefeat() {
    // The end step clears the current boss and removes this actor from the
    // game: hold it until the call returns.
    Ref<Actor> self(kShare, this);
    const int32_t f = Game::s_beamFrame;

    int32_t dx = 0;
    int32_t dy = 0;
    const Ref<Actor> tail = chainTail(*this);
    if (type == 8) {
        dy = 5;
    } else if (type == 11 || type == 100) {
        dy = -50;
    } else if (tail) {
        dx = isub(tail->positionX, positionX);
        dy = isub(tail->positionY, positionY);
    }
    const int32_t cx = isub(iadd(positionX, dx), Game::cameraX);
    const int32_t cy = isub(iadd(positionY, dy), Game::cameraY);

    tickTimerA();

    const int32_t phase1 = s_defeatPhase1Frames;
    const int32_t phase2End = iadd(phase1, s_defeatPhase2Frames);
    const int32_t phase3End = iadd(phase2End, s_defeatPhase3Frames);
    if (f == kEndFrame) {
        // The reward appears where the boss fell.
        if (type == 8 || type == 11 || type == 83 || type == 100) {
            Ref<Actor> reward = child5;
            if (reward) {
                reward->positionX = positionX;
                reward->positionY = positionY;
                reward->snapToFloor();
                child5 = nullptr;
            }
            if (type == 8) {
                removeActor(linkedActor);
                linkedActor = nullptr;
            } else if (type == 83) {
                setStateNow(156);
            } else {
                s_type11PhaseChange = false;
                s_type11Phase = 1;
                s_type11HitPlayer = false;
            }
        }
        if (type != 83) {
            s_boss = nullptr;
            playLevelMusic();
        }
        const int32_t mode = coinModeFor(type);
        for (int32_t i = 0; i < s_defeatRayCount; ++i) {
            const int32_t x = randomRange(-20, 20);
            const int32_t y = randomRange(-40, 10);
            Ref<Actor> coin = createActor(35, 31, 5, iadd(dx, x), isub(dy, y), 308, false);
            if (coin && mode >= 0) coin->mode = mode;
        }
        if (type != 83) {
            removeActor(self);
            removeFromDrawList(self);
        }
        endModal();
    } else if (f < phase1) {
        Ref<Graphics> g = screens::screen();
        g->setColor(kBlack);
        g->fillArc(isub(cx, 320), isub(cy, 320), 640, 640, 0, 360);
    } else if (f < phase3End) {
        if (Game::s_shakeY < 1) startVerticalShake(8);
        Ref<Graphics> g = screens::screen();
        const int32_t w = imul(isub(f, phase1), 30);
        const Arr<int32_t> a = s_eventTableA;
        const Arr<int32_t> b = s_eventTableB;
        for (int32_t i = 0; i < s_defeatRayCount; ++i) {
            g->setColor(kWhite);
            g->fillArc(isub(cx, 320), isub(cy, 320), 640, 640, iadd(a[i], w), b[i]);
        }
        int32_t r;
        if (f < phase2End) {
            r = idiv(imul(isub(f, phase1), 320), s_defeatPhase2Frames);
            g->setColor(kYellow);
        } else {
            r = idiv(imul(isub(f, phase2End), 320), s_defeatPhase3Frames);
            g->setColor(kRed);
        }
        g->fillArc(isub(cx, r), isub(cy, r), imul(2, r), imul(2, r), 0, 360);
        if (!Game::s_beamActive) {
            if (randomRange(0, 5) == 0) {
                spawnEffectInBox(7);
                if (tail) moveBy(s_lastCreated, dx, dy);
            }
            const int32_t anim = randomSparkAnim();
            const int32_t u = randomRange(-20, 20);
            const int32_t v = randomRange(10, 50);
            Ref<Random> random = Game::random;
            const int32_t n = random.checked()->nextInt();
            Ref<Actor> spark = createActor(39, 17, anim, ineg(u), ineg(v), 302, (n & 1) == 0);
            if (spark) {
                if (tail) moveBy(spark, dx, dy);
                spark->flags |= kFlagFrontLayer;
            }
        }
    } else {
        Game::s_beamFrame = -3;
        if (Game::s_beamActive) {
            Game::s_beamActive = false;
            Game::s_beamMode = -1;
        }
    }
    Game::s_beamFrame = iadd(Game::s_beamFrame, 1);
}

void Actor::clearEventActors() {
    const Ref<Actor> companion = Game::s_companion;
    if (companion) companion->flags |= kFlagHidden | kFlagDormant;
    // The shot table stays in place, emptied: the player's shot code indexes
    // it without a null test.
    Arr<Ref<Actor>> shots = s_playerShots;
    if (shots) {
        for (int32_t i = 0; i < shots->length; ++i) {
            Ref<Actor> shot = shots[i];
            removeActor(shot);
            shots[i] = nullptr;
        }
    } else {
        s_playerShots = newArray<Ref<Actor>>(3);
    }
    const Ref<Actor> aura = Game::s_auraActor;
    if (aura) aura->flags |= kFlagHidden | kFlagDormant;
    const Arr<Ref<Actor>> list = Game::s_updateList;
    if (!list) return;
    for (int32_t i = 0; i < Game::s_updateListCount && i < list->length; ++i) {
        Ref<Actor> a = list[i];
        if (!a || a == aura) continue;
        if (a->type == 39 || (a->uid == -1 && a->type != 35)) removeActor(a);
    }
}

}  // namespace dkv
