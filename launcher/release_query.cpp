/*
 * Finds the release to offer in the release service's JSON list by scanning the text for quoted
 * keys. findReleaseInJson steps through the "tag_name" keys in order and treats the text up to the
 * next one as that release's region, collecting "browser_download_url" values inside it;
 * "prerelease" is searched from the tag without that bound. The first release whose tag has the
 * prefix and that has a signed https ".zip" wins. fetchLatestRelease downloads the list into one
 * string through the HttpTransport and hands it to that scanner.
 */
#include "launcher/release_query.h"

namespace dkv::launcher {
namespace {

// Only spaces, tabs and colons are skipped: a value on the line after its key is not found.
size_t skipSeparators(std::string_view json, size_t at) {
    while (at < json.size() && (json[at] == ' ' || json[at] == ':' || json[at] == '\t')) ++at;
    return at;
}

size_t findQuotedKey(std::string_view json, std::string_view key, size_t from) {
    // The key is matched with its quotes, so "tag" never matches inside "tag_name"; a string value
    // equal to the key also matches.
    const std::string quoted = "\"" + std::string(key) + "\"";
    if (from > json.size()) return std::string_view::npos;
    const size_t at = json.find(quoted, from);
    // The result is the position just past the key's closing quote.
    return at == std::string_view::npos ? at : at + quoted.size();
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// At most four hex digits are read, so cp never exceeds 0xFFFF and three bytes are enough.
void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Exact lower-case match; a shorter url simply fails the comparison.
bool isHttps(std::string_view url) { return url.substr(0, 8) == "https://"; }

}  // namespace

bool jsonStringAfter(std::string_view json, std::string_view key, size_t from, std::string& value, size_t* end) {
    size_t at = findQuotedKey(json, key, from);
    if (at == std::string_view::npos) return false;
    at = skipSeparators(json, at);
    // Only a string value is read; a number, null or object gives false.
    if (at >= json.size() || json[at] != '"') return false;
    std::string out;
    for (++at; at < json.size(); ++at) {
        const char c = json[at];
        if (c == '"') {
            value = std::move(out);
            // end points at the closing quote itself, which is where the next search in
            // findReleaseInJson resumes.
            if (end) *end = at;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (at + 1 >= json.size()) {  // a backslash as the very last character is kept
            out += c;
            continue;
        }
        const char e = json[++at];
        switch (e) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u':
            if (at + 4 < json.size()) {
                // Read as hexadecimal up to the first character that is not a digit.
                unsigned cp = 0;
                for (size_t i = 1; i <= 4; ++i) {
                    const int h = hexValue(json[at + i]);
                    if (h < 0) break;
                    cp = cp * 16 + unsigned(h);
                }
                appendUtf8(out, cp);
                at += 4;
            }  // fewer than four characters follow: the "\u" is dropped
            break;
        default: out += e; break;
        }
    }
    // A string with no closing quote fails and leaves value untouched.
    return false;
}

bool jsonBoolAfter(std::string_view json, std::string_view key, size_t from, bool& value) {
    size_t at = findQuotedKey(json, key, from);
    if (at == std::string_view::npos) return false;
    at = skipSeparators(json, at);
    const std::string_view rest = json.substr(at);
    if (rest.substr(0, 4) == "true") {
        value = true;
        return true;
    }
    if (rest.substr(0, 5) == "false") {
        value = false;
        return true;
    }
    return false;
}

bool findReleaseInJson(std::string_view json, std::string_view prefix, ReleaseInfo& release) {
    // Reset first, so every false return leaves an empty release.
    release = ReleaseInfo{};
    if (json.empty()) return false;
    constexpr std::string_view kTagKey = "\"tag_name\"";
    size_t position = 0;
    for (;;) {
        const size_t key = json.find(kTagKey, position);
        if (key == std::string_view::npos) return false;
        std::string tag;
        size_t tagEnd = 0;
        // A "tag_name" whose value is not a complete string ends the whole search.
        if (!jsonStringAfter(json, "tag_name", key, tag, &tagEnd)) return false;
        position = tagEnd;
        size_t regionEnd = json.find(kTagKey, position);
        if (regionEnd == std::string_view::npos) regionEnd = json.size();
        // An empty prefix accepts every tag; a tag equal to the prefix ("v") is accepted here but
        // has an empty version and is rejected below.
        if (tag.compare(0, prefix.size(), prefix) == 0) {
            ReleaseInfo found;
            found.tag = tag;
            found.version = tag.substr(prefix.size());
            jsonBoolAfter(json, "prerelease", key, found.prerelease);
            // Every asset URL of this release, in order.
            std::vector<std::string> urls;
            size_t from = position;
            std::string url;
            size_t urlEnd = 0;
            // The scan stops at the first URL that closes past the next tag, so URLs of later
            // releases are not counted.
            while (jsonStringAfter(json, "browser_download_url", from, url, &urlEnd) && urlEnd < regionEnd) {
                urls.push_back(url);
                from = urlEnd;
            }
            // The first https ".zip" archive that has its signature beside it.
            for (const std::string& archive : urls) {
                if (!endsWith(archive, ".zip") || !isHttps(archive)) continue;
                const std::string signature = archive + ".sig";
                bool signedArchive = false;
                // The signature must be an exact URL in the same release, e.g. ".../g.zip" needs
                // ".../g.zip.sig".
                for (const std::string& other : urls) signedArchive = signedArchive || other == signature;
                if (!signedArchive) continue;
                const size_t slash = archive.rfind('/');
                found.downloadUrl = archive;
                found.signatureUrl = signature;
                found.assetName = slash == std::string::npos ? archive : archive.substr(slash + 1);
                break;
            }
            // Otherwise the loop goes on with the next tag, from the end of this tag's value.
            if (!found.version.empty() && !found.downloadUrl.empty()) {
                release = std::move(found);
                return true;
            }
        }
    }
}

bool fetchLatestRelease(HttpTransport& http, const std::string& owner, const std::string& repository,
                        const std::string& tagPrefix, ReleaseInfo& release, std::string& error) {
    release = ReleaseInfo{};
    error.clear();
    const std::string url =
        std::string("https://") + kReleaseApiHost + "/repos/" + owner + "/" + repository + "/releases?per_page=20";
    std::string body;
    const HttpSink collect = [&body](const uint8_t* bytes, size_t count) {
        return appendChunkToString(bytes, count, body);
    };
    // On a failed download this returns with whatever error text httpGetComplete left.
    if (!httpGetComplete(http, url, "Accept: application/vnd.github+json\r\n", collect, nullptr, error)) return false;
    if (!findReleaseInJson(body, tagPrefix, release)) {
        error = "no \"" + tagPrefix + "\" release with a downloadable build was found";
        return false;
    }
    return true;
}

}  // namespace dkv::launcher
