// Small text helpers shared by the settings file, the command line and the
// key names. Texts are UTF-8 byte strings; only ASCII is interpreted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dkv::host {

// Removes spaces, tabs, carriage returns and line feeds at both ends.
std::string trimText(std::string_view text);

// Cuts at every separator, trims each piece and keeps the non-empty pieces
// in order.
std::vector<std::string> splitList(std::string_view text, char separator);

// ASCII upper case; other bytes are kept.
std::string toUpperText(std::string_view text);

// The leading decimal integer of a text: an optional sign, then digits up to
// the first other character; 0 when there are no digits. Values beyond the
// 64-bit range saturate, so a clamp afterwards gives the nearest bound.
int64_t leadingInteger(std::string_view text);

// leadingInteger clamped to lo..hi.
int32_t leadingIntegerClamped(std::string_view text, int32_t lo, int32_t hi);

}  // namespace dkv::host
