// An update cut off at every step (the process killed, the power gone):
// the install by the running launcher, the new launcher's finish from the
// staged folder and its first start, over an installation in memory that
// stops at a chosen step. Every cut leaves a Duskveil.exe to start, and the
// next start leaves the previous version whole or the new one whole; where
// the previous one remains, a later check still offers the update.
#include <gtest/gtest.h>

#include "fuzz/install_tree.h"
#include "host/sha256.h"
#include "launcher/update_install.h"
#include "update_test_support.h"

using namespace dkv::launcher;
using namespace updatetest;
using dkv::fuzz::InstallTree;

namespace {

const std::string F = "C:\\Games\\Duskveil";
const std::string kUrl = "https://dl.example/v1.0.2/duskveil-1.0.2.zip";

using Contents = std::map<std::string, std::string>;  // file name -> text, folder name -> "<folder>"

void plant(InstallTree& tree) {
    tree.addFile(F + "\\Duskveil.exe", "Duskveil 1.0.1");
    tree.addFile(F + "\\bin\\dusk_veil.exe", "game 1.0.1");
    tree.addFile(F + "\\bin\\runtime.dll", "runtime 1.0.1");
    tree.addFile(F + "\\launcher.cfg", "scale=2\r\n");
}

Contents contents(const InstallTree& tree) {
    Contents c;
    for (const auto& [key, f] : tree.files) c[f.name] = std::string(f.data.begin(), f.data.end());
    for (const std::string& folder : tree.folders) {
        if (InstallTree::under(folder, InstallTree::fold(F))) c[folder] = "<folder>";
    }
    return c;
}

class Update {
public:
    Update() {
        const Bytes zip = pythonZip({{"Duskveil.exe", bytesOf("Duskveil 1.0.2"), 8},
                                     {"bin/dusk_veil.exe", bytesOf("game 1.0.2"), 8},
                                     {"bin/runtime.dll", bytesOf("runtime 1.0.2"), 8},
                                     {"bin/extra.dll", bytesOf("extra 1.0.2"), 0},
                                     {"lang/en/strings.txt", bytesOf("strings 1.0.2"), 8}});
        http.responses[kUrl].body.assign(zip.begin(), zip.end());
        const Bytes sig = fakeSign("key", signedUpdateText("v1.0.2", zip.size(), dkv::sha256Hex(zip)));
        http.responses[kUrl + ".sig"].body.assign(sig.begin(), sig.end());
        release.tag = "v1.0.2";
        release.version = "1.0.2";
        release.downloadUrl = kUrl;
        release.signatureUrl = kUrl + ".sig";
    }

    // The install, the new launcher's finish and its start; throws
    // InstallTree::Cut where the tree cuts it off.
    void run(InstallTree& tree) {
        UpdateServices services{tree, http, &verifier, {}};
        std::string error;
        ASSERT_TRUE(installUpdate(services, F, release, error)) << error;
        ASSERT_EQ(recoverInstall(tree, F, true), UpdateRecovery::kFinished);
        ASSERT_EQ(cleanupLeftovers(tree, F), UpdateRecovery::kNone);
    }

    FakeHttp http;
    FakeVerifier verifier{"key"};
    ReleaseInfo release;
};

// A start after a cut: the installed launcher settles what it can and hands
// the launcher program to the staged launcher, which finishes and starts.
void restart(InstallTree& tree) {
    if (cleanupLeftovers(tree, F) == UpdateRecovery::kLauncherLeft) {
        EXPECT_EQ(recoverInstall(tree, F, true), UpdateRecovery::kFinished);
        EXPECT_EQ(cleanupLeftovers(tree, F), UpdateRecovery::kNone);
    }
}

// Whether the launcher that starts now offers release 1.0.2: its version is
// what its program says.
bool offersTheUpdate(InstallTree& tree) {
    std::vector<uint8_t> program;
    if (!tree.readFile(F + "\\Duskveil.exe", program)) return false;
    const std::string text(program.begin(), program.end());
    return text.rfind("Duskveil ", 0) == 0 && compareVersions(text.substr(9), "1.0.2") < 0;
}

struct Outcome {
    InstallTree tree;
    std::string cutBefore;  // the step that did not happen
};

// The update cut off before step k.
Outcome cutAt(Update& update, int k) {
    Outcome o;
    plant(o.tree);
    o.tree.cutAtStep = k;
    bool cut = false;
    try {
        update.run(o.tree);
    } catch (const InstallTree::Cut&) {
        cut = true;
    }
    EXPECT_TRUE(cut) << "step " << k;
    o.cutBefore = o.tree.stepNames.empty() ? std::string() : o.tree.stepNames.back();
    o.tree.revive();
    return o;
}

// The journal is open and a staged file still waits for its move.
bool stagedFilesWait(InstallTree& tree) {
    InstallJournal journal;
    std::vector<std::string> staged;
    return readJournal(tree, F, journal) == JournalRead::kRead && !journal.installed &&
           tree.listFiles(stagedFolder(F), staged) && !staged.empty();
}

class InstallCutOff : public ::testing::Test {
protected:
    void SetUp() override {
        InstallTree clean;
        plant(clean);
        before = contents(clean);
        update.run(clean);
        after = contents(clean);
        steps = clean.steps;
        for (const std::string& s : clean.stepNames) moves += s.rfind("move ", 0) == 0 ? 1 : 0;
        unflushed = clean.unflushedMoves;
    }
    Update update;
    Contents before, after;
    int steps = 0, moves = 0;
    std::vector<std::string> unflushed;
};

}  // namespace

