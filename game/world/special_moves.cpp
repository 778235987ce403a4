/*
 * Runs the charge-up and the launch of the player's special moves. updateSpecialMove is called
 * once a frame: while Game::s_effectCounter is 0..240 it adds the step and paints sparks through
 * paintChargeUp, and once the counter has passed 240 it sets it to -1 and calls launch, which
 * dispatches on the kind. Kinds 0 to 2 may spawn one type-39 effect actor ahead of the player and
 * always call endModal. Kinds 3 and 4 pay magic points first and keep their effects in
 * Actor::s_weapon0Effects or in the four-slot Actor::s_weapon1Effects, whose slot 0 moves to slot
 * 3 before a new wave is placed.
 */
#include "game/world/special_moves.h"

#include "actors/core/actor.h"
#include "actors/core/player_forms.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/world/actor_passes.h"
#include "game/world/game_math.h"
#include "game/world/modal_events.h"
#include "game/world/scene_painter.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"

namespace dkv {

namespace {

constexpr int32_t kEffectType = 39;
constexpr int32_t kEffectSheet = 17;
constexpr int32_t kEffectLayer = 302;
constexpr int32_t kEffectSpeed = 2560;  // 10 px per tick

// checked() runs before any field is read, so a missing player raises the null-pointer error here
// rather than part-way through a launch.
Ref<Actor> thePlayer() {
    Ref<Actor> player = Game::player;
    player.checked();
    return player;
}

// -n when the player faces left, else n.
int32_t ahead(const Ref<Actor>& player, int32_t n) { return player->facingLeft ? ineg(n) : n; }

// The sparks (and for the finishing strikes the black disc) of one charge-up
// frame; e is 240 minus the counter.
void paintChargeUp(int32_t kind, int32_t x, int32_t y, int32_t e) {
    Ref<Graphics> g = screens::screen();
    if (kind <= 2) {
        setColorRGB(0);
        // The disc's box starts at (x - e, y - e) and is 480 - 2 * counter = 2e wide, so it stays
        // centred on (x, y) while it shrinks; at counter 40, e = 200 and the box is 400 px.
        const int32_t size = isub(480, imul(2, Game::s_effectCounter));
        g->fillArc(isub(x, e), isub(y, e), size, size, 0, 360);
    }
    const bool blue = kind == 1 || kind == 4;
    setColorRGB(blue ? 0x59C0FF : 0xFFDC42);
    clipToPlayfield(g);
    for (int32_t i = 0; i < 20; ++i) {
        // Each of the 20 sparks is a 2-degree sliver whose start is 18 degrees after the previous
        // one (9, 27, ... 351). Its radius starts at e/4 and gains a random part up to e/8: at e =
        // 200 the radius is 50 plus up to about 25.
        const int32_t r = iadd(shr(e, 2), randomRange(0, shr(e, 3)));
        g->fillArc(isub(x, r), isub(y, r), imul(2, r), imul(2, r), iadd(imul(i, 18), 9), 2);
    }
    clipToPlayfield(g);
}

// The weapon-1 effect list made if missing, its entry 0 moved to entry 3 (a
// standing wall piece in animation 18..20 is asked to break, animation 21).
Arr<Ref<Actor>> prepareWeapon1Effects() {
    // The list is made once and then reused, so waves of earlier moves stay in it until they are
    // overwritten.
    if (!Actor::s_weapon1Effects) Actor::s_weapon1Effects = newActorArray(4);
    Arr<Ref<Actor>> effects = Actor::s_weapon1Effects;
    Ref<Actor> previous = effects[0];
    if (previous) {
        // Slot 3 is overwritten, so a wave kept there from an earlier move drops out of the list.
        effects[3] = previous;
        effects[0] = nullptr;
        if (previous->animationId >= 18 && previous->animationId <= 20) previous->setAnim(21);
    }
    return effects;
}

// A wave of the weapon-1 moves: updated in every zone, 10 px a tick ahead.
void launchWave(const Ref<Actor>& effect) {
    // The velocity takes its sign from the wave's own facing, not from the player's.
    effect->flags |= Actor::kFlagAlwaysActive;
    effect->velocityX = effect->facingLeft ? -kEffectSpeed : kEffectSpeed;
    effect->applyAutoScroll();
}

// Track-2 upgrade level of the weapon now in use; it indexes Actor::s_magicCosts, so a level
// beyond that table raises the array error.
int32_t currentTrack2Level() { return Actor::s_upgradeTrack2[Actor::s_currentWeapon]; }

void launchWeapon0Magic() {
    Ref<Actor> player = thePlayer();
    const int32_t cost = Actor::s_magicCosts[currentTrack2Level()];
    // An unpaid move returns before the signal is set, nothing spawns, and no modal event is
    // ended.
    if (!useMagicPoints(cost)) return;
    Actor::s_specialSignal = 0;
    Actor::s_specialSignalTicks = 2;
    player->setAnimNow(24);
    // The number of effects comes from weapon 0's track-2 level, while each effect's work2 below
    // takes the level of the current weapon.
    const int32_t n = Actor::s_specialMoveEffectCounts[Actor::s_upgradeTrack2[0]];
    Actor::s_specialMoveEffectCount = n;
    Arr<Ref<Actor>> effects = newActorArray(n);
    Actor::s_weapon0Effects = effects;
    for (int32_t i = 0; i < n; ++i) {
        Ref<Actor> effect = player->createActor(kEffectType, kEffectSheet, 35, 0, -22, kEffectLayer, false);
        effects[i] = effect;
        effect.checked();
        effect->flags |= Actor::kFlagFrontLayer;
        // timerB holds the effect's index 0..n-1 in the list, which is the only field that differs
        // between the n effects.
        effect->timerB = i;
        effect->timerA = 600;
        effect->work4 = 0;
        effect->work2 = currentTrack2Level();
        effect->work3 = 0;
        effect->applyAutoScroll();
    }
}

void launchWeapon1Magic() {
    // Unlike the weapon-0 move, the signal is set before payment, so it is raised even when the
    // points do not cover the cost.
    Actor::s_specialSignal = 1;
    Actor::s_specialSignalTicks = 2;
    Ref<Actor> player = thePlayer();
    const int32_t cost = Actor::s_magicCosts[currentTrack2Level()];
    if (!useMagicPoints(cost)) return;
    player->setAnimNow(32);
    Arr<Ref<Actor>> effects = prepareWeapon1Effects();
    if (currentTrack2Level() == 1) {
        // Three waves: ahead at the middle, and two behind above and below.
        static constexpr int32_t kOffsets[3][2] = {{10, -50}, {-10, -70}, {-10, -30}};
        for (int32_t i = 0; i < 3; ++i) {
            // ahead mirrors the x offset for a player facing left: {10, -50} becomes (-10, -50).
            Ref<Actor> wave = player->createActor(kEffectType, kEffectSheet, 16, ahead(player, kOffsets[i][0]),
                                                  kOffsets[i][1], kEffectLayer, false);
            effects[i] = wave;
            wave.checked();
            launchWave(wave);
        }
    } else {
        // This single wave is not stored in the effects list; only the slot-0 move to slot 3 above
        // touches the list.
        Ref<Actor> wave = createPlayerEffectActor();
        wave.checked();
        launchWave(wave);
    }
}

void launch(int32_t kind) {
    switch (kind) {
        case 0: {
            Ref<Actor> player = thePlayer();
            // The effect spawns only when the player is in animation 38, but the modal event ends
            // in either case.
            if (player->animationId == 38)
                player->createActor(kEffectType, kEffectSheet, 9, ahead(player, 30), -20, kEffectLayer, false);
            endModal();
            break;
        }
        case 1: {
            Ref<Actor> player = thePlayer();
            if (player->animationId == 44) {
                Arr<Ref<Actor>> effects = prepareWeapon1Effects();
                Ref<Actor> wave =
                    player->createActor(kEffectType, kEffectSheet, 17, ahead(player, 10), -48, kEffectLayer, false);
                effects[0] = wave;
                wave.checked();
                // This is the same motion as launchWave, but without kFlagAlwaysActive, so this
                // wave does not get the every-zone update.
                wave->velocityX = wave->facingLeft ? -kEffectSpeed : kEffectSpeed;
                wave->applyAutoScroll();
            }
            endModal();
            break;
        }
        case 2: {
            Ref<Actor> player = thePlayer();
            player->createActor(kEffectType, kEffectSheet, 67, ahead(player, 30), -30, kEffectLayer, false);
            endModal();
            break;
        }
        case 3: launchWeapon0Magic(); break;
        case 4: launchWeapon1Magic(); break;
        default: break;
    }
}

}  // namespace

void updateSpecialMove(int32_t kind, int32_t x, int32_t y, int32_t speed) {
    // A counter of -1 means idle: the function does nothing until a move sets the counter to 0.
    if (Game::s_effectCounter < 0) return;
    // Trace with step 40 from 0: the painted frames have counters 40, 80 ... 240 and 280 (e from
    // 200 down to -40), and the launch comes on the 8th call. With step 80 the counters are 80,
    // 160, 240 and 320, and the launch comes on the 5th call.
    if (Game::s_effectCounter <= 240) {
        Game::s_effectCounter = iadd(Game::s_effectCounter, speed);
        paintChargeUp(kind, x, y, isub(240, Game::s_effectCounter));
        return;
    }
    // The counter goes idle first: a launch that fails half-way (a missing
    // table entry) must not retry every frame.
    Game::s_effectCounter = -1;
    launch(kind);
}

}  // namespace dkv
