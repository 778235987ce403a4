#include "harness/input_script.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/flow/game_state_numbers.h"

namespace dkv::harness {

namespace {

bool isSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void skipSpace(std::string_view s, size_t& i) noexcept {
    while (i < s.size() && isSpace(s[i])) ++i;
}

// White space, optional sign, at least one digit; wraps like a 32-bit int.
bool readInt(std::string_view s, size_t& i, int32_t& out) noexcept {
    skipSpace(s, i);
    size_t j = i;
    bool negative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
        negative = s[j] == '-';
        ++j;
    }
    if (j >= s.size() || s[j] < '0' || s[j] > '9') return false;
    uint32_t v = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
        v = v * 10u + static_cast<uint32_t>(s[j] - '0');
        ++j;
    }
    out = static_cast<int32_t>(negative ? (~v + 1u) : v);
    i = j;
    return true;
}

bool readWord(std::string_view s, size_t& i, std::string_view& out) noexcept {
    skipSpace(s, i);
    size_t j = i;
    while (j < s.size() && !isSpace(s[j])) ++j;
    if (j == i) return false;
    out = s.substr(i, j - i);
    i = j;
    return true;
}

// The state of a gated press: "m+" the main menu, "N+" state N; -1 for any
// other word.
int32_t gatedPressState(std::string_view op) noexcept {
    if (op == "m+") return GS_MAIN_MENU;
    if (op.size() < 2 || op.size() > 10 || op.back() != '+') return -1;
    int64_t state = 0;
    for (char c : op.substr(0, op.size() - 1)) {
        if (c < '0' || c > '9') return -1;
        state = state * 10 + (c - '0');
    }
    return state <= INT32_MAX ? static_cast<int32_t>(state) : -1;
}

}  // namespace

bool addScriptLine(std::string_view line, InputScript& script) {
    // A NUL byte ends the line's text.
    size_t nul = line.find('\0');
    if (nul != std::string_view::npos) line = line.substr(0, nul);
    size_t i = 0;
    int32_t tick = 0;
    std::string_view op;
    int32_t value = 0;
    if (!readInt(line, i, tick) || !readWord(line, i, op) || !readInt(line, i, value)) return false;
    if (op == "!") {
        script.unlocks.emplace(tick, ScriptUnlockEvent{tick, value});
    } else {
        const int32_t gate = gatedPressState(op);
        const bool pressed = op == "+" || gate >= 0;
        script.keys.emplace(tick, ScriptKeyEvent{tick, pressed, value, gate >= 0 ? gate : ScriptKeyEvent::kInAnyState});
    }
    return true;
}

void parseScript(std::string_view text, InputScript& script) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        addScriptLine(text.substr(start, end - start), script);
        start = end + 1;
    }
}

bool loadScript(const std::string& path, InputScript& script) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    // Line by line: memory is bounded by the longest line, not the file.
    std::string line;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        size_t start = 0;
        for (size_t k = 0; k < n; ++k) {
            if (buf[k] == '\n') {
                line.append(buf + start, k - start);
                addScriptLine(line, script);
                line.clear();
                start = k + 1;
            }
        }
        line.append(buf + start, n - start);
        // Only the first items of a line matter; cap what a huge line keeps.
        if (line.size() > (1u << 20)) line.resize(1u << 20);
    }
    // A read error (a folder given as the file, say) counts as unreadable.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return false;
    if (!line.empty()) addScriptLine(line, script);
    return true;
}

}  // namespace dkv::harness
