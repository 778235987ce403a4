// The update's Windows parts under Wine, driven by launcher_update_probe.exe
// of the Windows tree: CNG checks signatures that OpenSSL made with a key
// pair made for this run; WinHTTP fetches from a local release server of
// ours, over http and, with a certificate authority made for the run and
// trusted by the Wine prefix only, over https;
// a signed update installs on disk and each authentication failure leaves
// the installation byte-identical; an update killed at chosen steps
// (TerminateProcess in the probe) is made whole by the next start. Needs the Windows tree
// (DKV_WINDOWS_BUILD_DIR, else build/windows), wine, openssl and python3;
// skipped otherwise.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <map>
#include <sstream>
#include <thread>

#include "host/sha256.h"
#include "launcher/update_signature.h"
#include "tests/jar/test_util.h"
#include "tests/support/wine_session.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

using dkv::test::shellQuote;
using dkv::test::winPath;

// Only trailing CR and LF are stripped, so output that Wine ends with CRLF compares equal to a
// plain word; for example, "valid\r\n" becomes "valid". Leading spaces and inner line breaks stay
// as they are.
std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// Lowercase hex with two characters per byte, high nibble first; for example, the byte 0xA5 gives
// d[10] then d[5], which is "a5".
std::string hex(const uint8_t* b, size_t n) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += d[b[i] >> 4];
        out += d[b[i] & 15];
    }
    return out;
}

// An ECDSA signature in DER (SEQUENCE of two INTEGERs) as raw r||s, 32 bytes each.
Bytes derToRaw(const Bytes& der) {
    Bytes raw;
    // at skips the SEQUENCE tag and its length byte. A long-form length (high bit set) adds its
    // low seven bits as extra length bytes, so 0x81 moves the first INTEGER to offset 3.
    size_t at = 2;
    // Eight bytes is the least that holds the SEQUENCE header and two INTEGERs of one content byte
    // each. Anything shorter, or not a SEQUENCE, gives an empty result, which callers see as a
    // size other than 64.
    if (der.size() < 8 || der[0] != 0x30) return raw;
    if (der[1] & 0x80) at += der[1] & 0x7F;
    for (int i = 0; i < 2; ++i) {
        // Each INTEGER needs tag 0x02 and a one-byte length. On a mismatch the function returns
        // empty, dropping any r already copied.
        if (at + 2 > der.size() || der[at] != 0x02) return {};
        size_t len = der[at + 1];
        size_t from = at + 2;
        // at moves past the whole INTEGER before any padding is stripped, so the next INTEGER is
        // read at its true offset.
        at = from + len;
        // DER adds a leading zero when the top bit of a 32-byte value is set, which makes 33
        // bytes. Zeros are dropped only while the length is above 32.
        while (len > 32 && der[from] == 0) {
            ++from;
            --len;
        }
        // A value still over 32 bytes, or one that runs past the buffer, makes the whole result
        // empty.
        if (len > 32 || at > der.size()) return {};
        // Short values are left-padded with zeros, so a 31-byte r gets one zero first. A
        // successful result is therefore always 64 bytes, r then s.
        raw.insert(raw.end(), 32 - len, 0);
        raw.insert(raw.end(), der.begin() + std::ptrdiff_t(from), der.begin() + std::ptrdiff_t(from + len));
    }
    return raw;
}

// Maps each entry's path relative to dir to its bytes. Folders get a trailing "/" and no bytes, so
// an added empty folder, or a file replaced by a folder, changes the map. Entries that are
// neither, such as links, map to empty bytes under their plain name. Timestamps are not recorded,
// so == compares names and contents only.
std::map<std::string, Bytes> snapshot(const fs::path& dir) {
    std::map<std::string, Bytes> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(e.path(), dir).string();
        out[rel + (e.is_directory() ? "/" : "")] = e.is_regular_file() ? jartest::readFile(e.path()) : Bytes{};
    }
    return out;
}

