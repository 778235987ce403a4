/*
 * Holds the parts of the launcher's HTTP layer that don't depend on WinHTTP: error texts for HTTP
 * statuses and transfer error codes, a text collector with a size cap, and httpGetComplete.
 * httpGetComplete wraps one HttpTransport::get call with a byte counter so that a body shorter
 * than its declared length fails.
 */
#include "launcher/http_transport.h"

namespace dkv::launcher {

std::string httpStatusError(unsigned status) {
    // Any 2xx status is a success.
    if (status >= 200 && status <= 299) return {};
    if (status == 404) return "no release found (HTTP 404)";
    if (status == 403) return "GitHub is rate-limiting this connection -- try again later";
    return "server returned HTTP " + std::to_string(status);
}

std::string winHttpErrorText(uint32_t code) {
    switch (code) {
    case 12002: return "timed out";
    case 12007: return std::string("could not resolve ") + kReleaseApiHost;
    case 12029: return "could not connect";
    case 12030: return "the connection was lost";
    case 12175: return "the secure connection failed";
    default: return "network error " + std::to_string(code);
    }
}

bool appendChunkToString(const uint8_t* bytes, size_t count, std::string& text) {
    text.append(reinterpret_cast<const char*>(bytes), count);
    // The whole block is appended before the check, so the text can pass 4 MiB by up to one block
    // before the transfer stops.
    return text.size() < kMaxResponseText;
}

bool httpGetComplete(HttpTransport& http, const std::string& url, const std::string& extraHeaders,
                     const HttpSink& sink, uint64_t* contentLength, std::string& error) {
    uint64_t received = 0, local = 0;
    // Without a caller's pointer, the declared length goes to a local variable, so the check below
    // still works.
    uint64_t& declared = contentLength ? *contentLength : local;
    declared = 0;
    const HttpSink counting = [&](const uint8_t* bytes, size_t count) {
        received += count;
        // With no sink, the bytes are counted and dropped while the transfer goes on.
        return !sink || sink(bytes, count);
    };
    if (!http.get(url, extraHeaders, counting, &declared, error)) return false;
    // A declared length of 0 means there was no Content-Length header, so nothing is compared.
    // Example: 1000 bytes received of 4096 declared gives "(1000 of 4096 bytes)".
    if (declared != 0 && received != declared) {
        error = "the transfer ended early (" + std::to_string(received) + " of " + std::to_string(declared) +
                " bytes)";
        return false;
    }
    return true;
}

}  // namespace dkv::launcher
