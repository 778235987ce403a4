// The Windows game program under Wine, driven by real key presses (xdotool
// on the X display): from the main menu into OPTIONS, a keyboard capture
// binds a new key, the new key then acts, and settings.ini holds the binding
// and the change once OPTIONS is left and again after the program closed.
// Then Alt during a capture: Alt+Enter and Alt+F4 bind nothing (Alt+F4 still
// closes), Alt alone is bound; the screen shows the wait before Alt+F4.
// Needs the Windows tree (DKV_WINDOWS_BUILD_DIR, else build/windows), wine,
// xdotool and an X display (scripts/test.sh runs Xvfb).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/wine_session.h"

namespace dkv::test {
namespace {

namespace fs = std::filesystem;

class OptionsUnderWine : public WineGameTest {
protected:
    void SetUp() override {
        setUpSession("options_wine_scratch", "options-wineprefix", {"xdotool", "wine"}, true);
    }

    // Has the running game write its settings (F5) and returns what it
    // wrote: the file is removed first, and its reappearance (moved into
    // place whole) tells that the key was handled.
    std::string savedSettings(const fs::path& ini) {
        fs::remove(ini);
        keys("F5");
        for (int i = 0; i < 200 && !fs::exists(ini); ++i) sleepMs(50);
        EXPECT_TRUE(fs::exists(ini)) << "F5 wrote no settings file";
        return readTextFile(ini);
    }

    // Whether the window shows the game's softkeys, which the OPTIONS screen
    // leaves out while a key capture waits: the screen's own sign that the
    // wait began. In fullscreen the game's screen fills the window's height,
    // and the softkey bar is its bottom sixteenth (black when left out).
    bool softkeysShown(const std::string& name) {
        const PpmImage shot = screenshot(name);
        if (shot.height < 16) {
            ADD_FAILURE() << name << ": no screenshot";
            return true;
        }
        for (int y = shot.height - shot.height / 16; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                if (shot.at(x, y) != 0) return true;
            }
        }
        return false;
    }

    // Waits up to 3 s for the softkeys to be shown or left out.
    bool softkeysBecome(bool shown, const std::string& name) {
        for (int i = 0; i < 15; ++i) {
            if (softkeysShown(name) == shown) return true;
            sleepMs(200);
        }
        return false;
    }
};

TEST_F(OptionsUnderWine, CapturedKeyIsBoundActsAndIsSaved) {
    const fs::path ini = dir_ / "settings.ini";
    startGame("--config " + shellQuote(winPath(ini)) + " --log " + shellQuote(winPath(dir_ / "game.log")) +
                  " --data " + shellQuote(winPath(DKV_SAMPLE_DATA_DIR)),
              180);
    ASSERT_TRUE(focusGameWindow());
    sleepMs(5000);  // boot to the sound question

    keys("Escape");          // no sound
    sleepMs(1500);
    keys("1");               // title -> main menu
    sleepMs(1500);
    keys("Right Right");     // new game -> ... -> OPTIONS
    keys("Return");          // select
    sleepMs(1500);
    keys("Down Down Return");  // KEYBOARD page
    keys("Down Down Down");    // RIGHT
    keys("Return");            // capture
    keys("b");                 // bound to RIGHT
    keys("Escape");            // back to the page list (KEYBOARD selected)
    keys("Up Up Return");      // DISPLAY page
    keys("Up Up");             // FPS COUNTER (row 0 wraps to the last row)
    keys("b");                 // the new key acts as RIGHT: the counter goes on
    keys("Escape Escape");     // page list, then leave OPTIONS: the file is written
    sleepMs(1000);

    const std::string afterOptions = readTextFile(ini);
    EXPECT_NE(afterOptions.find("\nright=RIGHT,D,B\n"), std::string::npos) << afterOptions;
    EXPECT_NE(afterOptions.find("\nshow_fps=1\n"), std::string::npos) << afterOptions;

    // Back into OPTIONS: JUMP waits for a key. Alt+Enter goes fullscreen and
    // binds nothing; the wait goes on, and Alt alone is then bound.
    keys("Return");            // OPTIONS again
    keys("Down Down Return");  // KEYBOARD page
    keys("Down Down Down Down");  // JUMP
    keys("Return");            // capture
    keys("alt+Return");
    const std::string afterAltEnter = savedSettings(ini);
    EXPECT_NE(afterAltEnter.find("\nfullscreen=1\n"), std::string::npos) << afterAltEnter;
    EXPECT_NE(afterAltEnter.find("\njump=SPACE\n"), std::string::npos) << afterAltEnter;
    keys("alt");
    const std::string afterAlt = savedSettings(ini);
    EXPECT_NE(afterAlt.find("\njump=SPACE,ALT\n"), std::string::npos) << afterAlt;

    EXPECT_TRUE(softkeysBecome(true, "jump-bound")) << "no softkeys after the wait for JUMP's key";

    // ATTACK waits for a key (the softkeys go); Alt+F4 closes the game and
    // binds nothing.
    keys("Down Return");
    ASSERT_TRUE(softkeysBecome(false, "attack-waits")) << "the wait for ATTACK's key did not begin";
    keys("alt+F4");
    EXPECT_EQ(waitForGame(), 0) << readTextFile(dir_ / "wine.out");
    const std::string atExit = readTextFile(ini);
    EXPECT_NE(atExit.find("\nright=RIGHT,D,B\n"), std::string::npos) << atExit;
    EXPECT_NE(atExit.find("\nshow_fps=1\n"), std::string::npos) << atExit;
    EXPECT_NE(atExit.find("\njump=SPACE,ALT\n"), std::string::npos) << atExit;
    EXPECT_NE(atExit.find("\nattack=J,E,Z\n"), std::string::npos) << atExit;
}

}  // namespace
}  // namespace dkv::test
