// The Windows game program under Wine on the data kit's broken variants of
// packs, sheets, resources and the JAR, driven by an --autoplay script from
// boot through the hidden level select into level 1, with a screenshot of
// the program's window for each (ImageMagick's import). Where the game
// cannot go on, the window shows the host's message over the game (its amber
// text) and the log file the message names holds the damaged resource; where
// the game can go on, no message shows, the game is drawn and every scripted
// key was applied (damaged level data at width 747, with the player drawn
// and the damage named in the log; with sound on, the log's line for the
// song played or the sound refused); a data folder that lacks a required file, and a damaged
// JAR, get the data search's dialog instead of the game, naming what is
// wrong (Wine's message box trace records its text), and the program ends
// with exit code 1 once the dialog's OK is pressed. The kinds run a few at a
// time, each lane with an X display and a Wine prefix of its own (the
// program's windows, focus and screenshots are its own), and each case waits
// for what the program shows (the player in play, the message, the log the
// stop writes) rather than for a fixed time.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/damaged_data_kinds.h"
#include "tests/support/harness_process.h"
#include "tests/support/parallel_jobs.h"
#include "tests/support/wine_session.h"
#include "tests/support/x_display.h"

namespace dkv::test {

namespace damaged_data_wine {

// The host draws its messages in this colour over a black background.
constexpr uint32_t kMessageColour = 0xFFDC78;

// The process id the starting shell wrote to `pidFile` (its first line),
// waiting up to ten seconds for it; empty when none came.
inline std::string waitForPidFile(const std::filesystem::path& pidFile) {
    std::string pid;
    for (int t = 0; t < 100 && pid.empty(); ++t) {
        sleepMs(100);
        pid = readTextFile(pidFile);
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    }
    return pid;
}

struct Screen {
    long amber = 0;     // pixels of the message colour
    long nonBlack = 0;  // pixels that are not black
    long dark = 0;      // pixels darker than mid grey (a dialog's text and icon)
    long total = 0;
};

inline Screen look(const PpmImage& img) {
    Screen s;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const uint32_t c = img.at(x, y);
            s.amber += c == kMessageColour;
            s.nonBlack += c != 0;
            s.dark += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 0x60;
        }
    }
    s.total = static_cast<long>(img.width) * img.height;
    return s;
}

// The logical width the game program plays the level kinds at: the widest,
// where the scaled back layer, the wide camera and the most actors in view
// meet the damage.
constexpr int kLevelKindWidth = 747;

// Pixels of the player's colours in the window: no other sprite or layer of
// the data kit's level 1 is drawn in them (the harness test finds them where
// the player stands).
inline long playerPixels(const PpmImage& img, const std::vector<uint32_t>& colours) {
    long n = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) n += std::find(colours.begin(), colours.end(), img.at(x, y)) != colours.end();
    }
    return n;
}

// A text as Wine's traces write a wide string: in quotes after an L, with
// backslashes, quotes and line ends escaped.
inline std::string wineTraceText(const std::string& text) {
    std::string out = "L\"";
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\\' || c == '"') out += std::string("\\") + c;
        else out += c;
    }
    return out + "\"";
}

// The data search's dialog text for the kind's damage.
inline std::string refusal(const DamagedDataKind& k, const std::filesystem::path& data) {
    if (k.effect == DamageEffect::JarRefused) return std::string("This is not a readable JAR (") + k.fault + ").";
    // A folder that lacks one required file (the fault names it).
    return "No Duskveil game data in:\n" + winPath(data) + "\nThe " + k.fault + ".";
}

// How many cases run at once: they mostly wait on the game's 50 ms ticks,
// so a few lanes pay also on two cores. DKV_WINE_LANES overrides.
inline unsigned wineLanes() {
    const char* env = std::getenv("DKV_WINE_LANES");
    const int n = env != nullptr ? std::atoi(env) : 4;
    return n >= 1 && n <= 16 ? static_cast<unsigned>(n) : 4u;
}

