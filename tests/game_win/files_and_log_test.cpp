// The game program's file helpers and log under Wine: whole reads, writes
// that replace a file through a temporary file, folder trees, the kept log.
#include <gtest/gtest.h>
#include <windows.h>

#include "host/win32/file_system_win32.h"
#include "host/win32/game_log.h"
#include "tests/game_win/game_win_support.h"

using namespace dkv::host;

namespace {

// Writing twice to the same path checks that the second record replaces the first. The test also
// checks that nothing is left under the path plus ".tmp", the name FailedWriteLeavesTheOldFile
// blocks with a folder.
TEST(GameFiles, WriteReplacesFileAndLeavesNoTemporary) {
    const std::u16string dir = gamewin::scratchFolder("files_replace");
    const std::u16string path = joinPath(dir, u"kestrel.sav");
    ASSERT_TRUE(writeFileAtomic(toFilePath(path), std::string_view("old record")));
    // "new" is shorter than "old record", so writing over the old bytes in place would leave "new
    // record". Reading back exactly "new" shows the file was replaced whole.
    ASSERT_TRUE(writeFileAtomic(toFilePath(path), std::string_view("new")));
    EXPECT_EQ(gamewin::readText(path), "new");
    EXPECT_FALSE(pathExists(path + u".tmp"));
    // An empty record still makes an (empty) file.
    ASSERT_TRUE(writeFileAtomic(toFilePath(path), std::string_view()));
    // The buffer starts with 1, 2, 3, so finding it empty after a successful read shows that
    // readWholeFile replaces the buffer's contents rather than adding to them.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_TRUE(readWholeFile(toFilePath(path), bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(GameFiles, FailedWriteLeavesTheOldFile) {
    const std::u16string dir = gamewin::scratchFolder("files_fail");
    const std::u16string path = joinPath(dir, u"settings.ini");
    ASSERT_TRUE(writeFileAtomic(toFilePath(path), std::string_view("width=auto\n")));
    // A folder where the temporary file would go makes the write fail.
    ASSERT_TRUE(CreateDirectoryW(winText(path + u".tmp"), nullptr));
    // The temporary cannot be made where a folder already stands, so the write fails before the
    // real file is touched.
    EXPECT_FALSE(writeFileAtomic(toFilePath(path), std::string_view("width=240\n")));
    EXPECT_EQ(gamewin::readText(path), "width=auto\n");
}

// This is the failure side of the rule in WriteReplacesFileAndLeavesNoTemporary: a read that fails
// keeps the caller's bytes, here 7 and 8.
TEST(GameFiles, MissingFileLeavesTheBufferAsItWas) {
    const std::u16string dir = gamewin::scratchFolder("files_missing");
    std::vector<uint8_t> bytes{7, 8};
    EXPECT_FALSE(readWholeFile(toFilePath(joinPath(dir, u"nothing.bin")), bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{7, 8}));
}

// A save that exists but cannot be read is told from a missing one.
TEST(GameFiles, ReadStatusTellsAMissingFileFromAnUnreadableOne) {
    const std::u16string dir = gamewin::scratchFolder("files_status");
    std::vector<uint8_t> bytes{7, 8};
    EXPECT_EQ(readFileWholeStatus(joinPath(dir, u"nothing.sav"), bytes).outcome, SaveRead::Missing);
    // A path whose folders do not exist also counts as Missing, not as Unreadable.
    EXPECT_EQ(readFileWholeStatus(joinPath(dir, u"no\\such\\folder.sav"), bytes).outcome, SaveRead::Missing);
    // A folder of that name.
    ASSERT_TRUE(CreateDirectoryW(winText(joinPath(dir, u"folder.sav")), nullptr));
    EXPECT_EQ(readFileWholeStatus(joinPath(dir, u"folder.sav"), bytes).outcome, SaveRead::Unreadable);
    // A file another program holds open without sharing.
    const std::u16string held = joinPath(dir, u"kestrel.sav");
    ASSERT_TRUE(writeFileAtomic(toFilePath(held), std::string_view("record")));
    // A share mode of 0 denies any other open while h stays open, so every read of the file fails
    // until CloseHandle.
    HANDLE h = CreateFileW(winText(held), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const SaveReadStatus locked = readFileWholeStatus(held, bytes);
    EXPECT_EQ(locked.outcome, SaveRead::Unreadable);
    EXPECT_EQ(locked.problem, "another program is using it");
    // The plain reader fails on the held file too. Together with the Missing and Unreadable status
    // reads above, it still leaves 7, 8 in the buffer, as the check after CloseHandle shows.
    EXPECT_FALSE(readWholeFile(toFilePath(held), bytes));
    CloseHandle(h);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{7, 8}));
    // Once the handle is closed, the same path reads normally and the bytes are replaced by the
    // record.
    EXPECT_EQ(readFileWholeStatus(held, bytes).outcome, SaveRead::Read);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "record");
}