// Each test gets a fresh work folder in the build tree, an environment for its own Wine prefix,
// and two newly made key pairs. A server started by the test is killed in TearDown.
class UpdateUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        probe_ = dkv::test::windowsBuildDir() / "launcher_update_probe.exe";
        // GTEST_SKIP inside SetUp skips the test body, so a missing tree or tool reports a skip
        // rather than a failure.
        if (!fs::exists(probe_)) GTEST_SKIP() << "no " << probe_;
        for (const char* tool : {"wine", "openssl", "python3"}) {
            if (!jartest::haveTool(tool)) GTEST_SKIP() << tool << " missing";
        }
        dir_ = fs::path(DKV_BINARY_DIR) / "launcher-update-wine";
        // The folder is cleared first. A port file left from an earlier run would otherwise end
        // startServer's wait at once with a stale port.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "served");
        // env_ is prepended to every wine command line in probe.
        env_ = dkv::test::wineEnv(dkv::test::ownWinePrefix("update-wineprefix"));
        key_ = makeKey("key");
        otherKey_ = makeKey("other");
        // 128 hex characters are the 64 bytes of X and Y. An empty string from a failed makeKey
        // stops the test here; only key_ is checked.
        ASSERT_EQ(key_.size(), 128u);
    }

    void TearDown() override {
        // The kill runs only if startServer recorded a PID, and its errors are silenced.
        if (serverPid_ > 0) jartest::run("kill " + std::to_string(serverPid_) + " 2>/dev/null");
    }

    // A fresh P-256 key pair; returns the public point as hex (X then Y).
    std::string makeKey(const std::string& name) {
        // Files are named after the key, so sign can later find the private key by the same name.
        const std::string pem = (dir_ / (name + ".pem")).string(), pub = (dir_ / (name + ".pub.der")).string();
        // Either openssl step failing returns an empty string, which the size check in SetUp
        // catches for key_.
        if (jartest::run("openssl ecparam -name prime256v1 -genkey -noout -out " + shellQuote(pem) + " 2>&1 && " +
                         "openssl ec -in " + shellQuote(pem) + " -pubout -outform DER -out " + shellQuote(pub) + " 2>/dev/null") != 0) {
            return {};
        }
        const Bytes der = jartest::readFile(pub);
        // The SubjectPublicKeyInfo ends with the uncompressed point 04 || X || Y.
        if (der.size() < 65 || der[der.size() - 65] != 0x04) return {};
        // A DER SubjectPublicKeyInfo ends with the point, so its last 65 bytes must start with 04.
        // The 64 bytes after that are X then Y, which become 128 hex characters.
        return hex(der.data() + der.size() - 64, 64);
    }

    // Writes the text to a fixed file and signs its SHA-256 digest with the named key, then
    // converts the DER signature to raw r||s. Each call overwrites the same two files. A failing
    // openssl run is recorded by EXPECT, but the function still returns whatever derToRaw makes of
    // the file.
    Bytes sign(const std::string& keyName, const std::string& text) {
        const fs::path textFile = dir_ / "to-sign.txt", sig = dir_ / "sig.der";
        jartest::writeFile(textFile, text);
        EXPECT_EQ(jartest::run("openssl dgst -sha256 -sign " + shellQuote((dir_ / (keyName + ".pem")).string()) +
                               " -out " + shellQuote(sig.string()) + " " + shellQuote(textFile.string())),
                  0);
        return derToRaw(jartest::readFile(sig));
    }

    // Runs the probe under Wine with a 120-second limit. Stderr is discarded and the exit status
    // ignored, so tests judge only by the words printed on stdout. A timed-out run yields what it
    // printed before it was stopped.
    std::string probe(const std::string& args) {
        std::string out;
        jartest::run(env_ + "timeout 120 wine " + shellQuote(probe_.string()) + " " + args + " 2>/dev/null", &out);
        return out;
    }

    // install prints progress lines before its verdict, so only the final line is compared; for
    // example, "progress X\r\nok\r\n" trims to "progress X\r\nok" and is cut after the last '\n',
    // giving "ok".
    std::string lastLine(const std::string& out) {
        const std::string t = trim(out);
        const size_t cut = t.find_last_of('\n');
        return trim(cut == std::string::npos ? t : t.substr(cut + 1));
    }

    // Starts the release server over dir_/served; the base URL. With a
    // certificate chain and its key it speaks https.
    std::string startServer(const std::string& tls = "") {
        // The server writes the port it chose to portFile, and this method waits for that file
        // before reading it.
        const fs::path portFile = dir_ / "port";
        std::string pid;
        // The server runs in the background, and echo $! prints its PID into pid.
        jartest::run("python3 " + shellQuote(std::string(DKV_SOURCE_DIR) + "/tests/launcher_update_wine/release_server.py") +
                         " " + shellQuote((dir_ / "served").string()) + " " + shellQuote(portFile.string()) +
                         " 600 " + tls + " >/dev/null 2>&1 & echo $!",
                     &pid);
        // atoi of "1234\n" gives 1234. Empty output gives 0, so TearDown then kills nothing.
        serverPid_ = std::atoi(pid.c_str());
        // Polls up to 400 times at 50 ms each, about 20 seconds. After that the file is read
        // anyway, and a missing port leaves the URL with no port.
        for (int i = 0; i < 400 && !fs::exists(portFile); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string port;
        jartest::run("cat " + shellQuote(portFile.string()), &port);
        // The scheme follows from whether TLS arguments were given. The host is localhost, the
        // name the test certificate carries.
        return (tls.empty() ? "http://localhost:" : "https://localhost:") + trim(port);
    }

    fs::path probe_, dir_;
    std::string env_, key_, otherKey_;
    // 0 means no server was started.
    int serverPid_ = 0;
};

}  // namespace

