// The launcher's update install on a downloaded release archive (the input)
// that passed the signature check: installUpdate as the install thread calls
// it, over an installation folder in memory, then the new launcher's finish
// and the clean-up of the next start. Besides the sanitizers, the target
// checks what the install promises: nothing outside the installation folder
// is touched; a failed install leaves the installation as it was; a
// successful one leaves the archive's programs in place and nothing of the
// work folder, the journal or the parked files. The same install is then
// cut off at a step chosen from the input and started again: the
// installation is the previous one whole or the new one whole.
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

// The installation as the tree holds it: path -> (size, content), and each
// folder (folded) -> (0, "/").
using Snapshot = std::map<std::string, std::pair<uint64_t, std::vector<uint8_t>>>;
Snapshot snapshot(const fuzz::InstallTree& tree) {
    Snapshot s;
    for (const auto& [key, f] : tree.files) s[f.name] = {f.size, f.data};
    for (const std::string& folder : tree.folders) s[folder] = {0, {'/'}};
    return s;
}

bool inFolder(const std::string& path) {
    return fuzz::InstallTree::under(fuzz::InstallTree::fold(path), fuzz::InstallTree::fold(kFolder));
}

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// The installation before the install.
void plant(fuzz::InstallTree& tree) {
    tree.addFile(kFolder + "\\Duskveil.exe", "launcher 1");
    tree.addFile(kFolder + "\\bin\\dusk_veil.exe", "game 1");
    tree.addFile(kFolder + "\\bin\\runtime.dll", "library 1");
    tree.addFile(kFolder + "\\launcher.cfg", "jar=game/Duskveil.jar\r\n");
    tree.addFile(kFolder + "\\game\\Duskveil.jar", "jar");
    tree.addFile("C:\\Games\\other.txt", "not ours");
}

ReleaseInfo release() {
    ReleaseInfo r;
    r.tag = "v9.9.9";
    r.version = "9.9.9";
    r.assetName = "duskveil.zip";
    r.downloadUrl = kUrl;
    r.signatureUrl = kUrl + ".sig";
    return r;
}

// The install, the new launcher's finish from the staged folder, and the
// next start; throws InstallTree::Cut when the tree cuts it off.
bool update(fuzz::InstallTree& tree, const uint8_t* data, size_t size, std::string& error) {
    ArchiveServer server(data, size);
    AcceptingVerifier verifier;
    launcher::UpdateServices services{tree, server, &verifier, {}};
    if (!launcher::installUpdate(services, kFolder, release(), error)) return false;
    check(launcher::recoverInstall(tree, kFolder, true) == launcher::UpdateRecovery::kFinished);
    launcher::cleanupLeftovers(tree, kFolder);
    return true;
}

// A start after a cut: the launcher settles what it can, and hands the rest
// to the staged launcher.
void restart(fuzz::InstallTree& tree) {
    if (launcher::cleanupLeftovers(tree, kFolder) == launcher::UpdateRecovery::kLauncherLeft) {
        check(launcher::recoverInstall(tree, kFolder, true) == launcher::UpdateRecovery::kFinished);
        launcher::cleanupLeftovers(tree, kFolder);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InstallTree tree;
    plant(tree);
    const Snapshot before = snapshot(tree);
    std::string error;
    const bool installed = update(tree, data, size, error);
    static const bool printResult = std::getenv("DKV_FUZZ_LOG") != nullptr;
    if (printResult) std::fprintf(stderr, "[fuzz] %s\n", installed ? "installed" : ("failed: " + error).c_str());

    // Nothing outside the installation folder.
    for (const std::string& p : tree.touched) check(inFolder(p));
    check(tree.written <= size + launcher::kMaxUnpackedBytes + 4096);
    // No work folder or journal left either way.
    check(!tree.exists(launcher::updateFolder(kFolder)));
    check(!tree.exists(launcher::journalPath(kFolder)));
    check(tree.unflushedMoves.empty());
    if (!installed) {
        check(!error.empty());
        check(snapshot(tree) == before);
        return 0;
    }
    check(error.empty());
    // The build's two programs are in place.
    const std::string launcherPath = kFolder + "\\Duskveil.exe", gamePath = kFolder + "\\bin\\dusk_veil.exe";
    check(tree.isRegularFile(launcherPath) && tree.isRegularFile(gamePath));
    const Snapshot after = snapshot(tree);

    // The same install cut off at one of its steps, then started again.
    const int steps = tree.steps;
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    fuzz::InstallTree cut;
    plant(cut);
    cut.cutAtStep = 1 + int(hash % uint32_t(steps));
    try {
        update(cut, data, size, error);
        check(false);  // the cut comes before the last step
    } catch (const fuzz::InstallTree::Cut&) {
    }
    check(cut.isRegularFile(launcherPath));  // always a launcher to start
    cut.revive();
    restart(cut);
    const Snapshot settled = snapshot(cut);
    check(settled == before || settled == after);
    return 0;
}
