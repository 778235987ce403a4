// Small texts of the launcher: shortened paths, byte sizes, the game's
// command line and the status after the game ended.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dkv::launcher {

// Shortens to exactly n characters by cutting the middle: the first
// n - k - 3 characters, "...", the last k = n*2/3. Text that fits, or n of 11
// or less, is returned whole.
std::u16string ellipsizeMiddle(std::u16string_view text, int n);

// Below 1 MiB: whole KiB (rounded down) + " KB"; else MiB with one decimal + " MB".
std::u16string formatByteSize(uint64_t bytes);

// "\"exe\" --jar \"jar\" --scale N --windowed" (or " --fullscreen").
// Paths are quoted as they stand; quotes inside them are not escaped.
std::u16string buildGameCommandLine(std::u16string_view exe, std::u16string_view jar, int scale,
                                    bool fullscreen);

// The status after the game ended: "Welcome back." for 0, a plain line when
// the player declined the unverified build the game asked about, else the
// error text with the code as an unsigned 32-bit number.
std::u16string gameEndedStatus(uint32_t exitCode);
// Whether that status is an error (shown in the error colour).
bool gameEndedWithError(uint32_t exitCode);

// The status at start-up when a usable JAR beside the launcher was passed
// over because it is not the verified build (and was not agreed to yet).
std::u16string unverifiedBesideLauncherStatus(std::u16string_view fileName);

// The status after an unverified build was installed but the player's Yes
// could not be written to the consent file (the game asks again).
std::u16string consentNotKeptStatus(std::u16string_view consentFile);

// Width of the path budget in characters for a path box `pathWidth` pixels
// wide at `charWidth` pixels per character (raised to 24 below 25).
int pathCharacterBudget(int pathWidth, int charWidth);

}  // namespace dkv::launcher