TEST_F(UpdateUnderWine, CngAcceptsOpenSslSignaturesAndNothingElse) {
    // The signed text is built from a tag, a size and a 64-character digest.
    const std::string text = dkv::launcher::signedUpdateText("v1.0.2", 1234, std::string(64, 'a'));
    const Bytes sig = sign("key", text);
    ASSERT_EQ(sig.size(), 64u);
    jartest::writeFile(dir_ / "text.txt", text);
    jartest::writeFile(dir_ / "good.sig", sig);
    // The same 64 bytes with s before r must fail, which checks that the halves are read in order.
    Bytes swapped(sig.begin() + 32, sig.end());
    swapped.insert(swapped.end(), sig.begin(), sig.begin() + 32);
    jartest::writeFile(dir_ / "swapped.sig", swapped);
    // One byte short, 63 bytes, must be refused rather than read.
    jartest::writeFile(dir_ / "short.sig", Bytes(sig.begin(), sig.end() - 1));
    // This text differs only in its tag, so the good signature must not carry over to it.
    jartest::writeFile(dir_ / "other.txt", dkv::launcher::signedUpdateText("v1.0.3", 1234, std::string(64, 'a')));
    const std::string t = shellQuote(winPath(dir_ / "text.txt"));
    // Only the matching key, text and signature print "valid". The wrong key, the other text,
    // swapped halves and the short signature each print "invalid".
    EXPECT_EQ(trim(probe("verify " + key_ + " " + t + " " + shellQuote(winPath(dir_ / "good.sig")))), "valid");
    EXPECT_EQ(trim(probe("verify " + otherKey_ + " " + t + " " + shellQuote(winPath(dir_ / "good.sig")))), "invalid");
    EXPECT_EQ(trim(probe("verify " + key_ + " " + shellQuote(winPath(dir_ / "other.txt")) + " " +
                         shellQuote(winPath(dir_ / "good.sig")))),
              "invalid");
    EXPECT_EQ(trim(probe("verify " + key_ + " " + t + " " + shellQuote(winPath(dir_ / "swapped.sig")))), "invalid");
    EXPECT_EQ(trim(probe("verify " + key_ + " " + t + " " + shellQuote(winPath(dir_ / "short.sig")))), "invalid");
}

