// The world map's logic: keys, the marker walk, area changes and the
// step-by-step loading of an area's scenery.
#include "game/flow/world_map.h"

#include "actors/core/actor.h"
#include "game/flow/fixed_texts.h"
#include "game/flow/game_input.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/progress_record.h"
#include "game/world/level_data.h"
#include "game/world/level_loader.h"
#include "runtime/java_math.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

constexpr int32_t kFirstArea = 11;
constexpr int32_t kLastArea = 15;
constexpr int32_t kLastMapLevel = 10;
constexpr int32_t kAllOpen = 11;  // maxUnlockedLevel with every node open
constexpr int32_t kLastLoadStep = 12;

Arr<int8_t> areaPath(int32_t area) { return Game::s_mapPaths[isub(area, kFirstArea)]; }
int32_t areaFirstLevel(int32_t area) { return Game::s_mapAreaFirstLevel[isub(area, kFirstArea)]; }

// Starts a press animation, only while no other one runs.
void startPress(bool& anim) {
    if (!Game::s_uiAnimIdle) return;
    anim = true;
    Game::stateFrame = -1;
}

// Step 2 of the frame: the marker walks one path point. Returns false when
// the frame ends here (a first walk that has not arrived yet).
bool walkMarker() {
    if (Game::s_markerStage == 2) return true;
    const bool backward = Game::s_markerBackward;
    Game::s_markerPos = backward ? isub(Game::s_markerPos, 1) : iadd(Game::s_markerPos, 1);
    if (Game::s_markerPos != Game::s_markerTarget) return Game::s_markerStage != 0;
    const int32_t stage = Game::s_markerStage;
    Game::s_markerStage = iadd(stage, 1);
    if (stage == 0) {
        moveWorldMapCursor(backward);
        if (Game::s_mapPhase == 1) {
            // The walk goes on over the new area's path while the band wipes.
            Arr<int8_t> path = areaPath(Game::s_mapArea);
            const int32_t n = path->length;
            if (backward) {
                Game::s_markerPos = path[isub(n, 1)];
                Game::s_markerTarget = path[isub(n, 2)];
            } else {
                Game::s_markerPos = 0;
                Game::s_markerTarget = path[0];
            }
        } else {
            Game::s_markerStage = 2;
        }
    } else if (stage == 1) {
        Game::s_markerStage = 2;
    }
    return true;
}

// Step 3 of the frame: keys, only while the band is shown.
void takeMapKeys() {
    if (Game::s_mapPhase != 0) return;
    if (isKeyPressed(GameKey::kRightAny)) {
        if (Game::s_mapSelectedLevel >= Game::maxUnlockedLevel) return;
        Game::s_markerBackward = false;
        Game::s_markerStage = 0;
        updateWorldMapMarker();
    } else if (isKeyPressed(GameKey::kLeftAny)) {
        if (Game::s_mapSelectedLevel == 0 && Game::maxUnlockedLevel != kAllOpen) return;
        Game::s_markerBackward = true;
        Game::s_markerStage = 0;
        updateWorldMapMarker();
    } else if (isKeyPressed(GameKey::kSelectAny)) {
        if (Game::s_uiAnimIdle) {
            Game::s_selectAnim = true;
            Game::stateFrame = -1;
        }
    } else if (Game::s_selectDone) {
        Game::levelIndex = Game::s_mapSelectedLevel;
        Game::s_selectDone = false;
        setGameState(GS_LOADING);
        Actor::s_autoScrollOn = false;
        putByte(Game::s_saveRecord, 772, 0);
    } else if (isKeyPressed(GameKey::kRightSoftkey)) {
        startPress(Game::s_rightSoftkeyAnim);
    } else if (Game::s_rightSoftkeyDone) {
        Game::s_rightSoftkeyDone = false;
        Game::s_titleModuleImage = nullptr;
        Game::s_titleSheet = nullptr;
        setGameState(GS_MAIN_MENU);
    }
}

}  // namespace

void paintWorldMap() {
    paintWorldMapBackdrop(true);
    if (Game::s_mapPhase != 2) paintOkBackSoftkeys();
    if (!walkMarker()) return;
    takeMapKeys();
    loadWorldMapStep();
}

