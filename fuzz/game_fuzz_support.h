// Set-up shared by the fuzz targets of the game core's readers: the game's
// statics as after start-up, the fake host emptied before each input, and
// the pack reader's state dropped so that every input opens its packs anew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "actors/core/actor.h"
#include "fuzz/pack_builder.h"
#include "game/flow/game_statics.h"
#include "runtime/input_stream.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"
#include "tests/support/fake_host.h"

namespace dkv::fuzz {

// Once per process: the statics as the program's start-up leaves them.
inline void startGame() {
    static bool started = false;
    if (started) return;
    started = true;
    initGameStatics();
    initActorStatics();
    initFrameSheetStatics();
    Game::random = make<Random>(7);
    Game::s_frameSheets = newArray<Ref<FrameSheet>>(52);
}

// Before each input: no resources, no log, no pack open.
inline void freshInput() {
    startGame();
    test::resetFakeHost();
    Game::s_packName = nullptr;
    Game::s_packStream = nullptr;
    Game::s_packPosition = 0;
    Game::s_packEntryCount = 0;
    Game::s_packSubFileCount = 0;
    Game::s_packSubFileFirst = nullptr;
    Game::s_packSubFile = 0;
    Game::s_packOffsets = nullptr;
    Game::s_lzmaInput = nullptr;
    Game::s_lzmaOutput = nullptr;
    Game::s_lzmaProbs = nullptr;
}

// Serves `content` (the unpacked pack) as resource `name` ("20", "3", ...).
inline void servePack(const std::string& name, const uint8_t* content, size_t size) {
    test::fakeHost().resources[name] = packFile(content, size);
}

}  // namespace dkv::fuzz
