// Cost of the game core on a generated level, loaded in this process the way
// the harness loads it (the hidden level select of the main menu) from the
// sample data set:
//   Tick            one game tick (simulation and the painted frame);
//   TickTrace       one tick plus the state hash and trace line the harness
//                   writes for every tick of a --trace run;
//   StateHash       the state hash alone;
//   TickFrame       one tick plus one in-between frame at alpha 0.5 (the
//                   game program's work per tick with interpolation on).
// The game core starts once per process, so one run measures one level at
// one width:
//   bench_game_tick [--level N] [--width W] [google benchmark options]
// (defaults: level 3, the generated level with the most actors, width 240).
// The level keeps running across the benchmarks; the context line
// "game_state" tells whether the player was still playing at the end.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/flow/bridge.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "harness/state_visitor.h"
#include "tests/support/fake_host.h"

namespace {

using namespace dkv;

// Phone key codes of the menus and the level select.
constexpr int32_t kSoftRight = -7;
constexpr int32_t kFire = -5;
constexpr int32_t kStar = 42;
constexpr int32_t kNum0 = 48;

struct KeyAt {
    int32_t tick;
    bool press;
    int32_t key;
};

// Boot, "no" to the sound question, a key on the title, the level-select
// code 3 2 2 4, `level` presses of 0, * to load and fire when the loading
// screen waits. Returns the schedule; `playAt` gets the first tick of play.
std::vector<KeyAt> levelSelectKeys(int32_t level, int32_t* playAt) {
    std::vector<KeyAt> keys = {{48, true, kSoftRight}, {49, false, kSoftRight}, {60, true, kNum0 + 1},
                               {61, false, kNum0 + 1}};
    auto tap = [&keys](int32_t t, int32_t key) {
        keys.push_back({t, true, key});
        keys.push_back({t + 1, false, key});
    };
    int32_t t = 64;
    for (int32_t key : {kNum0 + 3, kNum0 + 2, kNum0 + 2, kNum0 + 4}) {
        tap(t, key);
        t += 4;
    }
    for (int32_t i = 0; i < level; ++i) {
        tap(t, kNum0);
        t += 4;
    }
    tap(t, kStar);
    const int32_t fireAt = t + 1 + 90;
    tap(fireAt, kFire);
    *playAt = fireAt + 10;
    return keys;
}

int32_t g_level = 3;
int32_t g_width = 240;

// Starts the game on the sample data and plays the script up to the level.
bool startOnLevel() {
    test::resetFakeHost();
    test::fakeHost().resourceDir = DKV_SAMPLE_DATA_DIR;
    DisplayConfig config;
    config.width = g_width;
    config.interpolation = true;
    applyDisplayConfig(config);
    startGame(12345, true);
    int32_t playAt = 0;
    const std::vector<KeyAt> keys = levelSelectKeys(g_level, &playAt);
    size_t next = 0;
    for (int32_t tick = 0; tick < playAt; ++tick) {
        for (; next < keys.size() && keys[next].tick == tick; ++next) {
            if (keys[next].press) {
                gameKeyPressed(keys[next].key);
            } else {
                gameKeyReleased(keys[next].key);
            }
        }
        tickGame();
    }
    return Game::state == GS_PLAYING && Game::levelIndex == g_level;
}

// The fake host keeps every sound played and every log line: drop them so
// that a long benchmark does not grow.
void dropHostRecords() {
    test::fakeHost().sounds.clear();
    test::fakeHost().logLines.clear();
    test::fakeHost().resourceRequests.clear();
}

void addContext(benchmark::State& state) {
    state.counters["actors"] = Game::actorCount;
    state.counters["game_state"] = Game::state;
}

void BM_Tick(benchmark::State& state) {
    for (auto _ : state) {
        tickGame();
        dropHostRecords();
    }
    addContext(state);
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

void BM_TickTrace(benchmark::State& state) {
    std::string line;
    std::FILE* sink = std::fopen("/dev/null", "wb");
    int32_t tick = 0;
    for (auto _ : state) {
        tickGame();
        const uint64_t hash = harness::stateHash();
        line.clear();
        char buf[24];
        line.append(buf, std::to_chars(buf, buf + sizeof buf, tick++).ptr);
        line += ' ';
        line.append(buf, std::to_chars(buf, buf + sizeof buf, hash).ptr);
        line += ' ';
        line.append(buf, std::to_chars(buf, buf + sizeof buf, Game::state).ptr);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), sink);
        dropHostRecords();
    }
    std::fclose(sink);
    addContext(state);
}
BENCHMARK(BM_TickTrace)->Unit(benchmark::kMicrosecond);

void BM_StateHash(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(harness::stateHash());
    addContext(state);
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMicrosecond);

void BM_TickFrame(benchmark::State& state) {
    for (auto _ : state) {
        tickGame();
        benchmark::DoNotOptimize(renderInterpolated(0.5));
        dropHostRecords();
    }
    addContext(state);
}
BENCHMARK(BM_TickFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (hasValue && std::strcmp(argv[i], "--level") == 0) {
            g_level = std::atoi(argv[++i]);
        } else if (hasValue && std::strcmp(argv[i], "--width") == 0) {
            g_width = std::atoi(argv[++i]);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (!startOnLevel()) {
        std::fprintf(stderr, "level %d did not load (game state %d, level %d)\n", g_level, Game::state,
                     Game::levelIndex);
        return 1;
    }
    benchmark::AddCustomContext("level", std::to_string(g_level));
    benchmark::AddCustomContext("width", std::to_string(g_width));
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
