// The game file check through the launcher's Windows layer and installing a
// chosen JAR into the installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "host/atomic_file.h"
#include "host/sha256.h"
#include "launcher_win_support.h"

using namespace dkv::launcher;
using launchertest::scratch;

namespace {

// CRC-32 of the one byte "x" every entry holds.
constexpr uint32_t kCrcOfX = 0x8CDC1683;

// A stored-only ZIP for archives that lack some of the required resources.
std::vector<uint8_t> storedZip(const std::vector<std::string>& names) {
    std::vector<uint8_t> zip, central;
    auto put16 = [](std::vector<uint8_t>& b, uint32_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    auto put32 = [&](std::vector<uint8_t>& b, uint32_t v) {
        put16(b, v & 0xFFFF);
        put16(b, v >> 16);
    };
    for (const std::string& name : names) {
        const uint32_t local = uint32_t(zip.size());
        put32(zip, 0x04034B50);
        for (int i = 0; i < 5; ++i) put16(zip, i == 0 ? 10 : 0);
        put32(zip, kCrcOfX); put32(zip, 1); put32(zip, 1);
        put16(zip, uint32_t(name.size())); put16(zip, 0);
        zip.insert(zip.end(), name.begin(), name.end());
        zip.push_back('x');
        put32(central, 0x02014B50);
        put16(central, 20); put16(central, 10);
        for (int i = 0; i < 4; ++i) put16(central, 0);
        put32(central, kCrcOfX); put32(central, 1); put32(central, 1);
        put16(central, uint32_t(name.size()));
        for (int i = 0; i < 4; ++i) put16(central, 0);
        put32(central, 0); put32(central, local);
        central.insert(central.end(), name.begin(), name.end());
    }
    const uint32_t at = uint32_t(zip.size());
    zip.insert(zip.end(), central.begin(), central.end());
    put32(zip, 0x06054B50);
    put16(zip, 0); put16(zip, 0);
    put16(zip, uint32_t(names.size())); put16(zip, uint32_t(names.size()));
    put32(zip, uint32_t(central.size())); put32(zip, at);
    put16(zip, 0);
    return zip;
}

std::vector<std::string> requiredWithout(std::initializer_list<const char*> removed) {
    std::vector<std::string> names;
    for (int i = 1; i <= 24; ++i) names.push_back(std::to_string(i));
    names.push_back("logo.png");
    names.push_back("new.png");
    for (const char* r : removed) std::erase(names, std::string(r));
    return names;
}

class LauncherJar : public ::testing::Test {
protected:
    void SetUp() override {
        digest_ = launchertest::sampleDigest();
        if (digest_.empty()) GTEST_SKIP() << "no sample.jar";
        dir_ = scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
        app_.folder = dir_;
        app_.settingsPath = dir_ + "\\launcher.cfg";
        app_.verifiedDigest = digest_;
    }
    std::string digest_, dir_;
    LauncherApp app_;
};

}  // namespace

TEST_F(LauncherJar, CheckTexts) {
    EXPECT_TRUE(checkJar(launchertest::sampleJar(), digest_).verified);
    EXPECT_FALSE(checkJar(launchertest::sampleJar(), std::string(64, '0')).verified);
    EXPECT_TRUE(checkJar(launchertest::sampleJar(), std::string(64, '0')).usable);

    std::vector<uint8_t> bytes = launchertest::readBytes(launchertest::sampleJar());
    std::vector<uint8_t> noEnd(bytes.begin(), bytes.end() - 22);
    launchertest::writeBytes(dir_ + "\\noend.jar", noEnd);
    EXPECT_EQ(checkJar(dir_ + "\\noend.jar", digest_).error, "That is not a readable JAR (not a ZIP/JAR archive).");

    struct Case {
        std::vector<std::string> names;
        const char* missing;
    };
    const Case cases[] = {
        {requiredWithout({"new.png"}), "new.png"},
        {requiredWithout({"new.png", "logo.png", "24"}), "24"},
        {requiredWithout({"2", "1"}), "1"},
    };
    for (const Case& c : cases) {
        launchertest::writeBytes(dir_ + "\\cut.jar", storedZip(c.names));
        const JarCheck check = checkJar(dir_ + "\\cut.jar", digest_);
        EXPECT_FALSE(check.usable);
        EXPECT_EQ(check.error, std::string("That JAR is not Duskveil: it has no '") + c.missing + "' resource.");
    }
    // All resources present: usable, unverified.
    launchertest::writeBytes(dir_ + "\\all.jar", storedZip(requiredWithout({})));
    EXPECT_TRUE(checkJar(dir_ + "\\all.jar", digest_).usable);
}

TEST_F(LauncherJar, SizeBound) {
    const std::string big = dir_ + "\\big.jar";
    HANDLE f = CreateFileW(launchertest::w(big).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = LONGLONG(64) << 20;
    size.QuadPart += 1;
    SetFilePointerEx(f, size, nullptr, FILE_BEGIN);
    SetEndOfFile(f);
    CloseHandle(f);
    // Over 64 MiB is read as the game program reads it (and is no archive);
    // one byte over the game's bound is refused unread.
    EXPECT_EQ(checkJar(big, digest_).error, "That is not a readable JAR (not a ZIP/JAR archive).");
    f = CreateFileW(launchertest::w(big).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    size.QuadPart = LONGLONG(dkv::host::kMaxWholeFileBytes) + 1;
    SetFilePointerEx(f, size, nullptr, FILE_BEGIN);
    SetEndOfFile(f);
    CloseHandle(f);
    EXPECT_EQ(checkJar(big, digest_).error, "That file could not be read.");
    launchertest::writeText(dir_ + "\\empty.jar", "");
    EXPECT_EQ(checkJar(dir_ + "\\empty.jar", digest_).error, "That file could not be read.");
    EXPECT_EQ(checkJar(dir_ + "\\none.jar", digest_).error, "That file could not be read.");
}

TEST_F(LauncherJar, AGoodJarIsCopiedIntoTheInstallation) {
    const std::string source = dir_ + "\\my copy é.jar";
    ASSERT_TRUE(launchertest::copyFile(launchertest::sampleJar(), source));
    ASSERT_TRUE(installChosenJar(app_, source, true));
    const std::string installed = dir_ + "\\game\\Duskveil.jar";
    EXPECT_EQ(launchertest::readBytes(installed), launchertest::readBytes(source));
    EXPECT_FALSE(launchertest::exists(installed + ".partial"));
    EXPECT_EQ(app_.settings.jar, "game\\Duskveil.jar");
    EXPECT_NE(launchertest::readText(app_.settingsPath).find("jar=game/Duskveil.jar\r\n"), std::string::npos);
    EXPECT_EQ(app_.jarPath, installed);
    EXPECT_TRUE(app_.jarUsable);
    EXPECT_TRUE(app_.jarVerified);
    EXPECT_EQ(app_.statusText, u"Game file installed. Ready to play.");
    EXPECT_EQ(app_.statusColour, kSuccessColour);
    // Choosing the installed copy itself succeeds without copying.
    std::string error;
    EXPECT_TRUE(installJarFile(installed, installed, error));
}

TEST_F(LauncherJar, UnverifiedBuildAsksAndBadFilesReport) {
    const std::string other = dir_ + "\\other.jar";
    launchertest::writeBytes(other, storedZip(requiredWithout({})));
    std::u16string asked;
    app_.confirmUnverified = [&](const std::u16string& text) {
        asked = text;
        return IDNO;
    };
    EXPECT_FALSE(installChosenJar(app_, other, true));
    EXPECT_NE(asked.find(u"This JAR is not the verified build:\nDuskveil 1.0.1 for 240x320"), std::u16string::npos);
    EXPECT_EQ(app_.statusText, u"Nothing changed.");
    EXPECT_FALSE(launchertest::exists(dir_ + "\\game"));
    // Quietly, an unverified build is passed over without a word.
    app_.statusText.clear();
    EXPECT_FALSE(installChosenJar(app_, other, false));
    EXPECT_EQ(app_.statusText, u"");
    // Yes installs it as an unverified build.
    app_.confirmUnverified = [](const std::u16string&) { return IDYES; };
    EXPECT_TRUE(installChosenJar(app_, other, true));
    EXPECT_EQ(app_.statusText, u"Game file installed (an unverified build). Ready to play.");
    EXPECT_TRUE(app_.jarUsable);
    EXPECT_FALSE(app_.jarVerified);
    // A damaged file reports the check's text in red and changes nothing.
    launchertest::writeText(dir_ + "\\bad.jar", "not a zip at all, long enough to be looked at.");
    EXPECT_FALSE(installChosenJar(app_, dir_ + "\\bad.jar", true));
    EXPECT_EQ(app_.statusText, u"That is not a readable JAR (not a ZIP/JAR archive).");
    EXPECT_EQ(app_.statusColour, kErrorColour);
    EXPECT_EQ(launchertest::readBytes(dir_ + "\\game\\Duskveil.jar"), launchertest::readBytes(other));
}

TEST_F(LauncherJar, AutoDetectInstallsOnlyAVerifiedJar) {
    launchertest::writeBytes(dir_ + "\\a-unverified.jar", storedZip(requiredWithout({})));
    launchertest::writeText(dir_ + "\\.jar", "x");
    launchertest::writeText(dir_ + "\\0-broken.jar", "not a zip at all, long enough to be looked at.");
    // The unverified one is passed over, and named for the status line.
    std::u16string passedOver;
    EXPECT_FALSE(autoDetectJar(app_, &passedOver));
    EXPECT_EQ(passedOver, u"a-unverified.jar");
    EXPECT_FALSE(launchertest::exists(dir_ + "\\game"));
    ASSERT_TRUE(launchertest::copyFile(launchertest::sampleJar(), dir_ + "\\Z-GOOD.JAR"));
    EXPECT_TRUE(autoDetectJar(app_));
    EXPECT_EQ(app_.statusText, u"Game file installed. Ready to play.");
    EXPECT_TRUE(app_.jarVerified);
}

TEST_F(LauncherJar, InstallErrorsNameTheFolder) {
    // A file where the game folder should be.
    launchertest::writeText(dir_ + "\\game", "in the way");
    std::string error;
    EXPECT_FALSE(installJarFile(launchertest::sampleJar(), dir_ + "\\game\\Duskveil.jar", error));
    EXPECT_EQ(error.rfind("Could not create " + dir_ + "\\game: ", 0), 0u) << error;
    EXPECT_FALSE(installJarFile(dir_ + "\\missing.jar", dir_ + "\\g2\\Duskveil.jar", error));
    EXPECT_EQ(error.rfind("Could not copy the JAR: ", 0), 0u) << error;
    EXPECT_FALSE(launchertest::exists(dir_ + "\\g2\\Duskveil.jar.partial"));
}

// The consent file the launcher shares with the game program: a Yes here is
// kept by the digest of the file's bytes, so that neither the next install
// nor the game asks again; a Yes the game kept counts here too.
TEST_F(LauncherJar, AnUnverifiedBuildIsAskedAboutOnce) {
    const std::string consent = dir_ + "\\user\\Duskveil101\\accepted-builds.txt";
    app_.consentFile = utf8ToWide(consent);
    const std::vector<uint8_t> bytes = storedZip(requiredWithout({}));
    launchertest::writeBytes(dir_ + "\\other.jar", bytes);
    int asked = 0;
    app_.confirmUnverified = [&](const std::u16string&) {
        ++asked;
        return IDYES;
    };
    ASSERT_TRUE(installChosenJar(app_, dir_ + "\\other.jar", true));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(launchertest::readText(consent), dkv::sha256Hex(bytes) + "\n");
    EXPECT_EQ(app_.statusText, u"Game file installed (an unverified build). Ready to play.");
    // The same bytes again, chosen or found beside the launcher: no question.
    launchertest::writeBytes(dir_ + "\\copy.jar", bytes);
    ASSERT_TRUE(installChosenJar(app_, dir_ + "\\copy.jar", true));
    DeleteFileW(launchertest::w(dir_ + "\\game\\Duskveil.jar").c_str());
    EXPECT_TRUE(autoDetectJar(app_));
    EXPECT_EQ(asked, 1);

    // A Yes the game kept (the sample JAR's digest, written as the game
    // writes it): installed without a question.
    launchertest::writeText(consent, digest_ + "\n");
    app_.verifiedDigest = std::string(64, '0');
    ASSERT_TRUE(installChosenJar(app_, launchertest::sampleJar(), true));
    EXPECT_EQ(asked, 1);
    // Taken back (the line deleted): asked again.
    launchertest::writeText(consent, "");
    ASSERT_TRUE(installChosenJar(app_, dir_ + "\\other.jar", true));
    EXPECT_EQ(asked, 2);
}

// A consent file that cannot be read is named in the question; a Yes that
// cannot be written installs the file and the status line names the consent
// file in the error colour (the game will ask again).
TEST_F(LauncherJar, AConsentThatCannotBeKeptIsNamed) {
    const std::string user = dir_ + "\\user\\Duskveil101";
    const std::string consent = user + "\\accepted-builds.txt";
    app_.consentFile = utf8ToWide(consent);
    launchertest::writeBytes(dir_ + "\\other.jar", storedZip(requiredWithout({})));
    const std::u16string unreadable = u"The file that keeps your answers about unverified builds cannot be read:\n" +
                                      utf8ToWide(consent) + u"\nso this is asked again.";
    const struct {
        const char* name;
        bool consentIsAFolder;  // else the folder it goes into is a file
        bool unreadableNoted;
    } cases[] = {{"a folder of its name", true, true}, {"its folder is a file", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(launchertest::w(dir_ + "\\user")), ignored);
        if (c.consentIsAFolder) {
            CreateDirectoryW(launchertest::w(dir_ + "\\user").c_str(), nullptr);
            CreateDirectoryW(launchertest::w(user).c_str(), nullptr);
            CreateDirectoryW(launchertest::w(consent).c_str(), nullptr);
        } else {
            CreateDirectoryW(launchertest::w(dir_ + "\\user").c_str(), nullptr);
            launchertest::writeText(user, "not a folder");
        }
        std::u16string asked;
        app_.confirmUnverified = [&](const std::u16string& text) {
            asked = text;
            return IDYES;
        };
        ASSERT_TRUE(installChosenJar(app_, dir_ + "\\other.jar", true));
        EXPECT_EQ(asked.find(unreadable) != std::u16string::npos, c.unreadableNoted);
        EXPECT_EQ(app_.statusText, u"Game file installed (an unverified build), but your answer could not be "
                                   u"written to " + utf8ToWide(consent) + u": the game will ask again.");
        EXPECT_EQ(app_.statusColour, kErrorColour);
        EXPECT_TRUE(app_.jarUsable);
    }
}

// While the question is open, the line under it is not the error of an
// earlier attempt.
TEST_F(LauncherJar, TheQuestionHidesTheEarlierError) {
    launchertest::writeText(dir_ + "\\bad.jar", "not a zip at all, long enough to be looked at.");
    EXPECT_FALSE(installChosenJar(app_, dir_ + "\\bad.jar", true));
    ASSERT_EQ(app_.statusColour, kErrorColour);
    launchertest::writeBytes(dir_ + "\\other.jar", storedZip(requiredWithout({})));
    std::u16string lineUnder;
    Rgb colourUnder = 0;
    app_.confirmUnverified = [&](const std::u16string&) {
        lineUnder = app_.statusText;
        colourUnder = app_.statusColour;
        return IDNO;
    };
    EXPECT_FALSE(installChosenJar(app_, dir_ + "\\other.jar", true));
    EXPECT_EQ(lineUnder, u"Waiting for your answer about this file\u2026");
    EXPECT_EQ(colourUnder, kNeutralColour);
    EXPECT_EQ(app_.statusText, u"Nothing changed.");
}
