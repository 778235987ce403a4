// The game program's decisions on a save file it cannot use: an unreadable
// save is told from a missing one and is then neither read nor replaced;
// a damaged save is kept under a dated name that no later copy takes.
#include <gtest/gtest.h>

#include "host/save_file_guard.h"

using namespace dkv::host;

TEST(SaveFileGuard, OpenFailuresOtherThanNoSuchFileAreUnreadable) {
    struct Case {
        uint32_t error;
        SaveRead outcome;
        const char* problem;
    };
    const Case cases[] = {
        {2, SaveRead::Missing, ""},                                  // no such file
        {3, SaveRead::Missing, ""},                                  // no such folder
        {32, SaveRead::Unreadable, "another program is using it"},  // opened without sharing
        {33, SaveRead::Unreadable, "another program is using it"},  // locked
        {5, SaveRead::Unreadable, "access is denied"},              // rights, or a folder of that name
        {21, SaveRead::Unreadable, "system error 21"},              // device not ready
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const SaveReadStatus s = saveOpenFailed(c.error);
        EXPECT_EQ(s.outcome, c.outcome);
        EXPECT_EQ(s.problem, c.problem);
    }
    EXPECT_EQ(saveReadFailed(23).outcome, SaveRead::Unreadable);
    EXPECT_EQ(saveReadFailed(23).problem, "a read error (system error 23)");
    EXPECT_EQ(saveTooLarge().outcome, SaveRead::Unreadable);
    EXPECT_EQ(saveTooLarge().problem, "it is 2 GiB or larger");
}

TEST(SaveFileGuard, AnUnreadableSaveIsToldOnceAndThenNeitherReadNorReplaced) {
    SaveFileGuard guard;
    const std::string path = "C:\\users\\me\\AppData\\Local\\Duskveil101\\kestrel.sav";
    EXPECT_EQ(guard.afterRead("kestrel.sav", saveOpenFailed(2), path), "");
    EXPECT_TRUE(guard.allows("kestrel.sav"));
    EXPECT_EQ(guard.afterRead("kestrel.sav", SaveReadStatus{}, path), "");
    EXPECT_TRUE(guard.allows("kestrel.sav"));

    EXPECT_EQ(guard.afterRead("kestrel.sav", saveOpenFailed(32), path),
              "The save file cannot be read (another program is using it):\n"
              "C:\\users\\me\\AppData\\Local\\Duskveil101\\kestrel.sav\n"
              "The game goes on without saving and leaves the file as it is.");
    EXPECT_FALSE(guard.allows("kestrel.sav"));
    EXPECT_TRUE(guard.allows("other.sav"));
    EXPECT_EQ(guard.afterRead("kestrel.sav", saveOpenFailed(32), path), "");  // told once
    EXPECT_FALSE(guard.allows("kestrel.sav"));
}

TEST(SaveFileGuard, ADamagedSaveIsKeptUnderADatedNameOrLeftAlone) {
    const LocalTime t{2026, 3, 7, 9, 5, 4};
    EXPECT_EQ(damagedSaveCopyName("kestrel.sav", t, 1), "kestrel.sav.damaged-20260307-090504");
    EXPECT_EQ(damagedSaveCopyName("kestrel.sav", t, 2), "kestrel.sav.damaged-20260307-090504-2");

    SaveFileGuard guard;
    EXPECT_EQ(guard.afterKeptAside("the current weapon is 5 (0 or 1 expected)",
                                   "D:\\s\\kestrel.sav.damaged-20260307-090504"),
              "The save file is damaged: the current weapon is 5 (0 or 1 expected).\n"
              "It is kept as D:\\s\\kestrel.sav.damaged-20260307-090504\n"
              "The game goes on as with no save.");
    EXPECT_TRUE(guard.allows("kestrel.sav"));  // the copy is kept: a new game may save
    // Without a copy the only one is the file itself: nothing replaces it.
    const std::string failed = guard.afterCopyFailed("kestrel.sav", "the points are -5 (0 or more expected)",
                                                     describeFileError(5));
    EXPECT_EQ(failed,
              "The save file is damaged: the points are -5 (0 or more expected).\n"
              "It cannot be copied aside (access is denied), so it is left as it is\n"
              "and the game goes on without saving.");
    EXPECT_FALSE(guard.allows("kestrel.sav"));
}