TEST_F(InstallCutOff, EveryStepLeavesALauncherAndTheNextStartMakesOneSetWhole) {
    ASSERT_EQ(after.at(F + "\\Duskveil.exe"), "Duskveil 1.0.2");
    ASSERT_EQ(after.at(F + "\\bin\\extra.dll"), "extra 1.0.2");
    // Two folders that the release adds, which a roll back removes again.
    ASSERT_EQ(after.at(InstallTree::fold(F + "\\lang\\en")), "<folder>");
    ASSERT_EQ(after.size(), before.size() + 4);
    // Every file the install writes is flushed (closed) before it is moved.
    EXPECT_TRUE(unflushed.empty()) << unflushed.front();
    // The journal, two parkings and four moves in, the launcher's copy and
    // its replacement, the journal closed: far more than one cut per move.
    EXPECT_GE(moves, 9);
    int previous = 0, updated = 0;
    for (int k = 1; k <= steps; ++k) {
        Outcome o = cutAt(update, k);
        SCOPED_TRACE("cut before step " + std::to_string(k) + ": " + o.cutBefore);
        ASSERT_TRUE(o.tree.isRegularFile(F + "\\Duskveil.exe"));
        restart(o.tree);
        const Contents now = contents(o.tree);
        EXPECT_TRUE(now == before || now == after);
        EXPECT_FALSE(o.tree.exists(updateFolder(F)));
        if (now == before) {
            ++previous;
            // A later check offers the update again, and it installs.
            EXPECT_TRUE(offersTheUpdate(o.tree));
            update.run(o.tree);
            EXPECT_EQ(contents(o.tree), after);
        } else {
            ++updated;
            EXPECT_FALSE(offersTheUpdate(o.tree));
        }
    }
    // Cuts before the journal keep the previous version, cuts after it
    // finish the new one.
    EXPECT_GT(previous, 0);
    EXPECT_GT(updated, 0);
}

TEST_F(InstallCutOff, AStagedFileGoneMissingPutsThePreviousSetBack) {
    // What the launchers before the journal did at every start: the work
    // folder deleted, staged files and all.
    int rolledBack = 0;
    for (int k = 1; k <= steps; ++k) {
        Outcome o = cutAt(update, k);
        SCOPED_TRACE("cut before step " + std::to_string(k) + ": " + o.cutBefore);
        const bool waiting = stagedFilesWait(o.tree);
        o.tree.removeTree(stagedFolder(F));
        restart(o.tree);
        const Contents now = contents(o.tree);
        if (waiting) {
            ++rolledBack;
            EXPECT_TRUE(now == before);
        } else {
            EXPECT_TRUE(now == before || now == after);
        }
        EXPECT_FALSE(o.tree.exists(updateFolder(F)));
        EXPECT_FALSE(o.tree.exists(journalPath(F)));
    }
    EXPECT_GT(rolledBack, 5);
}

TEST_F(InstallCutOff, ASecondCutWhileTheNextStartRecoversStillEndsInOneWholeSet) {
    int cases = 0;
    for (int k = 1; k <= steps; ++k) {
        // The steps of the start after cut k (with a lost staged folder too,
        // so that roll backs are cut as well).
        for (const bool stagedLost : {false, true}) {
            Outcome whole = cutAt(update, k);
            if (stagedLost) whole.tree.removeTree(stagedFolder(F));
            const int settled = whole.tree.steps;
            restart(whole.tree);
            for (int j = 1; j <= whole.tree.steps - settled; ++j) {
                Outcome o = cutAt(update, k);
                if (stagedLost) o.tree.removeTree(stagedFolder(F));
                SCOPED_TRACE("cut before step " + std::to_string(k) + ": " + o.cutBefore + (stagedLost ? ", staged lost" : "") +
                             "; the next start cut before its step " + std::to_string(j));
                o.tree.cutAtStep = o.tree.steps + j;
                EXPECT_THROW(restart(o.tree), InstallTree::Cut);
                o.tree.revive();
                ASSERT_TRUE(o.tree.isRegularFile(F + "\\Duskveil.exe"));
                restart(o.tree);
                const Contents now = contents(o.tree);
                EXPECT_TRUE(now == before || now == after);
                EXPECT_FALSE(o.tree.exists(updateFolder(F)));
                EXPECT_FALSE(o.tree.exists(journalPath(F)));
                ++cases;
            }
        }
    }
    EXPECT_GT(cases, steps);
}

