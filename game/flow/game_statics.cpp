// Storage of the Game statics and their walk in declaration order, both
// expanded from the table in game_statics.def.
#include "game/flow/game_statics.h"

#include "actors/core/actor.h"
#include "runtime/input_stream.h"
#include "runtime/midp/graphics.h"
#include "runtime/midp/image.h"
#include "runtime/midp/player.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"

namespace dkv {

#define GAME_STATIC(type, name, key) type Game::name{};
#define GAME_STATIC_INIT(type, name, key, ...) type Game::name{};
#include "game/flow/game_statics.def"

void visitGameStatics(StaticVisitor& v) {
#define GAME_STATIC(type, name, key) visitValue(v, {key, #name}, Game::name);
#define GAME_STATIC_INIT(type, name, key, ...) visitValue(v, {key, #name}, Game::name);
#include "game/flow/game_statics.def"
}

}  // namespace dkv
