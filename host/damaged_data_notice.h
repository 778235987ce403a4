// The notice of the game program when the game cannot go on, because its data
// is damaged or because every frame fails: the text shown on screen (the
// damaged resource or the error, the save the level came from, where the log
// is) and the file the log goes to.
#pragma once

#include <string>
#include <string_view>

namespace dkv::host {

// The log file's name in the save folder when no --log file was given.
inline constexpr char16_t kDamagedDataLogName[] = u"dusk_veil.log";

// The --log file when one was given, else kDamagedDataLogName in the save
// folder (a backslash added between them when the folder has none at its end).
std::u16string damagedDataLogPath(const std::u16string& logOption, const std::u16string& saveFolder);

// The on-screen text, four lines:
//   The game cannot go on: its data is damaged.
//   File "1" is shorter than its stored length.
//   Details are in the log: C:\users\me\AppData\Local\Duskveil\dusk_veil.log
//   Replace the game data (the JAR or the data folder) and start the game again.
// `faultText` is the damaged resource and its problem (its first letter is
// raised), `logPath` UTF-8.
std::string damagedDataMessage(std::string_view faultText, std::string_view logPath);

// The on-screen text when every frame failed with no damaged data noted:
//   The game cannot go on: every frame ends in an error.
//   java.lang.ArrayIndexOutOfBoundsException: 5
//   The level was continued from the save C:\...\kestrel.sav, which is kept as it was.
//   Details are in the log: C:\users\me\AppData\Local\Duskveil\dusk_veil.log
// The save line only when `savePath` is not empty (the level came from the
// save); all texts UTF-8.
std::string frozenGameMessage(std::string_view exceptionText, std::string_view savePath, std::string_view logPath);

}  // namespace dkv::host
