/*
 * Parses the --autoplay script into a multimap of key events keyed by tick and replays each tick's
 * events into a GameKeySink. Scripts are read three words at a time. A tick word must fit in int64
 * and a code word in int32, with an optional sign. addScript may be called more than once, and
 * later events of a tick follow earlier ones.
 */
#include "host/autoplay_script.h"

#include <limits>
#include <optional>

namespace dkv::host {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Next run of non-blank characters; empty at the end of the text.
std::string_view nextWord(std::string_view text, size_t& pos) {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    // An empty word comes back only when nothing but blanks remains, which is how the caller
    // detects the end.
    size_t start = pos;
    while (pos < text.size() && !isBlank(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

// A whole word as a decimal number within lo..hi (optional sign).
std::optional<int64_t> parseWholeNumber(std::string_view word, int64_t lo, int64_t hi) {
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        negative = word[i] == '-';
        ++i;
    }
    // A bare sign or an empty word is not a number.
    if (i == word.size()) return std::nullopt;
    // Magnitude in unsigned 64 bits; anything beyond 2^63 is out of range.
    constexpr uint64_t kLimit = uint64_t{1} << 63;
    uint64_t magnitude = 0;
    for (; i < word.size(); ++i) {
        char c = word[i];
        if (c < '0' || c > '9') return std::nullopt;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        // This keeps magnitude * 10 + digit at most 2^63. "9223372036854775808" reaches exactly
        // 2^63, and the next digit is rejected.
        if (magnitude > (kLimit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    int64_t value;
    if (negative) {
        // 2^63 has no positive int64 form, so "-9223372036854775808" maps straight to the minimum
        // instead of being negated.
        value = magnitude == kLimit ? std::numeric_limits<int64_t>::min()
                                    : -static_cast<int64_t>(magnitude);
    } else {
        if (magnitude == kLimit) return std::nullopt;
        value = static_cast<int64_t>(magnitude);
    }
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

}  // namespace

size_t AutoplaySchedule::addScript(std::string_view text) {
    size_t pos = 0;
    size_t added = 0;
    for (;;) {
        std::string_view tickWord = nextWord(text, pos);
        std::string_view token = nextWord(text, pos);
        std::string_view codeWord = nextWord(text, pos);
        // A trailing partial triple, such as "10 +" at the end, is dropped along with everything
        // after it.
        if (tickWord.empty() || token.empty() || codeWord.empty()) break;
        auto tick = parseWholeNumber(tickWord, std::numeric_limits<int64_t>::min(),
                                     std::numeric_limits<int64_t>::max());
        auto code = parseWholeNumber(codeWord, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max());
        // The bad triple's words are already consumed, but nothing after it is read.
        if (!tick || !code) break;
        // A multimap files equal keys after the ones already there.
        events_.emplace(*tick, AutoplayEvent{token == "+", static_cast<int32_t>(*code)});
        ++added;
    }
    return added;
}

void AutoplaySchedule::apply(int64_t tick, GameKeySink& sink) const {
    // A tick with no events gives an empty range and sends nothing. Equal keys come out in
    // insertion order.
    auto [first, last] = events_.equal_range(tick);
    for (auto it = first; it != last; ++it) {
        // Only the exact token "+" presses; "-", "x" or "++" all release.
        if (it->second.press) sink.keyPressed(it->second.code);
        else sink.keyReleased(it->second.code);
    }
}

}  // namespace dkv::host
