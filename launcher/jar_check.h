// Checks a candidate game JAR: readable and no larger than the game program
// reads (host kMaxWholeFileBytes), a ZIP
// archive that the game can read whole (every entry extracted, as the game
// program does), holding every required resource; and whether it is the
// verified build (its SHA-256 digest).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dkv::launcher {

struct JarCheck {
    bool usable = false;    // read, directory parsed, every required resource present
    bool verified = false;  // digest equals the verified build's (only when usable)
    std::string error;      // the first failure (UTF-8); empty when usable
    std::string digest;     // SHA-256 of the bytes checked (64 lowercase hex digits), when usable
};

inline constexpr char kJarUnreadable[] = "That file could not be read.";

// Checks bytes already read. `verifiedDigest` is 64 lowercase hex digits
// (empty: nothing is verified).
JarCheck checkJarBytes(const std::vector<uint8_t>& bytes, std::string_view verifiedDigest);

// Reads the file with the game program's reader and cap (an empty file, one
// larger than host kMaxWholeFileBytes or one that cannot be read gives
// kJarUnreadable) and checks its bytes.
JarCheck checkJarFile(const std::filesystem::path& path, std::string_view verifiedDigest);

// True when the file name's extension, lower-cased, is ".jar". A name whose
// only dot is its first character has no extension.
bool hasJarExtension(std::string_view fileName);

}  // namespace dkv::launcher
