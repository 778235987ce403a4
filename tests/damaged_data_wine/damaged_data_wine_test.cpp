// The Windows game program under Wine on every broken variant of packs,
// sheets and resources that the data kit writes, driven by an --autoplay
// script from boot through the hidden level select into level 1. A
// screenshot of the X display shows, where the game cannot go on, the
// host's message over the game (its amber text), and the log file the
// message names holds the damaged resource; where the game can go on, no
// message shows, the game is drawn and every scripted key was applied; a
// data folder that lacks a required file gets the data search's dialog.
// Needs the Windows tree (DKV_WINDOWS_BUILD_DIR, else build/windows), wine,
// xdotool, ImageMagick's import and an X display (scripts/test.sh runs Xvfb).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/wine_prefix.h"
#include <vector>

#include "tests/support/damaged_data_kinds.h"
#include "tests/support/harness_process.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

struct Shell {
    int code = -1;
    std::string out;
};

Shell sh(const std::string& cmd) {
    Shell r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    r.code = pclose(p);
    return r;
}

bool have(const std::string& program) { return sh("command -v " + program + " >/dev/null").code == 0; }

// A Linux path as Wine's drive Z: sees it.
std::string winPath(const fs::path& p) {
    std::string s = "Z:" + p.string();
    for (char& c : s) {
        if (c == '/') c = '\\';
    }
    return s;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The host draws its messages in this colour over a black background.
constexpr uint32_t kMessageColour = 0xFFDC78;

struct Screen {
    long amber = 0;     // pixels of the message colour
    long nonBlack = 0;  // pixels that are not black
    long total = 0;
};

Screen look(const PpmImage& img) {
    Screen s;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const uint32_t c = img.at(x, y);
            s.amber += c == kMessageColour;
            s.nonBlack += c != 0;
        }
    }
    s.total = static_cast<long>(img.width) * img.height;
    return s;
}

class DamagedDataUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        const char* env = std::getenv("DKV_WINDOWS_BUILD_DIR");
        const fs::path winDir = env != nullptr ? fs::path(env) : fs::path(DKV_SOURCE_DIR) / "build" / "windows";
        exe_ = winDir / "dusk_veil.exe";
        if (!fs::exists(exe_)) GTEST_SKIP() << "no Windows game program at " << exe_;
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
        if (!have("xdotool") || !have("wine") || !have("import")) GTEST_SKIP() << "xdotool, wine or import is missing";
        dir_ = fs::path(DKV_BINARY_DIR) / "damaged_data_wine_scratch";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        env_ = "WINEPREFIX=" + shellQuote(dkv::test::ownWinePrefix("damaged-data-wineprefix").string()) +
               " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' ";
    }

    fs::path exe_, dir_;
    std::string env_;
};

TEST_F(DamagedDataUnderWine, MessageNamesTheDamagedResourceOrTheGameGoesOn) {
    // The broken data sets, made side by side.
    std::vector<DamagedDataKind> kinds;
    for (const DamagedDataKind& k : damagedDataKinds()) {
        if (k.underWine) kinds.push_back(k);
    }
    const std::vector<std::string> made = makeAllDamagedData(dir_ / "data", kinds);
    int playAt = 0;
    const std::string script = levelSelectScript(1, &playAt);
    std::ofstream(dir_ / "autoplay.txt") << script;
    const int scriptEvents = static_cast<int>(splitLines(script).size());

    // One Wine server for all the runs (each run starts faster); ended at
    // the end of the test.
    sh(env_ + "wine cmd /c exit </dev/null");  // makes the prefix on the first run
    sh(env_ + "wineserver -w");
    sh(env_ + "wineserver -p 300 </dev/null >/dev/null 2>&1");  // the server keeps no pipe of ours open
    struct ServerEnd {
        std::string env;
        ~ServerEnd() { sh(env + "wineserver -k"); }
    } serverEnd{env_};

    for (size_t i = 0; i < kinds.size(); ++i) {
        const DamagedDataKind& k = kinds[i];
        SCOPED_TRACE(k.kind);
        ASSERT_TRUE(made[i].empty()) << made[i];
        const fs::path run = dir_ / k.kind;
        fs::create_directories(run);
        // A settings file of its own: no first-start controls help.
        std::ofstream(run / "settings.ini") << "[display]\nfps=native\n";
        const fs::path log = run / "game.log";
        const std::string cmd = env_ + "timeout 120 wine " + shellQuote(exe_.string()) + " --config " +
                                shellQuote(winPath(run / "settings.ini")) + " --log " + shellQuote(winPath(log)) +
                                " --data " + shellQuote(winPath(dir_ / "data" / k.kind)) + " --autoplay " +
                                shellQuote(winPath(dir_ / "autoplay.txt")) + " --no-focus-pause --windowed >" +
                                shellQuote((run / "wine.out").string()) + " 2>&1";
        int exitCode = -1;
        std::thread game([&] { exitCode = std::system(cmd.c_str()); });

        const Shell found = sh("timeout 90 xdotool search --sync --onlyvisible --name '^Duskveil$' | head -n1");
        const std::string window = found.out.substr(0, found.out.find('\n'));
        if (window.empty()) {
            game.join();
            FAIL() << "the game window did not appear: " << found.out << readTextFile(run / "wine.out");
        }
        if (k.refusedAtStart) {
            pause(3000);  // the dialog of the data search
        } else if (k.stalls) {
            // The log file is written the moment the game gives up.
            for (int t = 0; t < 600 && !fs::exists(log); ++t) pause(100);
            EXPECT_TRUE(fs::exists(log)) << "no log written on the stall";
            pause(1500);  // a few frames with the message
        } else {
            pause((playAt + 40) * 50 + 3000);  // into play, with room for a busy machine
        }
        const fs::path shot = run / "screen.ppm";
        const Shell grab = sh("import -window root -depth 8 " + shellQuote("ppm:" + shot.string()));
        EXPECT_EQ(grab.code, 0) << grab.out;
        sh("xdotool key --window " + window + " alt+F4");
        game.join();
        EXPECT_TRUE(WIFEXITED(exitCode)) << exitCode;
        EXPECT_EQ(WEXITSTATUS(exitCode), k.refusedAtStart ? 1 : 0) << readTextFile(run / "wine.out");

        const Screen screen = look(readPpm(shot));
        ASSERT_GT(screen.total, 0) << "no screenshot";
        const std::string text = readTextFile(log);
        const std::string report = std::string("the game cannot go on, its data is damaged: ") + k.fault + "\n";
        if (k.refusedAtStart) {
            // The dialog instead of the game window, and no game ran.
            EXPECT_EQ(screen.amber, 0);
            EXPECT_GT(screen.nonBlack, 5000) << "no dialog on screen";
            EXPECT_FALSE(fs::exists(log));
        } else if (k.stalls) {
            // Four lines of message text, not the black window alone.
            EXPECT_GT(screen.amber, 400) << "no message on screen";
            EXPECT_NE(text.find(report), std::string::npos) << text;
        } else {
            EXPECT_EQ(screen.amber, 0) << "a message on screen";
            EXPECT_GT(screen.nonBlack, 20000) << "the game is not drawn";
            EXPECT_EQ(text.find("cannot go on"), std::string::npos) << text;
            EXPECT_NE(text.find("autoplay: " + std::to_string(scriptEvents) + " of " + std::to_string(scriptEvents) +
                                " events applied"),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find(std::string("damaged game data: ") + k.fault + "\n"), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace dkv::test
