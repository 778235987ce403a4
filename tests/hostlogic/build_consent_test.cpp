// The consent file both programs keep the player's Yes to unverified game
// builds in: its lines, its place, and reading and writing it on disk (run
// natively and, in the Windows tree, under Wine).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/build_consent.h"

namespace fs = std::filesystem;

namespace {

const std::string kA(64, 'a');
const std::string kB = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kBUpper = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

class ConsentFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("dkv_consent_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // A store on a file in a folder not made yet, as on a new user's machine.
    fs::path file() const { return dir / "Duskveil101" / "accepted-builds.txt"; }
    dkv::BuildConsentStore store() const { return dkv::BuildConsentStore(file().u16string()); }
    fs::path dir;
};

}  // namespace

TEST(BuildConsentText, ListedDigests) {
    struct Case {
        std::string text;
        std::vector<std::string> digests;
    };
    const Case cases[] = {
        {"", {}},
        {kA + "\n", {kA}},
        {kA, {kA}},                                    // no line end after the last line
        {"  " + kBUpper + " \r\n" + kA + "\r\n", {kB, kA}},  // spaces, CR, upper case
        {"# mine\n\n" + kA.substr(1) + "\n" + kA + "0\n", {}},  // a comment, 63 and 65 digits
        {std::string(63, 'a') + "g\n" + kB + "\n", {kB}},      // a letter that is no hex digit
    };
    for (const Case& c : cases) EXPECT_EQ(dkv::consentedDigests(c.text), c.digests) << c.text;
}

TEST(BuildConsentText, AddingADigestKeepsTheLinesThere) {
    struct Case {
        std::string before, digest, after;
    };
    const Case cases[] = {
        {"", kB, kB + "\n"},
        {kA + "\n", kB, kA + "\n" + kB + "\n"},
        {kA, kB, kA + "\n" + kB + "\n"},
        {"# kept\r\n" + kA + "\r\n", kBUpper, "# kept\r\n" + kA + "\r\n" + kB + "\n"},
        {kA + "\n" + kB + "\n", kBUpper, kA + "\n" + kB + "\n"},  // listed already
    };
    for (const Case& c : cases) EXPECT_EQ(dkv::withConsentedDigest(c.before, c.digest), c.after) << c.before;
}

TEST(BuildConsentText, ThePerUserFile) {
    EXPECT_EQ(dkv::buildConsentPath(u"C:\\Users\\me\\AppData\\Local\\Duskveil101"),
              u"C:\\Users\\me\\AppData\\Local\\Duskveil101\\accepted-builds.txt");
    EXPECT_EQ(dkv::buildConsentPath(u""), u"");
}

TEST_F(ConsentFile, AYesIsKeptForEveryReaderUntilItsLineIsDeleted) {
    EXPECT_FALSE(store().accepted(kA));
    EXPECT_FALSE(fs::exists(file()));
    ASSERT_TRUE(store().accept(kA));
    EXPECT_EQ(readText(file()), kA + "\n");
    // Another reader (the other program) sees it at once; a second Yes of
    // the same file adds no line; another file gets a line of its own.
    EXPECT_TRUE(store().accepted(kA));
    EXPECT_FALSE(store().accepted(kB));
    ASSERT_TRUE(store().accept(kA));
    ASSERT_TRUE(store().accept(kB));
    EXPECT_EQ(readText(file()), kA + "\n" + kB + "\n");
    EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
    // Taking the consent back: the player deletes a line, or the file.
    writeText(file(), kB + "\n");
    EXPECT_FALSE(store().accepted(kA));
    EXPECT_TRUE(store().accepted(kB));
    fs::remove(file());
    EXPECT_FALSE(store().accepted(kB));
}

TEST_F(ConsentFile, NothingThePlayerHadIsLostWhenItCannotBeKept) {
    // The new text goes to a temporary file first: when that cannot be
    // made, the file keeps its lines.
    fs::create_directories(file().parent_path());
    writeText(file(), "# mine\n" + kA + "\n");
    fs::create_directories(file().string() + ".tmp");
    EXPECT_FALSE(store().accept(kB));
    EXPECT_EQ(readText(file()), "# mine\n" + kA + "\n");
    EXPECT_TRUE(store().accepted(kA));
    // A file that cannot be read (a folder of that name) is never replaced.
    fs::remove_all(file());
    fs::create_directories(file());
    EXPECT_FALSE(store().accept(kB));
    EXPECT_TRUE(fs::is_directory(file()));
    // Without a per-user folder nothing is kept, and nothing counts.
    dkv::BuildConsentStore none(u"");
    EXPECT_FALSE(none.accept(kA));
    EXPECT_FALSE(none.accepted(kA));
    // Only a digest is written.
    fs::remove_all(file());
    EXPECT_FALSE(store().accept("not a digest"));
    EXPECT_FALSE(fs::exists(file()));
}