// From `firstMs` after `since` on, takes screenshots of the window every
// half second until `seen` says the screen shows what the case waits for, or
// `limitMs` have passed since `since`; the last screenshot is left in `shot`.
// True when it was seen. (The game ticks no faster than every 50 ms, so a
// script's key at tick T cannot have been applied before T x 50 ms.)
template <class Seen>
bool waitForScreen(const std::string& window, const std::filesystem::path& shot, const std::string& displayEnv,
                   std::chrono::steady_clock::time_point since, int firstMs, int limitMs, Seen seen) {
    std::this_thread::sleep_until(since + std::chrono::milliseconds(firstMs));
    for (;;) {
        const bool grabbed = screenshotWindow(window, shot, displayEnv).code == 0;
        if (grabbed && seen(readPpm(shot))) return true;
        if (std::chrono::steady_clock::now() - since > std::chrono::milliseconds(limitMs)) return false;
        sleepMs(500);
    }
}

}  // namespace damaged_data_wine

// One lane of cases: an X display and a Wine prefix of its own, with its
// Wine server kept up while the lane runs.
struct WineLane {
    XDisplay display;
    std::string env;     // the prefix and the display, before a Wine command
    std::string xenv;    // the display alone, before an X tool
};

class DamagedDataUnderWine : public ::testing::Test {
protected:
    // For SetUp: skips unless the game program, an X display and the tools
    // are there; a fresh scratch folder <build>/<scratch>, the prefix
    // <build>/<prefixName>.
    void setUpSession(const std::string& scratch, const std::string& prefixName) {
        exe_ = windowsBuildDir() / "dusk_veil.exe";
        const std::string missing = windowTestMissing(exe_, {"xdotool", "wine", "import", "Xvfb"});
        if (!missing.empty()) GTEST_SKIP() << missing;
        dir_ = std::filesystem::path(DKV_BINARY_DIR) / scratch;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        prefixName_ = prefixName;
    }

    // run(lane, item) for every item, on a few lanes at once.
    template <class Item, class Run>
    void runInLanes(const std::vector<Item>& items, Run run) {
        const unsigned count = std::min<unsigned>(damaged_data_wine::wineLanes(), static_cast<unsigned>(items.size()));
        std::vector<std::unique_ptr<WineLane>> lanes;
        for (unsigned i = 0; i < count; ++i) {
            auto lane = std::make_unique<WineLane>();
            ASSERT_TRUE(lane->display.ok()) << "Xvfb did not start";
            lane->xenv = lane->display.env();
            lane->env = wineEnv(ownWinePrefix(prefixName_ + "-" + std::to_string(i))) + lane->xenv;
            lanes.push_back(std::move(lane));
        }
        // One Wine server for all the runs of a lane (each run starts
        // faster), ended at the end; the prefixes are made at once.
        forEachJobOnThreads(lanes.size(), count, [&](size_t i) {
            const std::string& env = lanes[i]->env;
            runShell(env + "wineserver -k");  // a server left by a run cut short
            runShell(env + "wine cmd /c exit </dev/null");  // makes the prefix on the first run
            runShell(env + "wineserver -w");
            runShell(env + "wineserver -p 300 </dev/null >/dev/null 2>&1");  // the server keeps no pipe of ours open
        });
        struct ServersEnd {
            std::vector<std::unique_ptr<WineLane>>& lanes;
            ~ServersEnd() {
                for (auto& lane : lanes) runShell(lane->env + "wineserver -k");
            }
        } serversEnd{lanes};
        forEachJobOnWorkers(items.size(), count, [&](unsigned w, size_t j) { run(*lanes[w], items[j]); });
    }

    // Every kind of the kit whose effect is one of `effects`, one after the
    // other.
    void runKinds(std::initializer_list<DamageEffect> effects) {
        std::vector<DamagedDataKind> kinds;
        for (const DamagedDataKind& k : damagedDataKinds()) {
            for (DamageEffect e : effects) {
                if (k.effect == e) kinds.push_back(k);
            }
        }
        ASSERT_FALSE(kinds.empty());
        playerColours_ = playerSpriteColours();
        ASSERT_FALSE(playerColours_.empty());
        // The broken data sets, made side by side.
        const std::vector<std::string> made = makeAllDamagedData(dir_ / "data", kinds);
        for (size_t i = 0; i < kinds.size(); ++i) ASSERT_TRUE(made[i].empty()) << kinds[i].kind << ": " << made[i];
        runInLanes(kinds, [&](WineLane& lane, const DamagedDataKind& k) { runKind(lane, k); });
    }

