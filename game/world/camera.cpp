/*
 * Moves the camera once per frame. updateCamera first marks the focus zone's crossed edges
 * (followFocusZone, which can snap the camera onto a crossed edge), then recomputes the targets
 * (recomputeTargets). After that it either places the camera at once (placeCamera) or eases it by
 * steps from cameraEaseStep (followPlayer and horizontalStep). The work runs through Game and
 * Actor statics that the player's update and the camera-zone actors also set, such as the pan
 * phase, the camera mode, the follow modes and the zone limits. clampCamera ends most updates and
 * also advances the shake, so the shake moves only on frames that clamp or play a cinematic.
 */
#include "game/world/camera.h"

#include <algorithm>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "game/world/cinematics.h"
#include "game/world/wide_screen.h"
#include "runtime/java_math.h"

namespace dkv {

namespace {

// A s_cameraZoneId of -1 means no camera-zone actor holds the camera.
bool hasCameraZone() { return Game::s_cameraZoneId != -1; }

// One axis of the camera kept inside the level: a negative value becomes 0,
// one past `limit` (the level's length less the screen's) becomes `limit`.
// A level no longer than the screen (a damaged map of a few columns or rows)
// leaves no room: the camera stays at 0 rather than alternating frame by
// frame between 0 and a negative limit.
int32_t keepInsideLevel(int32_t camera, int32_t limit) {
    if (camera < 0 || limit <= 0) return 0;
    return camera > limit ? limit : camera;
}

// Where the camera wants to be horizontally: the player 80 px from the
// screen edge behind it.
int32_t lookAheadX(const Actor& player) {
    // Facing right at positionX 500 gives 420, which puts the player 80 px from the left edge.
    // Facing left gives 340, which puts the player 160 px from the left edge of the 240 px view.
    return isub(player.positionX, player.facingLeft ? 160 : 80);
}

// Step 2 of the update: the focus zone's edges. Returns nothing; sets the
// edge flags, and may place the camera on a crossed edge.
void followFocusZone(const Ref<Actor>& player, bool cinematic) {
    // The edge flags are cleared on every call, so they describe only this frame; the early
    // returns leave them all false.
    Game::s_viewOutsideZone = false;
    Game::s_viewLeftOfZone = false;
    Game::s_viewRightOfZone = false;
    Game::s_viewAboveZone = false;
    Game::s_viewBelowZone = false;
    const Ref<Actor> focus = Game::s_focusActor;
    if (hasCameraZone() || cinematic || !focus) {
        // Clearing s_zoneEntryPlaced lets followPlayer move cameraX again and lets updateCamera
        // recompute both targets.
        Game::s_zoneEntryPlaced = false;
        return;
    }
    const Arr<int32_t> zone = focus->collisionBounds;
    const int32_t x1 = zone[0];
    const int32_t y1 = zone[1];
    const int32_t x2 = zone[2];
    const int32_t y2 = zone[3];
    // The view is 240 px wide and 320 px tall, so the right edge passes x2 when cameraX + 240 >
    // x2.
    const bool right = iadd(Game::cameraX, 240) > x2;
    const bool left = Game::cameraX < x1;
    const bool below = iadd(Game::cameraY, 320) > y2;
    const bool above = Game::cameraY < y1;
    Game::s_viewRightOfZone = right;
    Game::s_viewLeftOfZone = left;
    Game::s_viewBelowZone = below;
    Game::s_viewAboveZone = above;
    Game::s_viewOutsideZone = right || left || below || above;
    if (!Game::s_viewOutsideZone) {
        Game::s_zoneEntryPlaced = false;
        return;
    }
    // When the focus has not changed, only the vertical target is re-derived from the player, and
    // not while a vertical shake runs.
    if (!Game::s_focusChanged) {
        if (Game::s_shakeY <= 0) Game::s_cameraTargetY = isub(player->positionY, 220);
    } else {
        Game::s_cameraTargetY = isub(player->positionY, 220);
        if (above) {
            // After a focus change, a crossed top or bottom edge moves the target onto it.
            // Otherwise a region edge is chosen by the way the player moves; moving left gives
            // regionRight - 240, which lines the view's right edge up with the region's.
            Game::s_cameraTargetY = Game::s_cameraZoneTop;
        } else if (below) {
            Game::s_cameraTargetY = isub(Game::s_cameraZoneBottom, 320);
        } else {
            const bool movesLeft = player->velocityX < 0 || (player->velocityX == 0 && player->facingLeft);
            Game::s_cameraTargetX = movesLeft ? isub(Game::regionRight, 240) : Game::regionLeft;
        }
        Game::s_zoneEntryPlaced = true;
    }
    Game::s_cameraAnchorY = iadd(Game::s_cameraTargetY, 100);
    // Only the axes whose edges were crossed are snapped to the target.
    if (left || right) Game::cameraX = Game::s_cameraTargetX;
    if (above || below) Game::cameraY = Game::s_cameraTargetY;
    // clampCamera also runs a shake step, so it is skipped while either shake runs.
    if (!(Game::s_shakeX > 0 || Game::s_shakeY > 0)) clampCamera();
}

// Step 5: the horizontal target and air-follow mode, and the vertical anchor.
void recomputeTargets(const Ref<Actor>& player, bool skipX, bool skipY) {
    const bool onPlatform = static_cast<bool>(Actor::s_playerPlatform);
    if (!skipX) {
        Game::s_cameraTargetX = lookAheadX(*player);
        // The air-follow modes are 0 when the player is supported, 1 when airborne with the camera
        // already on the look-ahead, and 2 when airborne with the camera still away from it. Once
        // mode 2 is reached it lasts until the player lands.
        const int32_t previous = Game::s_airFollowMode;
        Game::s_prevAirFollowMode = previous;
        Game::s_airFollowMode = 0;
        if (!player->onGround && !onPlatform) {
            if (Game::s_cameraTargetX != Game::cameraX || previous == 2) {
                Game::s_airFollowMode = 2;
            } else {
                Game::s_airFollowMode = 1;
            }
        }
    }
    if (skipY) return;
    // Vertical follow mode is -1 when the player is near the anchor, 0 when the box top is at or
    // above it, and 1 when positionY is 90 or more below it; mode 1 wins if both hold. The anchor
    // moves only on rising in mode 0 or falling in mode 1. For example, bottom 600 gives anchor
    // 510 and target 410.
    Game::s_verticalFollowMode = -1;
    const Arr<int32_t> box = player->updateCollisionBounds();
    const int32_t top = box[1];
    const int32_t bottom = box[3];
    if (top <= Game::s_cameraAnchorY) Game::s_verticalFollowMode = 0;
    if (player->positionY >= iadd(Game::s_cameraAnchorY, 90)) Game::s_verticalFollowMode = 1;
    const int32_t vy = player->velocityY;
    // The operands are evaluated left to right and stop early, in this order.
    if ((vy < 0 || (vy <= 0 && (player->slopeMoveTest(true) || onPlatform || player->isHeld))) &&
        Game::s_verticalFollowMode == 0) {
        Game::s_cameraAnchorY = top;
        Game::s_cameraTargetY = isub(top, 100);
    } else if ((vy > 0 || player->slopeMoveTest(false) || onPlatform || player->isHeld) &&
               Game::s_verticalFollowMode == 1) {
        const int32_t anchor = isub(bottom, 90);
        Game::s_cameraAnchorY = anchor;
        Game::s_cameraTargetY = isub(anchor, 100);
    }
}

// Step 6: placing the camera on the player (or computing the steps toward
// it when s_cameraEase is set).
void placeCamera(const Actor& player) {
    // The target is kept from going left of 0; nothing limits it on the right here.
    const int32_t tx = std::max(lookAheadX(player), 0);
    Game::s_cameraTargetX = tx;
    int32_t ty;
    int32_t bottomTest;
    // Kind-3 levels other than 9 keep the view at the top: ty is 0, and a level shorter than 320
    // px also ends at 0. Elsewhere a view that would pass the level's bottom is lifted onto it;
    // for example, height 640 and positionY 600 give ty 320.
    if (levelKind() == 3 && Game::levelIndex != 9) {
        ty = 0;
        bottomTest = 320;
    } else {
        ty = isub(player.positionY, 220);
        bottomTest = iadd(player.positionY, 100);
    }
    if (bottomTest > Game::s_levelPixelHeight) ty = isub(Game::s_levelPixelHeight, 320);
    if (ty < 0) ty = 0;
    Game::s_cameraTargetY = ty;
    // With easing on, only the steps are computed and the camera does not move during this update.
    if (Game::s_cameraEase == 0) {
        Game::cameraX = tx;
        Game::cameraY = ty;
        Game::s_cameraStepX = 0;
        Game::s_cameraStepY = 0;
    } else {
        Game::s_cameraStepX = cameraEaseStep(Game::s_cameraStepX, isub(tx, Game::cameraX), 2, 14);
        Game::s_cameraStepY = cameraEaseStep(Game::s_cameraStepY, isub(ty, Game::cameraY), 2, 32);
    }
    Game::s_cameraAnchorY = iadd(ty, 100);
}

// Step 7, the pan part: the player's update asked the camera to pan (phase 1
// toward the look-ahead or the player, phase 3 back to the look-ahead).
void runPan(const Actor& player) {
    const int32_t t = lookAheadX(player);
    const int32_t toLookAhead = javaAbs(isub(Game::cameraX, t));
    // Phase 1 heads to the look-ahead when the camera is within 40 px of it, and otherwise centres
    // the player (positionX - 120). It ends in phase 2 once the target is the look-ahead or the
    // player is centred within 2 px. Phase 3 returns to the look-ahead and ends in phase 0.
    // s_cameraNudgeMode selects the step row that horizontalStep uses.
    switch (Actor::s_cameraRecenterCount) {
        case 1:
            if (toLookAhead < 40) {
                if (Game::s_cameraTargetX == t) {
                    Actor::s_cameraRecenterCount = 2;
                    Actor::s_cameraRecenter = false;
                } else {
                    Game::s_cameraTargetX = t;
                    Actor::s_cameraNudgeMode = 0;
                }
            } else if (javaAbs(iadd(isub(Game::cameraX, player.positionX), 120)) <= 2) {
                Actor::s_cameraRecenterCount = 2;
                Actor::s_cameraRecenter = false;
            } else {
                Game::s_cameraTargetX = isub(player.positionX, 120);
                Actor::s_cameraNudgeMode = 1;
            }
            break;
        case 3:
            if (toLookAhead > 2) {
                Game::s_cameraTargetX = t;
                Actor::s_cameraNudgeMode = 2;
            } else {
                Actor::s_cameraRecenterCount = 0;
                Actor::s_cameraRecenter = false;
            }
            break;
        default:
            Actor::s_cameraRecenterCount = 0;
            Actor::s_cameraRecenter = false;
            break;
    }
}

// Step 7: the horizontal step of the follow.
int32_t horizontalStep(const Actor& player) {
    const bool zone = hasCameraZone();
    if (Actor::s_cameraRecenter && !zone) runPan(player);
    // This is read after runPan, which may have ended the pan this frame.
    const bool panning = Actor::s_cameraRecenter && !zone;
    const int32_t distance = isub(Game::s_cameraTargetX, Game::cameraX);
    const bool standsStill = player.velocityX == 0 && !Actor::s_playerPlatform && !player.isHeld && !zone;
    const bool holdingForm70 = player.state == 1 && Actor::s_formSubState == 2 && Actor::s_chosenFormType == 70;
    int32_t step = Game::s_cameraStepX;
    // A player standing still stops the camera at once, since followPlayer stores this 0 as the
    // step. Panning, or holding form 70 (state 1, sub-state 2), keeps it moving.
    if (standsStill && !panning && !holdingForm70) return 0;
    if (panning) {
        const int32_t row = Actor::s_cameraNudgeMode;
        const Arr<int32_t> steps = Game::s_cameraPanSteps;
        // s_cameraPanSteps holds the limits at 0..2 and the accelerations at 3..5, one pair per
        // nudge mode.
        const int32_t accel = steps[iadd(row, 3)];
        const int32_t limit = steps[row];
        step = cameraEaseStep(step, distance, accel, limit);
    } else if (Game::s_airFollowMode == 2) {
        // Air mode 2 returns here with limit 12 and bypasses the hold rule below.
        return cameraEaseStep(step, distance, 2, 12);
    } else {
        step = cameraEaseStep(step, distance, 2, 14);
    }
    // Holding in the air, and the frame after landing from such a hold.
    if (Game::s_airFollowMode == 1 || (Game::s_airFollowMode == 0 && Game::s_prevAirFollowMode == 1)) step = 0;
    return step;
}

// Steps 7 and 8: following.
void followPlayer(const Actor& player) {
    const int32_t stepX = horizontalStep(player);
    const int32_t distanceY = isub(Game::s_cameraTargetY, Game::cameraY);
    // In camera-zone mode 1 a second ease runs from the first step with accel 15 and limit 40. For
    // example, distance 100 with stored step 0 gives 2, then 17.
    int32_t stepY = cameraEaseStep(Game::s_cameraStepY, distanceY, 2, 32);
    if (hasCameraZone() && Game::s_cameraMode == 1) stepY = cameraEaseStep(stepY, distanceY, 15, 40);
    Game::s_cameraStepX = stepX;
    Game::s_cameraStepY = stepY;
    // The horizontal step is still stored while the move is suppressed, so easing resumes from it.
    if (!Game::s_zoneEntryPlaced && !Actor::s_farLayerOn) Game::cameraX = iadd(Game::cameraX, stepX);
    Game::cameraY = iadd(Game::cameraY, stepY);
    // In zone modes 4 and up the snapped axis is always one that updateCamera told
    // recomputeTargets to skip, so its target comes from elsewhere.
    if (hasCameraZone() && Game::s_cameraMode >= 4) {
        if (Game::s_cameraFollowY) {
            Game::cameraX = Game::s_cameraTargetX;
        } else {
            Game::cameraY = Game::s_cameraTargetY;
        }
    }
}

}  // namespace

int32_t cameraEaseStep(int32_t step, int32_t distance, int32_t accel, int32_t limit) {
    // A step still pointing away from the target loses accel each call. For example, step 10 with
    // distance -40 gives 8. A distance of 1 or -1 halves to 0, so the camera stops 1 px short.
    const int32_t v = distance >= 0 ? iadd(step, accel) : isub(step, accel);
    const int32_t half = idiv(distance, 2);
    // Step 6, distance 40, accel 2 gives 8. With distance 10 the half, 5, is smaller and wins.
    const int32_t r = javaAbs(v) < javaAbs(half) ? v : half;
    if (r > limit) return limit;
    if (r < ineg(limit)) return ineg(limit);
    return r;
}

void updateCamera(int32_t how) {
    const Ref<Actor> player = Game::player;
    if (!player) return;
    // Modal types 17 and 18 freeze the camera, its shake and the view bounds.
    if (Game::modalActive && (Game::s_modalType == 17 || Game::s_modalType == 18)) return;
    const bool cinematic = isCinematicPlaying();
    followFocusZone(player, cinematic);

    if (!cinematic && !Game::s_cameraFrozen) {
        const bool zone = hasCameraZone();
        const int32_t mode = Game::s_cameraMode;
        // After a zone-entry placement both targets are kept. A camera zone always keeps the
        // vertical target, and keeps the horizontal one in modes 0, 3 and in modes 4 and up with
        // s_cameraFollowY. On level 9 in modes 4 and up, the vertical target is recomputed with
        // s_cameraFollowY, and neither target is recomputed without it.
        bool skipX = Game::s_zoneEntryPlaced;
        bool skipY = Game::s_zoneEntryPlaced;
        bool keepTargets = false;
        if (zone) {
            skipY = true;
            if (mode == 0 || mode == 3 || (mode >= 4 && Game::s_cameraFollowY)) skipX = true;
        }
        if (Game::levelIndex == 9 && zone && mode >= 4) {
            if (Game::s_cameraFollowY) {
                skipX = true;
                skipY = false;
            } else {
                keepTargets = true;
            }
        }
        if (!keepTargets) recomputeTargets(player, skipX, skipY);

        // On kind-2 levels and level 9, a camera zone makes even a placing update follow.
        const bool placing = (how & 1) != 0 && (!zone || (levelKind() != 2 && Game::levelIndex != 9));
        if (placing) {
            placeCamera(*player);
        } else {
            followPlayer(*player);
        }
    }

    if (Actor::s_freeMode && Actor::s_freeModeOption) {
        // 120 and 160 are half the view, so free mode centres the player.
        Game::cameraX = isub(player->positionX, 120);
        Game::cameraY = isub(player->positionY, 160);
    }

    if (cinematic) {
        // During a cinematic there is no clamping and viewBounds is not refreshed.
        updateScreenShake();
        return;
    }
    if ((how & 1) == 0 || Game::s_cameraEase == 1 || Game::s_focusChanged) {
        clampCamera();
        // Resetting s_cameraEase makes the next placement snap.
        Game::s_cameraEase = 0;
    }
    updateViewBounds();
}

void resetCamera() {
    resetWideCamera();
    // The return comes before the placing update, so the zone keeps its position and viewBounds is
    // left as it was.
    if (hasCameraZone() && (levelKind() == 2 || Game::levelIndex == 9)) return;
    Game::cameraX = 0;
    Game::cameraY = 0;
    Game::s_cameraTargetX = 0;
    Game::s_cameraTargetY = 0;
    Game::s_cameraStepX = 0;
    Game::s_cameraStepY = 0;
    Game::s_cameraFrozen = false;
    updateCamera(1);
}

void clampCamera() {
    // The left limit is tested first; a camera pulled to it is not tested against the right limit.
    // A limit of 0 or less is off.
    if (Game::regionLeft > 0 && Game::cameraX < Game::regionLeft) {
        Game::cameraX = Game::regionLeft;
    } else if (Game::regionRight > 0 && Game::cameraX > isub(Game::regionRight, 240)) {
        Game::cameraX = isub(Game::regionRight, 240);
    }
    if (Game::s_cameraZoneTop > 0 && Game::cameraY < Game::s_cameraZoneTop) {
        Game::cameraY = Game::s_cameraZoneTop;
    } else if (Game::s_cameraZoneBottom > 0 && Game::cameraY > isub(Game::s_cameraZoneBottom, 320)) {
        Game::cameraY = isub(Game::s_cameraZoneBottom, 320);
    }
    // The shake step comes after the limits, so it can push the view past the region while
    // updateScreenShake still keeps it inside the level.
    updateScreenShake();
    const Ref<Actor> player = Game::player;
    if (hasCameraZone() || Game::s_shakeY > 0 || !player) return;
    // Keep the region edge in view for a player walking toward it. A region
    // edge of 0 or less means no limit on that side: a right edge is then
    // never a reason to move the camera (it would leave the level).
    if (Game::regionLeft >= 0 && isub(player->positionX, 80) <= Game::regionLeft && player->velocityX > 0) {
        Game::cameraX = Game::regionLeft;
    } else if (Game::regionRight > 0 && iadd(player->positionX, 80) > Game::regionRight && player->velocityX < 0) {
        Game::cameraX = isub(Game::regionRight, 240);
    }
}

void updateViewBounds() {
    Arr<int32_t> bounds = Game::viewBounds;
    bounds[0] = Game::cameraX;
    bounds[1] = Game::cameraY;
    bounds[2] = iadd(Game::cameraX, 240);
    bounds[3] = iadd(Game::cameraY, 320);
    exportWideCameraBounds();
}

void startScreenShake(int32_t horizontal, int32_t vertical) {
    // For example, 7 gives 6, and -5 gives |2 * -3| = 6.
    if (Game::s_shakeX <= 0) Game::s_shakeX = javaAbs(imul(2, shr(horizontal, 1)));
    if (Game::s_shakeY <= 0) Game::s_shakeY = javaAbs(vertical);
}

void startVerticalShake(int32_t amplitude) {
    if (Game::s_shakeY <= 0) Game::s_shakeY = javaAbs(amplitude);
}


void updateScreenShake() {
    if (Game::s_shakeX > 0) {
        const int32_t amplitude = Game::s_shakeX;
        // An odd amplitude moves left by its rounded-up half and an even one moves right by its
        // half. Amplitude 6 gives +3, -3, +2, -2, +1, -1, which ends where it began.
        const int32_t c = amplitude / 2 + amplitude % 2;
        Game::cameraX = (amplitude & 1) != 0 ? isub(Game::cameraX, c) : iadd(Game::cameraX, c);
        Game::s_shakeX = amplitude - 1;
    }
    if (Game::s_shakeY > 0) {
        const int32_t amplitude = Game::s_shakeY;
        // The vertical move adds 1 while the horizontal amplitude left after its own step is odd;
        // the half-amplitude part is capped at 10 px.
        const int32_t d = irem(Game::s_shakeX, 2) + std::min(amplitude / 2, 10);
        Game::cameraY = (amplitude & 1) != 0 ? isub(Game::cameraY, d) : iadd(Game::cameraY, d);
        Game::s_shakeY = amplitude - 1;
    }
    Game::cameraX = keepInsideLevel(Game::cameraX, isub(Game::levelPixelWidth, 240));
    Game::cameraY = keepInsideLevel(Game::cameraY, isub(Game::s_levelPixelHeight, 320));
}

void setFocusActor(const Ref<Actor>& actor) {
    // The flag is cleared on every call, so it stays set only after the call that changed the
    // focus.
    Game::s_focusChanged = false;
    if (actor == Game::s_focusActor) return;
    Game::s_letterboxHeight = 160;
    Game::s_letterboxTarget = 0;
    Game::s_previousFocusActor = Game::s_focusActor;
    Game::s_focusActor = actor;
    Game::s_focusChanged = true;
    Game::s_focusZoneParticles = actor->timerA == 4;
    Game::s_focusParam = actor->timerB;
    Game::s_cameraSnap = 1;
    // The bounds are refreshed because followFocusZone reads the focus actor's collisionBounds as
    // the zone.
    actor->updateCollisionBounds();
}

}  // namespace dkv
