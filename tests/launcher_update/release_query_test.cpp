// The release query: the JSON scan over release lists shaped like the
// service's, the version rules, and the transfer's error texts and limits
// through a fake transport.
#include <gtest/gtest.h>

#include "launcher/release_query.h"
#include "update_test_support.h"

using namespace dkv::launcher;
using namespace updatetest;

namespace {

// One release of the list: its tag and asset URLs.
std::string release(const std::string& tag, std::initializer_list<std::string> urls, bool prerelease = false) {
    // Builds one entry of a release list with the fields the scan reads: tag_name, prerelease, and
    // assets with their browser_download_url values. Each asset has the same placeholder name.
    std::string json = "{\"url\": \"https://x/releases/1\", \"tag_name\": \"" + tag + "\", \"prerelease\": " +
                       (prerelease ? "true" : "false") + ", \"assets\": [";
    bool first = true;
    // Assets are joined by ", " with no separator before the first, so the list stays valid JSON.
    for (const std::string& u : urls) {
        json += std::string(first ? "" : ", ") + "{\"name\": \"a\", \"browser_download_url\": \"" + u + "\"}";
        first = false;
    }
    return json + "]}";
}

const std::string kZip = "https://dl.example/v1.0.2/duskveil-1.0.2.zip";

}  // namespace

// The offered release is the first in list order whose tag starts with the prefix, compared
// case-sensitively, and that has a lowercase ".zip" asset over https. Its signature must be the
// same URL plus ".sig" in that same release.
TEST(ReleaseJson, TheFirstSignedZipReleaseWithThePrefixIsOffered) {
    const struct {
        const char* what;
        std::string json;
        std::string tag;  // empty: none found
    } cases[] = {
        {"other prefix first", "[" + release("nightly-7", {"https://d/n.zip", "https://d/n.zip.sig"}) + ", " +
                                   release("v1.0.2", {kZip, kZip + ".sig"}) + "]",
         "v1.0.2"},
        {"tar.gz and capital ZIP skipped",
         "[" + release("v1.0.3", {"https://d/a.tar.gz", "https://d/a.tar.gz.sig"}) + ", " +
             release("v1.0.3b", {"https://d/a.ZIP", "https://d/a.ZIP.sig"}) + ", " +
             release("v1.0.2", {kZip, kZip + ".sig"}) + "]",
         "v1.0.2"},
        {"capital V tag skipped", "[" + release("V1.0.3", {"https://d/a.zip", "https://d/a.zip.sig"}) + "]", ""},
        {"no signature", "[" + release("v1.0.3", {"https://d/a.zip"}) + ", " + release("v1.0.2", {kZip, kZip + ".sig"}) + "]",
         "v1.0.2"},
        {"signature of another release does not count",
         "[" + release("v1.0.3", {"https://d/a.zip"}) + ", " + release("v1.0.1", {"https://d/a.zip.sig"}) + "]", ""},
        {"plain http skipped", "[" + release("v1.0.3", {"http://d/a.zip", "http://d/a.zip.sig"}) + "]", ""},
        {"empty", "", ""},
        {"no releases", "[]", ""},
    };
    // A fresh ReleaseInfo per case, so an empty tag after a failed scan shows nothing was filled
    // in.
    for (const auto& c : cases) {
        ReleaseInfo r;
        EXPECT_EQ(findReleaseInJson(c.json, "v", r), !c.tag.empty()) << c.what;
        EXPECT_EQ(r.tag, c.tag) << c.what;
    }
    ReleaseInfo r;
    // A leading non-zip asset is passed over, and a prerelease is still offered with its flag set.
    // The version drops the prefix and the asset name is the URL's last segment.
    ASSERT_TRUE(findReleaseInJson("[" + release("v1.0.2", {"https://d/notes.txt", kZip, kZip + ".sig"}, true) + "]",
                                  "v", r));
    EXPECT_EQ(r.version, "1.0.2");
    EXPECT_EQ(r.downloadUrl, kZip);
    EXPECT_EQ(r.signatureUrl, kZip + ".sig");
    EXPECT_EQ(r.assetName, "duskveil-1.0.2.zip");
    EXPECT_TRUE(r.prerelease);
}

