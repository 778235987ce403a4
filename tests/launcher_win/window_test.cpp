// The launcher window in this process under the X server: state on a first
// start, the failed update check, and the pixels of the finished window at
// 96 and 144 dpi (saved as BMP screenshots in the build tree).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "launcher/launcher_text.h"
#include "launcher_win_support.h"

using namespace dkv::launcher;

using launchertest::capture;
using launchertest::pump;
using launchertest::Shot;

namespace {

void saveBmp(const Shot& s, const std::string& path) {
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    ih.biSize = sizeof ih;
    ih.biWidth = s.width;
    ih.biHeight = -s.height;
    ih.biPlanes = 1;
    ih.biBitCount = 32;
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = DWORD(fh.bfOffBits + s.pixels.size() * 4);
    std::ofstream out(std::filesystem::path(launchertest::w(path)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
    out.write(reinterpret_cast<const char*>(&ih), sizeof ih);
    out.write(reinterpret_cast<const char*>(s.pixels.data()), std::streamsize(s.pixels.size() * 4));
}

bool anyPixelIn(const Shot& s, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
    for (int y = y0; y < y1 && y < s.height; ++y) {
        for (int x = x0; x < x1 && x < s.width; ++x) {
            if (test(s.at(x, y))) return true;
        }
    }
    return false;
}

class LauncherWindow : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // The picture is decoded through COM, which the launcher starts before
        // it loads the picture; so must a test that runs alone.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        dir_ = launchertest::scratch("window-" + std::to_string(GetParam()));
        app_.folder = dir_;
        app_.settingsPath = dir_ + "\\launcher.cfg";
        app_.art = loadBackgroundArt();
        readLauncherSettings(app_.settingsPath, app_.settings);
        refreshJarState(app_);
    }
    void TearDown() override {
        if (app_.window) DestroyWindow(app_.window);
        pump(1);
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        deleteLauncherFonts(app_);
    }
    std::string dir_;
    LauncherApp app_;
};

}  // namespace

TEST(LauncherArt, EmbeddedPictureDecodes) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const ArtImage art = loadBackgroundArt();
    ASSERT_TRUE(art.valid());
    EXPECT_EQ(art.width, 1200);
    EXPECT_EQ(art.height, 896);
    EXPECT_FALSE(decodeImage(reinterpret_cast<const uint8_t*>("not a picture"), 13, *new ArtImage));
}

