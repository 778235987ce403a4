// A signed release served on this machine, for the launcher window's update
// tests: a ZIP archive of stored entries, an ECDSA P-256 key pair made by
// CNG for the run (the key lives in this test program only) and a small
// HTTP server on 127.0.0.1 that serves the archive and its signature.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace launchertest {

using Bytes = std::vector<uint8_t>;

// An archive of stored entries (name -> data), with their CRCs.
Bytes storedZip(const std::vector<std::pair<std::string, Bytes>>& entries);

// A key pair made for this run.
class TestSigningKey {
public:
    TestSigningKey();
    ~TestSigningKey();
    bool valid() const { return key_ != nullptr; }
    // X then Y, as the launcher takes its update key.
    std::array<uint8_t, 64> publicKey() const { return public_; }
    // The raw r||s signature of text's SHA-256.
    Bytes sign(const std::string& text) const;

private:
    void* algorithm_ = nullptr;
    void* key_ = nullptr;
    std::array<uint8_t, 64> public_{};
};

// Serves fixed bodies by path ("/name") with a Content-Length; anything
// else is 404. Stops when destroyed.
class LoopbackServer {
public:
    explicit LoopbackServer(std::map<std::string, Bytes> bodies);
    ~LoopbackServer();
    bool running() const { return port_ != 0; }
    std::string url(const std::string& path) const;

private:
    void serve();
    std::map<std::string, Bytes> bodies_;
    uintptr_t listener_ = ~uintptr_t(0);
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace launchertest