    // One game program on the kind's data, checked as its effect demands.
    void runKind(WineLane& lane, const DamagedDataKind& k) {
        using namespace damaged_data_wine;
        namespace fs = std::filesystem;
        SCOPED_TRACE(k.kind);
        const fs::path run = dir_ / k.kind;
        const fs::path data = dir_ / "data" / k.kind;
        fs::create_directories(run);
        int playAt = 0;
        const std::string script = levelSelectScript(k.level, &playAt, k.withSound);
        std::ofstream(run / "autoplay.txt") << script;
        const int scriptEvents = static_cast<int>(splitLines(script).size());
        // A settings file of its own: no first-start controls help.
        std::ofstream(run / "settings.ini") << "[display]\nfps=native\n";
        const fs::path log = run / "game.log";
        const bool dialog = k.effect == DamageEffect::JarRefused || k.effect == DamageEffect::FolderRefused;
        std::string source = k.effect == DamageEffect::JarRefused ? " --jar " + shellQuote(winPath(damagedJar(data)))
                                                                  : " --data " + shellQuote(winPath(data));
        if (k.effect == DamageEffect::PlaysLevel) source += " --width " + std::to_string(kLevelKindWidth);
        // The shell records its process id and becomes Wine: the game's
        // windows carry that id, which tells them from any other window.
        const fs::path pidFile = run / "pid";
        const std::string game = "echo $$ >" + shellQuote(pidFile.string()) + "; exec wine " +
                                 shellQuote(exe_.string()) + " --config " + shellQuote(winPath(run / "settings.ini")) +
                                 " --log " + shellQuote(winPath(log)) + source + " --autoplay " +
                                 shellQuote(winPath(run / "autoplay.txt")) +
                                 " --no-focus-pause --windowed --scale 1";  // a small window, small screenshots
        // Wine's message box trace records the dialog's text.
        const std::string debug = dialog ? "WINEDEBUG=-all,+msgbox " : "";
        const std::string cmd = lane.env + debug + "timeout 120 sh -c " + shellQuote(game) + " >" +
                                shellQuote((run / "wine.out").string()) + " 2>&1";
        int status = -1;
        std::thread program;
        struct Join {
            std::thread& t;
            ~Join() {
                if (t.joinable()) t.join();
            }
        } join{program};
        program = std::thread([&] { status = std::system(cmd.c_str()); });

        std::string pid = waitForPidFile(pidFile);
        ASSERT_FALSE(pid.empty()) << "the game program did not start";
        std::string xdotoolSaid;
        const std::string window = findWindow(kGameWindowTitle, 90, &xdotoolSaid, pid, lane.xenv);
        ASSERT_FALSE(window.empty()) << "no window appeared: " << xdotoolSaid << readTextFile(run / "wine.out");
        const auto shown = std::chrono::steady_clock::now();
        const fs::path shot = run / "screen.ppm";
        if (dialog) {
            sleepMs(1500);  // drawn
        } else if (k.effect == DamageEffect::Stalls) {
            // The log file is written the moment the game gives up.
            for (int t = 0; t < 600 && !fs::exists(log); ++t) sleepMs(100);
            EXPECT_TRUE(fs::exists(log)) << "no log written on the stall";
            sleepMs(1500);  // a few frames with the message
        } else {
            // Into play, once the script's last key can have been applied:
            // the player drawn (the title screens hold its colours too), or
            // a message, which fails the case; at most the time a slow
            // machine needs.
            waitForScreen(window, shot, lane.xenv, shown, (playAt + 10) * 50, (playAt + 40) * 50 + 3000,
                          [&](const PpmImage& img) {
                              return playerPixels(img, playerColours_) >= 30 || look(img).amber > 0;
                          });
        }
        const ShellResult grab = screenshotWindow(window, shot, lane.xenv);
        EXPECT_EQ(grab.code, 0) << grab.out;
        // The dialog's OK button, or the game window's close, as keys on
        // the focused window.
        runShell(lane.xenv + "timeout 10 xdotool windowfocus --sync " + window);
        sleepMs(300);
        runShell(lane.xenv + "xdotool key --clearmodifiers " + (dialog ? "Return" : "alt+F4"));
        program.join();

        EXPECT_TRUE(WIFEXITED(status)) << status;
        const std::string said = readTextFile(run / "wine.out");
        EXPECT_EQ(WEXITSTATUS(status), dialog ? 1 : 0) << said;
        EXPECT_EQ(said.find("Unhandled"), std::string::npos) << said;
        const Screen screen = look(readPpm(shot));
        ASSERT_GT(screen.total, 0) << "no screenshot";
        const std::string text = readTextFile(log);
        if (dialog) {
            // The dialog instead of the game window, its text naming the
            // problem, and no game ran.
            EXPECT_EQ(screen.amber, 0);
            EXPECT_GT(screen.nonBlack, screen.total * 9 / 10) << "no dialog on screen";
            EXPECT_GT(screen.dark, 100) << "no text in the dialog";
            const std::string expected = wineTraceText(refusal(k, data));
            EXPECT_NE(said.find(expected), std::string::npos) << expected << "\n" << said;
            EXPECT_FALSE(fs::exists(log));
        } else if (k.effect == DamageEffect::Stalls) {
            // Four lines of message text, not the black window alone.
            EXPECT_GT(screen.amber, 400) << "no message on screen";
            const std::string report = std::string("the game cannot go on, its data is damaged: ") + k.fault + "\n";
            EXPECT_NE(text.find(report), std::string::npos) << text;
        } else {
            EXPECT_EQ(screen.amber, 0) << "a message on screen";
            EXPECT_GT(screen.nonBlack, screen.total / 4) << "the game is not drawn";
            if (k.effect == DamageEffect::PlaysLevel) {
                const PpmImage img = readPpm(shot);
                EXPECT_EQ(img.width, kLevelKindWidth);
                // The harness finds 74 pixels of them (43 on a 17-row map).
                EXPECT_GE(playerPixels(img, playerColours_), 30) << "the player is not drawn";
                EXPECT_NE(text.find(k.note), std::string::npos) << k.note << "\n" << text;
            }
            EXPECT_EQ(text.find("cannot go on"), std::string::npos) << text;
            EXPECT_NE(text.find("autoplay: " + std::to_string(scriptEvents) + " of " +
                                std::to_string(scriptEvents) + " events applied"),
                      std::string::npos)
                << text;
            if (*k.fault != '\0') {
                EXPECT_NE(text.find(std::string("damaged game data: ") + k.fault + "\n"), std::string::npos) << text;
            } else {
                EXPECT_EQ(text.find("damaged game data: "), std::string::npos) << text;
            }
            if (k.withSound) expectSoundLines(k, text);
        }
    }

    // With sound on: the log holds the kind's sound line, where it has one,
    // and otherwise only the track lines of the songs played and a missing
    // MIDI device: no other sound is refused.
    static void expectSoundLines(const DamagedDataKind& k, const std::string& log) {
        if (*k.music != '\0') {
            EXPECT_NE(log.find(k.music), std::string::npos) << k.music << log;
        }
        for (const std::string& line : splitLines(log)) {
            if (line.rfind("music: ", 0) != 0 || line + "\n" == k.music) continue;
            EXPECT_TRUE(line.rfind("music: track of ", 0) == 0 || line.rfind("music: no MIDI output device", 0) == 0)
                << line;
        }
    }

    std::filesystem::path exe_, dir_;
    std::string prefixName_;
    std::vector<uint32_t> playerColours_;
};

}  // namespace dkv::test
