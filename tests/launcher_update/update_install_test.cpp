// The update install over an in-memory installation: a signed update
// replaces the files and keeps the previous ones aside until the next start;
// every authentication failure leaves the installation as it was; a failed
// replace puts the previous files back.
#include <gtest/gtest.h>

#include "fuzz/install_tree.h"
#include "host/sha256.h"
#include "launcher/update_install.h"
#include "update_test_support.h"

using namespace dkv::launcher;
using namespace updatetest;

namespace {

// Installation folder shared by every test; MemoryFiles keys are full backslash paths built from
// it, so every file checked here is F plus a backslash and a relative path.
const std::string F = "C:\\game";
// The signature is always served at this URL with ".sig" appended, as serve and SetUp arrange.
const std::string kUrl = "https://dl.example/v1.0.2/duskveil-1.0.2.zip";

// Each test starts from the same in-memory installation of four files and a release whose archive
// and signature are already served. A loop that calls SetUp again between cases also starts from
// that state.
class UpdateInstall : public ::testing::Test {
public:  // the failure table's arrangements reach into the fixture
    // Resets the file tree, the HTTP fake and the collected texts, then rebuilds the installation
    // and the snapshot that expectUntouched compares against.
    void SetUp() override {
        files = MemoryFiles{};
        http = FakeHttp{};
        texts.clear();
        std::string ignored;
        // createFolders also adds every ancestor, walking parentOf until it returns empty:
        // "C:\game\bin", "C:\game" and "C:" all become folders.
        files.createFolders(F + "\\bin", ignored);
        files.files[F + "\\Duskveil.exe"] = bytesOf("old launcher");
        files.files[F + "\\bin\\dusk_veil.exe"] = bytesOf("old game");
        files.files[F + "\\bin\\keep.dll"] = bytesOf("not in the update");
        files.files[F + "\\launcher.cfg"] = bytesOf("scale=3\r\n");
        // Taken after the files are written, so expectUntouched accepts exactly this tree; a test
        // that adds files afterwards must retake both snapshots.
        before = files.files;
        foldersBefore = files.folders;
        // Items are name, data, ZIP method (8 deflated, 0 stored) and a folder flag. keep.dll and
        // launcher.cfg are absent, so an install must leave them as they are.
        archive = pythonZip({{"Duskveil.exe", bytesOf("new launcher"), 8},
                             {"bin/", {}, 0, true},
                             {"bin/dusk_veil.exe", bytesOf("new game"), 8},
                             {"bin/new.dll", bytesOf("new library"), 0}});
        // pythonZip returns empty bytes when the script fails, and nothing below would be
        // meaningful without an archive.
        ASSERT_FALSE(archive.empty());
        release.tag = "v1.0.2";
        release.version = "1.0.2";
        release.assetName = "..\\..\\evil.zip";  // never used as a file name
        release.downloadUrl = kUrl;
        release.signatureUrl = kUrl + ".sig";
        // Signed for the same tag as release.tag, so the untouched fixture installs successfully.
        serve(archive, "v1.0.2");
    }

    // Serves the archive at kUrl and a "good key" signature over the tag, size and SHA-256 hex of
    // that archive. Signing for a tag other than release.tag gives a signature the verifier
    // rejects, which the replay case relies on.
    void serve(const Bytes& zip, const std::string& signedTag) {
        http.responses[kUrl].body.assign(zip.begin(), zip.end());
        const Bytes sig = fakeSign("good key", signedUpdateText(signedTag, zip.size(), dkv::sha256Hex(zip)));
        http.responses[kUrl + ".sig"].body.assign(sig.begin(), sig.end());
    }

    // The progress callback keeps every phase text but diverts phase-0 reports that carry a byte
    // count into downloaded. texts therefore lists one entry per step, and downloaded ends at the
    // last count reported.
    bool install(SignatureVerifier* v, std::string& error) {
        UpdateServices services{files, http, v, [this](const UpdateProgress& p) {
                                    if (p.phase != 0 || p.done == 0) texts.push_back(p.text);
                                    else downloaded = p.done;
                                }};
        return installUpdate(services, F, release, error);
    }

