// The player's consent to game JARs that are not the verified build. The
// game program and the launcher keep it in one file of the per-user folder
// (%LOCALAPPDATA%\Duskveil101, which --config and --save-dir do not move):
// one SHA-256 digest (64 hex digits) a line. Whichever program asks first
// records the answer Yes; neither asks again for a file of that digest. Each
// program compares the digest of the bytes it has read itself. Deleting a
// line, or the whole file, takes the consent back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dkv {

inline constexpr char16_t kBuildConsentFileName[] = u"accepted-builds.txt";

// The game program's exit code after the player declined an unverified
// build it was asked about: nothing was played, and nothing went wrong.
inline constexpr uint32_t kExitBuildDeclined = 3;

// The consent file in the per-user folder; empty when there is no such
// folder (then nothing is kept and every unverified build is asked about).
std::u16string buildConsentPath(const std::u16string& userFolder);

// The digests the file's text lists, in lower case: each line, spaces and
// CR around it removed, that is exactly 64 hex digits (either case). Other
// lines are not digests and count for nothing.
std::vector<std::string> consentedDigests(std::string_view text);

// The file's text with the digest added as a line of its own (its lines so
// far kept as they are); the text unchanged when the digest is listed.
std::string withConsentedDigest(std::string_view text, std::string_view digest);

// What the consent file says about a digest.
enum class ConsentLookup {
    kListed,      // the player said Yes to it
    kNotListed,   // not asked yet (a missing file lists nothing)
    kUnreadable,  // the file exists but cannot be read whole (a folder, held
                  // by another program, over its size bound)
};

// What the player is told when the consent file exists but cannot be read:
// the question comes although it may have been answered.
std::u16string consentUnreadableText(const std::u16string& path);
// What the player is told when their Yes could not be written: it counts
// for this start only.
std::u16string consentNotKeptText(const std::u16string& path);

// The consent file. Every call reads the file anew, so a line deleted by
// hand, or added by the other program, counts at once.
class BuildConsentStore {
public:
    explicit BuildConsentStore(std::u16string path) : path_(std::move(path)) {}

    const std::u16string& path() const { return path_; }

    // Whether the digest (64 lowercase hex digits) is listed; an empty
    // path, or a digest that is not one, lists nothing.
    ConsentLookup lookup(std::string_view digest) const;
    // True when the digest is listed.
    bool accepted(std::string_view digest) const { return lookup(digest) == ConsentLookup::kListed; }

    // Lists the digest: the folder is made when missing, the file is written
    // whole to a temporary file that then replaces it. False when nothing
    // could be kept (no path, a file that exists but cannot be read, a
    // failed write); the file is then as it was.
    bool accept(std::string_view digest);

private:
    std::u16string path_;
};

}  // namespace dkv
