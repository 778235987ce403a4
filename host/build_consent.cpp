/*
 * Keeps the list of build digests the user agreed to run, as one lowercase 64-hex-digit line each
 * in a text file in the user folder. lookup and accept both re-read the file on each call. A
 * missing file counts as an empty list, but a file that exists and cannot be read is reported
 * separately. accept adds a digest by rewriting the whole text through writeFileAtomic, keeping
 * every existing line, including lines that are not digests.
 */
#include "host/build_consent.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/atomic_file.h"

namespace dkv {

namespace {

// A consent file is a few lines; anything far larger is not one of ours.
constexpr uint64_t kMaxConsentFileBytes = uint64_t(1) << 20;
constexpr size_t kDigestLength = 64;

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Only ASCII letters are folded, which is all a hex digest holds, so stored and asked
        // digests compare regardless of case.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string_view trimmed(std::string_view line) {
    // Carriage returns are trimmed too, so CRLF files yield the same lines as LF files.
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r')) {
        line.remove_prefix(1);
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

std::filesystem::path fsPath(const std::u16string& path) { return std::filesystem::path(path); }

// The file's text; false when it exists but cannot be read whole. A missing
// file is an empty list.
bool readConsentText(const std::u16string& path, std::string& text) {
    std::vector<uint8_t> bytes;
    // readWholeFile fails alike for a missing, oversized or unreadable file. The existence check
    // below tells the missing case apart.
    if (dkv::host::readWholeFile(fsPath(path), bytes, kMaxConsentFileBytes)) {
        text.assign(bytes.begin(), bytes.end());
        return true;
    }
    std::error_code ec;
    const bool present = std::filesystem::exists(fsPath(path), ec);
    // An existence check that itself fails counts as unreadable, not as an empty list.
    if (ec || present) return false;
    text.clear();
    return true;
}

}  // namespace

std::u16string buildConsentPath(const std::u16string& userFolder) {
    if (userFolder.empty()) return {};
    std::u16string path = userFolder;
    // An empty folder gives an empty path, which lookup and accept treat as having no store at
    // all.
    if (path.back() != u'\\' && path.back() != u'/') path.push_back(u'\\');
    return path + kBuildConsentFileName;
}

std::vector<std::string> consentedDigests(std::string_view text) {
    std::vector<std::string> digests;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // A last line without a newline is still examined, and then the loop ends.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blank, malformed or commented lines are skipped here but stay in the text that
        // withConsentedDigest returns.
        if (line.size() == kDigestLength && std::all_of(line.begin(), line.end(), isHexDigit)) {
            digests.push_back(lowerCase(line));
        }
    }
    return digests;
}

std::string withConsentedDigest(std::string_view text, std::string_view digest) {
    const std::string wanted = lowerCase(digest);
    const std::vector<std::string> listed = consentedDigests(text);
    // Returning the text unchanged lets accept detect "already listed" by plain equality.
    if (std::find(listed.begin(), listed.end(), wanted) != listed.end()) return std::string(text);
    std::string out(text);
    // The separator follows the file's style only before the new digest. For "a\r\nb" the result
    // is "a\r\nb\r\n<digest>\n".
    if (!out.empty() && out.back() != '\n') out += (out.find("\r\n") != std::string::npos ? "\r\n" : "\n");
    out += wanted;
    out += '\n';
    return out;
}

std::u16string consentUnreadableText(const std::u16string& path) {
    return u"The file that keeps your answers about unverified builds cannot be read:\n" + path +
           u"\nso this is asked again.";
}

std::u16string consentNotKeptText(const std::u16string& path) {
    return u"Your answer could not be kept: the file that keeps it cannot be written:\n" + path +
           u"\nYou will be asked again at the next start.";
}

ConsentLookup BuildConsentStore::lookup(std::string_view digest) const {
    // A digest of the wrong length is never listed, and the file is not read for it.
    if (path_.empty() || digest.size() != kDigestLength) return ConsentLookup::kNotListed;
    std::string text;
    // kUnreadable lets the caller ask again with consentUnreadableText instead of treating the
    // build as never accepted.
    if (!readConsentText(path_, text)) return ConsentLookup::kUnreadable;
    const std::vector<std::string> listed = consentedDigests(text);
    return std::find(listed.begin(), listed.end(), lowerCase(digest)) != listed.end() ? ConsentLookup::kListed
                                                                                       : ConsentLookup::kNotListed;
}

bool BuildConsentStore::accept(std::string_view digest) {
    // Non-hex input is refused, since consentedDigests would never recognise it once stored.
    if (path_.empty() || digest.size() != kDigestLength || !std::all_of(digest.begin(), digest.end(), isHexDigit)) {
        return false;
    }
    std::string text;
    if (!readConsentText(path_, text)) return false;
    const std::string updated = withConsentedDigest(text, digest);
    if (updated == text) return true;  // listed already
    const std::filesystem::path file = fsPath(path_);
    // The parent folder is created first because writeFileAtomic opens its temporary file beside
    // the target.
    if (file.has_parent_path() && !dkv::host::createFolderTree(file.parent_path())) return false;
    return dkv::host::writeFileAtomic(file, updated);
}

}  // namespace dkv
