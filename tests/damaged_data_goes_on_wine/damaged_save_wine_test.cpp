// The Windows game program under Wine on the data kit's damaged progress
// records (the save-* kinds), each in a save folder of its own, continued
// from the main menu by an --autoplay script, with a screenshot of the
// window: a record the game refuses shows the host's message over the game
// (its amber text), the log holds it, the file is kept beside the save under
// a dated name and the save itself is left as it was; a checkpoint with a
// damaged level block reaches play with no message, the log naming the
// block. The kinds run a few at a time, each lane with an X display and a
// Wine prefix of its own, each case waiting for what the game shows.
#include "tests/support/damaged_data_wine_run.h"
#include "tests/support/damaged_save_kinds.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kContinueAt = 64;
constexpr int kPlayKeyAt = 160;

class DamagedSaveUnderWine : public DamagedDataUnderWine {
protected:
    void SetUp() override { setUpSession("damaged_save_wine_scratch", "damaged-save-wineprefix"); }

    void runSaveKind(WineLane& lane, const DamagedSaveKind& k) {
        using namespace damaged_data_wine;
        SCOPED_TRACE(k.kind);
        const fs::path run = dir_ / k.kind;
        const fs::path saves = run / "saves";
        fs::create_directories(saves);
        const std::string made = makeDamagedSave(k, saves / "kestrel.sav");
        ASSERT_TRUE(made.empty()) << made;
        const std::string record = readTextFile(saves / "kestrel.sav");
        std::ofstream(run / "settings.ini") << "[display]\nfps=native\n";
        std::ofstream(run / "autoplay.txt") << std::string(kToMenu) + tapAt(kContinueAt, -5) + tapAt(kPlayKeyAt, -5);
        const fs::path log = run / "game.log";
        const fs::path pidFile = run / "pid";
        const std::string game = "echo $$ >" + shellQuote(pidFile.string()) + "; exec wine " +
                                 shellQuote(exe_.string()) + " --config " + shellQuote(winPath(run / "settings.ini")) +
                                 " --log " + shellQuote(winPath(log)) + " --data " +
                                 shellQuote(winPath(DKV_SAMPLE_DATA_DIR)) + " --save-dir " +
                                 shellQuote(winPath(saves)) + " --autoplay " + shellQuote(winPath(run / "autoplay.txt")) +
                                 " --no-focus-pause --windowed --scale 1";
        const std::string cmd =
            lane.env + "timeout 120 sh -c " + shellQuote(game) + " >" + shellQuote((run / "wine.out").string()) + " 2>&1";
        int status = -1;
        std::thread program([&] { status = std::system(cmd.c_str()); });
        struct Join {
            std::thread& t;
            ~Join() {
                if (t.joinable()) t.join();
            }
        } join{program};
        const std::string pid = waitForPidFile(pidFile);
        ASSERT_FALSE(pid.empty()) << "the game program did not start";
        std::string xdotoolSaid;
        const std::string window = findWindow(kGameWindowTitle, 90, &xdotoolSaid, pid, lane.xenv);
        ASSERT_FALSE(window.empty()) << "no window appeared: " << xdotoolSaid << readTextFile(run / "wine.out");
        const auto shown = std::chrono::steady_clock::now();
        const bool refused = *k.fault != '\0';
        // Refused: the message (after Continue, or at the start); else the
        // player in play once the last key can have been applied (a message
        // there fails the case). At most the time a slow machine needs.
        const fs::path shot = run / "screen.ppm";
        waitForScreen(window, shot, lane.xenv, shown, refused ? 0 : (kPlayKeyAt + 10) * 50,
                      refused ? (kContinueAt + 30) * 50 + 3000 : (kPlayKeyAt + 50) * 50 + 3000,
                      [&](const PpmImage& img) {
                          const long amber = look(img).amber;
                          return refused ? amber > 400 : amber > 0 || playerPixels(img, playerColours_) >= 30;
                      });
        const ShellResult grab = screenshotWindow(window, shot, lane.xenv);
        EXPECT_EQ(grab.code, 0) << grab.out;
        runShell(lane.xenv + "timeout 10 xdotool windowfocus --sync " + window);
        sleepMs(300);
        runShell(lane.xenv + "xdotool key --clearmodifiers alt+F4");
        program.join();
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << readTextFile(run / "wine.out");
        const Screen screen = look(readPpm(shot));
        ASSERT_GT(screen.total, 0) << "no screenshot";
        EXPECT_GT(screen.nonBlack, screen.total / 4) << "the game is not drawn";
        const std::string text = readTextFile(log);
        EXPECT_EQ(text.find("xception"), std::string::npos) << text;
        EXPECT_EQ(text.find("cannot go on"), std::string::npos) << text;
        int kept = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(saves)) {
            if (e.path().filename().string().rfind("kestrel.sav.damaged-", 0) == 0) {
                ++kept;
                EXPECT_EQ(readTextFile(e.path()), record);
            }
        }
        if (refused) {
            // Nothing saved over it (a level played on saves at its save points).
            EXPECT_EQ(readTextFile(saves / "kestrel.sav"), record);
            EXPECT_GT(screen.amber, 400) << "no message on screen";
            EXPECT_NE(text.find(std::string("save file: The save file is damaged: ") + k.fault + ".\n"),
                      std::string::npos)
                << text;
            EXPECT_EQ(kept, 1);
        } else {
            EXPECT_EQ(screen.amber, 0) << "a message on screen";
            EXPECT_NE(text.find(std::string("save record: ") + k.note), std::string::npos) << k.note << "\n" << text;
            EXPECT_EQ(kept, 0);
        }
    }
};

TEST_F(DamagedSaveUnderWine, EachSaveKindIsRefusedWithAMessageOrPlaysWithout) {
    playerColours_ = playerSpriteColours();
    ASSERT_FALSE(playerColours_.empty());
    runInLanes(damagedSaveKinds(), [&](WineLane& lane, const DamagedSaveKind& k) { runSaveKind(lane, k); });
}

}  // namespace
}  // namespace dkv::test
