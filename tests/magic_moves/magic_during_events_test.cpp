// A magic move made while an in-game event runs leaves the event to its own
// end. Each case plays an event of the generated data twice, from the same
// Continue and the same keys: once as it is, once with the magic key pressed
// during it (the closing card) or a charge begun three ticks before it
// starts (the growing disc of the chain boss's arena switch, the chain
// boss's defeat, a message), so that the move launches while the event
// runs. The event starts and ends on the same ticks in both runs, and its
// end does the same: About after the card, the player carried into arena B,
// the boss gone with its ten large coins, the message shown until the
// player's key closes it.
//
// The record owns the second weapon and magic regeneration through its
// one-time flags (bytes 788 and 790), not through the hidden free mode, so
// each move costs its 15 magic points. Each run is played in a child
// process, so that both start from the same process state.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "actors/core/actor.h"
#include "game/flow/game_state_numbers.h"
#include "tests/menus/level_game.h"

namespace dkv::test {
namespace {

constexpr int32_t kMagicKey = digitKey(0);
constexpr int kNoPress = -1000;
constexpr int kSettleTicks = 3;  // after the event's end, when its outcome is read

// Where a run starts: Continue over a record of `recordLevel` with the
// player at (x, 319); a finished record level goes on to the next level's
// start.
struct Entry {
    int recordLevel;
    bool finished;
    int x;
    int level;  // the level played
};

std::vector<uint8_t> progressRecord(const Entry& e, int weapon) {
    std::vector<uint8_t> r(kRecordLength, 0);
    r[14] = static_cast<uint8_t>(e.recordLevel);
    r[15] = 10;
    putLE16(r, 16, 5);  // a save point's checkpoint
    putLE16(r, 18, e.x);
    putLE16(r, 20, 319);
    putLE16(r, 24, e.finished ? 1 : 0);
    putLE16(r, 30, weapon);
    putLE16(r, 36, 1);
    for (size_t at : {64, 66, 70, 72}) putLE16(r, at, 60);  // health and magic 60 of 60
    r[781] = 1;  // the first coins' message shown
    r[788] = 1;  // the second weapon owned
    r[790] = 1;  // magic regeneration owned
    return r;
}

// The keys of a run (and the one staged blow), by tick of play.
using Script = void (*)(int tick);

void noKeys(int) {}

// Level 10: a step into arena A, then the player stands while the chain
// fights, spins and moves the fight on to arena B.
void stepIntoTheArena(int tick) {
    if (tick == 0) gameKeyPressed(kKeyRight);
    if (tick == 30) gameKeyReleased(kKeyRight);
}

// The same, and on tick 300 the chain boss takes a blow of all its hit
// points (the damage step of a strike): its defeat starts on the next tick.
constexpr int kBlowTick = 300;
void lastBlowAtTick300(int tick) {
    stepIntoTheArena(tick);
    if (tick != kBlowTick) return;
    Ref<Actor> boss = Actor::s_boss;
    if (boss) boss->takeDamage(boss->hitPoints, false);
}

// Fire on the 30th frame of each message closes it.
void closeMessages(int) {
    if (!Game::modalActive || Game::s_modalType != 14) return;
    if (Game::s_beamFrame == 30) gameKeyPressed(kKeyFire);
    if (Game::s_beamFrame == 31) gameKeyReleased(kKeyFire);
}

struct Outcome;

struct Case {
    const char* name;
    Entry entry;
    int weapon;
    Script script;
    int ticks;        // of play
    int event;        // the modal event watched
    int from;         // its first start at or after this tick of play
    int pressOffset;  // the magic key's tick, from the event's start in the run without it
    void (*sees)(const Outcome&);  // what the event's end shows the player
};

// What a run showed of the watched event.
struct Outcome {
    int32_t reachedPlay = 0;
    int32_t start = -1;  // the event's first tick
    int32_t end = -1;    // the first tick after it
    int32_t chargeAtStart = -1;  // the move's charge as the event started (-1: none)
    int32_t launchTick = -1;     // the magic points spent (60 -> 45)
    int32_t launchedDuring = -1;  // the event running as that tick began (-1: none)
    int32_t messageTicks = 0;     // ticks of the event with a message text up
    int32_t bossGone = -1;        // the first tick after the start with no current boss, once there was one
    // kSettleTicks after the end:
    int32_t state = -1;
    int32_t playerX = -1;
    int32_t largeCoins = -1;
    int32_t arena = -1;  // 1: the chain fight moved on to arena B
    // At the run's last tick:
    int32_t chainHeads = -1;
};

std::ostream& operator<<(std::ostream& o, const Outcome& r) {
    return o << "{play " << r.reachedPlay << ", event " << r.start << ".." << r.end << ", charge " << r.chargeAtStart
             << ", launch " << r.launchTick << " in " << r.launchedDuring << ", message ticks " << r.messageTicks
             << ", boss gone " << r.bossGone << ", state " << r.state << ", x " << r.playerX << ", coins "
             << r.largeCoins << ", arena " << r.arena << ", chain heads at the end " << r.chainHeads << "}";
}

void PrintTo(const Case& c, std::ostream* o) { *o << c.name; }

// What the player sees once the event is over.
void aboutFollows(const Outcome& r) { EXPECT_EQ(r.state, GS_ABOUT) << r; }
void fightInArenaB(const Outcome& r) {
    EXPECT_EQ(r.arena, 1) << r;
    EXPECT_GE(r.playerX, 400) << r;  // carried into the map's right half
}
void bossGoneWithItsCoins(const Outcome& r) {
    EXPECT_EQ(r.largeCoins, 10) << r;
    EXPECT_GT(r.bossGone, r.end) << r;  // the chain leaves once the defeat is over
    EXPECT_EQ(r.chainHeads, 0) << r;
}
void messageUntilClosed(const Outcome& r) { EXPECT_GE(r.messageTicks, 30) << r; }

int countActors(const std::function<bool(const Actor&)>& what) {
    int n = 0;
    for (int32_t i = 0; i < Game::actorCount; ++i) {
        const Ref<Actor>& a = Game::actors[i];
        if (a && what(*a)) ++n;
    }
    return n;
}

class MagicDuringEvents : public LevelGame, public ::testing::WithParamInterface<Case> {
protected:
    // One run: Continue, then the case's keys, and the magic key tapped on
    // tick `pressAt` of play (pressed before that tick, released before the
    // next).
    Outcome play(const Case& c, int pressAt) {
        Outcome r;
        startAfresh();
        fakeHost().saves[kSaveName] = progressRecord(c.entry, c.weapon);
        bootToMenu(false);
        goTo(2);  // Continue
        select();
        if (Game::state != GS_LOADING) return r;
        playWhenLoaded();
        if (Game::state != GS_PLAYING || Game::levelIndex != c.entry.level) return r;
        r.reachedPlay = 1;
        int32_t magic = Game::magic;
        bool hadBoss = false;
        for (int t = 0; t < c.ticks; ++t) {
            const int32_t runningBefore = Game::modalActive ? Game::s_modalType : -1;
            c.script(t);
            if (t == pressAt) gameKeyPressed(kMagicKey);
            if (t == pressAt + 1) gameKeyReleased(kMagicKey);
            tickGame();
            const bool running = Game::modalActive && Game::s_modalType == c.event;
            if (r.start < 0 && running && t >= c.from) {
                r.start = t;
                const int32_t anim = Game::player ? Game::player->animationId : -1;
                if ((anim == 25 || anim == 33) && Game::s_effectCounter >= 0) r.chargeAtStart = Game::s_effectCounter;
            }
            if (r.start >= 0 && r.end < 0 && !running) r.end = t;
            if (r.start >= 0 && r.end < 0 && Game::dialogText) ++r.messageTicks;
            if (r.start >= 0 && Actor::s_boss) hadBoss = true;
            if (hadBoss && r.bossGone < 0 && !Actor::s_boss) r.bossGone = t;
            if (Game::magic < magic && r.launchTick < 0) {
                r.launchTick = t;
                r.launchedDuring = runningBefore;
            }
            magic = Game::magic;
            if (r.end >= 0 && t == r.end + kSettleTicks) {
                r.state = Game::state;
                r.playerX = Game::player ? Game::player->positionX : -1;
                r.largeCoins = countActors([](const Actor& a) { return a.type == 35 && a.animationId == 5; });
                r.arena = Actor::s_bossResistWeapon;
            }
        }
        r.chainHeads = countActors([](const Actor& a) { return a.type == 83; });
        return r;
    }

