// The update install over an in-memory installation: a signed update
// replaces the files and keeps the previous ones aside until the next start;
// every authentication failure leaves the installation as it was; a failed
// replace puts the previous files back.
#include <gtest/gtest.h>

#include "host/sha256.h"
#include "launcher/update_install.h"
#include "update_test_support.h"

using namespace dkv::launcher;
using namespace updatetest;

namespace {

const std::string F = "C:\\game";
const std::string kUrl = "https://dl.example/v1.0.2/duskveil-1.0.2.zip";

class UpdateInstall : public ::testing::Test {
public:  // the failure table's arrangements reach into the fixture
    void SetUp() override {
        files = MemoryFiles{};
        http = FakeHttp{};
        texts.clear();
        std::string ignored;
        files.createFolders(F + "\\bin", ignored);
        files.files[F + "\\Duskveil.exe"] = bytesOf("old launcher");
        files.files[F + "\\bin\\dusk_veil.exe"] = bytesOf("old game");
        files.files[F + "\\bin\\keep.dll"] = bytesOf("not in the update");
        files.files[F + "\\launcher.cfg"] = bytesOf("scale=3\r\n");
        before = files.files;
        foldersBefore = files.folders;
        archive = pythonZip({{"Duskveil.exe", bytesOf("new launcher"), 8},
                             {"bin/", {}, 0, true},
                             {"bin/dusk_veil.exe", bytesOf("new game"), 8},
                             {"bin/new.dll", bytesOf("new library"), 0}});
        ASSERT_FALSE(archive.empty());
        release.tag = "v1.0.2";
        release.version = "1.0.2";
        release.assetName = "..\\..\\evil.zip";  // never used as a file name
        release.downloadUrl = kUrl;
        release.signatureUrl = kUrl + ".sig";
        serve(archive, "v1.0.2");
    }

    void serve(const Bytes& zip, const std::string& signedTag) {
        http.responses[kUrl].body.assign(zip.begin(), zip.end());
        const Bytes sig = fakeSign("good key", signedUpdateText(signedTag, zip.size(), dkv::sha256Hex(zip)));
        http.responses[kUrl + ".sig"].body.assign(sig.begin(), sig.end());
    }

    bool install(SignatureVerifier* v, std::string& error) {
        UpdateServices services{files, http, v, [this](const UpdateProgress& p) {
                                    if (p.phase != 0 || p.done == 0) texts.push_back(p.text);
                                    else downloaded = p.done;
                                }};
        return installUpdate(services, F, release, error);
    }

    void expectUntouched() {
        EXPECT_EQ(files.files, before);
        EXPECT_EQ(files.folders, foldersBefore);
    }

    MemoryFiles files;
    FakeHttp http;
    FakeVerifier verifier{"good key"};
    ReleaseInfo release;
    Bytes archive;
    std::map<std::string, Bytes> before;
    std::set<std::string> foldersBefore;
    std::vector<std::u16string> texts;
    uint64_t downloaded = 0;
};

}  // namespace

TEST_F(UpdateInstall, ASignedUpdateReplacesTheFilesAndKeepsThePreviousOnesUntilTheNextStart) {
    std::string error;
    ASSERT_TRUE(install(&verifier, error)) << error;
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Downloading v1.0.2\u2026", u"Verifying the download\u2026",
                                                  u"Checking the download\u2026", u"Unpacking\u2026",
                                                  u"Installing\u2026", u"Updated to v1.0.2."}));
    EXPECT_EQ(downloaded, archive.size());
    std::map<std::string, Bytes> expected = {
        {"Duskveil.exe", bytesOf("new launcher")},
        {"Duskveil.exe.old", bytesOf("old launcher")},
        {"bin\\dusk_veil.exe", bytesOf("new game")},
        {"bin\\dusk_veil.exe.old", bytesOf("old game")},
        {"bin\\keep.dll", bytesOf("not in the update")},
        {"bin\\new.dll", bytesOf("new library")},
        {"launcher.cfg", bytesOf("scale=3\r\n")},
        {kLeftoverListName, bytesOf("Duskveil.exe.old\r\nbin\\dusk_veil.exe.old\r\n")},
    };
    EXPECT_EQ(files.filesUnder(F), expected);
    EXPECT_FALSE(files.anythingUnder(F + "\\update"));

    // The next start: the old launcher is still locked for a moment.
    files.locked.insert(F + "\\Duskveil.exe.old");
    files.createFolders(F + "\\update\\staged", error);
    cleanupLeftovers(files, F);
    EXPECT_FALSE(files.exists(F + "\\bin\\dusk_veil.exe.old"));
    EXPECT_TRUE(files.exists(F + "\\Duskveil.exe.old"));
    EXPECT_EQ(files.files[F + "\\" + kLeftoverListName], bytesOf("Duskveil.exe.old\r\n"));
    EXPECT_FALSE(files.anythingUnder(F + "\\update"));
    files.locked.clear();
    cleanupLeftovers(files, F);
    expected.erase("Duskveil.exe.old");
    expected.erase("bin\\dusk_veil.exe.old");
    expected.erase(kLeftoverListName);
    EXPECT_EQ(files.filesUnder(F), expected);
}