TEST_F(UpdateUnderWine, WinHttpStatusesRedirectsLimitsAndCutBodies) {
    // 300000 filler bytes from seed 5, regenerated at each check to compare with what the probe
    // wrote.
    jartest::writeFile(dir_ / "served" / "file.bin", jartest::fillerBytes(300000, 5));
    const std::string base = startServer();
    const std::string out = shellQuote(winPath(dir_ / "got.bin"));
    EXPECT_EQ(trim(probe("get " + base + "/file.bin " + out)), "ok 300000 300000");
    EXPECT_EQ(jartest::readFile(dir_ / "got.bin"), jartest::fillerBytes(300000, 5));
    // The redirect path must be followed to the same 300000 bytes.
    EXPECT_EQ(trim(probe("get " + base + "/redirect/file.bin " + out)), "ok 300000 300000");
    // The server answers /status/N with status N, and each status maps to its own message.
    EXPECT_EQ(trim(probe("get " + base + "/status/404 text")), "error no release found (HTTP 404)");
    EXPECT_EQ(trim(probe("get " + base + "/status/403 text")),
              "error GitHub is rate-limiting this connection -- try again later");
    EXPECT_EQ(trim(probe("get " + base + "/status/500 text")), "error server returned HTTP 500");
    // On /big the probe stops the transfer itself.
    EXPECT_EQ(trim(probe("get " + base + "/big text")), "error the transfer was stopped");
    // /cut sends half the body, so 300000 bytes arrive as 150000.
    EXPECT_EQ(trim(probe("get " + base + "/cut/file.bin " + out)), "error the transfer ended early (150000 of 300000 bytes)");
    EXPECT_EQ(trim(probe("get nonsense text")), "error malformed URL");
    // Port 1 is expected to refuse the connection.
    EXPECT_EQ(trim(probe("get http://localhost:1/x text")), "error could not connect");
}

TEST_F(UpdateUnderWine, HttpsWorksOnceThePrefixTrustsTheTestAuthority) {
    // A certificate authority for this run, and a server certificate for
    // "localhost" (Wine does not match addresses in certificates) signed by it.
    const std::string d = shellQuote(dir_.string());
    // Makes a CA that may sign certificates, a server key and request, a certificate for localhost
    // marked for server use and signed by the CA, and a DER copy of the CA for trust-ca. Output is
    // silenced and only the exit status is checked.
    ASSERT_EQ(jartest::run("cd " + d + " && (" +
                           "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key "
                           "-out ca.pem -days 2 -subj '/CN=Duskveil test authority' "
                           "-addext 'basicConstraints=critical,CA:TRUE' -addext 'keyUsage=critical,keyCertSign' && "
                           "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout server.key "
                           "-out server.csr -subj '/CN=localhost' && "
                           "printf 'subjectAltName=DNS:localhost\\nextendedKeyUsage=serverAuth\\n' > server.ext && "
                           "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
                           "-extfile server.ext -out server.pem && "
                           "openssl x509 -in ca.pem -outform DER -out ca.der) >/dev/null 2>&1"),
              0);
    jartest::writeFile(dir_ / "served" / "file.bin", jartest::fillerBytes(300000, 7));
    // The certificate and key paths, quoted, make startServer speak https.
    const std::string base =
        startServer(shellQuote((dir_ / "server.pem").string()) + " " + shellQuote((dir_ / "server.key").string()));
    const std::string out = shellQuote(winPath(dir_ / "got.bin"));
    // Not trusted yet: the handshake fails.
    EXPECT_EQ(trim(probe("get " + base + "/file.bin text")).rfind("error ", 0), 0u);
    // Trusted by this Wine prefix only (its machine Root store), never by
    // the machine's own store.
    EXPECT_EQ(trim(probe("trust-ca " + shellQuote(winPath(dir_ / "ca.der")))), "trusted");
    EXPECT_EQ(trim(probe("get " + base + "/file.bin " + out)), "ok 300000 300000");
    EXPECT_EQ(jartest::readFile(dir_ / "got.bin"), jartest::fillerBytes(300000, 7));
    EXPECT_EQ(trim(probe("get " + base + "/redirect/file.bin text")), "ok 300000 300000");
    EXPECT_EQ(trim(probe("get " + base + "/status/404 text")), "error no release found (HTTP 404)");
}

