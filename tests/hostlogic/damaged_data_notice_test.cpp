// The game program's notice when the game cannot go on because its data is
// damaged or every frame fails: its text, the log file it names, and how it
// shares the message line with timed messages.
#include <gtest/gtest.h>

#include "host/damaged_data_notice.h"
#include "host/function_keys.h"

using namespace dkv::host;

TEST(DamagedDataNotice, NamesTheResourceAndTheLog) {
    EXPECT_EQ(damagedDataMessage("file \"1\" is shorter than its stored length", "Z:\\tmp\\game.log"),
              "The game cannot go on: its data is damaged.\n"
              "File \"1\" is shorter than its stored length.\n"
              "Details are in the log: Z:\\tmp\\game.log\n"
              "Replace the game data (the JAR or the data folder) and start the game again.");
    const std::string sheet = damagedDataMessage("sheet 33 in file \"2\" is absent", "C:\\d\\dusk_veil.log");
    EXPECT_NE(sheet.find("\nSheet 33 in file \"2\" is absent.\n"), std::string::npos) << sheet;
}

TEST(DamagedDataNotice, FrozenGameNamesTheErrorTheSaveWhenThereIsOneAndTheLog) {
    EXPECT_EQ(frozenGameMessage("java.lang.ArrayIndexOutOfBoundsException: 5", "C:\\s\\kestrel.sav", "C:\\s\\dusk_veil.log"),
              "The game cannot go on: every frame ends in an error.\n"
              "java.lang.ArrayIndexOutOfBoundsException: 5\n"
              "The level was continued from the save C:\\s\\kestrel.sav, which is kept as it was.\n"
              "Details are in the log: C:\\s\\dusk_veil.log");
    EXPECT_EQ(frozenGameMessage("java.lang.NullPointerException", "", "Z:\\run.log"),
              "The game cannot go on: every frame ends in an error.\n"
              "java.lang.NullPointerException\n"
              "Details are in the log: Z:\\run.log");
}

TEST(DamagedDataNotice, LogIsTheLogOptionElseTheSaveFolder) {
    EXPECT_EQ(damagedDataLogPath(u"Z:\\x\\run.log", u"C:\\users\\me\\AppData\\Local\\Duskveil"), u"Z:\\x\\run.log");
    EXPECT_EQ(damagedDataLogPath(u"", u"C:\\users\\me\\AppData\\Local\\Duskveil"),
              u"C:\\users\\me\\AppData\\Local\\Duskveil\\dusk_veil.log");
    EXPECT_EQ(damagedDataLogPath(u"", u"D:\\saves\\"), u"D:\\saves\\dusk_veil.log");
}

TEST(DamagedDataNotice, StandingMessageShowsWheneverNoTimedOneDoes) {
    OnScreenMessage m;
    m.standing = "The game cannot go on";
    EXPECT_EQ(overlayText(m, 1.0, false, 0), "The game cannot go on");
    showControlsHelp(m, 1.0);  // F1 still shows the help for its time
    EXPECT_EQ(overlayText(m, 2.0, false, 0), controlsHelpText());
    EXPECT_EQ(overlayText(m, 9.0, true, 20.0), "The game cannot go on   20 fps");
}