    // Compares the whole file map and folder set, so a stray folder left behind also fails the
    // test.
    void expectUntouched() {
        EXPECT_EQ(files.files, before);
        EXPECT_EQ(files.folders, foldersBefore);
    }

    MemoryFiles files;
    FakeHttp http;
    // Accepts only signatures that fakeSign makes with "good key", the key serve signs with.
    FakeVerifier verifier{"good key"};
    ReleaseInfo release;
    Bytes archive;
    std::map<std::string, Bytes> before;
    std::set<std::string> foldersBefore;
    std::vector<std::u16string> texts;
    // SetUp does not reset this; each test reads it only after the install it follows.
    uint64_t downloaded = 0;
};

}  // namespace

TEST_F(UpdateInstall, ASignedUpdateReplacesTheFilesAndTheNewLauncherFinishesTheInstall) {
    std::string error;
    ASSERT_TRUE(install(&verifier, error)) << error;
    // One text per phase, in order; the byte-count reports of the download are not among them.
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Downloading v1.0.2\u2026", u"Verifying the download\u2026",
                                                  u"Checking the download\u2026", u"Unpacking\u2026",
                                                  u"Installing\u2026", u"Updated to v1.0.2."}));
    // The last byte count reported equals the whole archive.
    EXPECT_EQ(downloaded, archive.size());
    // Every file but the launcher program is in place, the previous ones
    // parked; the new launcher waits in the staged folder, the journal open.
    std::map<std::string, Bytes> expected = {
        {"Duskveil.exe", bytesOf("old launcher")},
        {"bin\\dusk_veil.exe", bytesOf("new game")},
        {"bin\\dusk_veil.exe.old", bytesOf("old game")},
        {"bin\\keep.dll", bytesOf("not in the update")},
        {"bin\\new.dll", bytesOf("new library")},
        {"launcher.cfg", bytesOf("scale=3\r\n")},
        {"update\\staged\\Duskveil.exe", bytesOf("new launcher")},
        // Each file with its size and SHA-256 (sha256sum's), the new one and
        // the one it parks.
        {kJournalName,
         bytesOf("duskveil-update-journal-2\r\ntag\tv1.0.2\r\nstate\topen\r\n"
                 "move\tbin\\dusk_veil.exe\t8\t8823f68c969a247a3ebbd86b942197be1fef9c6a9e37013d49aa7ef8a079e57d\t"
                 "bin\\dusk_veil.exe.old\t8\t4487e3e24b59a5c27595f89ac83888a8e5df719aaa612de710dc6fd53e3e86c1\r\n"
                 "move\tbin\\new.dll\t11\t9e165b558c5e6aba25e2f88e1cefebf353e69944059462b389a9d447ca34073e\t\t\t\r\n"
                 "move\tDuskveil.exe\t12\tafca1de8ef05397fdd0d385da221351d271715c4e697aca4d699dab23e81377f\t"
                 "Duskveil.exe.old\t12\t1bc5f6551cea6caf4421c8b69414f71c6d37f3520287b46ac7e57cf4014518a1\r\n"
                 "end\r\n")},
    };
    // The launcher program is still the old one: the new one waits staged, and the open journal
    // records its hashes for the finishing start.
    EXPECT_EQ(files.filesUnder(F), expected);
    // Another install before the new launcher has finished waits for it.
    EXPECT_FALSE(install(&verifier, error));
    EXPECT_EQ(error, "an earlier update is not finished: restart Duskveil, then try again");
    EXPECT_EQ(files.filesUnder(F), expected);

    // The new launcher, started from the staged folder, waits while the old
    // one still runs, then copies it aside and takes its place in one step.
    files.locked.insert(F + "\\Duskveil.exe");
    // The running launcher cannot be replaced yet, but its copy aside is already made: both the
    // original and the .old hold the old launcher.
    EXPECT_EQ(recoverInstall(files, F, true), UpdateRecovery::kLauncherBusy);
    EXPECT_EQ(files.files[F + "\\Duskveil.exe"], bytesOf("old launcher"));
    EXPECT_EQ(files.files[F + "\\Duskveil.exe.old"], bytesOf("old launcher"));
    files.locked.clear();
    // A parked file still in use stays, with the journal, for a later start.
    files.locked.insert(F + "\\bin\\dusk_veil.exe.old");
    // Recovery finishes once the launcher is swapped, even though a locked parked copy remains;
    // the journal stays, non-empty, for that file, while the update folder is gone.
    EXPECT_EQ(recoverInstall(files, F, true), UpdateRecovery::kFinished);
    EXPECT_EQ(files.files[F + "\\Duskveil.exe"], bytesOf("new launcher"));
    EXPECT_FALSE(files.exists(F + "\\Duskveil.exe.old"));
    EXPECT_TRUE(files.exists(F + "\\bin\\dusk_veil.exe.old"));
    EXPECT_NE(files.files[F + "\\" + kJournalName], Bytes{});
    EXPECT_FALSE(files.anythingUnder(F + "\\update"));
    files.locked.clear();
    // The next start deletes the now-unlocked parked copy and the journal. A second call then
    // finds nothing and returns kNone without changes.
    EXPECT_EQ(cleanupLeftovers(files, F), UpdateRecovery::kFinished);
    expected = {
        {"Duskveil.exe", bytesOf("new launcher")},       {"bin\\dusk_veil.exe", bytesOf("new game")},
        {"bin\\keep.dll", bytesOf("not in the update")}, {"bin\\new.dll", bytesOf("new library")},
        {"launcher.cfg", bytesOf("scale=3\r\n")},
    };
    EXPECT_EQ(files.filesUnder(F), expected);
    EXPECT_EQ(cleanupLeftovers(files, F), UpdateRecovery::kNone);
    EXPECT_EQ(files.filesUnder(F), expected);
}