TEST_F(UpdateUnderWine, ASignedUpdateInstallsAndEachAuthenticationFailureLeavesTheInstallationAsItWas) {
    // The release: built with Info-ZIP zip.
    const fs::path rel = dir_ / "release";
    fs::create_directories(rel / "bin");
    jartest::writeFile(rel / "Duskveil.exe", std::string("new launcher"));
    jartest::writeFile(rel / "bin" / "dusk_veil.exe", std::string("new game"));
    jartest::writeFile(rel / "bin" / "extra.dll", jartest::fillerBytes(100000, 9));
    // zip runs from inside rel, so entries are named relative to the release root.
    ASSERT_EQ(jartest::run("cd " + shellQuote(rel.string()) + " && zip -q -r -X " +
                           shellQuote((dir_ / "served" / "good.zip").string()) + " ."),
              0);
    const Bytes zip = jartest::readFile(dir_ / "served" / "good.zip");
    const std::string digest = dkv::sha256Hex(zip);
    // The signature covers the tag, the archive's size and its SHA-256, so changing any one of
    // them must break it.
    jartest::writeFile(dir_ / "served" / "good.zip.sig",
                       sign("key", dkv::launcher::signedUpdateText("v1.0.2", zip.size(), digest)));
    Bytes tampered = zip;
    // Flipping one bit keeps the size and changes only the digest. The good signature is then
    // copied beside the tampered archive.
    tampered[tampered.size() / 2] ^= 0x20;
    jartest::writeFile(dir_ / "served" / "tampered.zip", tampered);
    fs::copy_file(dir_ / "served" / "good.zip.sig", dir_ / "served" / "tampered.zip.sig");
    // unsigned.zip gets no .sig file, so fetching its signature is answered with 404.
    fs::copy_file(dir_ / "served" / "good.zip", dir_ / "served" / "unsigned.zip");
    const std::string base = startServer();

    const fs::path inst = dir_ / "install";
    fs::create_directories(inst / "bin");
    jartest::writeFile(inst / "Duskveil.exe", std::string("old launcher"));
    jartest::writeFile(inst / "bin" / "dusk_veil.exe", std::string("old game"));
    jartest::writeFile(inst / "launcher.cfg", std::string("scale=2\r\n"));
    // Every failure below must leave this snapshot exactly as it is.
    const auto before = snapshot(inst);
    const std::string folder = shellQuote(winPath(inst));

    // For "truncated body", /cut serves half of the archive, so an archive of 1001 bytes would
    // give "500 of 1001" by integer division.
    const struct {
        const char* what;
        std::string key, tag, url, sigUrl, error;
    } failures[] = {
        {"tampered archive", key_, "v1.0.2", base + "/tampered.zip", base + "/tampered.zip.sig",
         "the download's signature does not match this release"},
        {"wrong key", otherKey_, "v1.0.2", base + "/good.zip", base + "/good.zip.sig",
         "the download's signature does not match this release"},
        {"missing signature", key_, "v1.0.2", base + "/unsigned.zip", base + "/unsigned.zip.sig",
         "could not download the update's signature: no release found (HTTP 404)"},
        {"wrong tag", key_, "v1.0.3", base + "/good.zip", base + "/good.zip.sig",
         "the download's signature does not match this release"},
        {"truncated body", key_, "v1.0.2", base + "/cut/good.zip", base + "/good.zip.sig",
         "the transfer ended early (" + std::to_string(zip.size() / 2) + " of " + std::to_string(zip.size()) +
             " bytes)"},
    };
    for (const auto& f : failures) {
        const std::string out = probe("install " + folder + " " + f.key + " " + f.tag + " " + f.url + " " + f.sigUrl);
        // The whole output is printed on failure so the progress lines can be seen.
        EXPECT_EQ(lastLine(out), "error " + f.error) << f.what << "\n" << out;
        EXPECT_EQ(snapshot(inst), before) << f.what;
    }

    // The archive comes through a redirect and the signature comes directly.
    const std::string out =
        probe("install " + folder + " " + key_ + " v1.0.2 " + base + "/redirect/good.zip " + base + "/good.zip.sig");
    EXPECT_EQ(lastLine(out), "ok") << out;
    EXPECT_NE(out.find("progress Verifying the download\xE2\x80\xA6"), std::string::npos) << out;
    // Everything but the launcher program is in place; the new launcher
    // waits in the staged folder for the old one to end.
    EXPECT_EQ(jartest::readFile(inst / "Duskveil.exe"), Bytes({'o', 'l', 'd', ' ', 'l', 'a', 'u', 'n', 'c', 'h', 'e', 'r'}));
    EXPECT_EQ(jartest::readFile(inst / "update" / "staged" / "Duskveil.exe"), jartest::readFile(rel / "Duskveil.exe"));
    EXPECT_EQ(jartest::readFile(inst / "bin" / "extra.dll"), jartest::fillerBytes(100000, 9));
    EXPECT_EQ(jartest::readFile(inst / "bin" / "dusk_veil.exe"), jartest::readFile(rel / "bin" / "dusk_veil.exe"));
    // The replaced game is kept as .old while the journal is open, and finish deletes it.
    EXPECT_TRUE(fs::exists(inst / "bin" / "dusk_veil.exe.old"));
    EXPECT_TRUE(fs::exists(inst / "update-journal.txt"));
    EXPECT_FALSE(fs::exists(inst / "update" / "download.zip"));
    // A start of the old launcher now hands over to the new one, which
    // takes its place and deletes the parked files.
    EXPECT_EQ(trim(probe("cleanup " + folder)), "launcher left");
    EXPECT_EQ(trim(probe("finish " + folder)), "finished");
    EXPECT_EQ(jartest::readFile(inst / "Duskveil.exe"), jartest::readFile(rel / "Duskveil.exe"));
    EXPECT_FALSE(fs::exists(inst / "Duskveil.exe.old"));
    EXPECT_FALSE(fs::exists(inst / "bin" / "dusk_veil.exe.old"));
    EXPECT_FALSE(fs::exists(inst / "update-journal.txt"));
    EXPECT_FALSE(fs::exists(inst / "update"));

    // A start removes a stale work folder; a link in it goes as a link,
    // never what it points to.
    const fs::path outside = dir_ / "outside";
    fs::create_directories(outside);
    jartest::writeFile(outside / "precious.txt", std::string("keep"));
    // A stale work folder holding a link to a folder outside the installation.
    fs::create_directories(inst / "update");
    fs::create_directory_symlink(outside, inst / "update" / "link");
    // cleanup must remove the link without following it, so precious.txt survives, and it still
    // reports "none".
    EXPECT_EQ(trim(probe("cleanup " + folder)), "none");
    EXPECT_TRUE(fs::exists(outside / "precious.txt"));
    EXPECT_TRUE(fs::exists(inst / "launcher.cfg"));
}

