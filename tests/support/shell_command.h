// Shell commands for the test programs that drive other programs (the
// harness, Wine, xdotool, ImageMagick): quoting, running a command for its
// output, and reading a file a program wrote. Native test programs only
// (popen and a POSIX shell).
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace dkv::test {

// The text as one single-quoted shell word.
inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

struct ShellResult {
    int code = -1;    // the wait status pclose returned (0: exited with 0)
    std::string out;  // standard output and standard error together
};

// Runs the command in a shell and collects what it printed.
inline ShellResult runShell(const std::string& command) {
    ShellResult r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    r.code = pclose(p);
    return r;
}

// True when the program is on the PATH.
inline bool haveProgram(const std::string& program) {
    return runShell("command -v " + shellQuote(program) + " >/dev/null").code == 0;
}

// The whole file; empty when it cannot be read.
inline std::string readTextFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace dkv::test