TEST(ReleaseJson, StringAndBoolValues) {
    std::string v;
    size_t end = 0;
    const struct {
        std::string json;
        bool found;
        std::string value;
    } cases[] = {
        {R"({"k" : "plain"})", true, "plain"},
        {"{\"k\"\t:\t\"tabs\"}", true, "tabs"},
        {"{\"k\":\n\"line break\"}", false, ""},
        {R"({"k": 5})", false, ""},
        {R"({"k": "a\"b\\c\/d\n"})", true, "a\"b\\c/d\n"},
        {R"({"k": "\u00e9\u20ac\u0041"})", true, "\xC3\xA9\xE2\x82\xAC" "A"},
        {R"({"k": "\ud83d\ude00"})", true, "\xED\xA0\xBD\xED\xB8\x80"},  // surrogates not joined
        {R"({"k": "x\u12"})", false, ""},  // the four characters after "\u" take the closing quote
        {R"({"k": "open)", false, ""},
        {R"({"other": "x"})", false, ""},
    };
    for (const auto& c : cases) {
        v.clear();
        EXPECT_EQ(jsonStringAfter(c.json, "k", 0, v, &end), c.found) << c.json;
        if (c.found) EXPECT_EQ(v, c.value) << c.json;
    }
    // For {"k": "ab"} the end is 9, the index of the closing quote.
    ASSERT_TRUE(jsonStringAfter(R"({"k": "ab"})", "k", 0, v, &end));
    EXPECT_EQ(end, 9u);
    // A start past the end of the text finds nothing, and the end pointer may be left out.
    EXPECT_FALSE(jsonStringAfter(R"({"k": "ab"})", "k", 100, v));

    bool b = true;
    EXPECT_TRUE(jsonBoolAfter(R"({"p": false})", "p", 0, b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(jsonBoolAfter(R"({"p":true})", "p", 0, b));
    EXPECT_TRUE(b);
    // A non-boolean value fails and leaves the output as it was, true here.
    EXPECT_FALSE(jsonBoolAfter(R"({"p": null})", "p", 0, b));
    EXPECT_TRUE(b);
}

TEST(ReleaseVersions, ParseAndCompare) {
    const struct {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"1.0.1", "1.0.2", -1}, {"1.0.2-beta", "1.0.2", -1}, {"1.0.2-beta", "1.0.2-rc", -1}, {"v1.2", "1.2.0", 0},
        {"1.0.1", "v1.0.1", 0}, {"2.0.0", "1.9.9", 1},       {"1.0.10", "1.0.9", 1},         {"1.0.2-rc", "1.0.2-rc1", -1},
    };
    // Case results show that a leading 'v' is ignored and that missing parts count as 0. Numbers
    // compare by value, so 10 beats 9. A suffixed version sorts before the plain one, and suffixes
    // compare as text.
    for (const auto& c : cases) EXPECT_EQ(compareVersions(c.a, c.b), c.result) << c.a << " vs " << c.b;
    // A text that ends before any number: the suffix search starts at 0.
    EXPECT_EQ(parseVersion("-dev").suffix, "dev");
    EXPECT_EQ(parseVersion("").major, 0);
    // An overlong number is capped at 999999999 instead of overflowing.
    EXPECT_EQ(parseVersion("999999999999.1").major, 999999999);
    // The launcher's own version must be a release build, while any suffix or an empty text is
    // not.
    EXPECT_TRUE(isReleaseBuild(kLauncherVersion));
    EXPECT_FALSE(isReleaseBuild("1.0.2-dev"));
    EXPECT_FALSE(isReleaseBuild(""));
}