TEST(GameFiles, CopyAsNewNeverReplacesAFile) {
    const std::u16string dir = gamewin::scratchFolder("files_copy");
    const std::u16string from = joinPath(dir, u"kestrel.sav");
    const std::u16string to = joinPath(dir, u"kestrel.sav.damaged-20260307-090504");
    ASSERT_TRUE(writeFileAtomic(toFilePath(from), std::string_view("damaged")));
    uint32_t error = 0;
    EXPECT_TRUE(copyFileAsNew(from, to, error));
    EXPECT_EQ(gamewin::readText(to), "damaged");
    ASSERT_TRUE(writeFileAtomic(toFilePath(from), std::string_view("other")));
    // The destination already exists from the first copy, so the second copy fails. The error code
    // may be either of two file-exists codes, and the destination keeps "damaged".
    EXPECT_FALSE(copyFileAsNew(from, to, error));
    EXPECT_TRUE(error == kErrorFileExists || error == kErrorAlreadyExists) << error;
    EXPECT_EQ(gamewin::readText(to), "damaged");
}

TEST(GameFiles, FolderTreeCreatesEveryLevel) {
    const std::u16string dir = gamewin::scratchFolder("files_tree");
    const std::u16string deep = dir + u"\\a\\b\\c";
    // One call makes all three levels a, b and c under the scratch folder.
    EXPECT_TRUE(createFolderTree(toFilePath(deep)));
    EXPECT_TRUE(isFolderPath(deep));
    EXPECT_TRUE(folderIsWritable(deep));
    // Under a file no folder can be made.
    const std::u16string blocker = joinPath(dir, u"blocker");
    ASSERT_TRUE(writeFileAtomic(toFilePath(blocker), std::string_view("x")));
    // A path through an existing file cannot become a folder tree, so the call reports failure.
    EXPECT_FALSE(createFolderTree(toFilePath(blocker + u"\\sub")));
}

TEST(GameFiles, ProgramAndSaveFolders) {
    const std::u16string program = programFolder();
    EXPECT_TRUE(isFolderPath(program));
    const std::u16string local = localAppDataFolder();
    ASSERT_FALSE(local.empty());
    // The default save folder is the local application data folder followed by \Duskveil101.
    EXPECT_EQ(defaultSaveFolder(), local + u"\\Duskveil101");
}

TEST(GameLogFile, KeepsTwoThousandLinesAndMusicLinesBeyond) {
    GameLog log;
    for (int i = 1; i <= 2001; ++i) log.log("line " + std::to_string(i));
    log.appendUnlimited("music: after the limit");
    const std::u16string dir = gamewin::scratchFolder("log_limit");
    const std::u16string path = joinPath(dir, u"game.log");
    ASSERT_TRUE(log.writeTo(path));
    const std::vector<std::string> ls = gamewin::lines(gamewin::readText(path));
    ASSERT_EQ(ls.size(), 2001u);
    EXPECT_EQ(ls[1999], "line 2000");
    EXPECT_EQ(ls[2000], "music: after the limit");
    EXPECT_FALSE(gamewin::contains(ls, "line 2001"));
}

// Per-event lines reach only the debugger output: however many there are,
// the game's later lines are still kept.
TEST(GameLogFile, TracedLinesAreNotKept) {
    GameLog log;
    log.log("game data: folder x");
    // 2500 traced lines would overrun the 2000-line limit if they were kept. The exception line
    // after them survives, and lines() holds only the two log() lines.
    for (int i = 0; i < 2500; ++i) log.trace("autoplay: tick " + std::to_string(i) + " release 42");
    log.log("exception: java.lang.NullPointerException");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"game data: folder x", "exception: java.lang.NullPointerException"}));
}

}  // namespace
