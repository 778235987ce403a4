#include "update_test_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/sha256.h"

namespace updatetest {

namespace fs = std::filesystem;
using dkv::launcher::FileWriter;

// Copies the characters only; no terminating zero is added.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

namespace {

// Text before the last backslash, or empty when there is none: "C:\game\bin" gives "C:\game", then
// "C:", then "".
std::string parentOf(const std::string& path) {
    const size_t cut = path.find_last_of('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// True only for paths strictly inside folder: "C:\game\bin" is under "C:\game", but "C:\gamex" and
// "C:\game" itself are not, because the next character must be a backslash.
bool under(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '\\';
}

// Buffers every write and stores the bytes in the owner's map on the first close only. If it is
// never closed, the file keeps the empty entry createFile made.
class MemoryWriter : public FileWriter {
public:
    MemoryWriter(MemoryFiles& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
    bool write(const uint8_t* data, size_t count) override {
        data_.insert(data_.end(), data, data + count);
        return true;
    }
    bool close() override {
        if (!closed_) owner_.files[path_] = data_;
        closed_ = true;
        return true;
    }

private:
    MemoryFiles& owner_;
    std::string path_;
    Bytes data_;
    bool closed_ = false;
};

}  // namespace

bool MemoryFiles::fileSize(const std::string& path, uint64_t& size) {
    auto it = files.find(path);
    if (it == files.end()) return false;
    size = it->second.size();
    return true;
}

bool MemoryFiles::readFile(const std::string& path, Bytes& bytes) {
    auto it = files.find(path);
    if (it == files.end()) return false;
    bytes = it->second;
    return true;
}

// Refuses unwritable, locked or folder paths, and paths whose parent folder is unknown; a name
// without a backslash skips the parent check. Each accepted call counts one write, the count the
// authentication test limits to one.
std::unique_ptr<FileWriter> MemoryFiles::createFile(const std::string& path) {
    if (unwritable.count(path) || locked.count(path) || folders.count(path)) return nullptr;
    const std::string parent = parentOf(path);
    if (!parent.empty() && !folders.count(parent)) return nullptr;
    ++writes;
    files[path];  // created (empty) at once, as a real file would be
    return std::make_unique<MemoryWriter>(*this, path);
}

// The first pass checks the path and every ancestor for a file before anything is added, so a
// refusal leaves the folder set unchanged.
bool MemoryFiles::createFolders(const std::string& path, std::string& systemText) {
    for (std::string p = path; !p.empty(); p = parentOf(p)) {
        if (files.count(p)) {
            systemText = "a file is in the way";
            return false;
        }
    }
    for (std::string p = path; !p.empty(); p = parentOf(p)) folders.insert(p);
    return true;
}

// Links count as existing even without an entry in files.
bool MemoryFiles::exists(const std::string& path) { return files.count(path) || folders.count(path) || links.count(path); }

// A file link has bytes in files but is not a regular file.
bool MemoryFiles::isRegularFile(const std::string& path) { return files.count(path) && !links.count(path); }

// A locked file stays. A link is dropped from both sets and reported removed even when it had no
// bytes entry.
bool MemoryFiles::removeFile(const std::string& path) {
    if (locked.count(path)) return false;
    if (links.erase(path)) {
        files.erase(path);
        return true;
    }
    return files.erase(path) > 0;
}

// Removes every unlocked file at or under path. If any locked one remains, the removed files stay
// removed but no folder is dropped, and the call returns false.
bool MemoryFiles::removeTree(const std::string& path) {
    bool all = true;
    for (auto it = files.begin(); it != files.end();) {
        if ((it->first == path || under(it->first, path)) && !locked.count(it->first)) {
            it = files.erase(it);
        } else {
            if (it->first == path || under(it->first, path)) all = false;
            ++it;
        }
    }
    if (!all) return false;
    for (auto it = folders.begin(); it != folders.end();) {
        it = (*it == path || under(*it, path)) ? folders.erase(it) : std::next(it);
    }
    return true;
}

// Only a known folder with no file or folder anywhere under it is removed.
bool MemoryFiles::removeEmptyFolder(const std::string& path) {
    if (!folders.count(path)) return false;
    for (const auto& [file, data] : files) {
        if (under(file, path)) return false;
    }
    for (const std::string& f : folders) {
        if (under(f, path)) return false;
    }
    folders.erase(path);
    return true;
}

bool MemoryFiles::isLink(const std::string& path) { return links.count(path) || folderLinks.count(path); }

// fault is written on every call, success included: in use when either end is locked, denied when
// the destination is denied, otherwise other. An existing destination file is overwritten, and the
// trailing flag is ignored.
bool MemoryFiles::move(const std::string& from, const std::string& to, bool) {
    auto it = files.find(from);
    fault = locked.count(from) || locked.count(to) ? dkv::launcher::FileFault::kInUse
            : denied.count(to)                     ? dkv::launcher::FileFault::kDenied
                                                   : dkv::launcher::FileFault::kOther;
    if (it == files.end() || locked.count(from) || locked.count(to) || denied.count(to) || folders.count(to)) {
        return false;
    }
    if (!folders.count(parentOf(to)) && !parentOf(to).empty()) return false;
    Bytes data = std::move(it->second);
    files.erase(it);
    files[to] = std::move(data);
    return true;
}

// Lists files at any depth under the folder, relative to it, and skips file links; folder links
// are not consulted here.
bool MemoryFiles::listFiles(const std::string& folder, std::vector<std::string>& relativePaths) {
    relativePaths.clear();
    if (!folders.count(folder)) return false;
    for (const auto& [path, data] : files) {
        if (under(path, folder) && !links.count(path)) relativePaths.push_back(path.substr(folder.size() + 1));
    }
    return true;
}

// Keys are relative paths, so the expected maps in tests omit F. Links are included.
std::map<std::string, Bytes> MemoryFiles::filesUnder(const std::string& folder) const {
    std::map<std::string, Bytes> out;
    for (const auto& [path, data] : files) {
        if (under(path, folder)) out[path.substr(folder.size() + 1)] = data;
    }
    return out;
}

// Unlike under, this also counts the folder itself or a file of that exact name.
bool MemoryFiles::anythingUnder(const std::string& folder) const {
    for (const auto& [path, data] : files) {
        if (path == folder || under(path, folder)) return true;
    }
    for (const std::string& f : folders) {
        if (f == folder || under(f, folder)) return true;
    }
    return false;
}

// Records each URL and its headers. An unknown URL fails with the 404 message, a set error text
// wins over the status, and any status giving a non-empty message fails before the body is sent.
bool FakeHttp::get(const std::string& url, const std::string& extraHeaders, const dkv::launcher::HttpSink& sink,
                   uint64_t* contentLength, std::string& error) {
    requested.push_back(url);
    lastHeaders = extraHeaders;
    if (contentLength) *contentLength = 0;
    auto it = responses.find(url);
    if (it == responses.end()) {
        error = dkv::launcher::httpStatusError(404);
        return false;
    }
    const FakeResponse& r = it->second;
    if (!r.error.empty()) {
        error = r.error;
        return false;
    }
    error = dkv::launcher::httpStatusError(r.status);
    if (!error.empty()) return false;
    // The length is announced only when sendLength is set, and lengthOverride replaces the real
    // size when non-zero.
    if (contentLength && r.sendLength) *contentLength = r.lengthOverride ? r.lengthOverride : r.body.size();
    // cutAt shortens what is sent but not the announced length: a 150000-byte body cut at 100000
    // sends blocks of 65536 and 34464, then returns true.
    const size_t end = std::min(r.cutAt, r.body.size());
    for (size_t at = 0; at < end; at += 65536) {
        const size_t n = std::min<size_t>(65536, end - at);
        if (sink && !sink(reinterpret_cast<const uint8_t*>(r.body.data() + at), n)) {
            error = "the transfer was stopped";
            return false;
        }
    }
    return true;
}

// "size<TAB>sha256-hex", the pair the journal records for each file.
std::string stampOf(const std::string& text) {
    return std::to_string(text.size()) + "\t" + dkv::sha256Hex(std::vector<uint8_t>(text.begin(), text.end()));
}

// A journal move line for a file with no parked copy: its three parked-copy fields are empty.
std::string newLine(const std::string& relative, const std::string& text) {
    return "move\t" + relative + "\t" + stampOf(text) + "\t\t\t\r\n";
}

// A journal move line whose parked copy is the same relative name with ".old" appended.
std::string parkLine(const std::string& relative, const std::string& text, const std::string& old) {
    return "move\t" + relative + "\t" + stampOf(text) + "\t" + relative + ".old\t" + stampOf(old) + "\r\n";
}

// Like the fixture's serve, but it also fills info, deriving the tag as "v" plus the version.
void serveSignedRelease(FakeHttp& http, const std::string& url, const std::string& version,
                        const std::vector<ZipItem>& items, const std::string& key, dkv::launcher::ReleaseInfo& info) {
    const Bytes zip = pythonZip(items);
    http.responses[url].body.assign(zip.begin(), zip.end());
    const Bytes sig = fakeSign(key, dkv::launcher::signedUpdateText("v" + version, zip.size(), dkv::sha256Hex(zip)));
    http.responses[url + ".sig"].body.assign(sig.begin(), sig.end());
    info.tag = "v" + version;
    info.version = version;
    info.downloadUrl = url;
    info.signatureUrl = url + ".sig";
}

// Returns 64 bytes: the SHA-256 of key, NUL, text, followed by the SHA-256 of text, NUL, key. A
// different key, a different text, or a signature one byte short never compares equal.
Bytes fakeSign(const std::string& key, const std::string& text) {
    const std::string a = key + '\0' + text, b = text + '\0' + key;
    const auto ha = dkv::sha256(reinterpret_cast<const uint8_t*>(a.data()), a.size());
    const auto hb = dkv::sha256(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    Bytes out(ha.begin(), ha.end());
    out.insert(out.end(), hb.begin(), hb.end());
    return out;
}

// calls counts every check, whether or not it succeeds.
bool FakeVerifier::verify(const std::string& text, const Bytes& signature) {
    ++calls;
    return signature == fakeSign(key_, text);
}

// Empties the folder on every call, so a second call with the same name discards what the first
// left there.
std::string scratchDir(const std::string& name) {
    const fs::path dir = fs::path(DKV_BINARY_DIR) / "launcher-update-scratch" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// Captures only the command's standard output, which pythonZip joins with standard error via 2>&1.
// Returns pclose's status, or -1 when the pipe cannot be opened.
int run(const std::string& command, std::string* output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    const int status = pclose(pipe);
    if (output) *output = std::move(text);
    return status;
}

// A missing file yields empty bytes.
Bytes readDiskFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeDiskFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

namespace {

std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Two lowercase digits per byte, high nibble first: 0x4B gives "4b".
std::string hexOf(const Bytes& b) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t v : b) {
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

}  // namespace

// The JSON plan text is also the cache key, so an identical item list is built once per process
// and returns the same bytes every time. "zeros" is written only when non-zero.
Bytes pythonZip(const std::vector<ZipItem>& items, int commentSize) {
    const std::string dir = scratchDir("pyzip");
    const std::string out = dir + "/out.zip";
    std::string plan = "{\"out\": " + jsonText(out) + ", \"comment_size\": " + std::to_string(commentSize) +
                       ", \"entries\": [";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) plan += ", ";
        plan += "{\"name\": " + jsonText(items[i].name) + ", \"data_hex\": \"" + hexOf(items[i].data) +
                "\", \"method\": " + std::to_string(items[i].method) +
                ", \"folder\": " + (items[i].folder ? "true" : "false") +
                (items[i].zeros ? ", \"zeros\": " + std::to_string(items[i].zeros) : std::string()) + "}";
    }
    plan += "]}";
    static std::map<std::string, Bytes> made;
    if (auto it = made.find(plan); it != made.end()) return it->second;
    writeDiskFile(dir + "/plan.json", bytesOf(plan));
    std::string log;
    // On failure the script's output is printed and empty bytes are returned; a failed plan is not
    // cached.
    if (run("python3 '" + std::string(DKV_SOURCE_DIR) + "/tests/launcher_update/make_zip.py' '" + dir +
                "/plan.json' 2>&1",
            &log) != 0) {
        std::fprintf(stderr, "make_zip.py failed: %s\n", log.c_str());
        return {};
    }
    return made[plan] = readDiskFile(out);
}

// Little-endian: v = 0x1234 stores 0x34 then 0x12. Bits above the low 16 are dropped.
void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// The low half goes first, so 0x11223344 becomes 44 33 22 11.
void put32(Bytes& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Scans byte by byte for the ZIP central directory signature "PK\1\2" and returns the offset of
// the n-th match, counting from zero. Returns npos when there are fewer matches.
size_t centralHeader(const Bytes& zip, int n) {
    int seen = 0;
    for (size_t at = 0; at + 4 <= zip.size(); ++at) {
        if (zip[at] == 0x50 && zip[at + 1] == 0x4B && zip[at + 2] == 0x01 && zip[at + 3] == 0x02) {
            if (seen++ == n) return at;
        }
    }
    return std::string::npos;
}

}  // namespace updatetest