void updateWorldMapMarker() {
    Arr<int8_t> path = areaPath(Game::s_mapArea);
    const int32_t i = isub(Game::s_mapSelectedLevel, areaFirstLevel(Game::s_mapArea));
    Game::s_markerPos = path[i];
    if (!Game::s_markerBackward) {
        Game::s_markerTarget = path[iadd(i, 1)];
    } else {
        Game::s_markerTarget = i == 0 ? 0 : path[isub(i, 1)];
    }
}

void moveWorldMapCursor(bool backward) {
    const bool wraps = Game::maxUnlockedLevel == kAllOpen;
    if (backward) {
        Game::s_mapSelectedLevel = isub(Game::s_mapSelectedLevel, 1);
        if (Game::s_mapSelectedLevel >= areaFirstLevel(Game::s_mapArea)) return;
        Game::s_mapArea = isub(Game::s_mapArea, 1);
        if (Game::s_mapArea < kFirstArea) Game::s_mapArea = kLastArea;
        Game::s_mapPhase = 1;
        if (Game::s_mapSelectedLevel == -1) {
            if (wraps) {
                Game::s_mapSelectedLevel = kLastMapLevel;
            } else {
                Game::s_mapArea = kFirstArea;
                Game::s_mapSelectedLevel = 0;
                Game::s_mapPhase = 0;
            }
        }
    } else {
        Game::s_mapSelectedLevel = iadd(Game::s_mapSelectedLevel, 1);
        if (Game::s_mapSelectedLevel < Game::s_mapAreaFirstLevel[isub(Game::s_mapArea, 10)]) return;
        Game::s_mapArea = iadd(Game::s_mapArea, 1);
        if (Game::s_mapArea > kLastArea) Game::s_mapArea = kFirstArea;
        Game::s_mapPhase = 1;
        if (Game::s_mapSelectedLevel == kAllOpen) {
            if (wraps) {
                Game::s_mapSelectedLevel = 0;
            } else {
                Game::s_mapArea = kLastArea;
                Game::s_mapSelectedLevel = kLastMapLevel;
                Game::s_mapPhase = 0;
            }
        }
    }
}

void updateWorldMapNode(int32_t levelOffset) {
    int32_t level = iadd(Game::levelIndex, levelOffset);
    if (level == kAllOpen) {
        Game::s_mapSelectedLevel = 0;
        Game::s_mapArea = kFirstArea;
        return;
    }
    // A level past the map (the final level, 16, is recorded after the last
    // map level) selects the last node; the map has no area for it. A
    // negative level from a damaged record selects the first.
    if (level > kLastMapLevel) level = kLastMapLevel;
    if (level < 0) level = 0;
    Game::s_mapSelectedLevel = level;
    // The area only moves forward from where it is, unless it lies beyond
    // the level (left there by an earlier visit, say after the hidden level
    // select): then the search starts again at the first area, so that the
    // selection is always on its area's path.
    if (Game::s_mapArea < kFirstArea || Game::s_mapArea > kLastArea || level < areaFirstLevel(Game::s_mapArea))
        Game::s_mapArea = kFirstArea;
    for (int32_t i = isub(Game::s_mapArea, 10); i <= kLastArea - 10; ++i) {
        if (level < Game::s_mapAreaFirstLevel[i]) break;
        Game::s_mapArea = i + kFirstArea;
    }
}

void loadWorldMapStep() {
    if (Game::s_mapPhase != 2) return;
    const int32_t n = Game::s_mapLoadStep;
    const int32_t area = Game::s_mapArea;
    if (n >= 3) loadLevelGraphicsCatching(area, isub(n, 3));
    if (n == 11) {
        try {
            loadLevelMaps(area, false);
        } catch (const JavaThrow& t) {
            t.exception->printStackTrace();
        }
    }
    if (n == kLastLoadStep) {
        Game::s_backdropScroll = 0;
        Game::s_mapPhase = 3;
        Game::s_mapLoadStep = 0;
    } else {
        Game::s_mapLoadStep = iadd(n, 1);
    }
}

void paintWipeLines(int32_t count, int32_t step, int32_t y) {
    Ref<Graphics> g = Game::graphics;
    g.checked();
    const int32_t w = imul(step < 10 ? step : 10, 24);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t ly = iadd(y, i);
        if ((i & 1) == 0) {
            g->drawLine(0, ly, w, ly);
        } else {
            g->drawLine(isub(240, w), ly, 240, ly);
        }
    }
}

}  // namespace dkv
