#include "game/world/cinematics.h"
#include "game/world/level_loader.h"

#include "actors/core/actor.h"
#include "actors/core/player_control.h"
#include "actors/core/player_forms.h"
#include "game/flow/damaged_data_watch.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/flow/progress_record.h"
#include "game/world/actor_tables.h"
#include "game/world/background_images.h"
#include "game/world/level_data.h"
#include "game/world/level_restore.h"
#include "game/world/camera.h"
#include "game/world/game_math.h"
#include "game/world/tile_layers.h"
#include "game/world/wide_screen.h"
#include "game/world/resource_pack.h"
#include "game/world/text_banks.h"
#include "game/world/tile_cache.h"
#include "runtime/midp/image.h"
#include "sprites/frame_sheet.h"

namespace dkv {

namespace {

constexpr int32_t kSpriteCount = 52;
constexpr int32_t kFirstSpriteStep = 18;
constexpr int32_t kTintPixel = 0x660B2B53;
// A step of its own, after the layers, the tileset and the background
// images: the wide screen's scaled backdrop.
constexpr int32_t kWideBackdropStep = 71;

bool hasNoTileset(int32_t level) { return level == 10 || level == 15; }

// Entry k (0 tileset, 1 far, 2 bottom, 3 upper) of a level's four "/21"
// sheets, and its palette.
int32_t sheetEntry(int32_t level, int32_t k) { return Game::s_levelSheetEntries[4 * level + k]; }
int32_t sheetPalette(int32_t level, int32_t k) {
    const int32_t p = Game::s_levelSheetPalettes[4 * level + k];
    // The story screen shows level 12's layers in their second palette.
    if (Game::state == GS_STORY && level == 12) return 1;
    return p;
}

void prepareLayerSheet(const Ref<FrameSheet>& held, int32_t palette) {
    Ref<FrameSheet> sheet = held;
    sheet.checked();
    sheet->currentPalette = palette;
    sheet->BuildModuleImages(palette, 0, -1, -1);
    sheet->FreeModuleData();
}

void buildAndFree(const Ref<FrameSheet>& sheet) {
    sheet->BuildModuleImages(0, 0, -1, -1);
    sheet->FreeModuleData();
}

// Load step 18 .. 69: sprite n of pack "/2" with its preparation.
void loadSpriteStep(int32_t n) {
    if (Game::s_spriteNeeded[n] != 1) return;
    if (n != 17 && n != 31) Game::s_frameSheets[n] = loadFrameSheet(n);
    Ref<FrameSheet> sheet = getFrameSheet(n);
    switch (n) {
        case 6:
            if (Game::levelIndex == 0) {
                sheet->scaleDen = 10;
                sheet->BuildZoomCache();
            }
            break;
        case 20:
            FrameSheet::SetPaletteColor(sheet, 0, 0xFFDC42);
            buildAndFree(sheet);
            break;
        case 22:
            FrameSheet::SetPaletteColor(sheet, 0, 0xFFFFFF);
            buildAndFree(sheet);
            break;
        case 24:
        case 25:
        case 27:
        case 28:
            buildAndFree(sheet);
            break;
        case 30: {
            Ref<FrameSheet> target = getFrameSheet(29);
            target.checked();
            target->BuildModuleImagesFrom(sheet, 0, 0, -1, -1);
            target->FreeModuleData();
            Game::s_frameSheets[30] = nullptr;
            break;
        }
        case 36:
            FrameSheet::SetPaletteColor(sheet, 0, 0);
            buildAndFree(sheet);
            break;
        case 38:
            FrameSheet::SetPaletteAlpha(sheet, 0, 221);
            buildAndFree(sheet);
            break;
        case 50:
            FrameSheet::SetPaletteColor(sheet, 0, static_cast<int32_t>(0xFF009FFFu));
            buildAndFree(sheet);
            break;
        default:
            break;
    }
}

void makeTintImage() {
    Arr<int32_t> pixels = newIntArray(19200);
    for (int32_t i = 0; i < pixels->length; ++i) pixels[i] = kTintPixel;
    Game::s_tintPixels = pixels;
    Game::s_tintImage = Image::createRGBImage(pixels, 120, 160, true);
}

// Load step 78 of a continued level: the saved state, then the camera-zone
// actors pick the focus. The player goes back to the record's place (with
// its facing, finished flag and player state, and level 4's scrolling pair)
// only from an unfinished checkpoint of this level, as a restart does: the
// record stored at the end of the last level keeps the checkpoint of
// whichever level's save point was touched last, so that level starts at its
// beginning. The progress values, forms and one-time flags come back either
// way.
void continueSavedLevel(bool fromCheckpoint) {
    loadSavedGame(fromCheckpoint);
    restoreLevelState(fromCheckpoint);
    if (fromCheckpoint) focusCameraRegionOfPlayer();
    Game::s_continueFromSave = false;
}

void runStep(int32_t step) {
    const int32_t level = Game::levelIndex;
    if (step == 1) {
        Game::s_titleImage = nullptr;
        Game::s_levelFinished = false;
        loadTextBank(level == 16 ? 12 : level + 1);
        if (level == 8 || level == 9) Game::s_focusParam = -1;
    } else if (step == 3) {
        createTileCache();
    } else if (step >= 4 && step <= 13) {
        loadLevelGraphics(step - 4, level);
    } else if (step == 14) {
        loadLevelMaps(level, true);
        makeTintImage();
    } else if (step == 15) {
        loadLevelPack(level);
    } else if (step == 17) {
        openPack(u"/2"_js);
        markNeededSprites();
    } else if (step >= kFirstSpriteStep && step < kFirstSpriteStep + kSpriteCount) {
        loadSpriteStep(step - kFirstSpriteStep);
    } else if (step == 70) {
        closePack();
        buildBackgroundImages();
    } else if (step == kWideBackdropStep) {
        prepareWideBackdrop();
    } else if (step == 78) {
        loadLevelProgress();
        // Continue enters at the record's checkpoint when it is one of this
        // level and not finished, so the player's place comes from the record
        // (after the main menu's world map too); over a finished level (the
        // last one, played again) it enters at the level's start. Continue
        // clears the world map's flag either way. Other entries leave the
        // flag as the world map item and the save points set it: a restart
        // checks the record's checkpoint against the level.
        if (Game::s_continueFromSave) Game::s_skipPlayerRestore = false;
        const bool fromCheckpoint = Game::s_continueFromSave && recordHoldsCheckpointOf(level);
        noteLevelFromSave(fromCheckpoint);
        if (Game::s_continueFromSave) {
            continueSavedLevel(fromCheckpoint);
        } else {
            spawnLevelObjects(false);
        }
    } else if (step == kLevelLoadSteps) {
        setWeaponAura(Actor::s_currentWeapon);
    }
}

void need(int32_t sprite) { Game::s_spriteNeeded[sprite] = 1; }
bool needed(int32_t sprite) { return Game::s_spriteNeeded[sprite] == 1; }
bool typeSpriteNeeded(int32_t type) {
    const int32_t s = Actor::s_typeSprite[type];
    return s != -1 && needed(s);
}

}  // namespace

bool loadLevelStep(int32_t step) {
    try {
        runStep(step);
    } catch (const JavaThrow& t) {
        t.exception->printStackTrace();
        return false;
    }
    return step >= kLevelLoadSteps;
}

void markNeededSprites() {
    for (int32_t i = 0; i < kSpriteCount; ++i) Game::s_spriteNeeded[i] = 0;
    const Arr<int8_t>& list = Game::s_objectList;
    if (list) {
        Arr<int16_t> scratch = newShortArray(20);
        int32_t p = 0;
        while (p < list->length) {
            const ObjectRecordStep next = readObjectRecord(list, p, scratch);
            if (!next.ok) break;
            p = next.nextPosition;
            const int32_t t = scratch[0];
            if (t >= 0 && t < Actor::s_typeSprite->length && Actor::s_typeSprite[t] != -1) need(Actor::s_typeSprite[t]);
            if (t == 38) need(20);
            if (t == 41) {
                need(29);
                need(30);
                need(36);
            }
            if (t == 42 || t == 78) need(18);
            if (t == 78) need(44);
        }
    }
    for (int32_t s : {17, 50, 31, 37, 16, 38, 51, 42}) need(s);
    const int32_t level = Game::levelIndex;
    if (level == 0 || level == 1) {
        need(22);
        need(23);
    }
    switch (level) {
        case 0: for (int32_t s : {35, 49, 13}) need(s); break;
        case 4: need(49); break;
        case 6: for (int32_t s : {48, 49, 13, 14, 11}) need(s); break;
        case 8: for (int32_t s : {48, 49, 13}) need(s); break;
        case 9: for (int32_t s : {48, 49}) need(s); break;
        case 10: for (int32_t s : {44, 26, 48}) need(s); break;
        case 16: for (int32_t s : {39, 49}) need(s); break;
        default: break;
    }
    need(38);
    if (typeSpriteNeeded(14)) need(25);
    if (typeSpriteNeeded(73) || typeSpriteNeeded(83) || (level != 4 && level != 6)) need(19);
    if (typeSpriteNeeded(13)) need(11);
    if (typeSpriteNeeded(90)) need(14);
    if (typeSpriteNeeded(90) || typeSpriteNeeded(92)) need(15);
    if (typeSpriteNeeded(83)) {
        need(19);
        need(44);
    }
    need(3);
}

void loadLevelGraphics(int32_t step, int32_t level) {
    switch (step) {
        case 0:
            openPack(u"/21"_js);
            if (!hasNoTileset(level)) Game::s_tilesetSheet = loadFrameSheet(sheetEntry(level, 0));
            break;
        case 1:
            if (!hasNoTileset(level)) Game::s_farLayerSheet = loadFrameSheet(sheetEntry(level, 1));
            break;
        case 2: Game::s_bottomLayerSheet = loadFrameSheet(sheetEntry(level, 2)); break;
        case 3: Game::s_upperLayerSheet = loadFrameSheet(sheetEntry(level, 3)); break;
        case 4:
            Game::s_tileCacheDirty = true;
            closePack();
            break;
        case 5: {
            if (hasNoTileset(level)) break;
            const int32_t q = sheetPalette(level, 0);
            prepareLayerSheet(Game::s_tilesetSheet, q);
            Ref<FrameSheet> tileset = Game::s_tilesetSheet;
            Game::s_tilesetImage = tileset->moduleImages[q][0];
            Game::s_tilesetSheet = nullptr;
            break;
        }
        case 6:
            if (!hasNoTileset(level)) prepareLayerSheet(Game::s_farLayerSheet, sheetPalette(level, 1));
            break;
        case 7: prepareLayerSheet(Game::s_bottomLayerSheet, sheetPalette(level, 2)); break;
        case 8: prepareLayerSheet(Game::s_upperLayerSheet, sheetPalette(level, 3)); break;
        default: break;
    }
}

void loadLevelGraphicsCatching(int32_t level, int32_t step) {
    try {
        loadLevelGraphics(step, level);
    } catch (const JavaThrow&) {
        // The backdrop goes without the failed sheet.
    }
}

void freeLevelResources() {
    dropWideBackdrop();
    Game::s_farLayerTiles = nullptr;
    Game::s_farLayerFlips = nullptr;
    Game::s_backLayerTiles = nullptr;
    Game::s_backLayerFlips = nullptr;
    // The sizes go with the arrays: a level without a tileset loads no far
    // or back layer, and must not find the last level's sizes over arrays
    // that are gone (its back layer would be drawn from a null array).
    Game::s_farLayerWidth = 0;
    Game::s_farLayerHeight = 0;
    Game::s_backLayerWidth = 0;
    Game::s_backLayerHeight = 0;
    Game::s_bottomLayerTiles = nullptr;
    Game::s_bottomLayerFlips = nullptr;
    Game::s_upperLayerTiles = nullptr;
    Game::s_upperLayerFlips = nullptr;
    Game::s_collisionMap = nullptr;
}

void unloadLevel() {
    freeLevelActors();
    Game::s_objectList = nullptr;
    Game::s_particlesInitialised = false;
    resetLevelState();
    clearDrawList();
    dropCinematicTables();
    Game::s_tilesetImage = nullptr;
    freeLevelResources();
    Game::s_tilesetSheet = nullptr;
    Game::s_farLayerSheet = nullptr;
    Game::s_bottomLayerSheet = nullptr;
    Game::s_upperLayerSheet = nullptr;
    Game::s_tintPixels = nullptr;
    Game::s_tintImage = nullptr;
    const Arr<Ref<FrameSheet>>& sheets = Game::s_frameSheets;
    if (sheets) {
        for (int32_t i = 0; i < sheets->length; ++i) {
            if (i == 16 || i == 17 || i == 31 || i == 33) continue;
            sheets[i] = nullptr;
        }
    }
    const Arr<Ref<Image>>& zoom = FrameSheet::s_zoomCache;
    if (zoom) {
        for (int32_t i = 0; i < zoom->length; ++i) zoom[i] = nullptr;
    }
    FrameSheet::s_zoomCache = nullptr;
    const Arr<Arr<Ref<String>>>& texts = Game::s_texts;
    if (texts) {
        for (int32_t b = 1; b <= 12 && b < texts->length; ++b) texts[b] = nullptr;
    }
}

}  // namespace dkv