TEST(ReleaseQuery, ErrorTextsOfTheTransfer) {
    // Every 2xx status gives an empty error. 404 and 403 have their own texts, and other statuses
    // report the number.
    EXPECT_EQ(httpStatusError(200), "");
    EXPECT_EQ(httpStatusError(299), "");
    EXPECT_EQ(httpStatusError(404), "no release found (HTTP 404)");
    EXPECT_EQ(httpStatusError(403), "GitHub is rate-limiting this connection -- try again later");
    EXPECT_EQ(httpStatusError(500), "server returned HTTP 500");
    EXPECT_EQ(winHttpErrorText(12002), "timed out");
    EXPECT_EQ(winHttpErrorText(12007), "could not resolve api.github.com");
    EXPECT_EQ(winHttpErrorText(12029), "could not connect");
    EXPECT_EQ(winHttpErrorText(12030), "the connection was lost");
    EXPECT_EQ(winHttpErrorText(12175), "the secure connection failed");
    // A code with no text of its own falls back to "network error" with the number.
    EXPECT_EQ(winHttpErrorText(5), "network error 5");
}

TEST(ReleaseQuery, FetchesTheListAndStopsAt4MiB) {
    const std::string url = "https://api.github.com/repos/keltrin/duskveil-rekindled/releases?per_page=20";
    FakeHttp http;
    ReleaseInfo r;
    std::string error;
    http.responses[url].body = "[" + release("v1.0.2", {kZip, kZip + ".sig"}) + "]";
    // Exactly one request goes out, with the list URL and a JSON Accept header.
    ASSERT_TRUE(fetchLatestRelease(http, kReleaseOwner, kReleaseRepository, "v", r, error)) << error;
    EXPECT_EQ(http.requested, std::vector<std::string>{url});
    EXPECT_EQ(http.lastHeaders, "Accept: application/vnd.github+json\r\n");
    EXPECT_EQ(r.tag, "v1.0.2");

    http.responses[url].body = "[]";
    // An empty list is an error that names the prefix that was searched for.
    EXPECT_FALSE(fetchLatestRelease(http, kReleaseOwner, kReleaseRepository, "v", r, error));
    EXPECT_EQ(error, "no \"v\" release with a downloadable build was found");

    const std::string list = "[" + release("v1.0.2", {kZip, kZip + ".sig"}) + "]";
    // Trailing spaces pad the body to exactly kMaxResponseText bytes while keeping it valid JSON,
    // so a refusal can only come from the size.
    http.responses[url].body = list + std::string(kMaxResponseText - list.size(), ' ');
    EXPECT_FALSE(fetchLatestRelease(http, kReleaseOwner, kReleaseRepository, "v", r, error));
    EXPECT_EQ(error, "the transfer was stopped");
    http.responses[url].body.pop_back();  // one byte under 4 MiB
    EXPECT_TRUE(fetchLatestRelease(http, kReleaseOwner, kReleaseRepository, "v", r, error)) << error;

    // The response is reset before setting a status, so no body or cut from the earlier steps
    // carries over.
    http.responses[url] = FakeResponse{};
    http.responses[url].status = 403;
    EXPECT_FALSE(fetchLatestRelease(http, kReleaseOwner, kReleaseRepository, "v", r, error));
    EXPECT_EQ(error, "GitHub is rate-limiting this connection -- try again later");

    http.responses[url] = FakeResponse{};
    http.responses[url].body = list;
    // The fake delivers only the first half of the body. The error reports the bytes received
    // against the full length.
    http.responses[url].cutAt = list.size() / 2;
    EXPECT_FALSE(fetchLatestRelease(http, kReleaseOwner, kReleaseRepository, "v", r, error));
    EXPECT_EQ(error, "the transfer ended early (" + std::to_string(list.size() / 2) + " of " +
                         std::to_string(list.size()) + " bytes)");
}