TEST_F(UpdateUnderWine, AnUpdateKilledAtAStepIsMadeWholeAtTheNextStart) {
    const fs::path rel = dir_ / "release";
    fs::create_directories(rel / "bin");
    jartest::writeFile(rel / "Duskveil.exe", std::string("new launcher"));
    jartest::writeFile(rel / "bin" / "dusk_veil.exe", std::string("new game"));
    jartest::writeFile(rel / "bin" / "runtime.dll", std::string("new library"));
    jartest::writeFile(rel / "bin" / "extra.dll", std::string("new extra"));
    ASSERT_EQ(jartest::run("cd " + shellQuote(rel.string()) + " && zip -q -r -X " +
                           shellQuote((dir_ / "served" / "good.zip").string()) + " ."),
              0);
    const Bytes zip = jartest::readFile(dir_ / "served" / "good.zip");
    jartest::writeFile(dir_ / "served" / "good.zip.sig",
                       sign("key", dkv::launcher::signedUpdateText("v1.0.2", zip.size(), dkv::sha256Hex(zip))));
    const std::string base = startServer();
    // Clears the folder first, so each cut starts from the same old files.
    auto plant = [](const fs::path& inst) {
        fs::remove_all(inst);
        fs::create_directories(inst / "bin");
        jartest::writeFile(inst / "Duskveil.exe", std::string("old launcher"));
        jartest::writeFile(inst / "bin" / "dusk_veil.exe", std::string("old game"));
        jartest::writeFile(inst / "bin" / "runtime.dll", std::string("old library"));
        jartest::writeFile(inst / "launcher.cfg", std::string("scale=2\r\n"));
    };
    // The leading space lets these arguments follow the folder directly.
    const std::string installArgs = " " + key_ + " v1.0.2 " + base + "/good.zip " + base + "/good.zip.sig";
    // The steps of a whole update, listed.
    const fs::path listed = dir_ / "listed";
    plant(listed);
    const auto before = snapshot(listed);
    const std::string folder = shellQuote(winPath(listed));
    // The trailing "list" makes the probe print its steps as "step N text" lines.
    const std::string installSteps = probe("install " + folder + installArgs + " list");
    ASSERT_EQ(lastLine(installSteps), "ok") << installSteps;
    const std::string finishSteps = probe("finish " + folder + " list");
    ASSERT_EQ(lastLine(finishSteps), "finished") << finishSteps;
    // After a whole update, the next start finds nothing to do.
    EXPECT_EQ(trim(probe("cleanup " + folder)), "none");
    const auto after = snapshot(listed);
    ASSERT_EQ(after.at("Duskveil.exe"), Bytes({'n', 'e', 'w', ' ', 'l', 'a', 'u', 'n', 'c', 'h', 'e', 'r'}));
    // The release adds only bin/extra.dll, so 5 entries become 6. Any left-over journal, .old file
    // or work folder would make the count larger.
    ASSERT_EQ(after.size(), before.size() + 1);

    // The number of the first step containing `what` (after step `from`).
    auto stepOf = [](const std::string& steps, const std::string& what, int from = 0) {
        std::istringstream lines(steps);
        for (std::string line; std::getline(lines, line);) {
            int n = 0;
            char text[1024] = {};
            if (std::sscanf(line.c_str(), "step %d %1023[^\r\n]", &n, text) == 2 && n > from &&
                std::string(text).find(what) != std::string::npos) {
                return n;
            }
        }
        return 0;
    };
    // inFinish decides whether the step number goes to finish or to install.
    const struct {
        const char* what;
        bool inFinish;
        int step;
    } cuts[] = {
        {"writing the journal", false, stepOf(installSteps, "update-journal.txt")},
        {"parking the game", false, stepOf(installSteps, "bin\\dusk_veil.exe -> ")},
        {"replacing the launcher", true, stepOf(finishSteps, "staged\\Duskveil.exe -> ")},
        {"marking the install whole", true, stepOf(finishSteps, "journal.tmp")},
        {"deleting the parked files", true, stepOf(finishSteps, "remove ")},
    };
    const fs::path inst = dir_ / "cut";
    const std::string cutFolder = shellQuote(winPath(inst));
    for (const auto& c : cuts) {
        // A step of 0 means the listing lacked the text, so both listings are printed.
        ASSERT_GT(c.step, 0) << c.what << "\n" << installSteps << finishSteps;
        plant(inst);
        if (c.inFinish) {
            // A cut in finish needs a whole install before it.
            ASSERT_EQ(lastLine(probe("install " + cutFolder + installArgs)), "ok") << c.what;
        }
        // A trailing step number makes the probe end its own process at that step.
        const std::string killed = c.inFinish ? probe("finish " + cutFolder + " " + std::to_string(c.step))
                                              : probe("install " + cutFolder + installArgs + " " + std::to_string(c.step));
        // A killed run must print neither verdict.
        EXPECT_TRUE(killed.find("ok") == std::string::npos && killed.find("finished") == std::string::npos)
            << c.what << ": not cut off\n" << killed;
        // Whatever the cut, a launcher program must remain.
        EXPECT_TRUE(fs::is_regular_file(inst / "Duskveil.exe")) << c.what;
        // The next start, and the new launcher's finish where it is handed over.
        std::string word = trim(probe("cleanup " + cutFolder));
        // The next start may hand over to the staged launcher, and then that launcher's finish and
        // a further start follow.
        if (word == "launcher left") {
            EXPECT_EQ(trim(probe("finish " + cutFolder)), "finished") << c.what;
            word = trim(probe("cleanup " + cutFolder));
        }
        EXPECT_EQ(word == "none" || word == "finished" || word == "rolled back", true) << c.what << ": " << word;
        const auto now = snapshot(inst);
        // The result is all or nothing: exactly the old set or exactly the new one.
        EXPECT_TRUE(now == before || now == after) << c.what;
        // A cut at the journal-writing step itself must roll back to the old set. Any later
        // install step, or any step in finish, must end with the new set.
        EXPECT_EQ(now == after, c.step > stepOf(installSteps, "update-journal.txt") || c.inFinish) << c.what;
    }
}

