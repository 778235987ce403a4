// The Windows game program under Wine on the data kit's broken variants of
// packs, sheets, resources and the JAR, driven by an --autoplay script from
// boot through the hidden level select into level 1, with a screenshot of
// the program's window for each (ImageMagick's import). Where the game
// cannot go on, the window shows the host's message over the game (its amber
// text) and the log file the message names holds the damaged resource; where
// the game can go on, no message shows, the game is drawn and every scripted
// key was applied (damaged level data at width 747, with the player drawn
// and the damage named in the log); a data folder that lacks a required file, and a damaged
// JAR, get the data search's dialog instead of the game, naming what is
// wrong (Wine's message box trace records its text), and the program ends
// with exit code 1 once the dialog's OK is pressed. The kinds run one after
// the other, in a Wine prefix of the test program's own.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/damaged_data_kinds.h"
#include "tests/support/harness_process.h"
#include "tests/support/wine_session.h"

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

}  // namespace damaged_data_wine

class DamagedDataUnderWine : public ::testing::Test {
protected:
    // For SetUp: skips unless the game program, an X display and the tools
    // are there; a fresh scratch folder <build>/<scratch>, the prefix
    // <build>/<prefixName>.
    void setUpSession(const std::string& scratch, const std::string& prefixName) {
        exe_ = windowsBuildDir() / "dusk_veil.exe";
        const std::string missing = windowTestMissing(exe_, {"xdotool", "wine", "import"});
        if (!missing.empty()) GTEST_SKIP() << missing;
        dir_ = std::filesystem::path(DKV_BINARY_DIR) / scratch;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        env_ = wineEnv(ownWinePrefix(prefixName));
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
        // One Wine server for all the runs (each run starts faster); ended
        // at the end of the test.
        runShell(env_ + "wineserver -k");  // a server left by a run cut short
        runShell(env_ + "wine cmd /c exit </dev/null");  // makes the prefix on the first run
        runShell(env_ + "wineserver -w");
        runShell(env_ + "wineserver -p 300 </dev/null >/dev/null 2>&1");  // the server keeps no pipe of ours open
        struct ServerEnd {
            std::string env;
            ~ServerEnd() { runShell(env + "wineserver -k"); }
        } serverEnd{env_};
        for (const DamagedDataKind& k : kinds) runKind(k);
    }

    // One game program on the kind's data, checked as its effect demands.
    void runKind(const DamagedDataKind& k) {
        using namespace damaged_data_wine;
        namespace fs = std::filesystem;
        SCOPED_TRACE(k.kind);
        const fs::path run = dir_ / k.kind;
        const fs::path data = dir_ / "data" / k.kind;
        fs::create_directories(run);
        const std::string script = levelSelectScript(k.level, &playAt_);
        std::ofstream(run / "autoplay.txt") << script;
        scriptEvents_ = static_cast<int>(splitLines(script).size());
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
        const std::string cmd = env_ + debug + "timeout 120 sh -c " + shellQuote(game) + " >" +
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
        const std::string window = findWindow(kGameWindowTitle, 90, &xdotoolSaid, pid);
        ASSERT_FALSE(window.empty()) << "no window appeared: " << xdotoolSaid << readTextFile(run / "wine.out");
        if (dialog) {
            sleepMs(1500);  // drawn
        } else if (k.effect == DamageEffect::Stalls) {
            // The log file is written the moment the game gives up.
            for (int t = 0; t < 600 && !fs::exists(log); ++t) sleepMs(100);
            EXPECT_TRUE(fs::exists(log)) << "no log written on the stall";
            sleepMs(1500);  // a few frames with the message
        } else {
            sleepMs((playAt_ + 40) * 50 + 3000);  // into play, with room for a busy machine
        }
        const fs::path shot = run / "screen.ppm";
        const ShellResult grab = screenshotWindow(window, shot);
        EXPECT_EQ(grab.code, 0) << grab.out;
        // The dialog's OK button, or the game window's close, as keys on
        // the focused window.
        runShell("timeout 10 xdotool windowfocus --sync " + window);
        sleepMs(300);
        runShell(std::string("xdotool key --clearmodifiers ") + (dialog ? "Return" : "alt+F4"));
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
            EXPECT_NE(text.find("autoplay: " + std::to_string(scriptEvents_) + " of " +
                                std::to_string(scriptEvents_) + " events applied"),
                      std::string::npos)
                << text;
            if (*k.fault != '\0') {
                EXPECT_NE(text.find(std::string("damaged game data: ") + k.fault + "\n"), std::string::npos) << text;
            } else {
                EXPECT_EQ(text.find("damaged game data: "), std::string::npos) << text;
            }
        }
    }

    std::filesystem::path exe_, dir_;
    std::string env_;
    int playAt_ = 0, scriptEvents_ = 0;
    std::vector<uint32_t> playerColours_;
};

}  // namespace dkv::test
