/*
 * Keeps the program's log lines in memory and mirrors them to the debugger output. log caps the
 * kept lines, appendUnlimited does not, and trace only mirrors. Every allocation failure is
 * swallowed, so logging never throws into the game. gameLog gives one function-static instance.
 */
#include "host/win32/game_log.h"

#include <windows.h>

#include "host/win32/file_system_win32.h"

namespace dkv::host {

void GameLog::log(const std::string& line) {
    try {
        // Past the cap the line is dropped from the file but still traced.
        if (lines_.size() < kMaxKeptLines) lines_.push_back(line);
    } catch (...) {
        // Out of memory: the line is lost, the game goes on.
    }
    trace(line);
}

void GameLog::trace(const std::string& line) {
    try {
        const std::string debug = "[dkv] " + line + "\n";
        OutputDebugStringA(debug.c_str());
    } catch (...) {
    }
}

void GameLog::appendUnlimited(const std::string& line) {
    try {
        lines_.push_back(line);
    } catch (...) {
    }
}

std::string GameLog::text() const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += '\n';
    }
    return text;
}

// text() is built whole first, then written by writeFileAtomic.
bool GameLog::writeTo(const std::u16string& path) const { return writeFileAtomic(toFilePath(path), text()); }

GameLog& gameLog() {
    static GameLog log;
    return log;
}

}  // namespace dkv::host
