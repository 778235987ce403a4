// UTF-8 <-> UTF-16 conversion for paths and texts that meet the Windows API.
// Portable (no Windows header): char16_t text converts to wchar_t at the
// Win32 call by a plain reinterpretation, both being 16-bit there.
#pragma once

#include <string>
#include <string_view>

namespace dkv {

// Decodes UTF-8. Each ill-formed sequence (stray continuation byte, overlong
// form, encoded surrogate, value above U+10FFFF, truncated sequence) becomes
// one U+FFFD per maximal invalid subpart, as the platform's converter does.
// Never fails; empty text gives empty text.
std::u16string utf8ToWide(std::string_view text);

// Encodes UTF-16 as UTF-8. An unpaired surrogate becomes U+FFFD.
std::string wideToUtf8(std::u16string_view text);

}  // namespace dkv
