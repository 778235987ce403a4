/*
 * Parses ASCII text: trimming, splitting lists, upper-casing and reading integers that saturate.
 * splitList trims through trimText, and leadingIntegerClamped clamps what leadingInteger returns.
 */
#include "host/text_fields.h"

#include <limits>

namespace dkv::host {

namespace {

// Only these four characters are trimmed; vertical tab, form feed and non-ASCII spaces stay.
bool isTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string trimText(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isTrimmed(text[begin])) ++begin;
    while (end > begin && isTrimmed(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::vector<std::string> splitList(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // The <= lets the loop make one last cut after a final separator. "a,,b," gives {"a","b"}, and
    // an empty text gives an empty list.
    while (start <= text.size()) {
        size_t cut = text.find(separator, start);
        if (cut == std::string_view::npos) cut = text.size();
        std::string piece = trimText(text.substr(start, cut - start));
        if (!piece.empty()) pieces.push_back(std::move(piece));
        start = cut + 1;
    }
    return pieces;
}

std::string toUpperText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Leading spaces are not skipped, so " 5" gives 0, and so do a lone sign or a text with no digits.
int64_t leadingInteger(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so that the minimum is reachable.
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        if (saturated) continue;
        // Tests value * 10 - digit >= kMin without overflowing. The test is exact because division
        // truncates, which rounds a negative quotient up. After saturation the remaining digits
        // are read but ignored.
        if (value < (kMin + digit) / 10) {
            saturated = true;
            value = kMin;
            continue;
        }
        value = value * 10 - digit;
    }
    if (negative) return value;
    // A positive value at kMin has saturated, or is 9223372036854775808 exactly; both give the
    // maximum.
    if (value == kMin) return std::numeric_limits<int64_t>::max();
    return -value;
}

// For example, "5000" with 1..1000 gives 1000, and "abc" gives 0 clamped into the range.
int32_t leadingIntegerClamped(std::string_view text, int32_t lo, int32_t hi) {
    int64_t v = leadingInteger(text);
    if (v < lo) return lo;
    if (v > hi) return hi;
    return static_cast<int32_t>(v);
}

}  // namespace dkv::host
