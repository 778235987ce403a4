// Runs the update's Windows parts for the native update test under Wine:
//   verify KEYHEX TEXTFILE SIGFILE        -> "valid" or "invalid"
//   get URL text|FILE                      -> "ok LENGTH BYTES" or "error TEXT"
//   install FOLDER KEYHEX TAG URL SIGURL   -> progress lines, then "ok" or "error TEXT"
//   cleanup FOLDER                         -> "done"
//   relaunch FOLDER                        -> "started" or "not started"
// A test program: the key comes from the command line here, never in the
// launcher itself.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/utf8.h"
#include "launcher/update_install.h"
#include "launcher/win32/launcher_app.h"
#include "launcher/win32/launcher_update_win.h"

using namespace dkv::launcher;

namespace {

std::string arg(wchar_t* text) { return dkv::wideToUtf8(std::u16string_view(reinterpret_cast<char16_t*>(text))); }

void say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::string command = arg(argv[1]);
    Win32UpdateFiles files;
    if (command == "verify" && argc == 5) {
        std::array<uint8_t, 64> key;
        if (!parsePublicKeyHex(arg(argv[2]), key)) {
            say("bad key");
            return 2;
        }
        std::vector<uint8_t> text, signature;
        files.readFile(arg(argv[3]), text);
        files.readFile(arg(argv[4]), signature);
        CngSignatureVerifier verifier(key);
        say(verifier.verify(std::string(text.begin(), text.end()), signature) ? "valid" : "invalid");
        return 0;
    }
    if (command == "get" && argc == 4) {
        WinHttpTransport http;
        std::string body, error;
        uint64_t length = 0;
        const std::string mode = arg(argv[3]);
        std::unique_ptr<FileWriter> out;
        if (mode != "text") out = files.createFile(mode);
        const HttpSink sink = [&](const uint8_t* bytes, size_t n) {
            if (out) {
                body.resize(body.size() + n);  // only counted
                return out->write(bytes, n);
            }
            return appendChunkToString(bytes, n, body);
        };
        const bool ok = httpGetComplete(http, arg(argv[2]), "", sink, &length, error);
        if (out) out->close();
        say(ok ? "ok " + std::to_string(length) + " " + std::to_string(body.size()) : "error " + error);
        return 0;
    }
    if (command == "install" && argc == 7) {
        std::array<uint8_t, 64> key;
        if (!parsePublicKeyHex(arg(argv[3]), key)) {
            say("bad key");
            return 2;
        }
        CngSignatureVerifier verifier(key);
        WinHttpTransport http;
        UpdateServices services{files, http, &verifier, [](const UpdateProgress& p) {
                                    if (p.phase != 0 || p.done == 0) say("progress " + dkv::wideToUtf8(p.text));
                                }};
        ReleaseInfo release;
        release.tag = arg(argv[4]);
        release.version = release.tag.substr(1);
        release.downloadUrl = arg(argv[5]);
        release.signatureUrl = arg(argv[6]);
        std::string error;
        say(installUpdate(services, arg(argv[2]), release, error) ? "ok" : "error " + error);
        return 0;
    }
    if (command == "cleanup" && argc == 3) {
        cleanupLeftovers(arg(argv[2]));
        say("done");
        return 0;
    }
    if (command == "relaunch" && argc == 3) {
        say(relaunchLauncher(arg(argv[2])) ? "started" : "not started");
        return 0;
    }
    say("usage: verify|get|install|cleanup|relaunch ...");
    return 2;
}
