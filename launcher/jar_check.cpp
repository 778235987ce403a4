/*
 * Decides whether a candidate game JAR is playable and whether it is the verified build.
 * checkJarFile reads the file under the host's size cap and hands the bytes to checkJarBytes,
 * which first runs the game's own reader over them, then hashes the bytes and compares the digest.
 */
#include "launcher/jar_check.h"

#include "host/atomic_file.h"
#include "host/game_data_locator.h"
#include "host/sha256.h"

namespace dkv::launcher {

JarCheck checkJarBytes(const std::vector<uint8_t>& bytes, std::string_view verifiedDigest) {
    JarCheck check;
    // The game's own reading: a JAR whose entries cannot all be extracted is
    // no more ready to play than one without a directory.
    const dkv::GameJarReading reading = dkv::readGameJar(bytes);
    if (!reading.readerError.empty()) {
        check.error = "That is not a readable JAR (" + reading.readerError + ").";
        return check;
    }
    if (!reading.missingResource.empty()) {
        check.error = "That JAR is not Duskveil: it has no '" + reading.missingResource + "' resource.";
        return check;
    }
    check.usable = true;
    check.digest = dkv::sha256Hex(bytes);
    // The length check means a digest is only counted as verified when it matches a full
    // 64-character value.
    check.verified = check.digest.size() == 64 && check.digest == verifiedDigest;
    return check;
}

JarCheck checkJarFile(const std::filesystem::path& path, std::string_view verifiedDigest) {
    JarCheck unreadable;
    unreadable.error = kJarUnreadable;
    std::vector<uint8_t> bytes;
    if (!dkv::host::readWholeFile(path, bytes, dkv::host::kMaxWholeFileBytes) || bytes.empty()) return unreadable;
    return checkJarBytes(bytes, verifiedDigest);
}

bool hasJarExtension(std::string_view fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string ext(fileName.substr(dot));
    for (char& c : ext) {
        // Only ASCII letters are lowered, so a match does not depend on the locale.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return ext == ".jar";
}

}  // namespace dkv::launcher
