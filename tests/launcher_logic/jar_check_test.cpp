// The game file check over real files: sample.jar of the data kit, copies
// with entries removed by Info-ZIP's zip, sizes around the bound the game
// program reads too.
#include <gtest/gtest.h>

#include "host/atomic_file.h"
#include "launcher/jar_check.h"
#include "tests/jar/test_util.h"
#include "tests/support/damaged_data_kinds.h"

using namespace dkv::launcher;
namespace fs = std::filesystem;

namespace {

const fs::path kSampleJar = fs::path(DKV_BINARY_DIR) / "sample.jar";

std::string sha256sumOf(const fs::path& file) {
    std::string out;
    if (jartest::run("sha256sum '" + file.string() + "'", &out) != 0 || out.size() < 64) return {};
    return out.substr(0, 64);
}

class JarCheckFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kSampleJar)) GTEST_SKIP() << "no sample.jar (build the sample_data target)";
        digest_ = sha256sumOf(kSampleJar);
        ASSERT_EQ(digest_.size(), 64u);
    }
    jartest::ScratchDir dir_;
    std::string digest_;
};

}  // namespace

TEST_F(JarCheckFiles, SampleJarIsUsableAndVerifiedOnlyByItsDigest) {
    const JarCheck good = checkJarFile(kSampleJar, digest_);
    EXPECT_TRUE(good.usable);
    EXPECT_TRUE(good.verified);
    EXPECT_EQ(good.error, "");
    std::string other = digest_;
    other[0] = other[0] == '0' ? '1' : '0';
    for (const std::string& d : {other, std::string(), digest_.substr(0, 63)}) {
        const JarCheck c = checkJarFile(kSampleJar, d);
        EXPECT_TRUE(c.usable);
        EXPECT_FALSE(c.verified) << d;
    }
}

