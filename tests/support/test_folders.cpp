/*
 * Finds the test program's source tree, build tree and sample-data folder once, on first use, and
 * hands them out as C strings. folders() fills a function-local static: the two environment
 * variables first, else a walk up from the program's own file to the folder holding
 * CMakeCache.txt, and then the source tree read from that cache. The returned pointers point into
 * that static, so they stay valid for the whole run.
 */
#include "tests/support/test_folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace dkv::test {

namespace {

namespace fs = std::filesystem;

// This program's own file as a path of the tree it runs in: under Wine the
// drive Z: is the Linux root, so "Z:\work\x.exe" is "/work/x.exe".
fs::path ownProgram() {
#ifdef _WIN32
    wchar_t buf[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buf, 32768);
    // A result equal to the buffer size means the path was cut short; the empty path then makes
    // the walk in folders() find nothing.
    if (n == 0 || n >= 32768) return {};
    std::wstring w(buf, n);
    // Only drive Z: is stripped, so a path on any other drive keeps its letter and names no Linux
    // folder.
    if (w.size() > 2 && (w[0] == L'Z' || w[0] == L'z') && w[1] == L':') w.erase(0, 2);
    for (wchar_t& c : w) {
        if (c == L'\\') c = L'/';
    }
    return fs::path(w);
#else
    std::error_code ec;
    // On failure ec is set and the path is empty, so no build tree is found this way.
    return fs::read_symlink("/proc/self/exe", ec);
#endif
}

std::string fromEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

struct Folders {
    std::string source, binary, sampleData;
};

const Folders& folders() {
    static const Folders f = [] {
        Folders r;
        r.binary = fromEnvironment("DKV_TEST_BINARY_DIR");
        r.source = fromEnvironment("DKV_TEST_SOURCE_DIR");
        if (r.binary.empty()) {
            std::error_code ec;
            for (fs::path dir = ownProgram().parent_path(); !dir.empty(); dir = dir.parent_path()) {
                if (fs::exists(dir / "CMakeCache.txt", ec)) {
                    r.binary = dir.generic_string();
                    break;
                }
                // The root is its own parent, so the walk stops there instead of looping.
                if (dir == dir.parent_path()) break;
            }
        }
        if (r.source.empty() && !r.binary.empty()) {
            std::ifstream cache(fs::path(r.binary) / "CMakeCache.txt");
            const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
            for (std::string line; std::getline(cache, line);) {
                // rfind from position 0 is a prefix test: only a line that starts with the key
                // matches.
                if (line.rfind(key, 0) == 0) {
                    r.source = line.substr(key.size());
                    while (!r.source.empty() && (r.source.back() == '\r' || r.source.back() == '\n')) r.source.pop_back();
                    break;
                }
            }
        }
        // With no build tree, the sample-data folder stays empty as well.
        if (!r.binary.empty()) r.sampleData = r.binary + "/sample-data";
        return r;
    }();
    return f;
}

}  // namespace

const char* testSourceDir() { return folders().source.c_str(); }
const char* testBinaryDir() { return folders().binary.c_str(); }
const char* testSampleDataDir() { return folders().sampleData.c_str(); }

}  // namespace dkv::test