// The release ships its own "dusk_veil.exe.old", and the user already has a ".old.old". After
// install, finish and cleanup all three versions are distinct files and none is lost or
// overwritten.
TEST_F(UpdateInstall, AReleaseHoldingAFileAndItsOldNameKeepsBoth) {
    serve(pythonZip({{"Duskveil.exe", bytesOf("new launcher"), 8},
                     {"bin/dusk_veil.exe", bytesOf("new game"), 8},
                     {"bin/dusk_veil.exe.old", bytesOf("the release's own"), 8}}),
          "v1.0.2");
    files.files[F + "\\bin\\dusk_veil.exe.old.old"] = bytesOf("the user's");
    std::string error;
    ASSERT_TRUE(install(&verifier, error)) << error;
    ASSERT_EQ(recoverInstall(files, F, true), UpdateRecovery::kFinished);
    // kNone: the finishing recovery left nothing for a later start.
    EXPECT_EQ(cleanupLeftovers(files, F), UpdateRecovery::kNone);
    const std::map<std::string, Bytes> expected = {
        {"Duskveil.exe", bytesOf("new launcher")},
        {"bin\\dusk_veil.exe", bytesOf("new game")},
        {"bin\\dusk_veil.exe.old", bytesOf("the release's own")},
        {"bin\\dusk_veil.exe.old.old", bytesOf("the user's")},
        {"bin\\keep.dll", bytesOf("not in the update")},
        {"launcher.cfg", bytesOf("scale=3\r\n")},
    };
    EXPECT_EQ(files.filesUnder(F), expected);
}

TEST_F(UpdateInstall, NamesTheInstallKeepsForItselfAreRefusedInTheArchive) {
    // Reserved names match regardless of case and path separator, and anything under the update
    // folder counts. SetUp runs per name so each case starts clean.
    for (const char* name : {"update-journal.txt", "UPDATE-LEFTOVERS.TXT", "update/staged/bin/x.dll", "Update/x"}) {
        SetUp();
        serve(pythonZip({{"Duskveil.exe", bytesOf("x"), 8}, {"bin/dusk_veil.exe", bytesOf("y"), 8},
                         {name, bytesOf("z"), 8}}),
              "v1.0.2");
        std::string error;
        EXPECT_FALSE(install(&verifier, error)) << name;
        // The error quotes the archive's name exactly as written, not a normalised form.
        EXPECT_EQ(error, std::string("the archive contains a name the install keeps for itself: '") + name + "'");
        expectUntouched();
    }
}

