#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <bcrypt.h>

#include "release_fixture.h"

#include "host/sha256.h"

namespace launchertest {
namespace {

uint32_t crc32(const Bytes& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : data) {
        crc ^= b;
        // Bitwise reflected CRC-32 as ZIP uses it: 0u - (crc & 1) is all ones when the low bit is
        // set and zero otherwise, so the polynomial is XORed in only then, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    // Fields are written little-endian; put16 keeps only the low 16 bits of v.
    out.push_back(uint8_t(v >> 8));
}

void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

bool sendAll(SOCKET s, const char* data, size_t size) {
    while (size > 0) {
        // Each send is capped at 65536 bytes so the length fits the int that send takes; a zero or
        // error return ends with false.
        const int n = send(s, data, int(size > 65536 ? 65536 : size), 0);
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

Bytes storedZip(const std::vector<std::pair<std::string, Bytes>>& entries) {
    Bytes out, central;
    for (const auto& [name, data] : entries) {
        // Offsets and sizes are 32-bit with no ZIP64 records, and put16 keeps only 16 bits of name
        // lengths and entry counts.
        const uint32_t offset = uint32_t(out.size()), crc = crc32(data), size = uint32_t(data.size());
        put32(out, 0x04034B50);
        put16(out, 20);
        put16(out, 0);  // flags
        // Method 0 means stored, so the compressed and uncompressed sizes written next are both
        // the data size.
        put16(out, 0);  // stored
        put32(out, 0);  // time, date
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, uint32_t(name.size()));
        put16(out, 0);
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), data.begin(), data.end());
        // The central-directory record for the same entry is built alongside, in the same order,
        // and points back at its local header through offset.
        put32(central, 0x02014B50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, crc);
        put32(central, size);
        put32(central, size);
        put16(central, uint32_t(name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central.insert(central.end(), name.begin(), name.end());
    }
    // The central directory starts right after the last entry's data; the end record carries its
    // size and this start offset.
    const uint32_t directory = uint32_t(out.size());
    out.insert(out.end(), central.begin(), central.end());
    put32(out, 0x06054B50);
    // Disk numbers are zero, describing a one-part archive; the final put16 is an empty archive
    // comment.
    put16(out, 0);
    put16(out, 0);
    put16(out, uint32_t(entries.size()));
    put16(out, uint32_t(entries.size()));
    put32(out, uint32_t(central.size()));
    put32(out, directory);
    put16(out, 0);
    return out;
}

TestSigningKey::TestSigningKey() {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_KEY_HANDLE key = nullptr;
    // On any failure key_ stays null and valid() is false; algorithm_ is stored as soon as the
    // provider opens so the destructor closes it even when key generation fails.
    if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0) != 0) return;
    algorithm_ = algorithm;
    if (BCryptGenerateKeyPair(algorithm, &key, 256, 0) != 0 || BCryptFinalizeKeyPair(key, 0) != 0) return;
    uint8_t blob[sizeof(BCRYPT_ECCKEY_BLOB) + 64] = {};
    ULONG got = 0;
    // The exported public blob is a BCRYPT_ECCKEY_BLOB header followed by X and Y of 32 bytes
    // each; any other length is refused.
    if (BCryptExportKey(key, nullptr, BCRYPT_ECCPUBLIC_BLOB, blob, sizeof blob, &got, 0) != 0 || got != sizeof blob) {
        BCryptDestroyKey(key);
        return;
    }
    std::copy(blob + sizeof(BCRYPT_ECCKEY_BLOB), blob + sizeof blob, public_.begin());
    key_ = key;
}

TestSigningKey::~TestSigningKey() {
    if (key_) BCryptDestroyKey(key_);
    if (algorithm_) BCryptCloseAlgorithmProvider(algorithm_, 0);
}

Bytes TestSigningKey::sign(const std::string& text) const {
    if (!key_) return {};
    // The SHA-256 of the text is what gets signed; CNG returns a P-256 ECDSA signature as r then
    // s, 32 bytes each, so any length other than 64 gives an empty result.
    auto hash = dkv::sha256(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    Bytes signature(64);
    ULONG got = 0;
    if (BCryptSignHash(key_, nullptr, hash.data(), ULONG(hash.size()), signature.data(), ULONG(signature.size()), &got,
                       0) != 0 ||
        got != 64) {
        return {};
    }
    return signature;
}

LoopbackServer::LoopbackServer(std::map<std::string, Bytes> bodies) : bodies_(std::move(bodies)) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return;
    // Port 0 asks the system for a free port; getsockname reads back the one chosen, and on any
    // failure port_ stays 0 so running() is false.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 8) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closesocket(s);
        return;
    }
    listener_ = s;
    port_ = ntohs(address.sin_port);
    // The thread starts only after listener_ and port_ are set, since serve reads the listener.
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    stop_ = true;
    // Closing the listener makes a blocked accept return INVALID_SOCKET, which ends serve; joining
    // after that keeps the thread from outliving bodies_.
    if (listener_ != ~uintptr_t(0)) closesocket(SOCKET(listener_));
    if (thread_.joinable()) thread_.join();
    WSACleanup();
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::serve() {
    while (!stop_) {
        const SOCKET client = accept(SOCKET(listener_), nullptr, nullptr);
        // stop_ is only checked between connections, so the closed listener is what ends a waiting
        // accept.
        if (client == INVALID_SOCKET) return;
        std::string request;
        char buffer[4096];
        // Reads until the blank line that ends the headers, a closed connection or 64 KiB; any
        // request body is not read.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const int n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, size_t(n));
        }
        // The path is the text between the first two spaces of the request line: "GET /a.zip
        // HTTP/1.1" gives "/a.zip". A query string stays part of the path and must match a key
        // exactly.
        const size_t start = request.find(' '), end = request.find(' ', start + 1);
        const std::string path =
            start == std::string::npos || end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
        const auto it = bodies_.find(path);
        const Bytes none;
        const Bytes& body = it == bodies_.end() ? none : it->second;
        // Each response carries Content-Length and closes the connection; an unknown path gets a
        // 404 with an empty body.
        const std::string head = std::string(it == bodies_.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
                                 "\r\nContent-Length: " + std::to_string(body.size()) +
                                 "\r\nConnection: close\r\n\r\n";
        if (sendAll(client, head.data(), head.size()) && !body.empty()) {
            sendAll(client, reinterpret_cast<const char*>(body.data()), body.size());
        }
        // Shutting down the sending side before closing lets the client read the whole response
        // and then see the end of the stream.
        shutdown(client, SD_SEND);
        closesocket(client);
    }
}

}  // namespace launchertest
