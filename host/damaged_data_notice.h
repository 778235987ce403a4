// The notice of the game program when the game cannot go on because its data
// is damaged: the text shown on screen (the damaged resource and where the
// log is) and the file the log goes to.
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

}  // namespace dkv::host
