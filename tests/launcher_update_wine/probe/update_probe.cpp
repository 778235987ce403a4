// Runs the update's Windows parts for the native update test under Wine:
//   verify KEYHEX TEXTFILE SIGFILE        -> "valid" or "invalid"
//   get URL text|FILE                      -> "ok LENGTH BYTES" or "error TEXT"
//   install FOLDER KEYHEX TAG URL SIGURL [CUT] -> progress lines, then "ok" or "error TEXT"
//   cleanup FOLDER [CUT]                   -> the start-up's settling: "none", "finished", ...
//   finish FOLDER [CUT]                    -> the staged launcher's finish: the same words
//   relaunch FOLDER                        -> "started" or "not started"
//   trust-ca FILE                          -> "trusted" or "not trusted": adds a DER
//                                             certificate to this Wine prefix's
//                                             machine Root store
// CUT: "list" prints each step of the file operations ("step N what"); a
// number K kills this process (TerminateProcess) right before step K, as a
// power cut or a killed launcher would stop the install there. Steps are the
// files created, the moves and the removals.
// A test program: the key comes from the command line here, never in the
// launcher itself.
#include <windows.h>

#include <wincrypt.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/utf8.h"
#include "launcher/update_install.h"
#include "launcher/win32/launcher_app.h"
#include "launcher/win32/launcher_update_win.h"
#include "tests/launcher_win/stepped_files.h"

using namespace dkv::launcher;

namespace {

std::string arg(wchar_t* text) { return dkv::wideToUtf8(std::u16string_view(reinterpret_cast<char16_t*>(text))); }

void say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The Win32 file operations with a kill hook: "list" prints every step, a
// number K kills this process right before step K.
launchertest::SteppedFiles cutting(UpdateFiles& files, const std::string& cut) {
    const bool list = cut == "list";
    const int cutAt = cut.empty() || list ? 0 : std::atoi(cut.c_str());
    return launchertest::SteppedFiles(files, [list, cutAt](int step, const std::string& what) {
        if (list) say("step " + std::to_string(step) + " " + what);
        if (step == cutAt) TerminateProcess(GetCurrentProcess(), 9);
    });
}

const char* recoveryWord(UpdateRecovery r) {
    switch (r) {
    case UpdateRecovery::kNone: return "none";
    case UpdateRecovery::kFinished: return "finished";
    case UpdateRecovery::kRolledBack: return "rolled back";
    case UpdateRecovery::kLauncherLeft: return "launcher left";
    case UpdateRecovery::kLauncherBusy: return "launcher busy";
    case UpdateRecovery::kLauncherDenied: return "launcher denied";
    case UpdateRecovery::kStuck: return "stuck";
    case UpdateRecovery::kUnverified: return "unverified";
    }
    return "?";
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
    if (command == "install" && (argc == 7 || argc == 8)) {
        launchertest::SteppedFiles stepped = cutting(files, argc == 8 ? arg(argv[7]) : std::string());
        std::array<uint8_t, 64> key;
        if (!parsePublicKeyHex(arg(argv[3]), key)) {
            say("bad key");
            return 2;
        }
        CngSignatureVerifier verifier(key);
        WinHttpTransport http;
        UpdateServices services{stepped, http, &verifier, [](const UpdateProgress& p) {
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
    if ((command == "cleanup" || command == "finish") && (argc == 3 || argc == 4)) {
        launchertest::SteppedFiles stepped = cutting(files, argc == 4 ? arg(argv[3]) : std::string());
        say(recoveryWord(command == "cleanup" ? cleanupLeftovers(stepped, arg(argv[2]))
                                              : recoverInstall(stepped, arg(argv[2]), true)));
        return 0;
    }
    if (command == "relaunch" && argc == 3) {
        say(relaunchLauncher(arg(argv[2])) ? "started" : "not started");
        return 0;
    }
    if (command == "trust-ca" && argc == 3) {
        std::vector<uint8_t> der;
        HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
        const bool trusted = files.readFile(arg(argv[2]), der) && root &&
                             CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, der.data(), DWORD(der.size()),
                                                              CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
        if (root) CertCloseStore(root, 0);
        say(trusted ? "trusted" : "not trusted");
        return 0;
    }
    say("usage: verify|get|install|cleanup|finish|relaunch|trust-ca ...");
    return 2;
}