TEST_P(LauncherWindow, FirstStartAndScreenshot) {
    const int dpi = GetParam();
    ASSERT_TRUE(createLauncherWindow(app_, GetModuleHandleW(nullptr), SW_SHOW, dpi));
    pump(10);
    EXPECT_EQ(app_.dpi, dpi);
    // First start: no JAR, Play disabled, 3x selected, the long grey text.
    EXPECT_FALSE(IsWindowEnabled(app_.buttons[kSlotPlay].hwnd));
    EXPECT_TRUE(IsWindowEnabled(app_.buttons[kSlotChoose].hwnd));
    EXPECT_TRUE(app_.buttons[kSlotScale3].selected);
    EXPECT_FALSE(app_.buttons[kSlotScale2].selected);
    EXPECT_EQ(app_.statusColour, kNeutralColour);
    EXPECT_EQ(app_.statusText.rfind(u"Duskveil Rekindled doesn't include the game itself.", 0), 0u);
    // The test build has no update key: updates are off and say so; five buttons.
    EXPECT_EQ(app_.updateState, kUpdateOff);
    EXPECT_EQ(app_.updateLine, u"Updates are off in this build.");
    int visible = 0;
    for (const ButtonSlot& b : app_.buttons) visible += IsWindowVisible(b.hwnd) ? 1 : 0;
    EXPECT_EQ(visible, 5);
    EXPECT_FALSE(IsWindowVisible(app_.buttons[kSlotUpdate].hwnd));

    RECT client;
    GetClientRect(app_.window, &client);
    EXPECT_EQ(client.right, app_.clientWidth);
    EXPECT_EQ(client.bottom, app_.artHeight + scaled(248, dpi));
    RedrawWindow(app_.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pump(5);
    const Shot shot = capture(app_.window);
    saveBmp(shot, launchertest::winPath(std::string(DKV_BINARY_DIR) + "/launcher-window-" + std::to_string(dpi) +
                                        "dpi.bmp"));
    auto s = [dpi](int v) { return scaled(v, dpi); };
    const int A = app_.artHeight;
    // The art band shows the picture: the bright moon in the upper right.
    const int moonX = app_.clientWidth * 72 / 100, moonY = MulDiv(896 * 30 / 100, app_.clientWidth, 1200);
    const Rgb moon = shot.at(moonX, moonY);
    EXPECT_GT(redOf(moon), 200) << std::hex << moon;
    // Separator line, then the flat panel at the bottom left.
    EXPECT_EQ(shot.at(5, A), kSeparatorColour);
    EXPECT_EQ(shot.at(5, shot.height - 3), kPanelColour);
    // Buttons: Choose file plain, Play disabled, 3x selected, 2x plain.
    const auto rects = buttonRects(app_.clientWidth, A, dpi);
    auto centreOf = [&](int slot) {
        const ButtonRect& r = rects[size_t(slot)];
        return std::pair<int, int>{r.x + s(6), r.y + r.height / 2};  // inside the border, left of the label
    };
    EXPECT_EQ(shot.at(centreOf(kSlotChoose).first, centreOf(kSlotChoose).second), Rgb(0x1C1A2E));
    EXPECT_EQ(shot.at(centreOf(kSlotPlay).first, centreOf(kSlotPlay).second), Rgb(0x181622));
    EXPECT_EQ(shot.at(centreOf(kSlotScale3).first, centreOf(kSlotScale3).second), Rgb(0x302858));
    EXPECT_EQ(shot.at(centreOf(kSlotScale2).first, centreOf(kSlotScale2).second), Rgb(0x1C1A2E));
    // The Update button's place shows the panel.
    EXPECT_EQ(shot.at(rects[kSlotUpdate].x + s(20), rects[kSlotUpdate].y + s(15)), kPanelColour);
    // The status line has grey text, the path line red text.
    const int m = s(36);
    auto closeTo = [](Rgb want) {
        return [want](Rgb c) {
            return std::abs(redOf(c) - redOf(want)) < 24 && std::abs(greenOf(c) - greenOf(want)) < 24 &&
                   std::abs(blueOf(c) - blueOf(want)) < 24;
        };
    };
    EXPECT_TRUE(anyPixelIn(shot, m, A + s(142), shot.width - m, A + s(180), closeTo(kNeutralColour)));
    EXPECT_TRUE(anyPixelIn(shot, m, A + s(40), m + s(300), A + s(62), closeTo(kErrorColour)));
    EXPECT_TRUE(anyPixelIn(shot, m, A + s(208), m + s(300), A + s(236), closeTo(kNeutralColour)));
}

INSTANTIATE_TEST_SUITE_P(Dpi, LauncherWindow, ::testing::Values(96, 144));

TEST(LauncherWindowCommands, DisplayButtonsWriteTheSettings) {
    const std::string dir = launchertest::scratch("window-commands");
    LauncherApp app;
    app.folder = dir;
    app.settingsPath = dir + "\\launcher.cfg";
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(createLauncherWindow(app, GetModuleHandleW(nullptr), SW_SHOW, 96));
    pump(3);
    SendMessageW(app.window, WM_COMMAND, MAKEWPARAM(kFullscreenId, 0), 0);
    EXPECT_TRUE(app.buttons[kSlotFullscreen].selected);
    EXPECT_FALSE(app.buttons[kSlotScale3].selected);
    EXPECT_NE(launchertest::readText(app.settingsPath).find("scale=3\r\nfullscreen=1"), std::string::npos);
    SendMessageW(app.window, WM_COMMAND, MAKEWPARAM(kScale2Id, 0), 0);
    EXPECT_TRUE(app.buttons[kSlotScale2].selected);
    EXPECT_FALSE(app.buttons[kSlotFullscreen].selected);
    EXPECT_NE(launchertest::readText(app.settingsPath).find("scale=2\r\nfullscreen=0"), std::string::npos);
    // During an install every command is ignored and closing is refused.
    app.installing = true;
    SendMessageW(app.window, WM_COMMAND, MAKEWPARAM(kScale3Id, 0), 0);
    EXPECT_EQ(app.settings.scale, 2);
    SendMessageW(app.window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(app.window));
    EXPECT_EQ(app.statusText, u"Please wait \u2014 files are being replaced right now.");
    // An install in a build without the update key fails at once and
    // re-enables everything.
    app.installing = false;
    app.offeredRelease.tag = "v9.9.9";
    SendMessageW(app.window, WM_COMMAND, MAKEWPARAM(kUpdateId, 0), 0);
    EXPECT_TRUE(app.installing);
    for (int i = 0; i < 200 && app.installing; ++i) pump(1);
    EXPECT_FALSE(app.installing);
    EXPECT_EQ(app.updateState, kUpdateFailed);
    EXPECT_EQ(app.statusText, u"The update failed: updates are off in this build");
    DestroyWindow(app.window);
    pump(1);
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    deleteLauncherFonts(app);
}

// At start-up a usable JAR beside the launcher of another build (here the
// sample, with a verified digest it does not have) is not installed without
// a question: the status line names it and says how to use it.
TEST(LauncherWindowCommands, AJarOfAnotherBuildBesideTheLauncherIsNamed) {
    if (launchertest::sampleDigest().empty()) GTEST_SKIP() << "no sample.jar";
    const std::string dir = launchertest::scratch("window-passed-over");
    ASSERT_TRUE(launchertest::copyFile(launchertest::sampleJar(), dir + "\\mine.jar"));
    LauncherApp app;
    app.folder = dir;
    app.settingsPath = dir + "\\launcher.cfg";
    app.verifiedDigest = std::string(64, '0');
    refreshJarState(app);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(createLauncherWindow(app, GetModuleHandleW(nullptr), SW_SHOW, 96));
    pump(3);
    EXPECT_EQ(app.statusText, u"mine.jar beside Duskveil is not the verified build: choose it to use it.");
    EXPECT_EQ(app.statusColour, kNeutralColour);
    EXPECT_FALSE(launchertest::exists(dir + "\\game"));
    EXPECT_FALSE(IsWindowEnabled(app.buttons[kSlotPlay].hwnd));
    DestroyWindow(app.window);
    pump(1);
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    deleteLauncherFonts(app);
}

// The installed JAR goes missing (Play reports it and turns off), then comes
// back while another window is in front: activating the launcher checks it
// again, and Play is on without choosing the file anew.
TEST(LauncherWindowCommands, PlayIsCheckedAgainWhenTheWindowIsActivated) {
    if (launchertest::sampleDigest().empty()) GTEST_SKIP() << "no sample.jar";
    const std::string dir = launchertest::scratch("window-activate");
    const std::string jar = dir + "\\game\\Duskveil.jar";
    CreateDirectoryW(launchertest::w(dir + "\\game").c_str(), nullptr);
    ASSERT_TRUE(launchertest::copyFile(launchertest::sampleJar(), jar));
    LauncherApp app;
    app.folder = dir;
    app.settingsPath = dir + "\\launcher.cfg";
    app.settings.jar = "game/Duskveil.jar";
    app.verifiedDigest = launchertest::sampleDigest();
    refreshJarState(app);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(createLauncherWindow(app, GetModuleHandleW(nullptr), SW_SHOW, 96));
    pump(3);
    HWND play = app.buttons[kSlotPlay].hwnd;
    EXPECT_TRUE(IsWindowEnabled(play));

    DeleteFileW(launchertest::w(jar).c_str());
    SendMessageW(app.window, WM_COMMAND, MAKEWPARAM(kPlayId, 0), 0);
    EXPECT_FALSE(IsWindowEnabled(play));
    EXPECT_EQ(app.statusText, u"The game file is missing or damaged. Choose your .jar again.");

    ASSERT_TRUE(launchertest::copyFile(launchertest::sampleJar(), jar));
    SendMessageW(app.window, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(IsWindowEnabled(play));
    EXPECT_EQ(app.statusText, u"Ready to play.");
    // Gone again while the launcher was behind: off at once, and said so.
    DeleteFileW(launchertest::w(jar).c_str());
    SendMessageW(app.window, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_FALSE(IsWindowEnabled(play));
    EXPECT_EQ(app.statusText, u"The game file is missing or damaged. Choose your .jar again.");

    DestroyWindow(app.window);
    pump(1);
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    deleteLauncherFonts(app);
}
