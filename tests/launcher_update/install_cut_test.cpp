// An update cut off at every step (the process killed, the power gone):
// the install by the running launcher, the new launcher's finish from the
// staged folder and its first start, over an installation in memory that
// stops at a chosen step. Every cut leaves a Duskveil.exe to start, and the
// next start leaves the previous version whole or the new one whole; where
// the previous one remains, a later check still offers the update.
#include <gtest/gtest.h>

#include <random>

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
        serveSignedRelease(http, kUrl, "1.0.2",
                           {{"Duskveil.exe", bytesOf("Duskveil 1.0.2"), 8},
                            {"bin/dusk_veil.exe", bytesOf("game 1.0.2"), 8},
                            {"bin/runtime.dll", bytesOf("runtime 1.0.2"), 8},
                            {"bin/extra.dll", bytesOf("extra 1.0.2"), 0},
                            {"lang/en/strings.txt", bytesOf("strings 1.0.2"), 8}},
                           "key", release);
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

namespace {


const std::string kOpen = "duskveil-update-journal-2\r\ntag\tv1.0.2\r\nstate\topen\r\n";
const std::string kInstalled = "duskveil-update-journal-2\r\ntag\tv1.0.2\r\nstate\tinstalled\r\n";
const std::string kFirstOpen = "duskveil-update-journal-1\r\ntag\tv1.0.2\r\nstate\topen\r\n";
const std::string kStaged = F + "\\update\\staged";

}  // namespace

