// Update journals settled on a real folder of this machine, where folders
// and symbolic links are what the file system makes of them and a folder
// moves like a file: crafted journals of either format, installs cut at
// every step with their journal then damaged, and random journals over
// names that include folders, a folder link and the player's other files.
// Whatever a journal says, the player's files, the launcher and anything
// behind a link stay; what cannot be settled is left where it is and told.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "disk_files.h"
#include "host/sha256.h"
#include "launcher/update_install.h"
#include "tests/launcher_win/stepped_files.h"
#include "update_test_support.h"

using namespace dkv::launcher;
using namespace updatetest;
namespace fs = std::filesystem;

namespace {

using Tree = std::map<std::string, std::string>;  // relative path ('/') -> text, "<folder>" or "<link to ...>"

const std::string kDamagedCopy = "saves/kestrel.sav.damaged-20261201-101010";

// The player's files and what is behind the folder link: never changed.
const Tree kPlayers = {{"launcher.cfg", "scale=2\r\n"},
                       {"settings.ini", "[keys]"},
                       {"bin/settings.ini", "[bin keys]"},
                       {"saves/kestrel.sav", "progress"},
                       {kDamagedCopy, "a damaged save kept for the player"},
                       {"game/Duskveil.jar", "the player's game file"}};

// A file with its folders (nothing when a file is in the way of a folder).
void put(const std::string& folder, const std::string& relative, const std::string& text) {
    // When the folders cannot be made, for example because a file already sits where a folder is
    // needed, the write is skipped instead of failing. The random test relies on this when names
    // such as "bin" become files.
    const fs::path p = fs::path(folder) / relative;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (!ec) writeDiskFile(p.string(), bytesOf(text));
}

// An installation of release 1.0.1 with the player's files, and a folder
// link "music" to a folder outside it; returns that outside folder.
std::string plant(const std::string& F, const std::string& name) {
    // scratchDir is called again under the same name at the start of each round, and every round
    // then plants again, so each case starts from the same installation and link.
    const std::string outside = scratchDir(name + "-outside");
    put(outside, "theme.mid", "the player's music");
    put(F, "Duskveil.exe", "Duskveil 1.0.1");
    put(F, "bin/dusk_veil.exe", "game 1.0.1");
    put(F, "bin/runtime.dll", "runtime 1.0.1");
    for (const auto& [rel, text] : kPlayers) put(F, rel, text);
    // The link points outside F. Any change made through it would show in the outside folder's
    // tree, which expectNothingOfThePlayersLost compares against its single file.
    fs::create_directory_symlink(outside, fs::path(F) / "music");
    return outside;
}

// Checks that every entry of kPlayers is present with its exact text, "music" is still a link, the
// outside folder holds only theme.mid, and the launcher still exists as a regular file.
void expectNothingOfThePlayersLost(const std::string& F, const std::string& outside) {
    const Tree now = diskTree(F);
    for (const auto& [rel, text] : kPlayers) {
        const auto it = now.find(rel);
        EXPECT_TRUE(it != now.end() && it->second == text) << rel;
    }
    EXPECT_TRUE(fs::is_symlink(fs::path(F) / "music"));
    EXPECT_EQ(diskTree(outside), (Tree{{"theme.mid", "the player's music"}}));
    EXPECT_TRUE(fs::is_regular_file(fs::path(F) / "Duskveil.exe"));
}

// Builds a line of the first journal format: tab-separated "move", the path and the parking name,
// ended by CRLF. An empty parking name is used here for a file listed as new.
std::string firstLine(const std::string& relative, const std::string& parked) {
    return "move\t" + relative + "\t" + parked + "\r\n";
}

// Second-format headers carry the tag and a state of open or installed. The first format is this
// same header shape under its own first line. Every crafted journal closes with kEnd.
const std::string kOpen = "duskveil-update-journal-2\r\ntag\tv1.0.2\r\nstate\topen\r\n";
const std::string kInstalled = "duskveil-update-journal-2\r\ntag\tv1.0.2\r\nstate\tinstalled\r\n";
const std::string kFirstOpen = "duskveil-update-journal-1\r\ntag\tv1.0.2\r\nstate\topen\r\n";
const std::string kEnd = "end\r\n";

const std::string kUrl = "https://dl.example/v1.0.2/duskveil-1.0.2.zip";

// Serves a signed 1.0.2 whose bin/extra.dll has no 1.0.1 counterpart, so an install both replaces
// planted files and adds one.
struct Release {
    Release() {
        serveSignedRelease(http, kUrl, "1.0.2",
                           {{"Duskveil.exe", bytesOf("Duskveil 1.0.2"), 8},
                            {"bin/dusk_veil.exe", bytesOf("game 1.0.2"), 8},
                            {"bin/runtime.dll", bytesOf("runtime 1.0.2"), 8},
                            {"bin/extra.dll", bytesOf("extra 1.0.2"), 0}},
                           "key", info);
    }
    // Takes the file layer as a parameter, so the same release can be installed over plain
    // DiskFiles or through the stepped wrapper that counts or cuts steps.
    bool install(UpdateFiles& files, const std::string& F, std::string& error) {
        UpdateServices services{files, http, &verifier, {}};
        return installUpdate(services, F, info, error);
    }
    FakeHttp http;
    FakeVerifier verifier{"key"};
    ReleaseInfo info;
};

// Thrown from a step callback to abort an install part-way and leave the disk as that step found
// it.
struct CutHere {};

}  // namespace