TEST_F(UpdateUnderWine, TheRestartStartsOnlyTheStagedLauncherThatTheOpenJournalNames) {
    // The stub game program sits beside the probe and writes its command line to stub-record.txt
    // in its own folder.
    const fs::path stub = probe_.parent_path() / "launcher_stub_game.exe";
    if (!fs::exists(stub)) GTEST_SKIP() << "no " << stub;
    const fs::path inst = dir_ / "restart";
    const fs::path staged = inst / "update" / "staged";
    fs::create_directories(staged);
    fs::copy_file(stub, inst / "Duskveil.exe");
    const std::string relaunch = "relaunch " + shellQuote(winPath(inst));
    // Three refusals in a row: nothing staged, a folder with the launcher's name, then a file but
    // no journal.
    EXPECT_EQ(trim(probe(relaunch)), "not started");  // nothing staged
    fs::create_directories(staged / "Duskveil.exe");   // a folder of that name
    EXPECT_EQ(trim(probe(relaunch)), "not started");
    fs::remove(staged / "Duskveil.exe");
    fs::copy_file(stub, staged / "Duskveil.exe");
    EXPECT_EQ(trim(probe(relaunch)), "not started");  // no journal
    std::ifstream in(stub, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stamp is the size and the SHA-256 of the stub, separated by a tab.
    const std::string stamp = std::to_string(bytes.size()) + "\t" + dkv::sha256Hex(bytes);
    const std::string head = "duskveil-update-journal-2\r\ntag\tv1.0.2\r\nstate\t";
    // A move line records the launcher going to its .old name, with matching stamps on both sides.
    const std::string line = "move\tDuskveil.exe\t" + stamp + "\tDuskveil.exe.old\t" + stamp + "\r\nend\r\n";
    // Written in binary with truncation, so the CRLF line ends stay and each call replaces the
    // whole journal.
    const auto journal = [&](const std::string& text) {
        std::ofstream(inst / "update-journal.txt", std::ios::binary | std::ios::trunc) << text;
    };
    // The source stamp here does not match the staged file, so the relaunch must refuse.
    journal(head + "open\r\nmove\tDuskveil.exe\t1\t" + std::string(64, '0') + "\tDuskveil.exe.old\t" + stamp +
            "\r\nend\r\n");  // another program recorded
    EXPECT_EQ(trim(probe(relaunch)), "not started");
    journal(head + "open\r\n" + line);
    EXPECT_EQ(trim(probe(relaunch)), "started");
    const fs::path record = staged / "stub-record.txt";
    // Polls up to 200 times at 100 ms each, about 20 seconds, for a non-empty record.
    for (int i = 0; i < 200 && !(fs::exists(record) && fs::file_size(record) > 0); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::string text;
    jartest::run("cat " + shellQuote(record.string()), &text);
    // The staged launcher is started by its quoted path with --finish-update, followed by the
    // install folder.
    EXPECT_EQ(text, "\"" + winPath(staged / "Duskveil.exe") + "\" --finish-update\n" + winPath(inst) + "\n");
    // The files decide, not the journal's word: marked installed while the
    // recorded launcher still waits staged, that launcher finishes.
    fs::remove(record);
    // The record was removed first so this wait sees only the new start. Even with the state
    // "installed", a launcher still waiting staged is started.
    journal(head + "installed\r\n" + line);
    EXPECT_EQ(trim(probe(relaunch)), "started");
    for (int i = 0; i < 200 && !(fs::exists(record) && fs::file_size(record) > 0); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(fs::exists(record));
}