TEST_F(UpdateInstall, AuthenticationFailuresStopBeforeUnpackingAndLeaveTheInstallationUntouched) {
    const std::string badSignature = "the download's signature does not match this release";
    FakeVerifier otherKey("another key");
    struct Case {
        const char* what;
        std::function<void(UpdateInstall&)> arrange;
        SignatureVerifier* verifier;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"tampered archive", [](UpdateInstall& t) { t.http.responses[kUrl].body[40] ^= 1; }, &verifier, badSignature},
        {"wrong key", [](UpdateInstall&) {}, &otherKey, badSignature},
        {"missing signature", [](UpdateInstall& t) { t.http.responses.erase(kUrl + ".sig"); }, &verifier,
         "could not download the update's signature: no release found (HTTP 404)"},
        {"wrong tag", [](UpdateInstall& t) { t.release.tag = "v1.0.3"; }, &verifier, badSignature},
        {"truncated body",
         [](UpdateInstall& t) { t.http.responses[kUrl].cutAt = t.archive.size() - 100; }, &verifier,
         "the transfer ended early (" + std::to_string(archive.size() - 100) + " of " +
             std::to_string(archive.size()) + " bytes)"},
        {"short signature", [](UpdateInstall& t) { t.http.responses[kUrl + ".sig"].body.pop_back(); }, &verifier,
         badSignature},
        {"no signature URL", [](UpdateInstall& t) { t.release.signatureUrl.clear(); }, &verifier,
         "the release has no signature"},
        {"signed by another tag and replayed", [](UpdateInstall& t) { t.serve(t.archive, "v1.0.1"); }, &verifier,
         badSignature},
    };
    for (const Case& c : cases) {
        SetUp();
        files.writes = 0;
        c.arrange(*this);
        std::string error;
        EXPECT_FALSE(install(c.verifier, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_LE(files.writes, 1) << c.what << ": something besides the download was written";
        expectUntouched();
    }
}

TEST_F(UpdateInstall, ArchivesThatAreNotABuildAndBrokenArchives) {
    serve(pythonZip({{"duskveil/Duskveil.exe", bytesOf("x"), 8}, {"duskveil/bin/dusk_veil.exe", bytesOf("y"), 8}}),
          "v1.0.2");
    std::string error;
    EXPECT_FALSE(install(&verifier, error));
    EXPECT_EQ(error, "the downloaded archive does not look like a Duskveil build");
    expectUntouched();

    serve(pythonZip({{"DUSKVEIL.EXE", bytesOf("x"), 8}, {"bin/dusk_veil.exe", bytesOf("y"), 8},
                     {"../escape.txt", bytesOf("z"), 8}}),
          "v1.0.2");
    EXPECT_FALSE(install(&verifier, error));
    EXPECT_EQ(error, "the archive contains an unsafe path: '../escape.txt'");
    expectUntouched();

    EXPECT_TRUE(archiveLooksLikeBuild({"DUSKVEIL.EXE", "Bin\\Dusk_Veil.exe"}));
    EXPECT_FALSE(archiveLooksLikeBuild({"duskveil.exe"}));
    EXPECT_FALSE(archiveLooksLikeBuild({}));
}

TEST_F(UpdateInstall, AFailedReplacePutsThePreviousFilesBack) {
    files.locked.insert(F + "\\bin\\dusk_veil.exe");  // the game is running
    std::string error;
    EXPECT_FALSE(install(&verifier, error));
    EXPECT_EQ(error, "could not move C:\\game\\bin\\dusk_veil.exe aside (is the game still running?)");
    expectUntouched();

    // A move that fails after two files were replaced.
    SetUp();
    files.locked.insert(F + "\\bin\\new.dll");
    EXPECT_FALSE(install(&verifier, error));
    EXPECT_EQ(error, "could not install C:\\game\\bin\\new.dll");
    expectUntouched();
}

TEST_F(UpdateInstall, DownloadLimitsAndABuildWithoutAKey) {
    std::string error;
    EXPECT_FALSE(install(nullptr, error));
    EXPECT_EQ(error, "updates are off in this build");
    EXPECT_TRUE(http.requested.empty());
    expectUntouched();

    http.responses[kUrl].lengthOverride = kMaxDownloadBytes + 1;
    EXPECT_FALSE(install(&verifier, error));
    EXPECT_EQ(error, "the download is larger than 512 MiB");
    expectUntouched();

    http.responses[kUrl] = FakeResponse{};
    http.responses[kUrl].status = 500;
    EXPECT_FALSE(install(&verifier, error));
    EXPECT_EQ(error, "server returned HTTP 500");
    expectUntouched();
}

TEST(UpdateCleanup, DeletesOnlyListedOldFilesInsideTheFolder) {
    MemoryFiles files;
    std::string ignored;
    files.createFolders(F + "\\update\\staged", ignored);
    files.files[F + "\\update\\staged\\x"] = bytesOf("x");
    files.files[F + "\\a.old"] = bytesOf("listed");
    files.files[F + "\\b.old"] = bytesOf("not listed");
    files.files["C:\\outside.old"] = bytesOf("outside");
    files.files[F + "\\launcher.cfg"] = bytesOf("cfg");
    files.files[F + "\\link.old"] = bytesOf("target");
    files.links.insert(F + "\\link.old");
    files.files[F + "\\" + kLeftoverListName] =
        bytesOf("a.old\r\n..\\outside.old\r\nlauncher.cfg\r\nlink.old\r\nC:\\outside.old\r\ngone.old\r\n");
    cleanupLeftovers(files, F);
    EXPECT_FALSE(files.exists(F + "\\a.old"));
    EXPECT_TRUE(files.exists(F + "\\b.old"));
    EXPECT_TRUE(files.exists("C:\\outside.old"));
    EXPECT_TRUE(files.exists(F + "\\launcher.cfg"));
    EXPECT_TRUE(files.exists(F + "\\link.old"));
    EXPECT_FALSE(files.exists(F + "\\" + kLeftoverListName));
    EXPECT_FALSE(files.anythingUnder(F + "\\update"));
}