TEST(JournalOnDisk, AStartMovesOnlyRegularFilesProvenTheInstallsAndTellsWhatItCannotSettle) {
    struct Case {
        const char* what;
        Tree extra;  // files planted besides the installation ("" = removed, "<link>" = a folder link outside)
        std::string journal;
        UpdateRecovery recovery;
        Tree changed;  // afterwards ("" = gone, "<journal>" = the journal's text)
        std::vector<std::string> told;  // what the notice names ({} = no notice)
        bool launcherRuns = false;      // Duskveil.exe cannot be replaced, as while it runs
    };
    // A journal that cannot be settled is moved to the aside name with its text unchanged. That is
    // why those cases expect J gone and the aside file holding "<journal>".
    const std::string J = "update-journal.txt", aside = "update-journal.unchecked.txt";
    // The first six cases are first-format journals naming a folder, a folder link, a link as
    // parking name, a folder at a staged path, or the kept damaged save. The next three decide by
    // the files themselves. Then come a roll back blocked by the running launcher and leftovers
    // from older launchers.
    const std::vector<Case> cases = {
        {"first format: a folder of saves listed as new beside a missing file", {},
         kFirstOpen + firstLine("saves", "") + firstLine("bin\\missing.dll", "") + kEnd, UpdateRecovery::kUnverified,
         {{J, ""}, {aside, "<journal>"}}, {aside, "bin\\missing.dll"}},
        {"first format: the folder of the game program listed as new", {},
         kFirstOpen + firstLine("bin", "") + firstLine("bin\\missing.dll", "") + kEnd, UpdateRecovery::kUnverified,
         {{J, ""}, {aside, "<journal>"}}, {aside}},
        {"first format: a folder link listed as new", {},
         kFirstOpen + firstLine("music", "") + firstLine("bin\\missing.dll", "") + kEnd, UpdateRecovery::kUnverified,
         {{J, ""}, {aside, "<journal>"}}, {aside}},
        {"first format: a parking name that is a folder link", {{"bin/dusk_veil.exe.old", "<link>"}},
         kFirstOpen + firstLine("bin\\dusk_veil.exe", "bin\\dusk_veil.exe.old") + firstLine("bin\\missing.dll", "") +
             kEnd,
         UpdateRecovery::kUnverified, {{J, ""}, {aside, "<journal>"}}, {aside}},
        {"first format: a staged path that is a folder", {{"update/staged/bin/runtime.dll/x", "staged"}},
         kFirstOpen + firstLine("bin\\runtime.dll", "bin\\runtime.dll.old") + kEnd, UpdateRecovery::kUnverified,
         {{J, ""}, {aside, "<journal>"}}, {aside}},
        {"first format: a kept copy of a damaged save is the player's", {},
         kFirstOpen + firstLine("saves\\kestrel.sav.damaged-20261201-101010", "") +
             firstLine("bin\\missing.dll", "") + kEnd,
         UpdateRecovery::kStuck, {}, {}},
        {"the files decide: marked installed while the game program still waits staged",
         {{"bin/dusk_veil.exe", ""}, {"bin/dusk_veil.exe.old", "game 1.0.1"},
          {"update/staged/bin/dusk_veil.exe", "game 1.0.2"}},
         kInstalled + parkLine("bin\\dusk_veil.exe", "game 1.0.2", "game 1.0.1") + kEnd, UpdateRecovery::kFinished,
         {{J, ""}, {"bin/dusk_veil.exe", "game 1.0.2"}, {"bin/dusk_veil.exe.old", ""}, {"update", ""},
          {"update/staged", ""}, {"update/staged/bin", ""}, {"update/staged/bin/dusk_veil.exe", ""}},
         {}},
        {"the files decide: marked open while every new file is in place, a parked copy already gone",
         {{"bin/dusk_veil.exe", "game 1.0.2"}, {"bin/extra.dll", "extra 1.0.2"}},
         kOpen + parkLine("bin\\dusk_veil.exe", "game 1.0.2", "game 1.0.1") + newLine("bin\\extra.dll", "extra 1.0.2") +
             kEnd,
         UpdateRecovery::kFinished, {{J, ""}}, {}},
        {"neither set can be made whole: a new file missing and a previous one gone",
         {{"bin/dusk_veil.exe", "game 1.0.2"}},
         kOpen + parkLine("bin\\dusk_veil.exe", "game 1.0.2", "game 1.0.1") + newLine("bin\\gone.dll", "gone") + kEnd,
         UpdateRecovery::kUnverified, {{J, ""}, {aside, "<journal>"}}, {aside, "bin\\gone.dll"}},
        {"a roll back that cannot put the running launcher back",
         {{"Duskveil.exe", "Duskveil 1.0.2"}, {"Duskveil.exe.old", "Duskveil 1.0.1"},
          {"bin/dusk_veil.exe", "game 1.0.2"}, {"bin/dusk_veil.exe.old", "game 1.0.1"}},
         kOpen + parkLine("bin\\dusk_veil.exe", "game 1.0.2", "game 1.0.1") + newLine("bin\\gone.dll", "gone") +
             parkLine("Duskveil.exe", "Duskveil 1.0.2", "Duskveil 1.0.1") + kEnd,
         UpdateRecovery::kStuck, {{"bin/dusk_veil.exe", "game 1.0.1"}, {"bin/dusk_veil.exe.old", ""}},
         {"Missing: bin\\gone.dll; could not be put back: Duskveil.exe (its previous version is Duskveil.exe.old)",
          "Restore the missing file, or install the release again"},
         true},
        {"older launchers' leftovers: only the install's own parked files go",
         {{"update-leftovers.txt", "saves\\kestrel.sav.old\r\ngame\\Duskveil.jar.old\r\n"
                                   "saves\\kestrel.sav.damaged-20261201-101010.old\r\nbin\\runtime.dll.old\r\n"},
          {"saves/kestrel.sav.old", "an older save"}, {"game/Duskveil.jar.old", "an older game file"},
          {"saves/kestrel.sav.damaged-20261201-101010.old", "mine"}, {"bin/runtime.dll.old", "runtime 1.0.0"}},
         "", UpdateRecovery::kNone, {{"update-leftovers.txt", ""}, {"bin/runtime.dll.old", ""}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh F with the installation, the "music" link and a separate linked
        // folder. That folder is used only when a case plants a "<link>" parking name.
        const std::string F = scratchDir("journal-on-disk");
        const std::string outside = plant(F, "journal-on-disk");
        const std::string linked = scratchDir("journal-on-disk-linked");
        put(linked, "keep.txt", "behind the parking link");
        for (const auto& [rel, text] : c.extra) {
            // Extra entries follow the Case convention: "" removes a planted file, "<link>" makes
            // a folder link to linked, and any other text writes a file.
            if (text.empty()) fs::remove(fs::path(F) / rel);
            else if (text == "<link>") fs::create_directory_symlink(linked, fs::path(F) / rel);
            else put(F, rel, text);
        }
        // The leftovers case has no journal at all, so nothing is written under J.
        if (!c.journal.empty()) put(F, J, c.journal);
        // Expected is the tree just before cleanup with c.changed applied. For example, in the
        // first case J is erased and the aside entry gets the journal text, which means the
        // journal was only moved.
        Tree expected = diskTree(F);
        for (const auto& [rel, text] : c.changed) {
            if (text.empty()) expected.erase(rel);
            else expected[rel] = text == "<journal>" ? c.journal : text;
        }
        DiskFiles files;
        // Marks the launcher's own path as in use so DiskFiles cannot replace it. Only the roll
        // back case sets this.
        if (c.launcherRuns) files.inUse.push_back(F + "\\Duskveil.exe");
        std::string notice;
        EXPECT_EQ(cleanupLeftovers(files, F, &notice), c.recovery);
        EXPECT_EQ(diskTree(F), expected);
        expectNothingOfThePlayersLost(F, outside);
        EXPECT_EQ(diskTree(linked), (Tree{{"keep.txt", "behind the parking link"}}));
        // A notice must appear exactly when the case names something to tell, and each named word
        // must occur somewhere in it as a substring.
        EXPECT_EQ(notice.empty(), c.told.empty()) << notice;
        for (const std::string& word : c.told) EXPECT_NE(notice.find(word), std::string::npos) << notice;
        // Every later start finds the same and tells it again, and Update
        // says the same instead of starting an install it cannot make.
        std::string again;
        // A second start over the settled folder must change nothing more. For cases with a
        // notice, it must return the same recovery with an identical notice.
        const UpdateRecovery next = cleanupLeftovers(files, F, &again);
        if (!c.told.empty()) {
            EXPECT_EQ(next, c.recovery);
            EXPECT_EQ(again, notice);
            Release release;
            std::string error;
            // With an unsettled journal still reported, an install must refuse before touching
            // anything, using the notice as its error text. The tree check below confirms it wrote
            // nothing.
            EXPECT_FALSE(release.install(files, F, error));
            EXPECT_EQ(error, notice);
        }
        EXPECT_EQ(diskTree(F), expected);
    }
}

TEST(JournalOnDisk, AnInstallCutAndItsJournalDamagedKeepsTheUpdatesCopiesAndSaysWhatIsMissing) {
    Release release;
    // First installs once through a counting wrapper with no callback, to learn how many file
    // steps a full install takes. Every cut below is taken from that count.
    const std::string F = scratchDir("cut-on-disk");
    int steps = 0;
    {
        plant(F, "cut-on-disk");
        DiskFiles disk;
        launchertest::SteppedFiles counting(disk, {});
        std::string error;
        ASSERT_TRUE(release.install(counting, F, error)) << error;
        steps = counting.steps();
    }
    const std::vector<std::string> releaseFiles = {"Duskveil.exe", "bin\\dusk_veil.exe", "bin\\runtime.dll",
                                                   "bin\\extra.dll"};
    int damaged = 0, gameMissing = 0;
    // For each k the install is rebuilt from scratch and the callback throws before step k. The
    // result is every partly done state the install can leave behind.
    for (int k = 1; k <= steps; ++k) {
        SCOPED_TRACE("cut before step " + std::to_string(k));
        scratchDir("cut-on-disk");
        const std::string outside = plant(F, "cut-on-disk");
        DiskFiles disk;
        launchertest::SteppedFiles cutting(disk, [k](int step, const std::string&) {
            if (step == k) throw CutHere{};
        });
        std::string error;
        try {
            release.install(cutting, F, error);
        } catch (const CutHere&) {
        }
        const fs::path journal = fs::path(F) / "update-journal.txt";
        // Cuts that leave no journal, before it is written or after it is removed, have nothing to
        // damage and are skipped.
        if (!fs::is_regular_file(journal)) continue;
        // One character of the game program's new digest damaged.
        std::string text;
        {
            const Bytes bytes = readDiskFile(journal.string());
            text.assign(bytes.begin(), bytes.end());
        }
        const size_t line = text.find("move\tbin\\dusk_veil.exe\t");
        if (line == std::string::npos) continue;
        // The searched prefix is 23 characters: "move", tab, the 17-character path, tab. The next
        // tab found after it closes the following field, and one past it is the first character of
        // the digest.
        const size_t digest = text.find('\t', line + 23) + 1;
        // Flipping between '0' and '1' makes the character always differ from what it was: '0'
        // becomes '1', anything else becomes '0'.
        text[digest] = text[digest] == '0' ? '1' : '0';
        writeDiskFile(journal.string(), bytesOf(text));
        ++damaged;
        // Counts cuts where the game program had already been moved away, so the notice must name
        // it as missing.
        const bool missing = !fs::exists(fs::path(F) / "bin" / "dusk_veil.exe");
        gameMissing += missing ? 1 : 0;
        // Three starts in a row must each give kUnverified and name the aside file. Every release
        // file must stay either at its place or as its staged copy, so nothing of the update is
        // thrown away.
        for (int start = 0; start < 3; ++start) {
            std::string notice;
            EXPECT_EQ(cleanupLeftovers(disk, F, &notice), UpdateRecovery::kUnverified);
            EXPECT_NE(notice.find("update-journal.unchecked.txt"), std::string::npos) << notice;
            if (missing) {
                EXPECT_NE(notice.find("bin\\dusk_veil.exe"), std::string::npos) << notice;
            }
            // Each release file is at its place or its copy is kept.
            for (const std::string& rel : releaseFiles) {
                EXPECT_TRUE(disk.isRegularFile(joinPath(F, rel)) || disk.isRegularFile(joinPath(stagedFolder(F), rel)))
                    << rel;
            }
            expectNothingOfThePlayersLost(F, outside);
        }
        // The player restores the game program and sets the journal aside
        // for good: the next start is quiet and the work folder goes.
        if (missing) fs::copy_file(fs::path(F) / "update/staged/bin/dusk_veil.exe", fs::path(F) / "bin/dusk_veil.exe");
        fs::remove(fs::path(F) / "update-journal.unchecked.txt");
        std::string notice;
        cleanupLeftovers(disk, F, &notice);
        EXPECT_EQ(notice, "");
        EXPECT_FALSE(fs::exists(fs::path(F) / "update"));
        EXPECT_TRUE(fs::is_regular_file(fs::path(F) / "bin/dusk_veil.exe"));
    }
    // Guards that the loop really reached damaged journals at several cuts, including at least one
    // cut with the game program missing, rather than skipping all of them.
    EXPECT_GT(damaged, 3);
    EXPECT_GT(gameMissing, 0);
}

TEST(JournalOnDisk, RandomJournalsOverFoldersLinksAndThePlayersFilesLoseNothingOfThePlayers) {
    // Names of the installation, folders, the folder link and the player's
    // other files among them (the parser refuses some, which is part of
    // the table).
    const std::vector<std::string> names = {"Duskveil.exe",      "bin\\dusk_veil.exe", "bin\\runtime.dll",
                                            "bin\\missing.dll",  "bin",                "saves",
                                            "music",             "lang\\x.txt",        "bin\\settings.ini",
                                            "saves\\kestrel.sav.damaged-20261201-101010", "saves\\old.txt"};
    const std::vector<std::string> texts = {"Duskveil 1.0.1", "game 1.0.1", "runtime 1.0.1", "new", "Duskveil 1.0.2"};
    // A fixed seed gives the same 600 journals on every run, so a failure can be reproduced.
    std::mt19937 random(62);
    const auto pick = [&](size_t n) { return size_t(random() % n); };
    int read = 0;
    const std::string F = scratchDir("random-on-disk");
    for (int round = 0; round < 600; ++round) {
        scratchDir("random-on-disk");
        const std::string outside = plant(F, "random-on-disk");
        const std::string staged = F + "/update/staged/";
        // Half the rounds use the second format, a quarter of those marked installed. A quarter of
        // the first-format journals also get their state rewritten from open to installed.
        const bool stamped = pick(2) == 0;
        std::string journal = stamped ? (pick(4) == 0 ? kInstalled : kOpen) : kFirstOpen;
        if (!stamped && pick(4) == 0) journal.replace(journal.find("open"), 4, "installed");
        const size_t lines = 1 + pick(3);
        for (size_t i = 0; i < lines; ++i) {
            const std::string rel = names[pick(names.size())];
            std::string disk = rel;
            std::replace(disk.begin(), disk.end(), '\\', '/');
            const bool parks = pick(2) == 0;
            // A staged copy and a parked ".old" are each planted about half the time, and never
            // over something already there. A later line for the same name therefore keeps the
            // first planted text.
            if (pick(2) == 0 && !fs::exists(staged + disk)) put(staged, disk, texts[pick(texts.size())]);
            if (parks && pick(2) == 0 && !fs::exists(F + "/" + disk + ".old")) {
                put(F, disk + ".old", texts[pick(texts.size())]);
            }
            // First-format lines park into name + ".old" or list the name as new. Second-format
            // lines take random new and old texts, whose digests may not match what is on disk.
            if (!stamped) {
                journal += firstLine(rel, parks ? rel + ".old" : "");
            } else {
                const std::string fresh = texts[pick(texts.size())], old = texts[pick(texts.size())];
                journal += parks ? parkLine(rel, fresh, old) : newLine(rel, fresh);
            }
        }
        journal += kEnd;
        InstallJournal parsed;
        // Counts journals the parser accepts. The check after the loop demands more than 150 of
        // them, so the table exercises the settling and not just rejection.
        read += parseJournal(journal, parsed) ? 1 : 0;
        put(F, "update-journal.txt", journal);
        DiskFiles files;
        const bool launcherStarts = pick(2) == 0;
        // When cleanup reports kLauncherLeft, the hand-over is tried, and its callback reports at
        // random whether the launcher starts. Recovery runs only if the hand-over succeeds.
        if (cleanupLeftovers(files, F) == UpdateRecovery::kLauncherLeft) {
            std::string error;
            if (handOverInstall(files, F, [&] { return launcherStarts; }, error)) recoverInstall(files, F, true);
        }
        SCOPED_TRACE(journal);
        expectNothingOfThePlayersLost(F, outside);
        // Stops at the first failing round, so one fault does not repeat across the remaining
        // rounds.
        ASSERT_FALSE(HasFailure());
    }
    EXPECT_GT(read, 150);  // the table reaches the settling, not only the parser
}