TEST(CraftedJournal, AStartMovesOnlyTheFilesTheJournalNamesAndNeverOneOfThePlayers) {
    struct Case {
        const char* what;
        Contents extra;          // files besides the installation, path -> text
        std::string journal;
        UpdateRecovery recovery; // what the start settles
        Contents changed;        // files that differ afterwards ("" = gone)
        bool handedOver = false;
        const char* link = nullptr;  // a folder that is a link
    };
    const std::string J = journalPath(F), aside = F + "\\update-journal.unchecked.txt";
    const std::vector<Case> cases = {
        {"first format: the player's settings listed as new beside a missing file", {},
         kFirstOpen + "move\tlauncher.cfg\t\r\nmove\tbin\\missing.dll\t\r\nend\r\n", UpdateRecovery::kStuck, {}},
        {"first format: the launcher listed as new beside a missing file", {},
         kFirstOpen + "move\tDuskveil.exe\t\r\nmove\tbin\\missing.dll\t\r\nend\r\n", UpdateRecovery::kStuck, {}},
        {"first format: the player's game file", {},
         kFirstOpen + "move\tgame\\Duskveil.jar\tgame\\Duskveil.jar.old\r\nmove\tbin\\missing.dll\t\r\nend\r\n",
         UpdateRecovery::kStuck, {}},
        {"first format: a save", {}, kFirstOpen + "move\tslot1.sav\t\r\nmove\tbin\\missing.dll\t\r\nend\r\n",
         UpdateRecovery::kStuck, {}},
        {"first format: a staged launcher has no digest to match, so the install is undone",
         {{kStaged + "\\Duskveil.exe", "Duskveil 1.0.2"}},
         kFirstOpen + "move\tDuskveil.exe\tDuskveil.exe.old\r\nend\r\n", UpdateRecovery::kLauncherLeft,
         {{J, ""}, {kStaged + "\\Duskveil.exe", ""}}},
        {"the game program is neither the new one nor the old one", {{kStaged + "\\bin\\dusk_veil.exe", "game 1.0.2"}},
         kOpen + parkLine("bin\\dusk_veil.exe", "game 1.0.2", "game 1.0.0") + newLine("bin\\gone.dll", "gone") +
             "end\r\n",
         UpdateRecovery::kUnverified, {{J, ""}, {aside, "<journal>"}}},
        {"a new file's place holds another file", {},
         kOpen + newLine("bin\\runtime.dll", "runtime 1.0.2") + newLine("bin\\gone.dll", "gone") + "end\r\n",
         UpdateRecovery::kUnverified, {{J, ""}, {aside, "<journal>"}}},
        {"a parking name holds the player's own copy", {{F + "\\bin\\dusk_veil.exe.old", "the player's backup"}},
         kInstalled + parkLine("bin\\dusk_veil.exe", "game 1.0.1", "game 1.0.0") + "end\r\n",
         UpdateRecovery::kUnverified, {{J, ""}, {aside, "<journal>"}}},
        {"a staged launcher that is not the recorded one", {{kStaged + "\\Duskveil.exe", "another program"}},
         kOpen + parkLine("Duskveil.exe", "Duskveil 1.0.2", "Duskveil 1.0.1") + "end\r\n",
         UpdateRecovery::kUnverified, {{J, ""}, {aside, "<journal>"}}},
        {"a path through a folder link", {{F + "\\lang\\x.txt", "behind the link"}},
         kOpen + newLine("lang\\x.txt", "behind the link") + newLine("bin\\gone.dll", "gone") + "end\r\n",
         UpdateRecovery::kUnverified, {{J, ""}, {aside, "<journal>"}}, false, "lang"},
        {"the recorded staged launcher waits: the start hands over", {{kStaged + "\\Duskveil.exe", "Duskveil 1.0.2"}},
         kOpen + parkLine("Duskveil.exe", "Duskveil 1.0.2", "Duskveil 1.0.1") + "end\r\n",
         UpdateRecovery::kLauncherLeft, {}, true},
        {"a staged file gone missing: the parked file goes back",
         {{F + "\\bin\\dusk_veil.exe", "game 1.0.2"}, {F + "\\bin\\dusk_veil.exe.old", "game 1.0.1"}},
         kOpen + parkLine("bin\\dusk_veil.exe", "game 1.0.2", "game 1.0.1") + newLine("bin\\gone.dll", "gone") +
             "end\r\n",
         UpdateRecovery::kRolledBack,
         {{J, ""}, {F + "\\bin\\dusk_veil.exe", "game 1.0.1"}, {F + "\\bin\\dusk_veil.exe.old", ""}}},
        {"marked whole: the parked copies that match go",
         {{F + "\\bin\\dusk_veil.exe", "game 1.0.2"}, {F + "\\bin\\dusk_veil.exe.old", "game 1.0.1"}},
         kInstalled + parkLine("bin\\dusk_veil.exe", "game 1.0.2", "game 1.0.1") + "end\r\n",
         UpdateRecovery::kFinished, {{J, ""}, {F + "\\bin\\dusk_veil.exe.old", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallTree tree;
        plant(tree);
        tree.addFile(F + "\\game\\Duskveil.jar", "the player's game file");
        tree.addFile(F + "\\settings.ini", "[keys]");
        tree.addFile(F + "\\slot1.sav", "progress");
        for (const auto& [path, text] : c.extra) tree.addFile(path, text);
        if (c.link) tree.links.insert(InstallTree::fold(F + "\\" + c.link));
        tree.addFile(journalPath(F), c.journal);
        Contents expected = contents(tree);
        for (const auto& [path, text] : c.changed) {
            if (text.empty()) expected.erase(path);
            else expected[path] = text == "<journal>" ? c.journal : text;
        }
        // A closed journal takes the work folder with it.
        if (c.changed.count(journalPath(F)) && !c.changed.count(aside)) {
            std::erase_if(expected, [](const auto& e) { return InstallTree::under(InstallTree::fold(e.first), InstallTree::fold(updateFolder(F))) || e.first == InstallTree::fold(updateFolder(F)); });
        }
        int starts = 0;
        EXPECT_EQ(cleanupLeftovers(tree, F), c.recovery);
        if (c.recovery == UpdateRecovery::kLauncherLeft) {
            std::string error;
            EXPECT_EQ(handOverInstall(tree, F, [&] { return ++starts > 0; }, error), c.handedOver) << error;
        }
        EXPECT_EQ(starts, c.handedOver ? 1 : 0);
        EXPECT_EQ(contents(tree), expected);
        for (const char* mine : {"\\Duskveil.exe", "\\launcher.cfg", "\\game\\Duskveil.jar", "\\settings.ini",
                                 "\\slot1.sav"}) {
            EXPECT_TRUE(tree.isRegularFile(F + mine)) << mine;
        }
        // The next start finds nothing more to do, or the same launcher waiting.
        const UpdateRecovery next = cleanupLeftovers(tree, F);
        EXPECT_TRUE(next == UpdateRecovery::kNone || next == c.recovery) << int(next);
    }
}

TEST(CraftedJournal, WellFormedRandomJournalsNeverLoseAFileOfThePlayersNorTheLauncher) {
    // Journals of either format over names of the installation, the
    // player's among them, with staged copies and stamps drawn from a few
    // contents (the real ones included); the start settles each, hands over
    // when it may, and the handed-over launcher finishes.
    const std::vector<std::string> names = {"Duskveil.exe", "launcher.cfg",     "game\\Duskveil.jar", "settings.ini",
                                            "bin\\settings.ini", "slot1.sav", "bin\\dusk_veil.exe", "bin\\runtime.dll",
                                            "bin\\missing.dll", "lang\\x.txt"};
    const std::vector<std::string> texts = {"Duskveil 1.0.1", "game 1.0.1", "runtime 1.0.1", "scale=2\r\n",
                                            "the player's game file", "new", "Duskveil 1.0.2"};
    const std::map<std::string, std::string> mine = {{"launcher.cfg", "scale=2\r\n"},
                                                     {"game\\Duskveil.jar", "the player's game file"},
                                                     {"settings.ini", "[keys]"},
                                                     {"bin\\settings.ini", "[bin keys]"},
                                                     {"slot1.sav", "progress"}};
    std::mt19937 random(56);
    const auto pick = [&](size_t n) { return size_t(random() % n); };
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        InstallTree tree;
        plant(tree);
        for (const auto& [name, text] : mine) tree.addFile(F + "\\" + name, text);
        const bool stamped = pick(2) == 0;
        std::string journal = stamped ? kOpen : kFirstOpen;
        if (pick(4) == 0) journal.replace(journal.find("open"), 4, "installed");
        const size_t lines = 1 + pick(3);
        for (size_t i = 0; i < lines; ++i) {
            const std::string rel = names[pick(names.size())];
            const bool parks = pick(2) == 0;
            if (pick(2) == 0) tree.addFile(kStaged + "\\" + rel, texts[pick(texts.size())]);
            if (parks && pick(2) == 0) tree.addFile(F + "\\" + rel + ".old", texts[pick(texts.size())]);
            if (!stamped) {
                journal += "move\t" + rel + "\t" + (parks ? rel + ".old" : "") + "\r\n";
            } else {
                const std::string fresh = texts[pick(texts.size())], old = texts[pick(texts.size())];
                journal += parks ? parkLine(rel, fresh, old) : newLine(rel, fresh);
            }
        }
        journal += "end\r\n";
        InstallJournal parsed;
        read += parseJournal(journal, parsed) ? 1 : 0;
        tree.addFile(journalPath(F), journal);
        const bool launcherStarts = pick(2) == 0;
        if (cleanupLeftovers(tree, F) == UpdateRecovery::kLauncherLeft) {
            std::string error;
            if (handOverInstall(tree, F, [&] { return launcherStarts; }, error)) recoverInstall(tree, F, true);
        }
        SCOPED_TRACE(journal);
        ASSERT_TRUE(tree.isRegularFile(F + "\\Duskveil.exe"));
        for (const auto& [name, text] : mine) {
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(tree.readFile(F + "\\" + name, bytes)) << name;
            ASSERT_EQ(std::string(bytes.begin(), bytes.end()), text) << name;
        }
        for (const std::string& p : tree.touched) {
            ASSERT_TRUE(InstallTree::under(InstallTree::fold(p), InstallTree::fold(F))) << p;
        }
    }
    EXPECT_GT(read, 300);  // the table reaches the settling, not only the parser
}

TEST(InstallJournalText, ReadsWhatItWritesAndNothingElse) {
    const std::string x = "2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881";  // "x"
    InstallJournal journal;
    journal.tag = "v1.0.2\r\nstate\tinstalled";  // a tag cannot add lines
    journal.folders = {"lang", "lang\\en"};
    journal.moves = {{"bin\\dusk_veil.exe", "bin\\dusk_veil.exe.old", {1, x}, {10, x}},
                     {"lang\\en\\new.txt", "", {0, x}, {}},
                     {"Duskveil.exe", "Duskveil.exe.old.old", {123456789012, x}, {1, x}}};
    const std::string text = formatJournal(journal);
    EXPECT_EQ(text, "duskveil-update-journal-2\r\ntag\tv1.0.2  state installed\r\nstate\topen\r\n"
                    "folder\tlang\r\nfolder\tlang\\en\r\n"
                    "move\tbin\\dusk_veil.exe\t1\t" + x + "\tbin\\dusk_veil.exe.old\t10\t" + x + "\r\n"
                    "move\tlang\\en\\new.txt\t0\t" + x + "\t\t\t\r\n"
                    "move\tDuskveil.exe\t123456789012\t" + x + "\tDuskveil.exe.old.old\t1\t" + x + "\r\n"
                    "end\r\n");
    InstallJournal read;
    ASSERT_TRUE(parseJournal(text, read));
    EXPECT_TRUE(read.stamped);
    EXPECT_FALSE(read.installed);
    EXPECT_EQ(read.folders, journal.folders);
    ASSERT_EQ(read.moves.size(), 3u);
    EXPECT_EQ(read.moves[1].relative, "lang\\en\\new.txt");
    EXPECT_EQ(read.moves[1].parked, "");
    EXPECT_EQ(read.moves[2].newFile.size, 123456789012u);
    EXPECT_EQ(read.moves[0].oldFile.size, 10u);
    journal.installed = true;
    ASSERT_TRUE(parseJournal(formatJournal(journal), read));
    EXPECT_TRUE(read.installed);
    // The first format, as the launchers before this one write it.
    const std::string first = "duskveil-update-journal-1\r\ntag\tv1\r\nstate\topen\r\n"
                              "move\tbin\\x.dll\tbin\\x.dll.old\r\nmove\tDuskveil.exe\tDuskveil.exe.old\r\nend\r\n";
    ASSERT_TRUE(parseJournal(first, read));
    EXPECT_FALSE(read.stamped);
    ASSERT_EQ(read.moves.size(), 2u);
    EXPECT_EQ(read.moves[0].parked, "bin\\x.dll.old");
    EXPECT_EQ(formatJournal(read), first);

    const std::string head = "duskveil-update-journal-1\r\ntag\tv1\r\nstate\topen\r\n";
    const std::string head2 = "duskveil-update-journal-2\r\ntag\tv1\r\nstate\topen\r\n";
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
             std::string("duskveil-update-journal-3\r\ntag\tv1\r\nstate\topen\r\nend\r\n"),
             head + "end\n",
             // The player's files, in either format: never moved by a journal.
             head + "move\tlauncher.cfg\t\r\nend\r\n",
             head + "move\tLauncher.CFG\tLauncher.CFG.old\r\nend\r\n",
             head + "move\tgame\\Duskveil.jar\t\r\nend\r\n",
             head + "folder\tgame\r\nend\r\n",
             head + "move\tsettings.ini\t\r\nend\r\n",
             head + "move\tbin\\settings.ini\t\r\nend\r\n",
             head + "move\tsaves\\slot1.sav\t\r\nend\r\n",
             head2 + "move\tlauncher.cfg\t1\t" + x + "\t\t\t\r\nend\r\n",
             // The install's own names and short-name forms.
             head + "move\tupdate-journal.txt\t\r\nend\r\n",
             head + "move\tupdate\\staged\\x\t\r\nend\r\n",
             head + "move\tUPDATE~1.TXT\t\r\nend\r\n",
             head + "move\tbin\\DUSK_V~1.EXE\t\r\nend\r\n",
             // The launcher program as a new file: taking it back would
             // leave no launcher.
             head + "move\tDuskveil.exe\t\r\nend\r\n",
             head2 + "move\tduskveil.exe\t1\t" + x + "\t\t\t\r\nend\r\n",
             // Stamps: missing, malformed, or given for a file that parks nothing.
             head2 + "move\tbin\\x\t\r\nend\r\n",
             head2 + "move\tbin\\x\t1\t" + x.substr(1) + "\t\t\t\r\nend\r\n",
             head2 + "move\tbin\\x\t01\t" + x + "\t\t\t\r\nend\r\n",
             head2 + "move\tbin\\x\t-1\t" + x + "\t\t\t\r\nend\r\n",
             head2 + "move\tbin\\x\t1\t" + std::string(64, 'A') + "\t\t\t\r\nend\r\n",
             head2 + "move\tbin\\x\t1\t" + x + "\t\t1\t" + x + "\r\nend\r\n",
             head2 + "move\tbin\\x\t1\t" + x + "\tbin\\x.old\t\t\r\nend\r\n",
             head2 + "move\tbin\\x\t99999999999999999999\t" + x + "\t\t\t\r\nend\r\n",
         }) {
        EXPECT_FALSE(parseJournal(bad, read)) << bad;
    }
}
