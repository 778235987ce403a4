/*
 * Builds the texts shown when the game cannot go on, and the log path that damagedDataMessage and
 * frozenGameMessage both name.
 */
#include "host/damaged_data_notice.h"

namespace dkv::host {

std::u16string damagedDataLogPath(const std::u16string& logOption, const std::u16string& saveFolder) {
    if (!logOption.empty()) return logOption;
    std::u16string path = saveFolder;
    // A separator is added only when the folder lacks one at its end. An empty folder gives the
    // bare file name.
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path += u'\\';
    return path + kDamagedDataLogName;
}

std::string damagedDataMessage(std::string_view faultText, std::string_view logPath) {
    std::string fault(faultText);
    // Only an ASCII lowercase first letter is raised: "file \"1\" is short" becomes "File \"1\" is
    // short". A period is appended after the fault, so faultText needs none of its own.
    if (!fault.empty() && fault[0] >= 'a' && fault[0] <= 'z') fault[0] = static_cast<char>(fault[0] - 'a' + 'A');
    std::string text = "The game cannot go on: its data is damaged.\n";
    text += fault;
    text += ".\nDetails are in the log: ";
    text += logPath;
    text += "\nReplace the game data (the JAR or the data folder) and start the game again.";
    return text;
}

std::string frozenGameMessage(std::string_view exceptionText, std::string_view savePath, std::string_view logPath) {
    std::string text = "The game cannot go on: every frame ends in an error.\n";
    text += exceptionText;
    // An empty savePath drops the whole save sentence.
    if (!savePath.empty()) {
        text += "\nThe level was continued from the save ";
        text += savePath;
        text += ", which is kept as it was.";
    }
    text += "\nDetails are in the log: ";
    text += logPath;
    return text;
}

}  // namespace dkv::host
