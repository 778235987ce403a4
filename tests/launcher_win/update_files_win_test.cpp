// The update's Win32 file operations where Windows itself decides: a
// read-only file is replaced, a refused move says whether the file is in use
// or access is denied, and a folder link on a journal's path is not
// followed; then the finish of an install whose launcher program is marked
// read-only.
#include <gtest/gtest.h>

#include "host/atomic_file.h"
#include "host/sha256.h"
#include "host/utf8.h"
#include "launcher/update_install.h"
#include "launcher/win32/launcher_update_win.h"
#include "launcher_win_support.h"

using namespace dkv::launcher;

namespace {

// Ors the read-only bit into the file's present attributes, so any other attribute it has is kept,
// and reports whether SetFileAttributesW succeeded.
bool markReadOnly(const std::string& path) {
    const std::wstring p = launchertest::w(path);
    return SetFileAttributesW(p.c_str(), GetFileAttributesW(p.c_str()) | FILE_ATTRIBUTE_READONLY) != 0;
}

// A path whose attributes cannot be read counts as not read-only, so a missing file gives false
// here too.
bool readOnly(const std::string& path) {
    const DWORD a = GetFileAttributesW(launchertest::w(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

// Wine makes no link of its own (CreateSymbolicLinkW does nothing), but
// shows a link of the file system as one: made with ln, started as a Unix
// program.
bool unixFolderLink(const std::string& link, const std::string& target) {
    // The target comes before the link name, as ln -s takes them, and each is quoted so paths with
    // spaces stay one argument; CreateProcessW gets the command through a non-const pointer
    // because it may write into that buffer, and on Windows char16_t and wchar_t are both 16 bits.
    std::u16string command = u"ln -s \"" + dkv::utf8ToWide(target) + u"\" \"" + dkv::utf8ToWide(link) + u"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // A failure to start the program returns false, and the callers skip their test on it.
    if (!CreateProcessW(L"Z:\\bin\\ln", reinterpret_cast<wchar_t*>(command.data()), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process)) {
        return false;
    }
    // The wait is capped at ten seconds and ln's exit code is never read: whether the link is
    // visible through its Windows path decides the result.
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Sleep(200);
    // The link is named in the '/' form under the build folder, so it is turned into a Windows
    // path before its attributes are looked up.
    return GetFileAttributesW(launchertest::w(launchertest::winPath(link)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The size and the SHA-256 hex digest joined by a tab, as each stamp in a second-format journal is
// written; stampOf("gone") gives "4", a tab, then the digest of those four bytes.
std::string stampOf(const std::string& text) {
    return std::to_string(text.size()) + "\t" + dkv::sha256Hex(std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

// Moving with allowCopy false onto a read-only file must still succeed and leave the new contents
// under the old name.
TEST(UpdateFilesOnDisk, AReadOnlyFileIsReplacedAndARefusalSaysWhy) {
    const std::string dir = launchertest::scratch("update-files");
    Win32UpdateFiles files;
    launchertest::writeText(dir + "\\new.txt", "new");
    launchertest::writeText(dir + "\\old.txt", "old");
    ASSERT_TRUE(markReadOnly(dir + "\\old.txt"));
    EXPECT_TRUE(files.move(dir + "\\new.txt", dir + "\\old.txt", false));
    EXPECT_EQ(launchertest::readText(dir + "\\old.txt"), "new");

    struct Case {
        const char* what;
        FileFault fault;
    };
    // Two refusals that should be told apart: a target held open with no sharing gives kInUse, and
    // a folder standing at the target's name gives kDenied.
    for (const Case& c : {Case{"open in another program", FileFault::kInUse},
                          Case{"a folder in the way", FileFault::kDenied}}) {
        launchertest::writeText(dir + "\\from.txt", "from");
        const std::string target = dir + "\\target";
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.fault == FileFault::kInUse) {
            launchertest::writeText(target, "held");
            // Share mode 0 lets no other open of the file through, including the one the move
            // makes.
            held = CreateFileW(launchertest::w(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        } else {
            ASSERT_TRUE(CreateDirectoryW(launchertest::w(target).c_str(), nullptr));
        }
        EXPECT_FALSE(files.move(dir + "\\from.txt", target, false)) << c.what;
        EXPECT_EQ(files.lastMoveFault(), c.fault) << c.what;
        // A refused move must leave its source where it was and unchanged.
        EXPECT_EQ(launchertest::readText(dir + "\\from.txt"), "from") << c.what;
        // The handle is closed before removeTree, so the held file can be deleted and the next
        // case finds no target in the way.
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        files.removeTree(target);
    }
}

// A file is read whole up to the one bound of whole-file reads; one byte
// more is refused unread (sparse: nothing is written). Folders are made with
// their parents, and a file in the way is refused with the system's word.
TEST(UpdateFilesOnDisk, ReadsHaveTheSharedBoundAndFoldersTheSharedMaker) {
    const std::string dir = launchertest::scratch("update-files-bounds");
    Win32UpdateFiles files;
    const std::string big = dir + "\\big.bin";
    launchertest::writeText(big, "x");
    HANDLE f = CreateFileW(launchertest::w(big).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    // One byte over the bound: moving the file pointer and calling SetEndOfFile lengthen the file
    // without writing its bytes.
    size.QuadPart = LONGLONG(dkv::host::kMaxWholeFileBytes) + 1;
    SetFilePointerEx(f, size, nullptr, FILE_BEGIN);
    SetEndOfFile(f);
    CloseHandle(f);
    // The vector starts non-empty to show that a refused read leaves it cleared rather than
    // holding earlier data.
    std::vector<uint8_t> bytes = {1, 2, 3};
    EXPECT_FALSE(files.readFile(big, bytes));
    EXPECT_TRUE(bytes.empty());
    launchertest::writeText(dir + "\\small.bin", "abc");
    // The same vector is read into again, so a success must replace its contents, not add to them.
    ASSERT_TRUE(files.readFile(dir + "\\small.bin", bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>({'a', 'b', 'c'}));

    std::string systemText;
    EXPECT_TRUE(files.createFolders(dir + "\\a\\b\\c", systemText));
    EXPECT_TRUE(files.exists(dir + "\\a\\b\\c"));
    // small.bin is a file, so no folder d can be made under it, and the call must fill systemText
    // with the system's message.
    EXPECT_FALSE(files.createFolders(dir + "\\small.bin\\d", systemText));
    EXPECT_FALSE(systemText.empty());
}

TEST(UpdateFilesOnDisk, AReadOnlyLauncherProgramIsReplacedByTheFinish) {
    const std::string F = launchertest::scratch("read-only-launcher");
    const std::string staged = F + "\\update\\staged";
    Win32UpdateFiles files;
    std::string ignored;
    ASSERT_TRUE(files.createFolders(staged + "\\bin", ignored));
    ASSERT_TRUE(files.createFolders(F + "\\bin", ignored));
    // Every file but the launcher program in place, as the install leaves it.
    launchertest::writeText(F + "\\Duskveil.exe", "Duskveil 1.0.1");
    launchertest::writeText(F + "\\bin\\dusk_veil.exe", "game 1.0.2");
    launchertest::writeText(F + "\\bin\\dusk_veil.exe.old", "game 1.0.1");
    launchertest::writeText(staged + "\\Duskveil.exe", "Duskveil 1.0.2");
    // Second-format move lines hold the path, the new file's stamp, the parking name and the old
    // file's stamp; the game program has already been moved in and parked, while the launcher
    // program still waits in the staged folder.
    launchertest::writeText(F + "\\update-journal.txt",
                            "duskveil-update-journal-2\r\ntag\tv1.0.2\r\nstate\topen\r\n"
                            "move\tbin\\dusk_veil.exe\t" + stampOf("game 1.0.2") + "\tbin\\dusk_veil.exe.old\t" +
                                stampOf("game 1.0.1") + "\r\nmove\tDuskveil.exe\t" + stampOf("Duskveil 1.0.2") +
                                "\tDuskveil.exe.old\t" + stampOf("Duskveil 1.0.1") + "\r\nend\r\n");
    // Both files the finish has to deal with are marked read-only: the launcher program it
    // replaces and the parked game program it removes.
    ASSERT_TRUE(markReadOnly(F + "\\Duskveil.exe"));
    ASSERT_TRUE(markReadOnly(F + "\\bin\\dusk_veil.exe.old"));
    int pauses = 0;
    std::string message;
    // The callback only counts how often it is called; the test expects a finish that never calls
    // it and leaves the message empty.
    EXPECT_EQ(finishStagedInstall(files, F, 3, [&] { ++pauses; }, message), UpdateRecovery::kFinished);
    EXPECT_EQ(message, "");
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(launchertest::readText(F + "\\Duskveil.exe"), "Duskveil 1.0.2");
    // The new launcher program must not carry over the read-only bit of the file it replaced.
    EXPECT_FALSE(readOnly(F + "\\Duskveil.exe"));
    EXPECT_FALSE(launchertest::exists(F + "\\Duskveil.exe.old"));
    EXPECT_FALSE(launchertest::exists(F + "\\bin\\dusk_veil.exe.old"));
    EXPECT_FALSE(launchertest::exists(F + "\\update-journal.txt"));
    EXPECT_FALSE(launchertest::exists(F + "\\update"));
}

TEST(UpdateFilesOnDisk, AJournalPathThroughAFolderLinkIsNotFollowed) {
    const std::string F = launchertest::scratch("journal-link");
    const std::string elsewhere = launchertest::scratch("journal-link-target");
    launchertest::writeText(elsewhere + "\\x.txt", "behind the link");
    launchertest::writeText(F + "\\Duskveil.exe", "Duskveil 1.0.1");
    // The link helpers take '/' paths, so the scratch folders are named again in that form under
    // the build folder.
    const std::string scratchRoot = std::string(DKV_BINARY_DIR) + "/launcher-win-scratch/";
    if (!unixFolderLink(scratchRoot + "journal-link/lang", scratchRoot + "journal-link-target")) {
        GTEST_SKIP() << "no folder link could be made here";
    }
    Win32UpdateFiles files;
    // isLink must be true for the link itself and false for the real folder it points to.
    ASSERT_TRUE(files.isLink(F + "\\lang"));
    EXPECT_FALSE(files.isLink(elsewhere));
    // Both entries have empty parking names and stamps, so they list new files: one reached
    // through the link and one, bin\gone.dll, that does not exist.
    const std::string journal = "duskveil-update-journal-2\r\ntag\tv1.0.2\r\nstate\topen\r\n"
                                "move\tlang\\x.txt\t" + stampOf("behind the link") + "\t\t\t\r\n"
                                "move\tbin\\gone.dll\t" + stampOf("gone") + "\t\t\t\r\nend\r\n";
    launchertest::writeText(F + "\\update-journal.txt", journal);
    // Recovery refuses to act through the link: the file behind it stays, and the journal is set
    // aside under the unchecked name with its text unchanged.
    EXPECT_EQ(cleanupLeftovers(files, F), UpdateRecovery::kUnverified);
    EXPECT_EQ(launchertest::readText(elsewhere + "\\x.txt"), "behind the link");
    EXPECT_EQ(launchertest::readText(F + "\\update-journal.unchecked.txt"), journal);
    EXPECT_FALSE(launchertest::exists(F + "\\update-journal.txt"));
    RemoveDirectoryW(launchertest::w(F + "\\lang").c_str());
}

TEST(UpdateFilesOnDisk, AStartSettlesACraftedJournalWithoutHandingOverAndSaysWhy) {
    const std::string aside = "update-journal.unchecked.txt";
    // Each case gives the journal, the notice the first start must show, and whether the journal
    // is set aside rather than the install undone.
    const struct {
        const char* what;
        std::string journal;
        std::string notice;
        bool setAside;
    } cases[] = {
        // The staged launcher is not the one the journal recorded.
        {"a foreign staged launcher",
         "duskveil-update-journal-2\r\ntag\tv1.0.2\r\nstate\topen\r\nmove\tDuskveil.exe\t" + stampOf("Duskveil 1.0.2") +
             "\tDuskveil.exe.old\t" + stampOf("Duskveil 1.0.1") + "\r\nend\r\n",
         uncheckedUpdateNotice(""), true},
        // The first format records no digest: the install is undone instead.
        {"a journal of the first format",
         "duskveil-update-journal-1\r\ntag\tv1.0.2\r\nstate\topen\r\nmove\tDuskveil.exe\tDuskveil.exe.old\r\nend\r\n",
         "The earlier update could not be finished: the new launcher could not be started; the previous version "
         "was put back.",
         false},
    };
    for (const auto& c : cases) {
        const std::string F = launchertest::scratch("crafted-start");
        Win32UpdateFiles files;
        std::string ignored;
        ASSERT_TRUE(files.createFolders(F + "\\update\\staged", ignored));
        launchertest::writeText(F + "\\Duskveil.exe", "Duskveil 1.0.1");
        launchertest::writeText(F + "\\launcher.cfg", "scale=2\r\n");
        // The staged launcher's contents differ from the stamp the second-format journal records
        // for it, which is what the first case turns on.
        launchertest::writeText(F + "\\update\\staged\\Duskveil.exe", "another program");
        launchertest::writeText(F + "\\update-journal.txt", c.journal);
        std::u16string notice;
        // settleEarlierUpdate returns false in every case, and the notice says why.
        EXPECT_FALSE(settleEarlierUpdate(F, notice)) << c.what;
        EXPECT_EQ(dkv::wideToUtf8(notice), c.notice) << c.what;
        // Whatever the outcome, the installed launcher program and the settings file stay as they
        // were.
        EXPECT_EQ(launchertest::readText(F + "\\Duskveil.exe"), "Duskveil 1.0.1") << c.what;
        EXPECT_EQ(launchertest::readText(F + "\\launcher.cfg"), "scale=2\r\n") << c.what;
        EXPECT_FALSE(launchertest::exists(F + "\\update-journal.txt")) << c.what;
        EXPECT_EQ(launchertest::exists(F + "\\" + aside), c.setAside) << c.what;
        // Set aside, the work folder stays as it was; undone, it goes.
        EXPECT_EQ(launchertest::exists(F + "\\update\\staged\\Duskveil.exe"), c.setAside) << c.what;
        // The second start: a journal set aside is told again and its work
        // folder kept; an undone install leaves nothing to say.
        EXPECT_FALSE(settleEarlierUpdate(F, notice)) << c.what;
        EXPECT_EQ(dkv::wideToUtf8(notice), c.setAside ? c.notice : std::string()) << c.what;
        EXPECT_EQ(launchertest::exists(F + "\\update\\staged\\Duskveil.exe"), c.setAside) << c.what;
        // Once the player has removed the journal set aside, the start is
        // quiet and the work folder goes.
        files.removeFile(F + "\\" + aside);
        EXPECT_FALSE(settleEarlierUpdate(F, notice)) << c.what;
        EXPECT_EQ(notice, u"") << c.what;
        // Nothing is left to report, so the whole update folder is gone and not just staged.
        EXPECT_FALSE(launchertest::exists(F + "\\update")) << c.what;
    }
}

TEST(UpdateFilesOnDisk, AJournalOfTheFirstFormatNamingAFolderOrAFolderLinkMovesNothing) {
    const std::string scratchRoot = std::string(DKV_BINARY_DIR) + "/launcher-win-scratch/";
    // Every journal ends with a new file that does not exist, so recovery cannot verify and its
    // notice must name bin\missing.dll.
    const std::string missing = "move\tbin\\missing.dll\t\r\nend\r\n";
    const std::string head = "duskveil-update-journal-1\r\ntag\tv1.0.2\r\nstate\topen\r\n";
    const struct {
        const char* what;
        std::string journal;
    } cases[] = {
        {"a folder of saves listed as new", head + "move\tsaves\t\r\n" + missing},
        {"the game program's folder listed as new", head + "move\tbin\t\r\n" + missing},
        {"a folder link listed as new", head + "move\tmusic\t\r\n" + missing},
        {"a folder link as the parking name", head + "move\tbin\\dusk_veil.exe\tbin\\dusk_veil.exe.old\r\n" + missing},
    };
    for (const auto& c : cases) {
        const std::string F = launchertest::scratch("first-format-folder");
        const std::string outside = launchertest::scratch("first-format-folder-outside");
        Win32UpdateFiles files;
        std::string ignored;
        ASSERT_TRUE(files.createFolders(F + "\\bin", ignored) && files.createFolders(F + "\\saves", ignored));
        launchertest::writeText(outside + "\\theme.mid", "the player's music");
        launchertest::writeText(F + "\\Duskveil.exe", "Duskveil 1.0.1");
        launchertest::writeText(F + "\\bin\\dusk_veil.exe", "game 1.0.1");
        launchertest::writeText(F + "\\bin\\settings.ini", "[keys]");
        launchertest::writeText(F + "\\saves\\kestrel.sav", "progress");
        // Both links are made in every case: music, listed as new in one case, and
        // bin\dusk_veil.exe.old, which is the parking name in another; both point to the folder
        // holding the player's music.
        if (!unixFolderLink(scratchRoot + "first-format-folder/music", scratchRoot + "first-format-folder-outside") ||
            !unixFolderLink(scratchRoot + "first-format-folder/bin/dusk_veil.exe.old",
                            scratchRoot + "first-format-folder-outside")) {
            GTEST_SKIP() << "no folder link could be made here";
        }
        launchertest::writeText(F + "\\update-journal.txt", c.journal);
        std::string notice;
        // Whichever entry names a folder or a link, the result is kUnverified, and the checks
        // below show that no folder, link or file behind one was moved or deleted.
        EXPECT_EQ(cleanupLeftovers(files, F, &notice), UpdateRecovery::kUnverified) << c.what;
        EXPECT_NE(notice.find("bin\\missing.dll"), std::string::npos) << c.what << ": " << notice;
        EXPECT_EQ(launchertest::readText(F + "\\saves\\kestrel.sav"), "progress") << c.what;
        EXPECT_EQ(launchertest::readText(F + "\\bin\\settings.ini"), "[keys]") << c.what;
        EXPECT_EQ(launchertest::readText(F + "\\bin\\dusk_veil.exe"), "game 1.0.1") << c.what;
        EXPECT_TRUE(files.isLink(F + "\\music")) << c.what;
        EXPECT_EQ(launchertest::readText(outside + "\\theme.mid"), "the player's music") << c.what;
        EXPECT_EQ(launchertest::readText(F + "\\update-journal.unchecked.txt"), c.journal) << c.what;
        // The links are removed at the end of each case, before the next case makes them again.
        RemoveDirectoryW(launchertest::w(F + "\\music").c_str());
        RemoveDirectoryW(launchertest::w(F + "\\bin\\dusk_veil.exe.old").c_str());
    }
}

TEST(UpdateFilesOnDisk, ARollBackThatCannotPutTheRunningLauncherBackSaysWhatIsMissingAndWhatToDo) {
    const std::string F = launchertest::scratch("stuck-roll-back");
    Win32UpdateFiles files;
    std::string ignored;
    ASSERT_TRUE(files.createFolders(F + "\\bin", ignored));
    // The finisher replaced the launcher and was cut before marking the
    // journal installed; then a new file of the release went missing.
    launchertest::writeText(F + "\\Duskveil.exe", "Duskveil 1.0.2");
    launchertest::writeText(F + "\\Duskveil.exe.old", "Duskveil 1.0.1");
    launchertest::writeText(F + "\\bin\\dusk_veil.exe", "game 1.0.2");
    launchertest::writeText(F + "\\bin\\dusk_veil.exe.old", "game 1.0.1");
    // Three moves: the game program, moved in and parked; bin\gone.dll, a new file with no parking
    // name that is now missing; and the launcher program, already replaced, with its previous
    // version parked as Duskveil.exe.old.
    const std::string journal = "duskveil-update-journal-2\r\ntag\tv1.0.2\r\nstate\topen\r\n"
                                "move\tbin\\dusk_veil.exe\t" + stampOf("game 1.0.2") + "\tbin\\dusk_veil.exe.old\t" +
                                stampOf("game 1.0.1") + "\r\nmove\tbin\\gone.dll\t" + stampOf("gone") +
                                "\t\t\t\r\nmove\tDuskveil.exe\t" + stampOf("Duskveil 1.0.2") +
                                "\tDuskveil.exe.old\t" + stampOf("Duskveil 1.0.1") + "\r\nend\r\n";
    launchertest::writeText(F + "\\update-journal.txt", journal);
    // The launcher runs: its program cannot be replaced.
    HANDLE running = CreateFileW(launchertest::w(F + "\\Duskveil.exe").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(running, INVALID_HANDLE_VALUE);
    // Two starts in a row must give the same report, so the first leaves nothing that changes what
    // the second finds or says.
    for (int start = 0; start < 2; ++start) {
        std::u16string notice;
        EXPECT_FALSE(settleEarlierUpdate(F, notice));
        const std::string text = dkv::wideToUtf8(notice);
        EXPECT_NE(text.find("Missing: bin\\gone.dll; could not be put back"), std::string::npos) << text;
        EXPECT_NE(text.find("could not be put back: Duskveil.exe (its previous version is Duskveil.exe.old)"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("Restore the missing file, or install the release again"), std::string::npos) << text;
        // The others are back; the journal stays for a start that can finish.
        EXPECT_EQ(launchertest::readText(F + "\\bin\\dusk_veil.exe"), "game 1.0.1");
        EXPECT_EQ(launchertest::readText(F + "\\Duskveil.exe.old"), "Duskveil 1.0.1");
        EXPECT_EQ(launchertest::readText(F + "\\update-journal.txt"), journal);
    }
    CloseHandle(running);
}