// The player's files are added before retaking the snapshot. The refusal loop does not call SetUp,
// so each refused install must leave them and every earlier case's tree untouched.
TEST_F(UpdateInstall, AReleaseHoldingAFileOfThePlayersIsRefusedAndTheirCopiesStay) {
    std::string ignored;
    files.createFolders(F + "\\game", ignored);
    files.files[F + "\\game\\Duskveil.jar"] = bytesOf("the player's game file");
    files.files[F + "\\settings.ini"] = bytesOf("[keys]");
    files.files[F + "\\slot1.sav"] = bytesOf("progress");
    before = files.files;
    foldersBefore = files.folders;
    // As these cases show, matching ignores case. "bin/Settings.ini" and "saves/slot2.SAV" are
    // refused outside the top folder, and "game/" is refused as a folder entry too: the folder
    // flag is set when the name ends with '/'.
    for (const char* name : {"launcher.cfg", "LAUNCHER.CFG", "game/Duskveil.jar", "Game/other.bin", "game/",
                             "settings.ini", "bin/Settings.ini", "slot1.sav", "saves/slot2.SAV"}) {
        serve(pythonZip({{"Duskveil.exe", bytesOf("x"), 8}, {"bin/dusk_veil.exe", bytesOf("y"), 8},
                         {name, bytesOf("z"), 8, std::string(name).back() == '/'}}),
              "v1.0.2");
        std::string error;
        EXPECT_FALSE(install(&verifier, error)) << name;
        EXPECT_EQ(error, std::string("the archive contains a name of the player's own files: '") + name + "'");
        expectUntouched();
    }
    // Names that only look alike are the release's to install.
    for (const char* name : {"bin/launcher.cfg", "games/x", "settings.ini.txt", "docs/save.txt"}) {
        SetUp();
        serve(pythonZip({{"Duskveil.exe", bytesOf("x"), 8}, {"bin/dusk_veil.exe", bytesOf("y"), 8},
                         {name, bytesOf("z"), 8}}),
              "v1.0.2");
        std::string error;
        EXPECT_TRUE(install(&verifier, error)) << name << ": " << error;
    }
}

TEST_F(UpdateInstall, AnUnreadableJournalIsLeftAloneAndStopsTheNextInstall) {
    // The first journal names a path that leaves the folder and carries too few fields.
    for (const char* journal : {
             "duskveil-update-journal-1\r\nmove\t..\\evil\t\r\nend\r\n",
             // Marked whole, with a file of the user's as a parked copy: a
             // journal the install never writes.
             "duskveil-update-journal-1\r\ntag\tv1.0.2\r\nstate\tinstalled\r\n"
             "move\tDuskveil.exe\tlauncher.cfg\r\nend\r\n",
         }) {
        // Each journal gets a fresh tree plus a staged launcher, so only the unreadable journal
        // decides the outcome.
        SetUp();
        std::string ignored;
        files.createFolders(F + "\\update\\staged", ignored);
        files.files[F + "\\update\\staged\\Duskveil.exe"] = bytesOf("staged");
        files.files[F + "\\" + kJournalName] = bytesOf(journal);
        const auto tree = files.files;
        // kStuck: cleanup changes nothing, not even the staged launcher.
        EXPECT_EQ(cleanupLeftovers(files, F), UpdateRecovery::kStuck) << journal;
        EXPECT_EQ(files.files, tree) << journal;
        std::string error;
        EXPECT_FALSE(install(&verifier, error));
        // The refusal comes before any download, as the empty request list shows, and names the
        // journal's full path.
        EXPECT_EQ(error, "an earlier update left a journal that cannot be read: C:\\game\\update-journal.txt");
        EXPECT_EQ(files.files, tree) << journal;
        EXPECT_TRUE(http.requested.empty());
    }
}