    // play() in a child process.
    Outcome playInChild(const Case& c, int pressAt) {
        int fds[2];
        if (pipe(fds) != 0) return {};
        const pid_t child = fork();
        if (child < 0) return {};
        if (child == 0) {
            close(fds[0]);
            const Outcome r = play(c, pressAt);
            const ssize_t n = write(fds[1], &r, sizeof r);
            _exit(n == static_cast<ssize_t>(sizeof r) ? 0 : 1);
        }
        close(fds[1]);
        Outcome r;
        Outcome got;
        size_t have = 0;
        char* p = reinterpret_cast<char*>(&got);
        ssize_t n = 0;
        while (have < sizeof got && (n = read(fds[0], p + have, sizeof got - have)) > 0)
            have += static_cast<size_t>(n);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (have == sizeof got && WIFEXITED(status) && WEXITSTATUS(status) == 0) r = got;
        return r;
    }
};

TEST_P(MagicDuringEvents, TheEventKeepsItsOwnEnd) {
    const Case& c = GetParam();
    const Outcome plain = playInChild(c, kNoPress);
    ASSERT_EQ(plain.reachedPlay, 1);
    ASSERT_GE(plain.start, c.from) << "the event never started: " << plain;
    ASSERT_GT(plain.end, plain.start) << plain;
    ASSERT_EQ(plain.launchTick, -1) << plain;

    const Outcome magic = playInChild(c, plain.start + c.pressOffset);
    ASSERT_EQ(magic.reachedPlay, 1);
    // The move was made as the case says: launched (15 points spent) while
    // the event ran, from a charge already going as it started when the key
    // came before it.
    EXPECT_EQ(magic.launchedDuring, c.event) << magic;
    if (c.pressOffset < 0) {
        EXPECT_GE(magic.chargeAtStart, 0) << magic;
    }
    // The event runs from the same tick to the same tick, and its end does
    // the same.
    EXPECT_EQ(magic.start, plain.start) << "without the move " << plain << ", with it " << magic;
    EXPECT_EQ(magic.end, plain.end) << "without the move " << plain << ", with it " << magic;
    EXPECT_EQ(magic.messageTicks, plain.messageTicks);
    EXPECT_EQ(magic.state, plain.state);
    EXPECT_EQ(magic.playerX, plain.playerX);
    EXPECT_EQ(magic.largeCoins, plain.largeCoins);
    EXPECT_EQ(magic.arena, plain.arena);
    EXPECT_EQ(magic.bossGone, plain.bossGone);
    EXPECT_EQ(magic.chainHeads, plain.chainHeads);
    c.sees(plain);
    c.sees(magic);
}

const Entry kClosingLevel{16, false, 40, 16};
const Entry kChainLevel{9, true, 40, 10};
const Entry kLevel2Hint{2, false, 700, 2};

// The card starts on the second tick of play; its cinematic holds the player
// for the first 40 frames, so the key comes 50 ticks in.
constexpr int kDuringTheCard = 50;
constexpr int kJustBefore = -3;

INSTANTIATE_TEST_SUITE_P(
    Events, MagicDuringEvents,
    ::testing::Values(
        Case{"ClosingCardWeapon0", kClosingLevel, 0, noKeys, 200, 18, 0, kDuringTheCard, aboutFollows},
        Case{"ClosingCardWeapon1", kClosingLevel, 1, noKeys, 200, 18, 0, kDuringTheCard, aboutFollows},
        Case{"ArenaSwitchDiscWeapon0", kChainLevel, 0, stepIntoTheArena, 900, 9, 0, kJustBefore, fightInArenaB},
        Case{"ArenaSwitchDiscWeapon1", kChainLevel, 1, stepIntoTheArena, 900, 9, 0, kJustBefore, fightInArenaB},
        Case{"ChainBossDefeatWeapon0", kChainLevel, 0, lastBlowAtTick300, 500, 13, 0, kJustBefore,
             bossGoneWithItsCoins},
        Case{"ChainBossDefeatWeapon1", kChainLevel, 1, lastBlowAtTick300, 500, 13, 0, kJustBefore,
             bossGoneWithItsCoins},
        // Level 2 at x 700: the message trigger there speaks on the first
        // tick; the one-time hint beside it follows once its animation ends.
        Case{"MessageWeapon0", kLevel2Hint, 0, closeMessages, 120, 14, 40, kJustBefore, messageUntilClosed},
        Case{"MessageWeapon1", kLevel2Hint, 1, closeMessages, 120, 14, 40, kJustBefore, messageUntilClosed}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dkv::test
