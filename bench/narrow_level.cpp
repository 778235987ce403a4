// Play on a level narrower than a wide screen whose back layer, scaled up to
// the screen, makes a large backdrop: the data kit's narrow-level-tall-back
// (level 1 six columns wide, a back layer of 3 x 17 tiles, which at width 747
// becomes a backdrop of 1121 x 6350 px). The game runs in this process as the
// harness runs it (fake host, interpolation off) and enters the level three
// ways: from the main menu's hidden level select through the loading screen,
// by the pause menu's restart (no loading screen), and again through the
// level select after the pause menu's quit to the main menu.
//
// Printed: for each entry the worst processor and elapsed time of one tick
// on the loading screen, in the first 10 ticks of play and in all its play;
// the worst tick of play over the whole run; the peak heap of the run and
// the process's peak resident set.
//
//   bench_narrow_level [--width W] [--play TICKS] [--data DIR]
//
// (defaults: width 747, 200 ticks of play per entry, the data written by the
// data kit into a temporary folder). Not a test: run it on demand.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "bench/heap_peak.h"
#include "game/flow/bridge.h"
#include "game/flow/game_state_numbers.h"
#include "game/flow/game_statics.h"
#include "tests/support/damaged_data_kinds.h"
#include "tests/support/fake_host.h"
#include "tests/support/level_select_driver.h"

namespace {

using namespace dkv;

constexpr int32_t kLevel = 1;
constexpr int kFirstTicks = 10;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double wallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The worst tick of a stretch, processor and elapsed time apart.
struct Worst {
    double cpu = 0;
    double wall = 0;
    int ticks = 0;
    void add(double c, double w) {
        cpu = std::max(cpu, c);
        wall = std::max(wall, w);
        ++ticks;
    }
};

// One entry into the level: its loading screen, its first ticks of play and
// all its play.
struct Entry {
    const char* how;
    Worst loading;
    Worst first;
    Worst play;
};

Entry* g_entry = nullptr;
Worst g_allPlay;
int g_playTicks = 0;  // ticks of play since the current entry began

// One tick, timed, counted to the current entry by the state it ran in.
void tick() {
    const int32_t before = Game::state;
    const double c0 = cpuMs();
    const double w0 = wallMs();
    tickGame();
    const double c = cpuMs() - c0;
    const double w = wallMs() - w0;
    test::fakeHost().sounds.clear();
    test::fakeHost().logLines.clear();
    test::fakeHost().resourceRequests.clear();
    if (g_entry == nullptr) return;
    if (before == GS_LOADING) g_entry->loading.add(c, w);
    if (before == GS_PLAYING) {
        if (g_playTicks < kFirstTicks) g_entry->first.add(c, w);
        g_entry->play.add(c, w);
        g_allPlay.add(c, w);
        ++g_playTicks;
    }
}

void printWorst(const char* what, const Worst& w) {
    if (w.ticks == 0) {
        std::printf("  %-22s -\n", what);
        return;
    }
    std::printf("  %-22s %8.2f ms cpu %8.2f ms elapsed (%d ticks)\n", what, w.cpu, w.wall, w.ticks);
}

}  // namespace

int main(int argc, char** argv) {
    int32_t width = 747;
    int play = 200;
    std::string data;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--width") == 0) {
            width = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--play") == 0) {
            play = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--data") == 0) {
            data = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: bench_narrow_level [--width W] [--play TICKS] [--data DIR]\n");
            return 2;
        }
    }
    std::filesystem::path made;
    if (data.empty()) {
        made = std::filesystem::temp_directory_path() / ("bench_narrow_level." + std::to_string(::getpid()));
        const test::DamagedDataKind kind{"narrow-level-tall-back", "", test::DamageEffect::PlaysLevel};
        const std::string failed = test::makeDamagedData(kind, made);
        if (!failed.empty()) {
            std::fprintf(stderr, "the data kit failed: %s\n", failed.c_str());
            return 1;
        }
        data = made.string();
    }

    Entry entries[] = {{"level select", {}, {}, {}}, {"pause menu restart", {}, {}, {}}, {"level select again", {}, {}, {}}};
    test::LevelSelectDriver d(tick);
    const auto enterByLevelSelect = [&d] { return d.loadByLevelSelect(kLevel) && d.playLoadedLevel(kLevel); };
    bool ok = d.bootToMainMenu(data, width);
    for (int e = 0; ok && e < 3; ++e) {
        g_entry = &entries[e];
        g_playTicks = 0;
        if (e == 0) ok = enterByLevelSelect();
        if (e == 1) ok = d.restartFromPauseMenu();
        if (e == 2) ok = d.quitToMainMenu() && enterByLevelSelect();
        if (ok) d.ticks(play);
        ok = ok && Game::state == GS_PLAYING;
        g_entry = nullptr;
    }
    if (!made.empty()) std::filesystem::remove_all(made);
    if (!ok) {
        std::fprintf(stderr, "the run did not reach play of level %d (game state %d, level %d)\n", kLevel,
                     Game::state, Game::levelIndex);
        return 1;
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("level %d of the data kit's narrow-level-tall-back at width %d, %d ticks of play per entry\n",
                kLevel, width, play);
    for (const Entry& e : entries) {
        std::printf("%s:\n", e.how);
        printWorst("loading screen tick", e.loading);
        printWorst("first 10 ticks of play", e.first);
        printWorst("any tick of play", e.play);
    }
    std::printf("worst tick of play: %.2f ms cpu, %.2f ms elapsed\n", g_allPlay.cpu, g_allPlay.wall);
    std::printf("peak heap: %.1f MB; peak resident set: %.1f MB\n",
                static_cast<double>(bench::heapCount().peak) / 1e6, static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
