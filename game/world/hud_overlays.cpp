/*
 * Paints the in-game overlays through the Graphics from screen() and the HUD and interface frame
 * sheets. A key press on an icon goes through triggerKeyAnim, which records the kind and restarts
 * Game::stateFrame. paintRunningKeyAnim then picks its picture from stateFrame and clears
 * s_hudKeyAnimActive on the last picture. s_hudKeysReady gates every new trigger and stays false
 * while the weapon switch plays. The same stateFrame also paces the prompt arrow and the ring
 * pulse, and the letterbox height and its repaint counter carry over between calls in Game
 * statics.
 */
#include "game/world/hud_overlays.h"

#include "actors/core/actor.h"
#include "game/flow/bridge.h"
#include "game/flow/game_input.h"
#include "game/flow/game_statics.h"
#include "game/flow/screen_access.h"
#include "game/flow/ui_primitives.h"
#include "game/flow/upgrade_levels.h"
#include "game/world/sheet_numbers.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"

namespace dkv {

namespace {

using namespace screens;

// This is the top of the HUD icons and the orange frame; the black fill behind them starts one row
// higher.
constexpr int32_t kBarY = 294;
constexpr int32_t kAttackX = 45;
constexpr int32_t kRegenX = 100;
constexpr int32_t kWeaponX = 158;

// Filled length of the 170-px boss bar: 170 at full health, else the 16.16
// fixed-point 170 * hp / startHp (startHp 0 raises ArithmeticException).
int32_t bossBarFill(int32_t hitPoints, int32_t startHitPoints) {
    if (hitPoints == startHitPoints) return 170;
    // 0xAA0000 is 170 in 16.16 fixed point, so hp 50 of 100 gives 111411 * 50 >> 16 = 85.
    return shr(imul(hitPoints, idiv(0xAA0000, startHitPoints)), 16);
}

// The colour ramp of a boss bar filled `fill` px: green from 113, then the
// middle ramp from 56, the last one below.
Arr<int32_t> bossBarRamp(int32_t fill) {
    if (fill >= 113) return Game::s_bossBarColorsA;
    if (fill >= 56) return Game::s_bossBarColorsB;
    return Game::s_bossBarColorsC;
}

// Starts a key animation of `kind` (or only switches the running one).
void triggerKeyAnim(int32_t kind) {
    Game::s_hudKeyAnimKind = static_cast<int8_t>(kind);
    if (!Game::s_hudKeyAnimActive) {
        Game::s_hudKeyAnimActive = true;
        // Only a fresh start resets stateFrame; switching to another kind mid-run keeps the
        // current count.
        Game::stateFrame = 0;
    }
}

void paintRunningKeyAnim() {
    Ref<Graphics> g = screen();
    Ref<FrameSheet> hud = sheet(kHudSheet);
    const int32_t f = Game::stateFrame;
    switch (Game::s_hudKeyAnimKind) {
        case 0:
        case 1: {
            const bool attack = Game::s_hudKeyAnimKind == 0;
            // The animation ends on the frame that draws its third picture (index 2).
            const int32_t picture = irem(f, 3);
            hud->PaintAnimFrame(g, attack ? 35 : 36, picture, attack ? kAttackX : kRegenX, kBarY, 0, 0, 0);
            if (picture == 2) Game::s_hudKeyAnimActive = false;
            break;
        }
        case 2: {
            const int32_t weapon = Actor::s_currentWeapon;
            // Any other weapon draws nothing and leaves the keys not ready.
            if (weapon != 0 && weapon != 1) {
                Game::s_hudKeysReady = false;
                break;
            }
            const int32_t picture = irem(f, 7);
            hud->PaintAnimFrame(g, weapon == 1 ? 37 : 38, picture, kWeaponX, kBarY, 0, 0, 0);
            // New key animations stay blocked until the seventh picture (index 6) is drawn.
            if (picture == 6) {
                Game::s_hudKeyAnimActive = false;
                Game::s_hudKeysReady = true;
            } else {
                Game::s_hudKeysReady = false;
            }
            break;
        }
        default: break;
    }
}

}  // namespace

void paintBottomHudBar() {
    Ref<Graphics> g = screen();
    beginCentredPassWithBar(g);
    g->setColor(static_cast<int32_t>(0xFF000000u));
    g->fillRect(0, 293, 320, 28);
    g->setColor(static_cast<int32_t>(0xFFEF7204u));
    g->drawRect(0, kBarY, 239, 26);
    Ref<FrameSheet> hud = sheet(kHudSheet);
    hud->PaintFrame(g, 98, kAttackX, kBarY, 0, 0, 0);
    hud->PaintFrame(g, Actor::s_magicRegenOwned ? 82 : 117, kRegenX, kBarY, 0, 0, 0);

    bool weaponSwitched = false;
    // Attack reacts to held keys and the others react to fresh presses. If several trigger in one
    // frame, the last kind wins: fire held with 9 pressed plays the weapon switch.
    if (Game::s_hudKeysReady && (Game::s_keysHeld & (GameKey::kFire | GameKey::kNum5)) != 0) triggerKeyAnim(0);
    if (Game::s_hudKeysReady && (Game::s_keysPressed & GameKey::kNum0) != 0 && Actor::s_magicRegenOwned)
        triggerKeyAnim(1);
    if (Game::s_hudKeysReady && (Game::s_keysPressed & GameKey::kNum9) != 0 && Actor::s_secondWeaponOwned) {
        Ref<Actor> player = Game::player;
        if (player.checked()->state != 1) {
            triggerKeyAnim(2);
            weaponSwitched = true;
        }
    }
    // The weapon icon is left out while keys are blocked or a switch starts this frame, so only
    // the animation shows in that slot.
    if (Game::s_hudKeysReady && !weaponSwitched) {
        if (Actor::s_currentWeapon == 1) hud->PaintFrame(g, 120, kWeaponX, kBarY, 0, 0, 0);
        else if (Actor::s_currentWeapon == 0)
            hud->PaintFrame(g, Actor::s_secondWeaponOwned ? 100 : 119, kWeaponX, kBarY, 0, 0, 0);
    }
    if (Game::s_hudKeyAnimActive) paintRunningKeyAnim();
    clipFullWidth(g);
}

bool isUpgradeAffordable(int32_t weapon) {
    for (int32_t row = 0; row < 4; ++row) {
        if (!canUpgrade(row, weapon)) continue;
        const int32_t slot = iadd(row, imul(4, weapon));
        const int32_t cost = Game::s_upgradeCosts[upgradeCostIndex(row, weapon, getUpgradeLevel(row, weapon))];
        // The points only need to cover the rest of the cost, so a cost of 500 with 200 already
        // invested needs 300.
        if (Game::s_points >= isub(cost, Game::s_investedPoints[slot])) return true;
    }
    return false;
}

void paintHudIcons() {
    Ref<Graphics> g = screen();
    const bool prompt = Actor::s_pointsShown == 2;
    if (prompt) {
        // This alternates pictures 0, 0, 1, 1 as stateFrame counts.
        const int32_t picture = idiv(irem(Game::stateFrame, 4), 2);
        sheet(kHudSheet)->PaintAnimFrame(g, 13, picture, 170, 250, 1, 0, 0);
    } else if (Game::s_hudVisible) {
        sheet(kInterfaceSheet)->PaintFrame(g, 35, 10, 307, 0, 0, 0);
    }
    sheet(kInterfaceSheet)->PaintFrame(g, 36, 230, 307, 0, 0, 0);
    if (prompt || isUpgradeAffordable(Actor::s_currentWeapon)) paintRings(irem(Game::stateFrame, 8), 213, 297, 20, 20);
}

void paintBossHealthBar(int32_t hitPoints, int32_t startHitPoints) {
    if (Game::s_letterboxHeight >= 1) return;
    const int32_t fill = bossBarFill(hitPoints, startHitPoints);
    drawFramedBar(35, 255, 170, fill, Game::s_barColors, bossBarRamp(fill));
}

void paintLetterbox() {
    // The height moves only while the repaint counter is negative or a modal event runs. A closed
    // letterbox sets the counter to 2, so it starts moving only during a modal event.
    if (Game::s_letterboxRepaint < 0 || Game::modalActive) {
        const int32_t diff = isub(Game::s_letterboxTarget, Game::s_letterboxHeight);
        // The height steps 20 px per call and snaps to the target once it is within 19: going from
        // 0 toward 50 gives 20, 40, then 50.
        if (diff >= -19 && diff <= 19) Game::s_letterboxHeight = Game::s_letterboxTarget;
        else Game::s_letterboxHeight = iadd(Game::s_letterboxHeight, diff > 0 ? 20 : -20);
    }
    const int32_t height = Game::s_letterboxHeight;
    if (height > 0) {
        // After three painted calls the counter is negative, and from then on the bars keep moving
        // even without a modal event.
        Game::s_letterboxRepaint = isub(Game::s_letterboxRepaint, 1);
        Ref<Graphics> g = screens::screen();
        const int32_t dx = wideTranslateOffset(g);
        // The clip and both bars span the logical width, shifted by the wide-screen offset.
        g->setClip(dx, 0, s_logicalWidth, 320);
        g->setColor(0);
        g->fillRect(dx, 0, s_logicalWidth, height);
        g->fillRect(dx, isub(320, height), s_logicalWidth, height);
    } else {
        Game::s_letterboxRepaint = 2;
    }
}

}  // namespace dkv
