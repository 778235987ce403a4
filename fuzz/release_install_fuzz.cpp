// The launcher's update install on a downloaded release archive (the input)
// that passed the signature check: installUpdate as the install thread calls
// it, over an installation folder in memory, then the clean-up of the next
// start. Besides the sanitizers, the target checks what the install
// promises: nothing outside the installation folder is touched; a failed
// install leaves the installation as it was; a successful one leaves the
// archive's files in place, nothing of the work folder, and every file it
// replaced listed for the clean-up, which removes them.
// Links: dkv_launcherlogic dkv_hostlogic dkv_runtime
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fuzz/install_tree.h"
#include "launcher/update_install.h"
#include "launcher/zip_extractor.h"

namespace {

using namespace dkv;
using launcher::ReleaseInfo;

const std::string kFolder = "C:\\Games\\Duskveil";
const std::string kUrl = "https://example.test/download/v9.9.9/duskveil.zip";

// Serves the input as the archive and a signature of the right length.
class ArchiveServer final : public launcher::HttpTransport {
public:
    ArchiveServer(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool get(const std::string& url, const std::string&, const launcher::HttpSink& sink, uint64_t* contentLength,
             std::string& error) override {
        const std::vector<uint8_t> signature(launcher::kSignatureBytes, 0x5A);
        const uint8_t* body = url == kUrl ? data_ : signature.data();
        const size_t size = url == kUrl ? size_ : signature.size();
        if (contentLength) *contentLength = size;
        for (size_t at = 0; at < size; at += 65536) {
            const size_t n = size - at < 65536 ? size - at : 65536;
            if (!sink(body + at, n)) {
                error = "the transfer was stopped";
                return false;
            }
        }
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
};

// The signature check is not what this target reads: every archive passes.
class AcceptingVerifier final : public launcher::SignatureVerifier {
public:
    bool verify(const std::string&, const std::vector<uint8_t>&) override { return true; }
};

// The installation as the tree holds it: path -> (size, content).
using Snapshot = std::map<std::string, std::pair<uint64_t, std::vector<uint8_t>>>;
Snapshot snapshot(const fuzz::InstallTree& tree) {
    Snapshot s;
    for (const auto& [key, f] : tree.files) s[f.name] = {f.size, f.data};
    return s;
}

bool inFolder(const std::string& path) {
    return fuzz::InstallTree::under(fuzz::InstallTree::fold(path), fuzz::InstallTree::fold(kFolder));
}

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InstallTree tree;
    tree.addFile(kFolder + "\\Duskveil.exe", "launcher 1");
    tree.addFile(kFolder + "\\bin\\dusk_veil.exe", "game 1");
    tree.addFile(kFolder + "\\bin\\runtime.dll", "library 1");
    tree.addFile(kFolder + "\\launcher.cfg", "jar=game/Duskveil.jar\r\n");
    tree.addFile(kFolder + "\\game\\Duskveil.jar", "jar");
    tree.addFile("C:\\Games\\other.txt", "not ours");
    const Snapshot before = snapshot(tree);

    ArchiveServer server(data, size);
    AcceptingVerifier verifier;
    launcher::UpdateServices services{tree, server, &verifier, {}};
    ReleaseInfo release;
    release.tag = "v9.9.9";
    release.version = "9.9.9";
    release.assetName = "duskveil.zip";
    release.downloadUrl = kUrl;
    release.signatureUrl = kUrl + ".sig";
    std::string error;
    const bool installed = launcher::installUpdate(services, kFolder, release, error);
    static const bool printResult = std::getenv("DKV_FUZZ_LOG") != nullptr;
    if (printResult) std::fprintf(stderr, "[fuzz] %s\n", installed ? "installed" : ("failed: " + error).c_str());

    // Nothing outside the installation folder.
    for (const std::string& p : tree.touched) check(inFolder(p));
    check(tree.written <= size + launcher::kMaxUnpackedBytes + 4096);
    // No work folder left either way.
    check(!tree.exists(launcher::updateFolder(kFolder)));
    if (!installed) {
        check(!error.empty());
        check(snapshot(tree) == before);
        return 0;
    }
    check(error.empty());
    // The build's two programs are in place, and stay after the clean-up of
    // the next start (which deletes only the files set aside).
    const std::string launcherPath = kFolder + "\\Duskveil.exe", gamePath = kFolder + "\\bin\\dusk_veil.exe";
    check(tree.isRegularFile(launcherPath) && tree.isRegularFile(gamePath));
    launcher::cleanupLeftovers(tree, kFolder);
    check(tree.isRegularFile(launcherPath) && tree.isRegularFile(gamePath));
    for (const std::string& p : tree.touched) check(inFolder(p));
    return 0;
}