TEST_F(JarCheckFiles, FirstMissingResourceInListOrderIsNamed) {
    if (!jartest::haveTool("zip")) GTEST_SKIP() << "Info-ZIP zip not installed";
    struct Case {
        std::vector<std::string> removed;
        const char* named;
    };
    const Case cases[] = {
        {{"new.png"}, "new.png"},
        {{"new.png", "logo.png"}, "logo.png"},
        {{"24", "logo.png", "2"}, "2"},
        {{"1", "new.png"}, "1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path copy = dir_ / ("cut" + std::to_string(n++) + ".jar");
        fs::copy_file(kSampleJar, copy);
        std::string names;
        for (const std::string& r : c.removed) names += " '" + r + "'";
        ASSERT_EQ(jartest::run("zip -q -d '" + copy.string() + "'" + names), 0);
        const JarCheck check = checkJarFile(copy, digest_);
        EXPECT_FALSE(check.usable);
        EXPECT_FALSE(check.verified);
        EXPECT_EQ(check.error, std::string("That JAR is not Duskveil: it has no '") + c.named + "' resource.");
    }
}

TEST_F(JarCheckFiles, BrokenArchivesGiveTheReadersReason) {
    std::vector<uint8_t> bytes = jartest::readFile(kSampleJar);
    // Without its end record the archive is no longer a ZIP.
    std::vector<uint8_t> noEnd(bytes.begin(), bytes.end() - 22);
    jartest::writeFile(dir_ / "noend.jar", noEnd);
    const JarCheck c = checkJarFile(dir_ / "noend.jar", digest_);
    EXPECT_FALSE(c.usable);
    EXPECT_EQ(c.error, "That is not a readable JAR (not a ZIP/JAR archive).");
    jartest::writeFile(dir_ / "tiny.jar", std::string("PK"));
    EXPECT_EQ(checkJarFile(dir_ / "tiny.jar", digest_).error,
              "That is not a readable JAR (file is too small to be a JAR).");
}

TEST_F(JarCheckFiles, SizeBoundsAndUnreadableFiles) {
    // A file over 64 MiB is read as the game program reads it (and then
    // fails as an archive); one byte over the game's bound (sparse: nothing
    // is written), an empty file or a missing one is unreadable.
    const fs::path big = dir_ / "big.jar";
    {
        std::ofstream out(big, std::ios::binary);
        out.seekp(std::streamoff(67108864));
        out.put('\0');
    }
    ASSERT_EQ(fs::file_size(big), uint64_t(67108865));
    EXPECT_EQ(checkJarFile(big, digest_).error, "That is not a readable JAR (not a ZIP/JAR archive).");
    fs::resize_file(big, dkv::host::kMaxWholeFileBytes + 1);
    EXPECT_EQ(checkJarFile(big, digest_).error, "That file could not be read.");
    jartest::writeFile(dir_ / "empty.jar", std::string());
    EXPECT_EQ(checkJarFile(dir_ / "empty.jar", digest_).error, "That file could not be read.");
    EXPECT_EQ(checkJarFile(dir_ / "missing.jar", digest_).error, "That file could not be read.");
    EXPECT_EQ(checkJarFile(dir_.path(), digest_).error, "That file could not be read.");  // a folder
}

TEST_F(JarCheckFiles, AJarOverSixtyFourMebibytesIsAccepted) {
    // A real archive one byte over 64 MiB (the game program plays it):
    // sample.jar's entries plus a stored filler entry sized to land there.
    if (!jartest::haveTool("zip")) GTEST_SKIP() << "Info-ZIP zip not installed";
    const fs::path jar = dir_ / "exact.jar";
    const fs::path filler = dir_ / "filler.bin";
    fs::copy_file(kSampleJar, jar);
    auto addFiller = [&](uint64_t size) {
        fs::remove(jar);
        fs::copy_file(kSampleJar, jar);
        jartest::writeFile(filler, std::vector<uint8_t>(size, 0x5A));
        return jartest::run("cd '" + dir_.path().string() + "' && zip -q -0 -X exact.jar filler.bin") == 0;
    };
    ASSERT_TRUE(addFiller(1000));
    const uint64_t overhead = fs::file_size(jar) - 1000;
    const uint64_t size = (uint64_t(64) << 20) + 1;
    ASSERT_TRUE(addFiller(size - overhead));
    ASSERT_EQ(fs::file_size(jar), size);
    const JarCheck c = checkJarFile(jar, digest_);
    EXPECT_TRUE(c.usable) << c.error;
    EXPECT_FALSE(c.verified);
}

// A JAR whose directory reads but whose entries the game cannot extract is
// not ready to play: the check extracts every entry, as the game does, and
// names the game's reason (the data kit's damaged JARs).
TEST(JarCheckDamaged, EveryEntryMustExtract) {
    std::vector<dkv::test::DamagedDataKind> kinds;
    for (const dkv::test::DamagedDataKind& k : dkv::test::damagedDataKinds()) {
        if (k.effect == dkv::test::DamageEffect::JarRefused) kinds.push_back(k);
    }
    ASSERT_FALSE(kinds.empty());
    jartest::ScratchDir dir;
    const std::vector<std::string> made = dkv::test::makeAllDamagedData(dir.path(), kinds);
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].kind);
        ASSERT_EQ(made[i], "");
        const JarCheck check = checkJarFile(dkv::test::damagedJar(dir.path() / kinds[i].kind), "");
        EXPECT_FALSE(check.usable);
        EXPECT_EQ(check.error, std::string("That is not a readable JAR (") + kinds[i].fault + ").");
    }
}

TEST(JarExtension, CapitalsCountAndADotFileDoesNot) {
    EXPECT_TRUE(hasJarExtension("game.jar"));
    EXPECT_TRUE(hasJarExtension("GAME.JAR"));
    EXPECT_TRUE(hasJarExtension("a.b.Jar"));
    EXPECT_FALSE(hasJarExtension(".jar"));
    EXPECT_FALSE(hasJarExtension("game.jar.txt"));
    EXPECT_FALSE(hasJarExtension("game"));
    EXPECT_FALSE(hasJarExtension("game.ja"));
}
