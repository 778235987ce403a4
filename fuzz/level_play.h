// A played level for the fuzz targets of level data and the progress record:
// a fresh game started through the bridge, the level's load steps that read
// its data (maps, object list and cinematic table, progress and actors), the
// end of the loading state, then frames of play through the bridge's tick
// (actor update, scene paint, camera), as the program runs them, on one of
// the four logical widths, with or without the in-between frames. After
// every frame that built the paint list, a present, visible player must be
// in it. And over the frames played after the load (kWatchedTicks of them),
// the game either stops on damaged data a reader noted, or never runs
// kFailingRunFinding frames in a row that end in an exception: such a run is
// a finding even though the game's last-resort stop would end it, for it
// means a reader let through data the game cannot play.
//
// The sheets, tables and texts that the boot and the loading screens read
// from the other packs are stand-ins built here once (picture-less sheets
// with a body box for every animation, the angle table, a stat table, short
// texts), so that an input costs only its own level: the level data and the
// record are what the targets fuzz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "actors/core/actor.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/game_fuzz_support.h"
#include "game/flow/bridge.h"
#include "game/flow/damaged_data_watch.h"
#include "game/flow/game_states.h"
#include "game/flow/game_statics.h"
#include "game/world/actor_passes.h"
#include "game/world/camera.h"
#include "game/world/cinematics.h"
#include "game/world/level_loader.h"
#include "game/world/text_banks.h"
#include "runtime/midp/image.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"
#include "tests/support/body_sheet.h"
#include "tests/support/cosine_table.h"
#include "tests/support/fake_host.h"