TEST_F(InstallCutOff, ADamagedJournalNeverLeadsRecoveryOutsideTheFolderOrToAFileOfTheUser) {
    // The journal of an install cut off before the new launcher's finish,
    // each character replaced by a few that a damaged or crafted journal
    // could hold.
    int k = 1;
    for (; k <= steps; ++k) {
        Outcome o = cutAt(update, k);
        if (o.cutBefore.find("Duskveil.exe -> ") != std::string::npos) break;
    }
    ASSERT_LE(k, steps);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(cutAt(update, k).tree.readFile(journalPath(F), bytes));
    const std::string text(bytes.begin(), bytes.end());
    int read = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        for (const char* with : {"", ".", "\\", ":", "/", "\t", "\r\n", "..\\", "C:\\", "\\\\", "CON\\"}) {
            Outcome o = cutAt(update, k);
            const std::string damaged = text.substr(0, i) + with + text.substr(i + 1);
            InstallTree::File& journal = o.tree.files[InstallTree::fold(journalPath(F))];
            journal.data.assign(damaged.begin(), damaged.end());
            journal.size = damaged.size();
            InstallJournal parsed;
            read += parseJournal(damaged, parsed) ? 1 : 0;
            o.tree.touched.clear();
            if (cleanupLeftovers(o.tree, F) == UpdateRecovery::kLauncherLeft) recoverInstall(o.tree, F, true);
            for (const std::string& p : o.tree.touched) {
                EXPECT_TRUE(InstallTree::under(InstallTree::fold(p), InstallTree::fold(F))) << p << "\n" << damaged;
            }
            EXPECT_TRUE(o.tree.isRegularFile(F + "\\Duskveil.exe")) << damaged;
            EXPECT_TRUE(o.tree.isRegularFile(F + "\\launcher.cfg")) << damaged;
        }
    }
    EXPECT_GT(read, 0);
}

TEST(InstallJournalText, ReadsWhatItWritesAndNothingElse) {
    InstallJournal journal;
    journal.tag = "v1.0.2\r\nstate\tinstalled";  // a tag cannot add lines
    journal.folders = {"lang", "lang\\en"};
    journal.moves = {{"bin\\dusk_veil.exe", "bin\\dusk_veil.exe.old"}, {"lang\\en\\new.txt", ""},
                     {"Duskveil.exe", "Duskveil.exe.old.old"}};
    const std::string text = formatJournal(journal);
    EXPECT_EQ(text, "duskveil-update-journal-1\r\ntag\tv1.0.2  state installed\r\nstate\topen\r\n"
                    "folder\tlang\r\nfolder\tlang\\en\r\n"
                    "move\tbin\\dusk_veil.exe\tbin\\dusk_veil.exe.old\r\nmove\tlang\\en\\new.txt\t\r\n"
                    "move\tDuskveil.exe\tDuskveil.exe.old.old\r\nend\r\n");
    InstallJournal read;
    ASSERT_TRUE(parseJournal(text, read));
    EXPECT_FALSE(read.installed);
    EXPECT_EQ(read.folders, journal.folders);
    ASSERT_EQ(read.moves.size(), 3u);
    EXPECT_EQ(read.moves[1].relative, "lang\\en\\new.txt");
    EXPECT_EQ(read.moves[1].parked, "");
    journal.installed = true;
    ASSERT_TRUE(parseJournal(formatJournal(journal), read));
    EXPECT_TRUE(read.installed);
    const std::string head = "duskveil-update-journal-1\r\ntag\tv1\r\nstate\topen\r\n";
    for (const std::string& bad : {
             head + "move\tbin\\x\t\r\n",                            // no end: cut short
             head + "move\t..\\x\t\r\nend\r\n",                      // outside the folder
             head + "move\tbin/x\t\r\nend\r\n",                      // not as the install writes it
             head + "move\tbin\\x\tbin\\x\r\nend\r\n",               // parked on itself
             head + "move\ta\t\r\nmove\tA\t\r\nend\r\n",             // twice, in another case
             head + "move\ta\tb\r\nmove\tb\t\r\nend\r\n",            // parked on a file of the release
             head + "move\ta\ta.old\r\nmove\ta.old\t\r\nend\r\n",
             head + "move\tC:\\x\t\r\nend\r\n",                      // absolute
             // A parking name other than the file's own with ".old" added:
             // deleting it once the install is whole would lose that file.
             head + "move\tDuskveil.exe\tlauncher.cfg\r\nend\r\n",
             head + "move\tbin\\x\tbin\\x.old.txt\r\nend\r\n",
             head + "move\tbin\\x\tBIN\\X.OLD\r\nend\r\n",
             head + "move\tx\tx.old.old.old.old.old.old.old.old.old\r\nend\r\n",  // more than the install adds
             head + "folder\t..\r\nend\r\n",                         // a folder outside
             head + "folder\tlang\r\nfolder\tLANG\r\nend\r\n",          // twice
             head + "move\ta\t\r\nfolder\tlang\r\nend\r\n",            // folders come first
             head + "folder\tlang\textra\r\nend\r\n",
             std::string("duskveil-update-journal-2\r\ntag\tv1\r\nstate\topen\r\nend\r\n"),
             head + "end\n",
         }) {
        EXPECT_FALSE(parseJournal(bad, read)) << bad;
    }
}

