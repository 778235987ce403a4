// The Windows implementations of the update's interfaces: WinHTTP for the
// transfer, the Win32 file API for the install, CNG for the signature.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "launcher/http_transport.h"
#include "launcher/update_files.h"
#include "launcher/update_signature.h"

namespace dkv::launcher {

class WinHttpTransport final : public HttpTransport {
public:
    bool get(const std::string& url, const std::string& extraHeaders, const HttpSink& sink, uint64_t* contentLength,
             std::string& error) override;
};

class Win32UpdateFiles final : public UpdateFiles {
public:
    bool fileSize(const std::string& path, uint64_t& size) override;
    bool readFile(const std::string& path, std::vector<uint8_t>& bytes) override;
    std::unique_ptr<FileWriter> createFile(const std::string& path) override;
    bool createFolders(const std::string& path, std::string& systemText) override;
    bool exists(const std::string& path) override;
    bool isRegularFile(const std::string& path) override;
    bool removeFile(const std::string& path) override;
    bool removeTree(const std::string& path) override;
    bool removeEmptyFolder(const std::string& path) override;
    bool isLink(const std::string& path) override;
    bool move(const std::string& from, const std::string& to, bool allowCopy) override;
    FileFault lastMoveFault() override { return lastFault_; }
    bool listFiles(const std::string& folder, std::vector<std::string>& relativePaths) override;

private:
    FileFault lastFault_ = FileFault::kOther;
};

// ECDSA P-256 with SHA-256 through CNG (BCryptImportKeyPair with an ECC
// public blob, BCryptVerifySignature on the raw r||s form).
class CngSignatureVerifier final : public SignatureVerifier {
public:
    explicit CngSignatureVerifier(const std::array<uint8_t, 64>& publicKey) : key_(publicKey) {}
    bool verify(const std::string& text, const std::vector<uint8_t>& signature) override;

private:
    std::array<uint8_t, 64> key_;
};

// The update key compiled into this build (the DKV_UPDATE_PUBLIC_KEY
// setting); false when the build has none, and updates are then off.
bool compiledUpdateKey(std::array<uint8_t, 64>& key);
bool updatesEnabled();

}  // namespace dkv::launcher
