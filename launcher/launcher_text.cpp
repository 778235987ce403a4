/*
 * Builds the launcher's UTF-16 display strings: shortened paths, byte sizes, the command line that
 * starts the game and the status lines after it exits. Numbers are formatted as ASCII with the
 * standard library and widened through ascii.
 */
#include "launcher/launcher_text.h"

#include <cstdio>

#include "host/build_consent.h"

namespace dkv::launcher {
namespace {

// Each char becomes one char16_t, so the result matches the input only for ASCII; the callers here
// pass digits and fixed ASCII text.
std::u16string ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

std::u16string ellipsizeMiddle(std::u16string_view text, int n) {
    // Example n = 30: keepEnd 20, keepStart 7, and 7 + 3 + 20 = 30 characters. The n > 11 guard
    // keeps keepStart at least 1 (n = 12 gives 1 and 8).
    if (n <= 11 || static_cast<size_t>(n) >= text.size()) return std::u16string(text);
    const size_t keepEnd = static_cast<size_t>(n * 2 / 3);
    const size_t keepStart = static_cast<size_t>(n) - keepEnd - 3;
    std::u16string out(text.substr(0, keepStart));
    out += u"...";
    out += text.substr(text.size() - keepEnd);
    return out;
}

std::u16string formatByteSize(uint64_t bytes) {
    // Example: 1048575 bytes gives "1023 KB"; 1572864 gives "1.5 MB".
    if (bytes < 1048576) return ascii(std::to_string(bytes / 1024) + " KB");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(bytes) / 1048576.0);
    return ascii(buf);
}

std::u16string buildGameCommandLine(std::u16string_view exe, std::u16string_view jar, int scale,
                                    bool fullscreen) {
    std::u16string line = u"\"";
    line += exe;
    line += u"\" --jar \"";
    line += jar;
    line += u"\" --scale ";
    line += ascii(std::to_string(scale));
    line += fullscreen ? u" --fullscreen" : u" --windowed";
    return line;
}

std::u16string gameEndedStatus(uint32_t exitCode) {
    if (exitCode == 0) return u"Welcome back.";
    if (exitCode == dkv::kExitBuildDeclined) return u"Nothing was played: you did not accept the unverified game file.";
    return u"The game closed with an error (exit code " + ascii(std::to_string(exitCode)) + u").";
}

// A declined unverified build is reported with a plain line, not in the error colour.
bool gameEndedWithError(uint32_t exitCode) { return exitCode != 0 && exitCode != dkv::kExitBuildDeclined; }

int pathCharacterBudget(int pathWidth, int charWidth) {
    // A character width of 0 or less counts as 1, so there is no division by zero.
    const int budget = pathWidth / (charWidth > 1 ? charWidth : 1);
    return budget < 25 ? 24 : budget;
}

std::u16string unverifiedBesideLauncherStatus(std::u16string_view fileName) {
    return std::u16string(fileName) + u" beside Duskveil is not the verified build: choose it to use it.";
}

std::u16string consentNotKeptStatus(std::u16string_view consentFile) {
    return u"Game file installed (an unverified build), but your answer could not be written to " +
           std::u16string(consentFile) + u": the game will ask again.";
}

}  // namespace dkv::launcher
