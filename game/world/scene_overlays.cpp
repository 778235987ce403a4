// The frame steps around the actors that read modal events, the HUD and the
// dialogs.
#include "actors/core/actor.h"
#include "actors/core/player_form_ring.h"
#include "game/flow/fixed_texts.h"
#include "game/flow/game_input.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/hud_stat_bars.h"
#include "game/flow/level_cards.h"
#include "game/flow/screen_access.h"
#include "game/flow/ui_primitives.h"
#include "game/world/cinematics.h"
#include "game/world/dialog_boxes.h"
#include "game/world/hud_overlays.h"
#include "game/world/level_finish.h"
#include "game/world/modal_events.h"
#include "game/world/particles.h"
#include "game/world/scene_painter.h"
#include "game/world/scene_steps.h"
#include "game/world/special_moves.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/random.h"

namespace dkv {

namespace {

// Colour values for setColorRGB: kGold for the transformation sparks and the weapon ring, kBlue
// for the weapon ring only while s_currentWeapon is 1.
constexpr int32_t kGold = static_cast<int32_t>(0xFFFFDC42u);
constexpr int32_t kBlue = static_cast<int32_t>(0xFF59C0FFu);

// Takes the absolute value of the next int from the shared Game::random, so every jitter draw here
// advances the same sequence. Callers reduce it with irem.
int32_t absDraw() {
    Ref<Random> random = Game::random;
    return javaAbs(random.checked()->nextInt());
}

// 20 thin 2-degree sectors around (cx, cy), each of its own radius.
template <typename Radius>
void paintSectors(int32_t cx, int32_t cy, Radius radius) {
    // Sector i starts at i*18+9 degrees and spans 2, so the 20 sectors are spaced evenly round the
    // circle (9, 27, ..., 351). radius() is called once per sector, so each sector gets its own
    // square box of side 2r.
    for (int32_t i = 0; i < 20; ++i) {
        const int32_t r = radius();
        fillArcOnScreen(isub(cx, r), isub(cy, r), imul(2, r), imul(2, r), iadd(imul(i, 18), 9), 2);
    }
}

// The boss's defeat sequence, when there is a boss.
void runBossDefeat() {
    // No boss means nothing happens.
    Ref<Actor> boss = Actor::s_boss;
    if (boss) boss->updateBossDefeat();
}

// Modal events 9 and 12: a disc over the arena's dive point that grows (9)
// or shrinks (12) over 25 frames, then the event ends.
void paintArenaRing() {
    // s_beamFrame counts the calls. Call 1 draws nothing, calls 2 to 24 draw the disc, and call 25
    // ends the modal event. The centre is the arena's horizontal middle, 120 below its top, moved
    // by s_arenaShiftX/Y in phase 1.
    const int32_t type = Game::s_modalType;
    const int32_t n = iadd(Game::s_beamFrame, 1);
    Game::s_beamFrame = n;
    int32_t cx = isub(shr(iadd(Actor::s_arenaLeft, Actor::s_arenaRight), 1), Game::cameraX);
    int32_t cy = isub(iadd(Actor::s_arenaTop, 120), Game::cameraY);
    const int32_t phase = Actor::s_bossResistWeapon;
    if (phase == 1) {
        cx = iadd(cx, Actor::s_arenaShiftX);
        cy = iadd(cy, Actor::s_arenaShiftY);
    }
    // Blue for type 9 in phase 0 or type 12 in phase 1; red in every other case.
    const bool blue = (type == 9 && phase == 0) || (type == 12 && phase == 1);
    if (n == 1) return;
    if (n >= 25) {
        endModal();
        return;
    }
    // The diameter is k*700/25. For example, n=10 gives d=280 for type 9 (k=10) and d=420 for type
    // 12 (k=15).
    const int32_t k = type == 9 ? n : isub(25, n);
    const int32_t d = idiv(imul(k, 700), 25);
    Ref<Graphics> g = screens::screen();
    g->setColor(blue ? static_cast<int32_t>(0xFF0000FFu) : static_cast<int32_t>(0xFFFF0000u));
    g->fillArc(isub(cx, idiv(d, 2)), isub(cy, idiv(d, 2)), d, d, 0, 360);
}

// The magic moves the player's animations 25 and 33 start, unless a
// cinematic, a scripted move, a grab or a boss in state 3 holds the scene.
void runPlayerSpecialMoves() {
    Ref<Actor> player = Game::player;
    // A player who is missing or held by any of these conditions starts no special move this
    // frame.
    if (!player || isCinematicPlaying() || Actor::s_scriptedMovesActive || Actor::s_playerFrozen) return;
    Ref<Actor> boss = Actor::s_boss;
    if (boss && boss->state == 3) return;
    const int32_t px = isub(player->positionX, Game::cameraX);
    const int32_t py = isub(player->positionY, Game::cameraY);
    // Animation 25 places move 3 30 px above the player. Animation 33 places move 4 40 px ahead in
    // the facing direction and 50 px up. Both use size 80.
    if (player->animationId == 25) {
        updateSpecialMove(3, px, isub(py, 30), 80);
    } else if (player->animationId == 33) {
        updateSpecialMove(4, iadd(px, player->facingLeft ? -40 : 40), isub(py, 50), 80);
    }
}

// Modal event 2: a black disc grows around the ring centre with the player
// on top and gold sparks around it; at 240 the chosen form is taken.
void paintTransformationBurst() {
    Ref<Actor> player = Game::player;
    player.checked();
    // The counter is tested before it grows by 30, so from 0 the burst draws with h = 30, 60, ...,
    // 240. After that, each call applies the form instead of painting.
    if (Game::s_effectCounter >= 240) {
        player->applyChosenForm();
        return;
    }
    const int32_t h = iadd(Game::s_effectCounter, 30);
    Game::s_effectCounter = h;
    const int32_t cx = Game::s_ringCenterX;
    const int32_t cy = Game::s_ringCenterY;
    setColorRGB(0);
    fillArcOnScreen(isub(cx, h), isub(cy, h), imul(2, h), imul(2, h), 0, 360);
    paintActorGuarded(player);
    setColorRGB(kGold);
    // Each sector's radius is h/3 plus a jitter below h/12. For h=120 that is 40 plus 0..9. A
    // spread of 0 skips the jitter and avoids irem by zero.
    const int32_t spread = idiv(h, 12);
    paintSectors(cx, cy, [&] { return iadd(idiv(h, 3), spread != 0 ? irem(absDraw(), spread) : 0); });
}

// Types not listed here draw nothing in this pass. Types 9 and 12 are painted before this call in
// paintSceneModalEffects, and types 5, 14, 17 and 18 in paintSceneOverlays.
void paintModalOverlay() {
    const int32_t type = Game::s_modalType;
    switch (type) {
        case 1: paintFormRing(); break;
        case 2: paintTransformationBurst(); break;
        case 3: paintLightBeam(Game::s_beamKind, true, 0); break;
        case 6:
        case 7:
        case 8: {
            Ref<Actor> player = Game::player;
            player.checked();
            const int32_t px = isub(player->positionX, Game::cameraX);
            const int32_t py = isub(player->positionY, Game::cameraY);
            // Types 6, 7 and 8 select special moves 0, 1 and 2. Each is placed 20 px ahead in the
            // facing direction and 55 px above the player, with size 40.
            updateSpecialMove(isub(type, 6), iadd(px, player->facingLeft ? -20 : 20), isub(py, 55), 40);
            break;
        }
        case 10: paintLightBeam(2, true, 0); break;
        case 11: paintLightBeam(1, true, 0); break;
        case 13: runBossDefeat(); break;
        default: break;
    }
}

// Weapon-switch ring: 20 thin sectors that widen as the display timer runs
// down, each with its own random jitter.
void paintWeaponSwitchRing() {
    // e = (450 - timer)*100/450 grows as the timer runs down: timer 450 gives 0, 225 gives 50, 1
    // gives 99. Each sector adds a jitter j below e/2, for a box of side 2(e+j) centred 80 px
    // above the player.
    const int32_t timer = Actor::s_weaponDisplayTimer;
    if (timer <= 0) return;
    Ref<Actor> player = Game::player;
    player.checked();
    setColorRGB(Actor::s_currentWeapon == 1 ? kBlue : kGold);
    const int32_t cx = isub(player->positionX, Game::cameraX);
    const int32_t cy = isub(isub(player->positionY, Game::cameraY), 80);
    const int32_t e = idiv(imul(isub(450, timer), 100), 450);
    for (int32_t i = 0; i < 20; ++i) {
        const int32_t j = idiv(e, 2) != 0 ? irem(absDraw(), idiv(e, 2)) : 0;
        const int32_t size = iadd(imul(2, j), imul(2, e));
        fillArcOnScreen(isub(isub(cx, e), j), isub(isub(cy, e), j), size, size, iadd(imul(i, 18), 9), 2);
    }
}

// The bottom HUD bar needs no cinematic, no active modal event, a modal type other than 14, and a
// game state outside the death, pause, transition, investment and upgrade screens.
bool bottomBarShows() {
    const int32_t s = Game::state;
    return !isCinematicPlaying() && Game::s_modalType != 14 && s != GS_DEATH && s != GS_PAUSE_MENU &&
           s != GS_TRANSITION && s != GS_INVEST_MENU && !Game::modalActive && s != GS_UPGRADE;
}

// Modal event 14: the top dialog; the investment prompt (text 57) follows the
// first points message and is left through the right softkey into the menu.
void runTopDialog(const Ref<Graphics>& g) {
    // The dialog is painted in the centred 240x320 view. The full-width clip is restored at the
    // end whichever branch ran.
    beginCentredPass(g);
    g->setClip(0, 0, 240, 320);
    if (Game::dialogText) {
        paintTopDialog(0);
        Game::s_beamFrame = iadd(Game::s_beamFrame, 1);
        // s_pointsShown works in steps. At 1, the closing dialog queues text 57 and moves to 2. At
        // 2, the right softkey clears the dialog and opens the investment menu.
        if (Actor::s_pointsShown == 2 && (Game::s_keysPressed & GameKey::kRightSoftkey) != 0) {
            Actor::s_pointsShown = 0;
            Game::dialogText = nullptr;
            endModal();
            setGameState(GS_INVEST_MENU);
        }
    } else {
        endModal();
        if (Actor::s_pointsShown == 1) {
            Actor::showMessage(0, 57, true);
            Actor::s_pointsShown = 2;
        }
    }
    clipFullWidth(g);
}

// Modal event 17: the screen fades to white over 20 frames, then the level
// ends and the final level follows.
void paintLevelEndFade(const Ref<Graphics>& g) {
    // The white fill covers the whole wide screen every frame. The level is finished only on the
    // frame the counter reaches exactly 20, and the beam state is reset with it.
    setColorRGB(0xFFFFFF);
    fillWideScreen(g);
    Game::s_fadeFrame = iadd(Game::s_fadeFrame, 1);
    if (Game::s_fadeFrame != 20) return;
    endModal();
    finishLevel(false);
    Game::s_beamActive = false;
    Game::s_beamMode = -1;
    Game::s_beamParam = 0;
}

// Icons are drawn in the centred view, then the full-width clip is restored for the passes that
// follow.
void paintIcons(const Ref<Graphics>& g) {
    beginCentredPass(g);
    paintHudIcons();
    clipFullWidth(g);
}

}  // namespace

// Beam modes 0 and 1 are painted behind the actors as beam kinds 2 and 1. Higher modes run the
// boss defeat after the actor list instead.
void paintSceneBackEffects() {
    if (Game::s_beamActive && Game::s_beamMode <= 1) paintLightBeam(isub(2, Game::s_beamMode), false, Game::s_beamParam);
}

void paintSceneBossDefeat() {
    if (Game::s_beamActive && Game::s_beamMode > 1) runBossDefeat();
}

// Order matters here: the arena disc, then the special moves, then the modal overlay, then the
// weapon ring on top.
void paintSceneModalEffects() {
    if (Game::modalActive && (Game::s_modalType == 9 || Game::s_modalType == 12)) paintArenaRing();
    runPlayerSpecialMoves();
    if (Game::modalActive) paintModalOverlay();
    paintWeaponSwitchRing();
}

// Particles are drawn in this order: ambient particles, the ambient bars, set B, then set A.
void paintSceneParticles() {
    Ref<Graphics> g = screens::screen();
    paintAmbientParticles();
    paintAmbientBarsPass(g);
    paintParticlesB();
    paintParticlesA();
}

void paintSceneOverlays() {
    Ref<Graphics> g = screens::screen();
    if (bottomBarShows()) paintBottomHudBar();
    if (Game::modalActive && Game::s_modalType == 14) runTopDialog(g);
    paintLetterbox();
    beginCentredPass(g);
    if (Game::modalActive && Game::s_modalType == 5) paintSpeakerDialog();
    if (Game::modalActive && Game::s_modalType == 17) paintLevelEndFade(g);
    if (Game::modalActive && Game::s_modalType == 18) paintClosingCard();
    if (isCinematicPlaying()) {
        // The left softkey shows text 20 (skip) only when skipping is allowed and the fade event
        // is not running. The right softkey shows text 17 only during the speaker dialog. Empty
        // labels hide either side.
        const bool skip = Game::s_modalType != 17 && Game::s_cinematicSkipAllowed;
        paintSoftkeyBar(skip ? fixedText(20) : u""_js, Game::s_modalType == 5 ? fixedText(17) : u""_js, true);
    }

    clipFullWidth(g);
    Ref<Actor> player = Game::player;
    // The player's health bar is drawn in world coordinates, and the wide pass is reopened right
    // after it.
    if (player && player->state == 1 && !Game::modalActive && Game::state == GS_PLAYING) {
        beginWorldPass(g);
        player->paintHealthBar();
        beginWidePass(g);
    }
    const bool hudShows = !isCinematicPlaying() && !Game::dialogText && Game::s_letterboxHeight <= 0 &&
                          !Game::modalActive && Game::state == GS_PLAYING;
    const bool prompt = Actor::s_pointsShown == 2;
    // The full HUD slides and paints only with s_hudVisible set and no investment prompt.
    // Otherwise the icons alone show, in normal play or while the prompt (s_pointsShown 2) is up.
    if (hudShows && !prompt && Game::s_hudVisible) {
        slideHudStep();
        paintHud();
        paintIcons(g);
    } else if (hudShows || prompt) {
        paintIcons(g);
    }

    Ref<Actor> boss = Actor::s_boss;
    // The boss bar shows current hit points against s_bossStartHp, only while the boss is neither
    // hidden nor disabled and no cinematic plays.
    if (boss && (boss->flags & (Actor::kFlagHidden | Actor::kFlagDisabled)) == 0 && !isCinematicPlaying()) {
        beginCentredPass(g);
        paintBossHealthBar(boss->hitPoints, Actor::s_bossStartHp);
    }
}

}  // namespace dkv
