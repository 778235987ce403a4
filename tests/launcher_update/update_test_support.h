// Test doubles of the update's interfaces: an in-memory file tree with
// failures to order, an HTTP server answering from a table, a signature
// check keyed by a text; and ZIP fixtures written by Python's zipfile.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "launcher/http_transport.h"
#include "launcher/release_version.h"
#include "launcher/update_files.h"
#include "launcher/update_signature.h"

namespace updatetest {

using Bytes = std::vector<uint8_t>;
Bytes bytesOf(const std::string& text);

class MemoryFiles : public dkv::launcher::UpdateFiles {
public:
    std::map<std::string, Bytes> files;
    std::set<std::string> folders;
    std::set<std::string> links;      // paths that are links (never regular files)
    std::set<std::string> locked;     // files in use: cannot be moved, replaced or deleted
    std::set<std::string> denied;     // files that cannot be replaced (access denied)
    std::set<std::string> folderLinks;  // folders that are links (or junctions)
    std::set<std::string> unwritable; // files that cannot be created
    int writes = 0;                   // files created

    bool fileSize(const std::string& path, uint64_t& size) override;
    bool readFile(const std::string& path, Bytes& bytes) override;
    std::unique_ptr<dkv::launcher::FileWriter> createFile(const std::string& path) override;
    bool createFolders(const std::string& path, std::string& systemText) override;
    bool exists(const std::string& path) override;
    bool isRegularFile(const std::string& path) override;
    bool removeFile(const std::string& path) override;
    bool removeTree(const std::string& path) override;
    bool removeEmptyFolder(const std::string& path) override;
    bool isLink(const std::string& path) override;
    bool move(const std::string& from, const std::string& to, bool allowCopy) override;
    dkv::launcher::FileFault lastMoveFault() override { return fault; }
    dkv::launcher::FileFault fault = dkv::launcher::FileFault::kOther;
    bool listFiles(const std::string& folder, std::vector<std::string>& relativePaths) override;

    // Files and folders under a folder (relative), for comparing trees.
    std::map<std::string, Bytes> filesUnder(const std::string& folder) const;
    bool anythingUnder(const std::string& folder) const;
};

struct FakeResponse {
    unsigned status = 200;
    std::string body;
    bool sendLength = true;        // a Content-Length header
    uint64_t lengthOverride = 0;   // a Content-Length other than the body's
    size_t cutAt = std::string::npos;  // the connection ends after this many bytes
    std::string error;             // a transport failure
};

class FakeHttp : public dkv::launcher::HttpTransport {
public:
    std::map<std::string, FakeResponse> responses;
    std::vector<std::string> requested;
    std::string lastHeaders;
    bool get(const std::string& url, const std::string& extraHeaders, const dkv::launcher::HttpSink& sink,
             uint64_t* contentLength, std::string& error) override;
};

// Signs with a secret text: both halves are digests of the key and the text.
Bytes fakeSign(const std::string& key, const std::string& text);
class FakeVerifier : public dkv::launcher::SignatureVerifier {
public:
    explicit FakeVerifier(std::string key) : key_(std::move(key)) {}
    bool verify(const std::string& text, const Bytes& signature) override;
    int calls = 0;

private:
    std::string key_;
};

struct ZipItem {
    std::string name;
    Bytes data;
    int method = 8;
    bool folder = false;
    size_t zeros = 0;  // instead of data: this many zero bytes
};
// An archive written by Python's zipfile (the same items give the same
// archive: written once per test program).
Bytes pythonZip(const std::vector<ZipItem>& items, int commentSize = 0);
// Journal lines of the stamped format: a file's stamp (the size and SHA-256
// of a file holding `text`), a line for a file new in the release, and one
// whose previous file `old` is parked as <relative>.old.
std::string stampOf(const std::string& text);
std::string newLine(const std::string& relative, const std::string& text);
std::string parkLine(const std::string& relative, const std::string& text, const std::string& old);

// Serves the archive of `items` at `url` and its signature (made with
// `key`) at url + ".sig", and describes that release in `info`.
void serveSignedRelease(FakeHttp& http, const std::string& url, const std::string& version,
                        const std::vector<ZipItem>& items, const std::string& key, dkv::launcher::ReleaseInfo& info);
std::string scratchDir(const std::string& name);
int run(const std::string& command, std::string* output = nullptr);
Bytes readDiskFile(const std::string& path);
void writeDiskFile(const std::string& path, const Bytes& bytes);

// Little-endian patching of fixture bytes.
void put16(Bytes& b, size_t at, uint32_t v);
void put32(Bytes& b, size_t at, uint32_t v);
// The offset of the n-th (0-based) central directory header.
size_t centralHeader(const Bytes& zip, int n);

}  // namespace updatetest
