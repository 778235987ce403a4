// The Game class and its statics: all state of the running game (frame
// timing, key masks, camera, level, actor tables, screens, cinematics,
// progress record, sound) lives in static fields of Game. Each static is one
// row of game_statics.def (type, name, dump key, start value), in the fixed
// declaration order; the class below declares them from that table.
// The Game object itself has no fields.
//
// initGameStatics() gives them their start values and builds the constant
// tables; visitGameStatics() walks all of them in declaration order. Arrays
// that hold actors are Actor[] in code and Object[] in the walk.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/midp/canvas.h"
#include "runtime/object.h"
#include "runtime/static_visitor.h"
#include "runtime/string.h"

namespace dkv {

class Actor;
class FrameSheet;
class Graphics;
class Image;
class InputStream;
class Player;
class Random;

// The sizes of the actor tables. The paint list has a place for every actor
// a frame can show, so that it never runs full: each slot of the actor
// table, each cinematic actor, and the player and the two special actors of
// level kind 3, which hold no slot.
constexpr int32_t kActorTableSize = 550;
constexpr int32_t kCineActorTableSize = 20;
constexpr int32_t kPaintListSize = kActorTableSize + kCineActorTableSize + 3;

// The game's one Canvas. It has no instance fields; the operations are
// defined in game_canvas.cpp, game_input.cpp and game_states.cpp.
class Game : public Canvas {
public:
    Game();
    ~Game() override;

    // ---- Canvas operations -----------------------------------------------
    void paint(const Ref<Graphics>& g) override;
    void keyPressed(int32_t keyCode) override;
    void keyReleased(int32_t keyCode) override;
    void keyRepeated(int32_t keyCode) override;
    void pointerPressed(int32_t x, int32_t y) override;
    void pointerReleased(int32_t x, int32_t y) override;
    void pointerDragged(int32_t x, int32_t y) override;
    void hideNotify() override;
    void showNotify() override;
    void sizeChanged(int32_t width, int32_t height) override;

    // ---- Game's own operations -------------------------------------------
    virtual void handleSoftkeyTouch();
    virtual void clearPointer();
    virtual void processPointer();
    virtual void run();
    virtual void resumeGame();
    virtual void pauseGame();

    // ---- the statics, declared from the table ---------------------------
#define GAME_STATIC(type, name, key) static type name;
#define GAME_STATIC_INIT(type, name, key, ...) static type name;
#include "game/flow/game_statics.def"

    // Number of statics walked by visitGameStatics.
#define GAME_STATIC(type, name, key) +1
#define GAME_STATIC_INIT(type, name, key, ...) +1
    static constexpr int kStaticCount = 0
#include "game/flow/game_statics.def"
        ;
};

// The class initialiser: assigns the statics that have a start value, in
// declaration order; every array is a new one (the previous one released).
// The statics without a start value keep whatever they hold.
void initGameStatics();

// Calls the visitor once per Game static, in declaration order.
void visitGameStatics(StaticVisitor& v);

// The kind of the current level (its row of the level-kind table).
inline int32_t levelKind() { return Game::s_levelKinds[Game::levelIndex]; }

}  // namespace dkv
