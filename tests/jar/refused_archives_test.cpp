// Archives the JAR reader refuses with a text that names the cause: entries
// encrypted by Info-ZIP's `zip -P` (stored and deflated) and ZIP64 archives
// (Python's zipfile past 65,535 entries, Info-ZIP's `zip -fz`). The archives
// are made by the tools at test time.
#include <gtest/gtest.h>

#include "host/jar_reader.h"
#include "tests/jar/test_util.h"

using namespace jartest;

namespace {

// Writes many.65535.zip and many.65540.zip: that many one-byte entries
// "e0", "e1", ... with zipfile's defaults (a ZIP64 end record only when the
// count needs one).
const char* kManyEntries = R"PY(
import os, sys, zipfile
for count in (65535, 65540):
    with zipfile.ZipFile(os.path.join(sys.argv[1], 'many.%d.zip' % count), 'w', zipfile.ZIP_STORED) as z:
        for i in range(count):
            z.writestr('e%d' % i, b'x')
)PY";

struct Outcome {
    bool ok = false;
    std::string error;
    std::vector<dkv::JarFile> files;
};

Outcome extract(const std::vector<uint8_t>& zip) {
    Outcome o;
    o.ok = dkv::extractJarEntries(zip, o.files, o.error);
    return o;
}

// The listing refuses the archive with the same text as the extraction.
void expectRefused(const std::vector<uint8_t>& zip, const std::string& error) {
    ASSERT_FALSE(zip.empty()) << "the tool made no archive";
    const Outcome o = extract(zip);
    EXPECT_FALSE(o.ok) << "read " << o.files.size() << " entries";
    EXPECT_EQ(o.error, error);
    std::vector<dkv::JarEntry> entries;
    std::string listError;
    EXPECT_FALSE(dkv::listJarEntries(zip, entries, listError));
    EXPECT_EQ(listError, error);
}

class InfoZipArchives : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveTool("zip")) GTEST_SKIP() << "Info-ZIP zip not installed";
        std::string text;
        for (int i = 0; i < 300; ++i) text += "a line of text that deflates well\n";
        writeFile(dir_ / "text.txt", text);
        writeFile(dir_ / "plain.txt", std::string("plain"));
    }
    // Runs zip in the scratch folder and reads the archive it made.
    std::vector<uint8_t> zip(const std::string& options, const std::string& files) {
        const std::string archive = (dir_ / "out.zip").string();
        std::filesystem::remove(archive);
        if (run("cd '" + dir_.path().string() + "' && zip -q -X " + options + " '" + archive + "' " + files) != 0)
            return {};
        return readFile(archive);
    }
    ScratchDir dir_;
};

TEST_F(InfoZipArchives, EncryptedEntriesAreRefusedByName) {
    struct Case {
        const char* options;
        uint16_t method;  // what zip chose, checked in the central header
    };
    for (const Case c : {Case{"-P secret -0", 0}, Case{"-P secret -9", 8}}) {
        SCOPED_TRACE(c.options);
        const std::vector<uint8_t> archive = zip(c.options, "text.txt");
        ASSERT_GE(archive.size(), 46u);
        const size_t central = get32(archive, archive.size() - 22 + 16);
        ASSERT_EQ(get16(archive, central + 8) & 1, 1) << "zip did not mark the entry encrypted";
        ASSERT_EQ(get16(archive, central + 10), c.method);
        expectRefused(archive, "unsupported encryption in text.txt");
    }
}

TEST_F(InfoZipArchives, ForcedZip64IsRefused) {
    const std::vector<uint8_t> archive = zip("-fz", "plain.txt");
    ASSERT_GE(archive.size(), 42u);
    ASSERT_EQ(get32(archive, archive.size() - 22 - 20), 0x07064B50u) << "zip wrote no ZIP64 end locator";
    expectRefused(archive, "ZIP64 archives are not supported");
}

// The same tool without encryption or ZIP64: the archive still reads.
TEST_F(InfoZipArchives, PlainArchiveStillReads) {
    const Outcome o = extract(zip("-9", "plain.txt text.txt"));
    ASSERT_TRUE(o.ok) << o.error;
    ASSERT_EQ(o.files.size(), 2u);
    EXPECT_EQ(std::string(o.files[0].second.begin(), o.files[0].second.end()), "plain");
}

// The archives are made once for the suite (zipfile takes a while).
class ManyEntries : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new ScratchDir();
        if (!haveTool("python3")) return;
        writeFile(*dir_ / "make.py", std::string(kManyEntries));
        made_ = run("python3 '" + (*dir_ / "make.py").string() + "' '" + dir_->path().string() + "'") == 0;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (!haveTool("python3")) GTEST_SKIP() << "python3 with zipfile not installed";
        ASSERT_TRUE(made_) << "zipfile did not make the archives";
    }
    std::vector<uint8_t> archive(int count) { return readFile(*dir_ / ("many." + std::to_string(count) + ".zip")); }

    static ScratchDir* dir_;
    static bool made_;
};
ScratchDir* ManyEntries::dir_ = nullptr;
bool ManyEntries::made_ = false;

// 65,535 entries fit the classic end record: all of them are read.
TEST_F(ManyEntries, TheLargestClassicArchiveReadsWhole) {
    const Outcome o = extract(archive(65535));
    ASSERT_TRUE(o.ok) << o.error;
    ASSERT_EQ(o.files.size(), 65535u);
    EXPECT_EQ(o.files.back().first, "e65534");
}

// One more and zipfile writes a ZIP64 end record; the classic one says
// 65,535 entries, which must not pass for the whole archive.
TEST_F(ManyEntries, MoreThan65535EntriesAreRefused) {
    const std::vector<uint8_t> zip = archive(65540);
    ASSERT_GE(zip.size(), 22u);
    ASSERT_EQ(get16(zip, zip.size() - 22 + 10), 0xFFFF) << "zipfile did not saturate the classic entry count";
    expectRefused(zip, "ZIP64 archives are not supported");
}

}  // namespace