namespace dkv::fuzz {

// The levels a player can play (the world-map areas 11..15 are backdrops).
inline int32_t playedLevel(uint8_t selector) {
    const int32_t n = selector % 12;
    return n == 11 ? 16 : n;
}

// The screen an input is played on: one of the four logical widths, with or
// without the in-between frame drawn after each tick.
struct FuzzDisplay {
    int32_t width = 240;
    bool inBetween = false;
};

// Choice 0..7 (taken modulo 8): the width is choice mod 4 of 240, 427, 569,
// 747, the in-between frame is drawn for choices 4..7. Choice 0 is the plain
// 240-px screen, the only one the targets played before.
inline FuzzDisplay displayChoice(uint32_t choice) {
    static constexpr int32_t kWidths[] = {240, 427, 569, 747};
    return {kWidths[choice % 4], (choice / 4) % 2 == 1};
}

// The display of the input being played.
inline FuzzDisplay& currentDisplay() {
    static FuzzDisplay display;
    return display;
}

// Pack "/20" as resource files: bank 0 and the level banks 1..12 (200 short
// texts each), one bank a sub-file, so that loading one bank decodes only
// that bank.
inline const std::vector<std::pair<std::string, std::vector<uint8_t>>>& standInTextPack() {
    static const auto files = [] {
        constexpr int32_t kBanks = 13, kTexts = 200;
        std::vector<uint8_t> bank = {0x5A, 0, 0, 0, 0, 0, 0, 0, kTexts};
        for (int32_t i = 0; i < kTexts; ++i) {
            const std::string t = "T" + std::to_string(i) + (i % 3 == 0 ? " {A} B" : " C");
            bank.push_back(0);
            bank.push_back(static_cast<uint8_t>(t.size()));
            bank.insert(bank.end(), t.begin(), t.end());
        }
        auto put16 = [](std::vector<uint8_t>& b, uint32_t v) {
            for (int k = 0; k < 2; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
        };
        auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
            for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
        };
        std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
        for (int32_t k = 0; k < kBanks; ++k) {
            // Sub-file k: (sub-file 0 only) the header, then its one entry.
            std::vector<uint8_t> sub;
            if (k == 0) {
                put16(sub, kBanks);
                put16(sub, kBanks);
                for (int32_t f = 0; f < kBanks; ++f) put16(sub, static_cast<uint32_t>(f));
            }
            const uint32_t first = static_cast<uint32_t>(sub.size()) + 8;
            put32(sub, first);
            put32(sub, first + static_cast<uint32_t>(bank.size()));
            sub.insert(sub.end(), bank.begin(), bank.end());
            out.emplace_back(k == 0 ? std::string("20") : "20." + std::to_string(k), packFile(sub.data(), sub.size()));
        }
        return out;
    }();
    return files;
}

// A layer sheet as the load prepares it: one 20 x 20 image for every tile
// code of palette 0.
inline Ref<FrameSheet> standInLayerSheet() {
    Ref<FrameSheet> s = make<FrameSheet>();
    const Ref<Image> tile = Image::createImage(20, 20);
    Arr<Ref<Image>> images = newArray<Ref<Image>>(256);
    for (int32_t i = 0; i < 256; ++i) images[i] = tile;
    s->moduleImages = newArray<Arr<Ref<Image>>>(1);
    s->moduleImages[0] = images;
    s->currentPalette = 0;
    return s;
}

// The level graphics of load steps 4..13, in stand-in form: the tileset
// image and the far, bottom and upper layer sheets. The tileset holds 5 x 5
// tiles, fewer than a back-layer byte can name, so that a level's tile
// indices can fall outside it as they can on a real tileset.
inline void installLevelGraphicsStandIns() {
    static const Ref<Image> tileset = Image::createImage(100, 100);
    static const Ref<FrameSheet> layers = standInLayerSheet();
    Game::s_tilesetImage = tileset;
    Game::s_farLayerSheet = layers;
    Game::s_bottomLayerSheet = layers;
    Game::s_upperLayerSheet = layers;
}

// What the boot leaves loaded, in stand-in form (see the file comment).
// The sprite stand-in: 128 animations of one frame with a 20 x 40 body box,
// its modules drawn from one prepared 20 x 40 image in 8 palettes.
inline Ref<FrameSheet> standInSpriteSheet() {
    Ref<FrameSheet> s = test::uniformBodySheet(128, 20, 40);
    const Ref<Image> picture = Image::createImage(20, 40);
    Arr<Ref<Image>> images = newArray<Ref<Image>>(s->moduleCount);
    for (int32_t i = 0; i < s->moduleCount; ++i) images[i] = picture;
    s->moduleImages = newArray<Arr<Ref<Image>>>(8);
    for (int32_t p = 0; p < 8; ++p) s->moduleImages[p] = images;
    return s;
}

inline void installBootStandIns() {
    static const Ref<FrameSheet> bodies = standInSpriteSheet();
    Game::s_frameSheets = newArray<Ref<FrameSheet>>(52);
    for (int32_t i = 0; i < 52; ++i) Game::s_frameSheets[i] = bodies;
    Game::s_font = bodies;
    test::installCosineTable();
    Game::s_intTables = newArray<Arr<int32_t>>(21);
    for (int32_t r = 0; r < 21; ++r) {
        Arr<int32_t> row = newIntArray(50);
        for (int32_t n = 0; n < 50; ++n) row[n] = 10 * (r + 1) + n;
        Game::s_intTables[r] = row;
    }
    for (const auto& [name, file] : standInTextPack()) test::fakeHost().resources[name] = file;
    runJava([] { loadTextBank(0); });
}

// A fresh game as the bridge starts it on `display`, with the boot's
// stand-ins loaded. The fake host is emptied first: serve saves and packs
// after.
inline void startFuzzGame(FuzzDisplay display) {
    resetBridge();
    test::resetFakeHost();
    freshInput();
    currentDisplay() = display;
    applyDisplayConfig(DisplayConfig{display.width, display.inBetween, false});
    dkv::startGame(7, true);
    installBootStandIns();
}

// Serves `pack` (unpacked) as the level pack and the tileset pack of a level
// (nothing for a level outside the tables).
inline void serveLevelPack(int32_t level, const uint8_t* pack, size_t size) {
    const Arr<Ref<String>>& levels = Game::s_levelPackNames;
    const Arr<Ref<String>>& tilesets = Game::s_tilesetPackNames;
    // The pack's name without its slash ("/3" -> "3").
    if (level >= 0 && level < levels->length) servePack(toUtf8(levels[level]).substr(1), pack, size);
    if (level >= 0 && level < tilesets->length) servePack(toUtf8(tilesets[level]).substr(1), pack, size);
}

// A fresh game on `display` at the first frame of loading `level`.
inline void startLevelGame(int32_t level, FuzzDisplay display) {
    startFuzzGame(display);
    Game::levelIndex = level;
    setGameState(GS_LOADING);
}

// The load steps that read the level's data, each as the loading state runs
// it (an exception of a step is logged and loading goes on), then the end of
// the loading state. The steps that read the sheets, layer graphics and
// texts of other packs are left out: their stand-ins are in place.
inline void finishLevelLoad() {
    for (int32_t step : {1, 3}) loadLevelStep(step);
    installLevelGraphicsStandIns();
    for (int32_t step : {14, 15, 78, kLevelLoadSteps}) loadLevelStep(step);
    Game::s_levelLoaded = true;
    runJava([] {
        resetCamera();
        Game::s_letterboxHeight = 160;
        Game::s_letterboxTarget = 0;
        setGameState(GS_PLAYING);
        Game::s_letterboxRepaint = 2;
    });
}

// The check after a frame that built the paint list: a player that exists
// and is not hidden is in it (a damaged actor or a crowded level must not
// leave it out). A failure ends the program: it is a finding.
inline void checkPlayerListed() {
    const Ref<Actor>& player = Game::player;
    if (!player || (player->flags & Actor::kFlagHidden) != 0) return;
    for (int32_t i = 0; i < Game::s_paintListCount; ++i) {
        if (Game::s_paintList[i] == player) return;
    }
    std::fprintf(stderr, "[fuzz] the player is missing from the paint list of %d actors (level %d, width %d%s)\n",
                 Game::s_paintListCount, Game::levelIndex, s_logicalWidth,
                 currentDisplay().inBetween ? ", in-between frames" : "");
    for (const std::string& line : test::fakeHost().logLines) std::fprintf(stderr, "[game] %s\n", line.c_str());
    std::abort();
}

// Frames the targets play after the load (ten seconds of play), and the
// run of frames in a row ending in an exception that is a finding (the
// damaged-data stop comes at the same count when a reader noted a fault).
inline constexpr int32_t kWatchedTicks = 200;
inline constexpr int32_t kFailingRunFinding = kStalledFrameCount;

// The check after every frame: a run of kFailingRunFinding failed frames
// without the damaged-data stop ends the program: it is a finding.
inline void checkFailingRun() {
    if (failedFrameRun() < kFailingRunFinding || isStalledOnDamagedData()) return;
    std::fprintf(stderr, "[fuzz] %d frames in a row end in an exception and no reader noted damaged data "
                 "(level %d, state %d, width %d%s)\n",
                 failedFrameRun(), Game::levelIndex, Game::state, s_logicalWidth,
                 currentDisplay().inBetween ? ", in-between frames" : "");
    for (const std::string& line : test::fakeHost().logLines) std::fprintf(stderr, "[game] %s\n", line.c_str());
    std::abort();
}

// n frames of the game through the bridge, each followed by its in-between
// frame when the display draws them; after each, the player check when the
// frame built the paint list, and the failing-run check. A game that
// stopped plays no more frames.
inline void playFrames(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        if (gameStop() != GameStop::None) return;
        const uint64_t builds = paintListBuildCount();
        tickGame();
        if (paintListBuildCount() != builds) checkPlayerListed();
        checkFailingRun();
        if (currentDisplay().inBetween) renderInterpolated(0.5);
    }
}

