// A small stage for the motion tests: a collision map drawn from rows of
// text, the level kind, the player, the update and paint lists, and actors
// whose body box comes from a one-frame sprite sheet, so that
// updateCollisionBounds places the box at the actor's position.
//
//   MotionStage stage({"....",
//                      "####"});          // '#' 24, '.' 0; see cellCode
//   Ref<Actor> a = stage.addActor(1, 30, 19, 20, 20);  // type, x, y (feet), w, h
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/game_statics.h"
#include "runtime/array.h"
#include "runtime/random.h"
#include "sprites/frame_sheet.h"
#include "tests/support/actor_probes.h"
#include "tests/support/body_sheet.h"
#include "tests/support/fake_host.h"

namespace dkv::test {

// A new int[] holding the values.
inline Arr<int32_t> intArray(std::initializer_list<int32_t> values) {
    Arr<int32_t> a = newIntArray(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (int32_t v : values) a[i++] = v;
    return a;
}

// Map characters: '.' 0, '#' 24, '=' 15, '-' 22, 'a'..'f' the slopes 16..21.
inline int32_t cellCode(char c) {
    switch (c) {
        case '#': return 24;
        case '=': return 15;
        case '-': return 22;
        case '.': return 0;
        default: return (c >= 'a' && c <= 'f') ? 16 + (c - 'a') : 0;
    }
}

class MotionStage {
public:
    // Rows of the collision map from the top; every row as wide as the first.
    explicit MotionStage(const std::vector<std::string>& rows, int32_t levelKind = 0) {
        resetFakeHost();
        initGameStatics();
        initActorStatics();
        Game::random = make<Random>(int64_t{42});
        Game::s_levelKinds = newIntArray(1);
        Game::s_levelKinds[0] = levelKind;
        Game::levelIndex = 0;
        setMap(rows);
        Game::s_updateListCount = 0;
        Game::s_paintListCount = 0;
        Game::player = make<Actor>();  // off stage unless a test places it
        Game::player->positionX = -1000;
        Game::player->positionY = -1000;
    }
    ~MotionStage() {
        Game::player = nullptr;
        Actor::s_playerPlatform = nullptr;
        for (int32_t i = 0; i < Game::s_updateListCount; ++i) Game::s_updateList[i] = nullptr;
        Game::s_updateListCount = 0;
        for (int32_t i = 0; i < Game::s_paintListCount; ++i) Game::s_paintList[i] = nullptr;
        Game::s_paintListCount = 0;
        for (int32_t i = 0; i < 3; ++i) Actor::s_trackedActors[i] = nullptr;
    }

    void setMap(const std::vector<std::string>& rows) {
        Game::s_mapHeight = static_cast<int32_t>(rows.size());
        Game::s_mapWidth = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
        Game::s_collisionMap = newByteArray(Game::s_mapWidth * Game::s_mapHeight);
        // Actors made at run time take their sheet from the sprite table.
        Game::s_frameSheets = newArray<Ref<FrameSheet>>(52);
        const Ref<FrameSheet> bodies = uniformBodySheet(16, 20, 20);
        for (int32_t i = 0; i < 52; ++i) Game::s_frameSheets[i] = bodies;
        for (int32_t r = 0; r < Game::s_mapHeight; ++r) {
            for (int32_t c = 0; c < Game::s_mapWidth; ++c) {
                Game::s_collisionMap[r * Game::s_mapWidth + c] =
                    static_cast<int8_t>(cellCode(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]));
            }
        }
    }
    static void setCell(int32_t col, int32_t row, int32_t code) {
        Game::s_collisionMap[row * Game::s_mapWidth + col] = static_cast<int8_t>(code);
    }
    static int32_t cellAt(int32_t col, int32_t row) { return Game::s_collisionMap[row * Game::s_mapWidth + col] & 0xFF; }

    // An actor of the type with its feet at (x, y) and a body box w wide and
    // h high (animation 0; animations 1.. are the extra sizes, if any).
    static Ref<Actor> makeActor(int32_t type, int32_t x, int32_t y, int32_t w, int32_t h,
                                std::vector<std::pair<int32_t, int32_t>> extraSizes = {}) {
        Ref<Actor> a = make<Actor>();
        extraSizes.insert(extraSizes.begin(), {w, h});
        // The other animations (7 is the jump) keep the same box.
        while (extraSizes.size() < 16) extraSizes.push_back({w, h});
        a->sprite = bodySheet(extraSizes);
        a->type = type;
        a->animationId = 0;
        moveTo(a, x, y);
        return a;
    }
    // Also puts it into the update list.
    Ref<Actor> addActor(int32_t type, int32_t x, int32_t y, int32_t w, int32_t h) {
        Ref<Actor> a = makeActor(type, x, y, w, h);
        Game::s_updateList[Game::s_updateListCount++] = a;
        return a;
    }
    static void addToPaintList(const Ref<Actor>& a) { Game::s_paintList[Game::s_paintListCount++] = a; }

    // One tick of integration at full speed as the per-tick update does it:
    // the position from the fixed point, velocity added, then acceleration
    // added to the velocity and cleared.
    static void integrate(Actor& a) {
        a.fixedX = (a.positionX << 8) + (a.fixedX & 0xff);
        a.fixedY = (a.positionY << 8) + (a.fixedY & 0xff);
        a.fixedX += a.velocityX;
        a.fixedY += a.velocityY;
        a.velocityX += a.accelX;
        a.velocityY += a.accelY;
        a.accelX = 0;
        a.accelY = 0;
        a.positionX = a.fixedX >> 8;
        a.positionY = a.fixedY >> 8;
        a.updateCollisionBounds();
    }
};

}  // namespace dkv::test
