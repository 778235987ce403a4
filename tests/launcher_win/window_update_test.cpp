// The launcher window's update and display parts in this process under the
// X server: a check result offers Update only for a newer release; the reply
// to a log-off while an update installs; a change of DPI followed with the
// suggested rectangle; the button corners painted from the background; and
// an update end to end: the check's result posted, Update pressed, the
// release installed from a server on 127.0.0.1 with a key of this test
// program, the restart into the new launcher, which takes its place.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

#include "host/sha256.h"
#include "launcher/update_signature.h"
#include "launcher_win_support.h"
#include "release_fixture.h"

using namespace dkv::launcher;
using launchertest::Bytes;
using launchertest::pump;

namespace {

template <typename F>
bool waitFor(F done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        pump(1);
    }
    return done();
}

// Where a child window sits in its parent's client area.
RECT childRect(HWND child, HWND parent) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class LauncherWindowUpdate : public ::testing::Test {
protected:
    void open(const std::string& name, int dpi) {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        app.folder = launchertest::scratch(name);
        app.settingsPath = app.folder + "\\launcher.cfg";
        app.art = loadBackgroundArt();
        readLauncherSettings(app.settingsPath, app.settings);
        refreshJarState(app);
        ASSERT_TRUE(createLauncherWindow(app, GetModuleHandleW(nullptr), SW_SHOW, dpi));
        pump(3);
    }
    void TearDown() override {
        if (app.window && IsWindow(app.window)) DestroyWindow(app.window);
        pump(1);
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        deleteLauncherFonts(app);
    }
    // What the check thread posts.
    void postCheck(bool ok, const std::string& version, const std::string& zipUrl = "http://127.0.0.1:9/x.zip") {
        auto* result = new CheckResult;
        result->ok = ok;
        result->release.tag = "v" + version;
        result->release.version = version;
        result->release.assetName = zipUrl.substr(zipUrl.find_last_of('/') + 1);
        result->release.downloadUrl = zipUrl;
        result->release.signatureUrl = zipUrl + ".sig";
        ASSERT_TRUE(PostMessageW(app.window, kMsgCheckResult, 0, reinterpret_cast<LPARAM>(result)));
        pump(2);
    }
    // The window open on an older version ("old launcher", "old game") and
    // a check result offering release 1.0.2: these entries, signed with a
    // key of this test, served on 127.0.0.1.
    void offerRelease(const std::string& name, const std::vector<std::pair<std::string, Bytes>>& entries) {
        ASSERT_TRUE(key.valid());
        const Bytes zip = launchertest::storedZip(entries);
        const Bytes signature = key.sign(signedUpdateText("v1.0.2", zip.size(), dkv::sha256Hex(zip)));
        ASSERT_EQ(signature.size(), 64u);
        server = std::make_unique<launchertest::LoopbackServer>(
            std::map<std::string, Bytes>{{"/duskveil-1.0.2.zip", zip}, {"/duskveil-1.0.2.zip.sig", signature}});
        ASSERT_TRUE(server->running());
        open(name, 96);
        launchertest::writeText(app.folder + "\\Duskveil.exe", "old launcher");
        CreateDirectoryW(launchertest::w(app.folder + "\\bin").c_str(), nullptr);
        launchertest::writeText(app.folder + "\\bin\\dusk_veil.exe", "old game");
        // This build has no update key: the test's own goes in.
        app.updateKey = key.publicKey();
        postCheck(true, "1.0.2", server->url("/duskveil-1.0.2.zip"));
        ASSERT_EQ(app.updateState, kUpdateAvailable);
    }
    LauncherApp app;
    launchertest::TestSigningKey key;
    std::unique_ptr<launchertest::LoopbackServer> server;
};

}  // namespace

TEST_F(LauncherWindowUpdate, ACheckResultOffersUpdateOnlyForANewerRelease) {
    open("check-result", 96);
    const struct {
        bool ok;
        const char* version;
        int state;
        const char16_t* line;
    } cases[] = {
        {true, "1.0.2", kUpdateAvailable, u"Version 1.0.2 is available"},
        {true, "1.0.1", kUpdateUpToDate, u""},
        {true, "1.0.0", kUpdateUpToDate, u""},  // never a downgrade
        {true, "1.0.1-rc", kUpdateUpToDate, u""},
        {true, "1.1", kUpdateAvailable, u"Version 1.1 is available"},
        {false, "9.9.9", kUpdateFailed, u""},
    };
    for (const auto& c : cases) {
        postCheck(c.ok, c.version);
        EXPECT_EQ(app.updateState, c.state) << c.version;
        EXPECT_EQ(app.updateLine, c.line) << c.version;
        const bool offered = c.state == kUpdateAvailable;
        EXPECT_EQ(IsWindowVisible(app.buttons[kSlotUpdate].hwnd) != FALSE, offered) << c.version;
        EXPECT_EQ(IsWindowEnabled(app.buttons[kSlotUpdate].hwnd) != FALSE, offered) << c.version;
        if (offered) EXPECT_EQ(app.offeredRelease.version, c.version);
    }
}