// Every cinematic of the level's table (at most `limit`) started as a
// trigger starts it, then played for `frames` frames.
inline void playCinematics(int32_t limit, int32_t frames) {
    const Arr<int16_t> ids = Game::s_cinematicIds;
    if (!ids || !Game::s_cinematicFrames) return;
    for (int32_t i = 0; i < ids->length && i < limit; ++i) {
        if (Game::state != GS_PLAYING) return;
        runJava([i] { startCinematic(i); });
        playFrames(frames);
    }
}

// The level's data dropped as leaving it does, so that nothing of one input
// reaches the next.
// With DKV_FUZZ_LOG set, the game's log of the input goes to stderr.
inline void leaveLevel() {
    static const bool printLog = std::getenv("DKV_FUZZ_LOG") != nullptr;
    if (printLog) {
        std::fprintf(stderr, "[fuzz] level %d, state %d, %d actors, player %s, %d cinematics\n", Game::levelIndex,
                     Game::state, Game::actorCount, Game::player ? "yes" : "no",
                     Game::s_cinematicIds ? Game::s_cinematicIds->length : -1);
    }
    runJava([] { unloadLevel(); });
    if (printLog) {
        for (const std::string& line : test::fakeHost().logLines) std::fprintf(stderr, "[game] %s\n", line.c_str());
    }
}

}  // namespace dkv::fuzz
