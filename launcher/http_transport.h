// The launcher's HTTP GET behind an interface: the Windows layer does it
// with WinHTTP (launcher/win32/launcher_http.cpp); tests answer with a fake.
// Also the error texts of the transfer and the sinks that the release query
// and the download use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace dkv::launcher {

// Receives each block of the body; false stops the transfer.
using HttpSink = std::function<bool(const uint8_t* bytes, size_t count)>;

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // GET url with extra request headers ("Name: value\r\n" lines, may be
    // empty). Redirects are followed. contentLength (may be null) is set to
    // the Content-Length of the response, 0 when it has none, before the
    // first block goes to the sink. True when the
    // whole body was delivered; otherwise the error text is set.
    virtual bool get(const std::string& url, const std::string& extraHeaders, const HttpSink& sink,
                     uint64_t* contentLength, std::string& error) = 0;
};

inline constexpr char kUserAgent[] = "DuskveilRekindled-Launcher/1.0";
inline constexpr char kReleaseApiHost[] = "api.github.com";
inline constexpr size_t kMaxResponseText = 4194304;  // 4 MiB

// The error text for an HTTP status; empty for 200 to 299.
std::string httpStatusError(unsigned status);
// The text for a WinHTTP or system error code.
std::string winHttpErrorText(uint32_t code);
// Collects a response as text; false (stopping the transfer) once the text
// has reached 4 MiB.
bool appendChunkToString(const uint8_t* bytes, size_t count, std::string& text);

// A GET that also fails when the body ends before its Content-Length (a
// connection that closes early is otherwise a complete body). contentLength
// (may be null) is set as by HttpTransport::get.
bool httpGetComplete(HttpTransport& http, const std::string& url, const std::string& extraHeaders,
                     const HttpSink& sink, uint64_t* contentLength, std::string& error);

}  // namespace dkv::launcher
