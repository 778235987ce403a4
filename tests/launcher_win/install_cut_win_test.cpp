// An update cut off at every step on a real folder through the Win32 file
// operations: the install (signature checked by CNG), the new launcher's
// finish and its first start, stopped before step k by a throw; then the
// next start. Every cut leaves a Duskveil.exe, and the next start leaves
// the previous version whole or the new one whole. (The probe of
// launcher_update_wine kills its process at a few of these steps.)
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "host/sha256.h"
#include "launcher/update_install.h"
#include "launcher/win32/launcher_update_win.h"
#include "launcher_win_support.h"
#include "release_fixture.h"
#include "stepped_files.h"

using namespace dkv::launcher;
using launchertest::Bytes;

namespace {

namespace fs = std::filesystem;

struct Cut {};

// Serves the archive and its signature from memory.
class MemoryHttp final : public HttpTransport {
public:
    std::map<std::string, Bytes> bodies;
    bool get(const std::string& url, const std::string&, const HttpSink& sink, uint64_t* contentLength,
             std::string& error) override {
        const auto it = bodies.find(url);
        if (it == bodies.end()) {
            error = httpStatusError(404);
            return false;
        }
        if (contentLength) *contentLength = it->second.size();
        return it->second.empty() || sink(it->second.data(), it->second.size());
    }
};

using Contents = std::map<std::string, std::string>;

Contents contents(const std::string& folder) {
    Contents c;
    const fs::path root(launchertest::w(folder));
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = dkv::wideToUtf8(
            std::u16string_view(reinterpret_cast<const char16_t*>(fs::relative(e.path(), root).c_str())));
        c[name] = e.is_regular_file() ? launchertest::readText(folder + "\\" + name) : std::string("<folder>");
    }
    return c;
}

void plant(const std::string& folder) {
    std::error_code ec;
    fs::remove_all(launchertest::w(folder), ec);
    fs::create_directories(launchertest::w(folder + "\\bin"));
    launchertest::writeText(folder + "\\Duskveil.exe", "Duskveil 1.0.1");
    launchertest::writeText(folder + "\\bin\\dusk_veil.exe", "game 1.0.1");
    launchertest::writeText(folder + "\\bin\\runtime.dll", "runtime 1.0.1");
    launchertest::writeText(folder + "\\launcher.cfg", "scale=2\r\n");
}

class InstallCutOffOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(key.valid());
        const auto b = [](const char* text) { return Bytes(text, text + std::char_traits<char>::length(text)); };
        const Bytes zip = launchertest::storedZip({{"Duskveil.exe", b("Duskveil 1.0.2")},
                                                   {"bin/dusk_veil.exe", b("game 1.0.2")},
                                                   {"bin/runtime.dll", b("runtime 1.0.2")},
                                                   {"bin/extra.dll", b("extra 1.0.2")},
                                                   {"lang/en/strings.txt", b("strings 1.0.2")}});
        http.bodies[kUrl] = zip;
        http.bodies[kUrl + ".sig"] = key.sign(signedUpdateText("v1.0.2", zip.size(), dkv::sha256Hex(zip)));
        release.tag = "v1.0.2";
        release.version = "1.0.2";
        release.downloadUrl = kUrl;
        release.signatureUrl = kUrl + ".sig";
        folder = launchertest::scratch("install-cut");
    }

    // The install, the new launcher's finish and its start, through files
    // that throw Cut before step cutAt (0: never). The number of steps.
    int update(int cutAt, std::string* cutBefore = nullptr) {
        Win32UpdateFiles disk;
        launchertest::SteppedFiles files(disk, [&](int step, const std::string& what) {
            if (step != cutAt) return;
            if (cutBefore) *cutBefore = what;
            throw Cut{};
        });
        CngSignatureVerifier verifier(key.publicKey());
        UpdateServices services{files, http, &verifier, {}};
        std::string error;
        EXPECT_TRUE(installUpdate(services, folder, release, error)) << error;
        EXPECT_EQ(recoverInstall(files, folder, true), UpdateRecovery::kFinished);
        EXPECT_EQ(cleanupLeftovers(files, folder), UpdateRecovery::kNone);
        return files.steps();
    }

    // The next start, with the staged launcher's finish when it is handed over.
    void restart() {
        Win32UpdateFiles files;
        if (cleanupLeftovers(files, folder) == UpdateRecovery::kLauncherLeft) {
            EXPECT_EQ(recoverInstall(files, folder, true), UpdateRecovery::kFinished);
            EXPECT_EQ(cleanupLeftovers(files, folder), UpdateRecovery::kNone);
        }
    }

    const std::string kUrl = "https://dl.example/v1.0.2/duskveil-1.0.2.zip";
    launchertest::TestSigningKey key;
    MemoryHttp http;
    ReleaseInfo release;
    std::string folder;
};

}  // namespace

TEST_F(InstallCutOffOnDisk, EveryStepLeavesALauncherAndTheNextStartMakesOneSetWhole) {
    plant(folder);
    const Contents before = contents(folder);
    const int steps = update(0);
    const Contents after = contents(folder);
    ASSERT_EQ(after.at("Duskveil.exe"), "Duskveil 1.0.2");
    ASSERT_EQ(after.at("bin\\extra.dll"), "extra 1.0.2");
    // The new file in bin, and a new folder with a folder and a file in it.
    ASSERT_EQ(after.at("lang\\en"), "<folder>");
    ASSERT_EQ(after.size(), before.size() + 4);
    int previous = 0, updated = 0;
    for (int k = 1; k <= steps; ++k) {
        plant(folder);
        std::string cutBefore;
        bool cut = false;
        try {
            update(k, &cutBefore);
        } catch (const Cut&) {
            cut = true;
        }
        ASSERT_TRUE(cut) << k;
        SCOPED_TRACE("cut before step " + std::to_string(k) + ": " + cutBefore);
        EXPECT_TRUE(launchertest::exists(folder + "\\Duskveil.exe"));
        restart();
        const Contents now = contents(folder);
        EXPECT_TRUE(now == before || now == after);
        (now == before ? previous : updated) += 1;
    }
    EXPECT_GT(previous, 0);
    EXPECT_GT(updated, 0);
}
