// The game program's log: lines kept for the --log file (at most 2000 from
// the game and the host; the music thread's lines are always kept) and sent
// to the debugger output. The host's per-event lines (each automatic width
// change, each --autoplay event) go to the debugger output only, so that they
// never push the game's own lines out of the file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dkv::host {

class GameLog {
public:
    static constexpr size_t kMaxKeptLines = 2000;

    // Keeps the line while fewer than 2000 are kept; always sends
    // "[dkv] " + line to the debugger output.
    void log(const std::string& line);
    // Sends "[dkv] " + line to the debugger output only (per-event lines).
    void trace(const std::string& line);
    // Keeps the line whatever the count (the music thread's lines).
    void appendUnlimited(const std::string& line);

    const std::vector<std::string>& lines() const { return lines_; }
    // Every kept line followed by "\n".
    std::string text() const;
    // Writes text() to the file (temporary file moved over it).
    bool writeTo(const std::u16string& path) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

// The program's one log.
GameLog& gameLog();

}  // namespace dkv::host