TEST_F(LauncherWindowUpdate, LoggingOffWaitsWhileAnUpdateInstalls) {
    open("end-session", 96);
    EXPECT_EQ(SendMessageW(app.window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    app.installing = true;
    EXPECT_EQ(SendMessageW(app.window, WM_QUERYENDSESSION, 0, 0), FALSE);
    EXPECT_EQ(SendMessageW(app.window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
    app.installing = false;
    EXPECT_EQ(SendMessageW(app.window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
}

TEST_F(LauncherWindowUpdate, ADpiChangeFollowsTheSuggestedRectangle) {
    // From 144 dpi down to 96, so that the new size fits the X screen.
    open("dpi", 144);
    RECT window;
    GetWindowRect(app.window, &window);
    const RECT suggested{window.left + 10, window.top + 20, window.left + 10 + MulDiv(window.right - window.left, 96, 144),
                         window.top + 20 + MulDiv(window.bottom - window.top, 96, 144)};
    SendMessageW(app.window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    pump(3);
    EXPECT_EQ(app.dpi, 96);
    GetWindowRect(app.window, &window);
    EXPECT_EQ(window.left, suggested.left);
    EXPECT_EQ(window.top, suggested.top);
    EXPECT_EQ(window.right, suggested.right);
    EXPECT_EQ(window.bottom, suggested.bottom);
    RECT client;
    GetClientRect(app.window, &client);
    EXPECT_EQ(app.clientWidth, client.right);
    EXPECT_EQ(app.artHeight + scaled(248, 96), client.bottom);
    LOGFONTW font{};
    ASSERT_EQ(GetObjectW(app.bodyFont, sizeof font, &font), int(sizeof font));
    EXPECT_EQ(font.lfHeight, -MulDiv(10, 96, 72));
    ASSERT_EQ(GetObjectW(app.primaryFont, sizeof font, &font), int(sizeof font));
    EXPECT_EQ(font.lfHeight, -MulDiv(13, 96, 72));
    const auto rects = buttonRects(app.clientWidth, app.artHeight, 96);
    for (int slot : {kSlotChoose, kSlotPlay, kSlotScale2, kSlotScale3, kSlotFullscreen}) {
        const RECT r = childRect(app.buttons[slot].hwnd, app.window);
        EXPECT_EQ(r.left, rects[size_t(slot)].x) << slot;
        EXPECT_EQ(r.top, rects[size_t(slot)].y) << slot;
        EXPECT_EQ(r.right - r.left, rects[size_t(slot)].width) << slot;
        EXPECT_EQ(r.bottom - r.top, rects[size_t(slot)].height) << slot;
    }
}

TEST_F(LauncherWindowUpdate, ButtonCornersShowWhatLiesBehindTheButtons) {
    open("corners", 96);
    RedrawWindow(app.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pump(5);
    const launchertest::Shot shot = launchertest::capture(app.window);
    const auto rects = buttonRects(app.clientWidth, app.artHeight, 96);
    const int A = app.artHeight, n = scaled(48, 96);
    // Choose file reaches into the gradient under the art band: its top
    // corners show the band's row there, its bottom ones the panel.
    const ButtonRect& choose = rects[kSlotChoose];
    ASSERT_LT(choose.y - A, n);
    const Rgb row = gradientRowColour(app.artTint, choose.y - A, n);
    ASSERT_NE(row, kPanelColour);
    EXPECT_EQ(shot.at(choose.x, choose.y), row);
    EXPECT_EQ(shot.at(choose.x + choose.width - 1, choose.y), row);
    EXPECT_EQ(shot.at(choose.x, choose.y + choose.height - 1), kPanelColour);
    // Play and the display buttons sit on the flat panel.
    for (int slot : {kSlotPlay, kSlotScale3, kSlotFullscreen}) {
        const ButtonRect& r = rects[size_t(slot)];
        EXPECT_EQ(shot.at(r.x, r.y), kPanelColour) << slot;
        EXPECT_EQ(shot.at(r.x + r.width - 1, r.y + r.height - 1), kPanelColour) << slot;
    }
}

TEST_F(LauncherWindowUpdate, UpdateInstallsAndRestartsIntoTheNewLauncher) {
    const Bytes newLauncher = launchertest::readBytes(launchertest::launcherExe());
    const Bytes newGame = launchertest::readBytes(launchertest::stubGame());
    ASSERT_FALSE(newLauncher.empty());
    ASSERT_FALSE(newGame.empty());
    ASSERT_EQ(FindWindowW(kLauncherClassName, kLauncherTitle), nullptr) << "another launcher window is open";
    ASSERT_NO_FATAL_FAILURE(offerRelease("end-to-end", {{"Duskveil.exe", newLauncher}, {"bin/dusk_veil.exe", newGame}}));
    const std::string F = app.folder;

    SendMessageW(app.window, WM_COMMAND, MAKEWPARAM(kUpdateId, 0), 0);
    EXPECT_TRUE(app.installing);
    // Logging off waits (the reason given to Windows is not read back:
    // Wine does not keep it).
    EXPECT_EQ(SendMessageW(app.window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
    // Installed: the window starts the new launcher from the staged folder
    // and closes.
    const bool closed = waitFor([&] { return !IsWindow(app.window); }, 120);
    ASSERT_TRUE(closed) << dkv::wideToUtf8(app.statusText);
    app.window = nullptr;
    // The new launcher took the old one's place, deleted the parked copies
    // and the work folder, and started from the installation.
    HWND started = nullptr;
    EXPECT_TRUE(waitFor([&] { return (started = FindWindowW(kLauncherClassName, kLauncherTitle)) != nullptr; }, 60));
    EXPECT_EQ(launchertest::readBytes(F + "\\Duskveil.exe"), newLauncher);
    EXPECT_EQ(launchertest::readBytes(F + "\\bin\\dusk_veil.exe"), newGame);
    EXPECT_TRUE(waitFor([&] { return !launchertest::exists(F + "\\update"); }, 20));
    EXPECT_FALSE(launchertest::exists(F + "\\Duskveil.exe.old"));
    EXPECT_FALSE(launchertest::exists(F + "\\bin\\dusk_veil.exe.old"));
    EXPECT_FALSE(launchertest::exists(F + "\\update-journal.txt"));
    if (started) {
        PostMessageW(started, WM_CLOSE, 0, 0);
        EXPECT_TRUE(waitFor([] { return FindWindowW(kLauncherClassName, kLauncherTitle) == nullptr; }, 20));
    }
}

TEST_F(LauncherWindowUpdate, ANewLauncherThatDoesNotStartLeavesThePreviousVersionWhole) {
    // The release's launcher is no program: the hand-over fails.
    const auto b = [](const char* text) { return Bytes(text, text + std::char_traits<char>::length(text)); };
    ASSERT_NO_FATAL_FAILURE(offerRelease("no-hand-over", {{"Duskveil.exe", b("not a program")},
                                                          {"bin/dusk_veil.exe", b("new game")},
                                                          {"lang/en/strings.txt", b("strings")}}));
    const std::string F = app.folder;
    SendMessageW(app.window, WM_COMMAND, MAKEWPARAM(kUpdateId, 0), 0);
    ASSERT_TRUE(waitFor([&] { return !app.installing; }, 120));
    ASSERT_TRUE(IsWindow(app.window));
    EXPECT_EQ(app.updateState, kUpdateFailed);
    EXPECT_EQ(dkv::wideToUtf8(app.statusText),
              "The update failed: the new launcher could not be started; the previous version was put back");
    // The previous version whole: nothing of the release, its folders or
    // the install's own files.
    EXPECT_EQ(launchertest::readText(F + "\\Duskveil.exe"), "old launcher");
    EXPECT_EQ(launchertest::readText(F + "\\bin\\dusk_veil.exe"), "old game");
    EXPECT_FALSE(launchertest::exists(F + "\\bin\\dusk_veil.exe.old"));
    EXPECT_FALSE(launchertest::exists(F + "\\lang"));
    EXPECT_FALSE(launchertest::exists(F + "\\update"));
    EXPECT_FALSE(launchertest::exists(F + "\\update-journal.txt"));
}