TEST_F(UpdateInstall, ANewLauncherThatCannotBeStartedLeavesThePreviousVersionWholeAndTheUpdateOffered) {
    // A release adding a folder, so that the roll back has one to remove.
    serve(pythonZip({{"Duskveil.exe", bytesOf("new launcher"), 8},
                     {"bin/dusk_veil.exe", bytesOf("new game"), 8},
                     {"lang/en/strings.txt", bytesOf("strings"), 8}}),
          "v1.0.2");
    std::string error;
    ASSERT_TRUE(install(&verifier, error)) << error;
    const auto installed = files.files;
    int starts = 0;
    // A start that succeeds leaves everything to the new launcher; handOverInstall itself changes
    // no file.
    EXPECT_TRUE(handOverInstall(files, F, [&] { return ++starts > 0; }, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(files.files, installed);  // the new launcher does the rest
    // The window's hand-over, or the next start's, fails to start it.
    EXPECT_FALSE(handOverInstall(files, F, [&] { return ++starts < 0; }, error));
    EXPECT_EQ(error, "the new launcher could not be started; the previous version was put back");
    EXPECT_EQ(starts, 2);
    expectUntouched();
    // Offered again, the update installs.
    ASSERT_TRUE(install(&verifier, error)) << error;
    ASSERT_EQ(recoverInstall(files, F, true), UpdateRecovery::kFinished);
    EXPECT_EQ(files.files[F + "\\lang\\en\\strings.txt"], bytesOf("strings"));
    EXPECT_EQ(files.files[F + "\\Duskveil.exe"], bytesOf("new launcher"));

    // A file that cannot be put back yet keeps the journal for the next start.
    SetUp();
    ASSERT_TRUE(install(&verifier, error)) << error;
    // While the game file is locked, the roll back cannot restore it, so the journal must survive
    // for a later start.
    files.locked.insert(F + "\\bin\\dusk_veil.exe");
    EXPECT_FALSE(handOverInstall(files, F, [] { return false; }, error));
    EXPECT_EQ(error, "the new launcher could not be started, and some previous files could not be put back yet");
    EXPECT_TRUE(files.exists(journalPath(F)));
    files.locked.clear();
    // After the lock is gone, a start reports the staged launcher still waiting rather than
    // cleaning up. A further failed hand-over then completes the roll back.
    EXPECT_EQ(cleanupLeftovers(files, F), UpdateRecovery::kLauncherLeft);
    EXPECT_FALSE(handOverInstall(files, F, [] { return false; }, error));
    expectUntouched();
}

TEST_F(UpdateInstall, AFinisherThatCannotReplaceTheLauncherPutsTheOtherFilesBackAndSaysWhy) {
    // One row per way the launcher can refuse replacement: in use, or access denied.
    const struct {
        const char* what;
        bool inUse;  // else: access denied
        int pauses;
        UpdateRecovery recovery;
        std::string message;
    } cases[] = {
        {"still running", true, 4, UpdateRecovery::kLauncherBusy,
         "The update could not be finished: Duskveil.exe is still in use.\n\nThe previous version was put back. "
         "Close every Duskveil window, then update again."},
        // Trying again would not help: no waiting.
        {"access denied", false, 0, UpdateRecovery::kLauncherDenied,
         "The update could not be finished: Duskveil.exe could not be replaced (access denied).\n\nThe previous "
         "version was put back. Close every Duskveil window, then update again."},
    };
    for (const auto& c : cases) {
        SetUp();
        std::string error;
        ASSERT_TRUE(install(&verifier, error)) << error;
        (c.inUse ? files.locked : files.denied).insert(F + "\\Duskveil.exe");
        int pauses = 0;
        std::string message;
        // The pause callback only counts, so the test takes no real time.
        EXPECT_EQ(finishStagedInstall(files, F, 5, [&] { ++pauses; }, message), c.recovery) << c.what;
        EXPECT_EQ(pauses, c.pauses) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        files.locked.clear();
        files.denied.clear();
        // In both cases every other file is back, and no journal or staged launcher remains for
        // cleanup.
        expectUntouched();
        // Nothing is left for a start to hand over.
        EXPECT_EQ(cleanupLeftovers(files, F), UpdateRecovery::kNone) << c.what;
    }
}

TEST_F(UpdateInstall, OnlyTheStagedLauncherThatTheOpenJournalNamesIsStarted) {
    std::string error;
    ASSERT_TRUE(install(&verifier, error)) << error;
    // The staged launcher matches the size and hash the open journal records for Duskveil.exe.
    EXPECT_TRUE(stagedLauncherMatches(files, F));
    // Same length and one letter changed, so only the hash check can catch it.
    files.files[F + "\\update\\staged\\Duskveil.exe"] = bytesOf("new launcheR");
    EXPECT_FALSE(stagedLauncherMatches(files, F));
    int starts = 0;
    // starts stays 0: a staged launcher that does not match is never started.
    EXPECT_FALSE(handOverInstall(files, F, [&] { return ++starts > 0; }, error));
    EXPECT_EQ(starts, 0);
    // The start that follows touches nothing of that install.
    EXPECT_EQ(cleanupLeftovers(files, F), UpdateRecovery::kUnverified);
    EXPECT_EQ(files.files[F + "\\Duskveil.exe"], bytesOf("old launcher"));
    EXPECT_EQ(files.files[F + "\\update\\staged\\Duskveil.exe"], bytesOf("new launcheR"));
    EXPECT_FALSE(stagedLauncherMatches(files, F));  // the journal is set aside

    // A journal whose word says "installed" while its launcher still waits
    // staged: the files decide, and the recorded launcher finishes.
    SetUp();
    ASSERT_TRUE(install(&verifier, error)) << error;
    const Bytes open = files.files[journalPath(F)];
    std::string text(open.begin(), open.end());
    // 10 is the length of "state\topen", so only that word is replaced.
    text.replace(text.find("state\topen"), 10, "state\tinstalled");
    files.files[journalPath(F)] = bytesOf(text);
    // The staged launcher and the recorded hashes decide, not the state word.
    EXPECT_TRUE(stagedLauncherMatches(files, F));
    // No journal: nothing to hand over to.
    files.files.erase(journalPath(F));
    EXPECT_FALSE(stagedLauncherMatches(files, F));
}

TEST_F(UpdateInstall, AuthenticationFailuresStopBeforeUnpackingAndLeaveTheInstallationUntouched) {
    const std::string badSignature = "the download's signature does not match this release";
    FakeVerifier otherKey("another key");
    // Each row arranges one fault after SetUp, and names the verifier to use and the exact error
    // expected.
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
        // SetUp comes first because it would undo the arrangement; writes is zeroed so only this
        // install's file creations are counted.
        SetUp();
        files.writes = 0;
        c.arrange(*this);
        std::string error;
        EXPECT_FALSE(install(c.verifier, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        // At most one created file, the download itself; verification fails before anything is
        // unpacked.
        EXPECT_LE(files.writes, 1) << c.what << ": something besides the download was written";
        expectUntouched();
    }
}

TEST_F(UpdateInstall, ArchivesThatAreNotABuildAndBrokenArchives) {
    // Every entry sits under a "duskveil/" folder, so the launcher and game are not at the
    // archive's root.
    serve(pythonZip({{"duskveil/Duskveil.exe", bytesOf("x"), 8}, {"duskveil/bin/dusk_veil.exe", bytesOf("y"), 8}}),
          "v1.0.2");
    std::string error;
    EXPECT_FALSE(install(&verifier, error));
    EXPECT_EQ(error, "the downloaded archive does not look like a Duskveil build");
    expectUntouched();

    // The upper-case names pass the build check, so the ".." entry is what stops this install.
    serve(pythonZip({{"DUSKVEIL.EXE", bytesOf("x"), 8}, {"bin/dusk_veil.exe", bytesOf("y"), 8},
                     {"../escape.txt", bytesOf("z"), 8}}),
          "v1.0.2");
    EXPECT_FALSE(install(&verifier, error));
    EXPECT_EQ(error, "the archive contains an unsafe path: '../escape.txt'");
    expectUntouched();

    // Matching ignores case and accepts backslashes, and both the launcher and the game must be
    // present; one alone or an empty list is not a build.
    EXPECT_TRUE(archiveLooksLikeBuild({"DUSKVEIL.EXE", "Bin\\Dusk_Veil.exe"}));
    EXPECT_FALSE(archiveLooksLikeBuild({"duskveil.exe"}));
    EXPECT_FALSE(archiveLooksLikeBuild({}));
}

TEST_F(UpdateInstall, AFailedReplacePutsThePreviousFilesBack) {
    // A locked file cannot be moved aside, so nothing is replaced and nothing is written to the
    // tree.
    files.locked.insert(F + "\\bin\\dusk_veil.exe");  // the game is running
    std::string error;
    EXPECT_FALSE(install(&verifier, error));
    EXPECT_EQ(error, "could not move C:\\game\\bin\\dusk_veil.exe aside (is the game still running?)");
    expectUntouched();

    // A move that fails after two files were replaced.
    SetUp();
    // new.dll does not exist before the install, but MemoryFiles::move refuses a locked
    // destination. The files already replaced must be put back.
    files.locked.insert(F + "\\bin\\new.dll");
    EXPECT_FALSE(install(&verifier, error));
    EXPECT_EQ(error, "could not install C:\\game\\bin\\new.dll");
    expectUntouched();
}

TEST_F(UpdateInstall, DownloadLimitsAndABuildWithoutAKey) {
    std::string error;
    // Without a verifier, the install stops before any request is made.
    EXPECT_FALSE(install(nullptr, error));
    EXPECT_EQ(error, "updates are off in this build");
    EXPECT_TRUE(http.requested.empty());
    expectUntouched();

    // The announced length alone exceeds the cap, so the download is refused before its body is
    // accepted.
    http.responses[kUrl].lengthOverride = kMaxDownloadBytes + 1;
    EXPECT_FALSE(install(&verifier, error));
    EXPECT_EQ(error, "the download is larger than 512 MiB");
    expectUntouched();

    // A fresh response replaces the oversized one; with status 500, FakeHttp returns the status
    // message and sends no body.
    http.responses[kUrl] = FakeResponse{};
    http.responses[kUrl].status = 500;
    EXPECT_FALSE(install(&verifier, error));
    EXPECT_EQ(error, "server returned HTTP 500");
    expectUntouched();
}

// Builds one leftovers list covering every case that cleanup must treat differently, then checks
// each file's fate.
TEST(UpdateCleanup, TheOlderLaunchersListDeletesOnlyListedOldFilesInsideTheFolderAndNeverTheOnlyCopy) {
    MemoryFiles files;
    std::string ignored;
    files.createFolders(F + "\\update\\staged", ignored);
    files.createFolders(F + "\\bin", ignored);
    files.files[F + "\\update\\staged\\x"] = bytesOf("x");
    files.files[F + "\\a"] = bytesOf("new a");
    files.files[F + "\\a.old"] = bytesOf("listed");
    files.files[F + "\\b.old"] = bytesOf("not listed");
    // Cut off between its two moves: no bin\dusk_veil.exe, only the parked copy.
    files.files[F + "\\bin\\dusk_veil.exe.old"] = bytesOf("the only copy");
    files.files["C:\\outside.old"] = bytesOf("outside");
    files.files[F + "\\launcher.cfg"] = bytesOf("cfg");
    files.files[F + "\\link.old"] = bytesOf("target");
    files.links.insert(F + "\\link.old");
    // A folder link inside the installation is not followed.
    files.createFolders(F + "\\linked", ignored);
    files.folderLinks.insert(F + "\\linked");
    files.files[F + "\\linked\\x"] = bytesOf("x");
    files.files[F + "\\linked\\x.old"] = bytesOf("behind a link");
    // Listed entries include a path leaving the folder, a non-.old file, a file link, an absolute
    // path, a missing file, a parked copy with no current file, and a file behind a folder link.
    files.files[F + "\\" + kLeftoverListName] = bytesOf(
        "a.old\r\n..\\outside.old\r\nlauncher.cfg\r\nlink.old\r\nC:\\outside.old\r\ngone.old\r\n"
        "bin\\dusk_veil.exe.old\r\nlinked\\x.old\r\n");
    // Only a.old is deleted. The game's only copy is moved back to its own name instead of being
    // deleted, and every other entry is left in place.
    EXPECT_EQ(cleanupLeftovers(files, F), UpdateRecovery::kNone);
    EXPECT_FALSE(files.exists(F + "\\a.old"));
    EXPECT_EQ(files.files[F + "\\a"], bytesOf("new a"));
    EXPECT_EQ(files.files[F + "\\bin\\dusk_veil.exe"], bytesOf("the only copy"));
    EXPECT_FALSE(files.exists(F + "\\bin\\dusk_veil.exe.old"));
    EXPECT_TRUE(files.exists(F + "\\b.old"));
    EXPECT_TRUE(files.exists("C:\\outside.old"));
    EXPECT_TRUE(files.exists(F + "\\launcher.cfg"));
    EXPECT_TRUE(files.exists(F + "\\link.old"));
    EXPECT_EQ(files.files[F + "\\linked\\x.old"], bytesOf("behind a link"));
    // The list and the update folder are removed once every listed entry has been dealt with.
    EXPECT_FALSE(files.exists(F + "\\" + kLeftoverListName));
    EXPECT_FALSE(files.anythingUnder(F + "\\update"));

    // One still in use stays listed for the next start.
    files.files[F + "\\c"] = bytesOf("c");
    files.files[F + "\\c.old"] = bytesOf("in use");
    files.files[F + "\\d.old"] = bytesOf("d");
    files.files[F + "\\d"] = bytesOf("d");
    // The locked c.old cannot be deleted, so the rewritten list keeps just that entry for the next
    // start.
    files.locked.insert(F + "\\c.old");
    files.files[F + "\\" + kLeftoverListName] = bytesOf("c.old\r\nd.old\r\n");
    cleanupLeftovers(files, F);
    EXPECT_TRUE(files.exists(F + "\\c.old"));
    EXPECT_FALSE(files.exists(F + "\\d.old"));
    EXPECT_EQ(files.files[F + "\\" + kLeftoverListName], bytesOf("c.old\r\n"));
}

namespace {

// Sends `bytes` zero bytes and no Content-Length.
class ZeroServer : public HttpTransport {
public:
    uint64_t bytes = 0;
    // Always reports a content length of 0, then sends full 65536-byte blocks and a shorter last
    // one. For 100000 bytes that is 65536 then 34464. If the sink refuses a block, the transfer
    // stops with an error.
    bool get(const std::string&, const std::string&, const HttpSink& sink, uint64_t* contentLength,
             std::string& error) override {
        static const std::vector<uint8_t> block(65536, 0);
        if (contentLength) *contentLength = 0;
        for (uint64_t at = 0; at < bytes; at += block.size()) {
            if (!sink(block.data(), size_t(std::min<uint64_t>(block.size(), bytes - at)))) {
                error = "the transfer was stopped";
                return false;
            }
        }
        return true;
    }
};

}  // namespace

TEST(UpdateDownload, TheCapHoldsWhenTheServerSendsNoContentLength) {
    // The tree keeps only the size of a large file.
    dkv::fuzz::InstallTree tree;
    tree.addFile(F + "\\update\\placeholder", "");
    const std::string path = F + "\\update\\download.zip";
    ZeroServer server;
    std::set<uint64_t> totals;
    uint64_t lastDone = 0;
    // No verifier is needed for a bare download. The callback collects every total reported and
    // keeps the last done count.
    UpdateServices services{tree, server, nullptr, [&](const UpdateProgress& p) {
                                totals.insert(p.total);
                                lastDone = p.done;
                            }};
    UpdateProgress progress;
    std::string error;
    // Exactly the cap is accepted; the tree holds only the size, so no real memory is filled.
    server.bytes = kMaxDownloadBytes;
    EXPECT_TRUE(downloadToFile(services, kUrl, path, progress, error)) << error;
    uint64_t size = 0;
    EXPECT_TRUE(tree.fileSize(path, size));
    EXPECT_EQ(size, kMaxDownloadBytes);
    // No total to show: the window keeps its "Downloading" text.
    EXPECT_EQ(totals, std::set<uint64_t>{0});
    EXPECT_EQ(lastDone, kMaxDownloadBytes);

    // One byte over the cap fails with the size error, and the partial file is removed.
    server.bytes = kMaxDownloadBytes + 1;
    EXPECT_FALSE(downloadToFile(services, kUrl, path, progress, error));
    EXPECT_EQ(error, "the download is larger than 512 MiB");
    EXPECT_FALSE(tree.exists(path));
}
