// The launcher's HTTPS GET over WinHTTP: synchronous, fixed time-outs, the
// body in 64 KiB blocks to a sink. Redirects are followed, never from https
// to http.
#include <windows.h>
#include <winhttp.h>

#include <vector>

#include "host/utf8.h"
#include "launcher/win32/launcher_update_win.h"

namespace dkv::launcher {
namespace {

// Closes a WinHTTP handle on every path.
struct HttpHandle {
    HINTERNET h = nullptr;
    ~HttpHandle() {
        if (h) WinHttpCloseHandle(h);
    }
};

std::wstring toWide(const std::string& text) {
    const std::u16string w = utf8ToWide(text);
    return std::wstring(w.begin(), w.end());
}

bool lastError(std::string& error) {
    error = winHttpErrorText(GetLastError());
    return false;
}

}  // namespace

// Returns true only once the body has been read to its end; every failure returns false with
// `error` set. The steps run in a fixed order: split the URL, open the session, set the time-outs,
// connect, open the request, send, receive, check the status, read the length, then stream the
// body.
bool WinHttpTransport::get(const std::string& url, const std::string& extraHeaders, const HttpSink& sink,
                           uint64_t* contentLength, std::string& error) {
    error.clear();
    // Zeroed first, so a failure or a response without a Content-Length header leaves the caller
    // with 0.
    if (contentLength) *contentLength = 0;
    const std::wstring wideUrl = toWide(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // A nonzero length with a null pointer makes WinHttpCrackUrl return pointers into `wideUrl`
    // itself, so `host` and `path` below are built from that string.
    parts.dwSchemeLength = DWORD(-1);
    parts.dwHostNameLength = DWORD(-1);
    parts.dwUrlPathLength = DWORD(-1);
    parts.dwExtraInfoLength = DWORD(-1);
    if (!WinHttpCrackUrl(wideUrl.c_str(), DWORD(wideUrl.size()), 0, &parts) || parts.dwHostNameLength == 0 ||
        parts.dwHostNameLength > 256 || parts.dwUrlPathLength + parts.dwExtraInfoLength > 2048) {
        error = "malformed URL";
        return false;
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    // The query ("?y=1") is appended to the path, so the request line carries both.
    std::wstring path(parts.lpszUrlPath ? parts.lpszUrlPath : L"", parts.dwUrlPathLength);
    if (parts.lpszExtraInfo) path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

    // These are declared in this order so that their destructors close the request first, then the
    // connection, then the session.
    HttpHandle session, connection, request;
    const std::wstring agent = toWide(kUserAgent);
    session.h = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                            WINHTTP_NO_PROXY_BYPASS, 0);
    // Systems before the automatic proxy type was known take the default one.
    if (!session.h && GetLastError() == ERROR_INVALID_PARAMETER) {
        session.h = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                WINHTTP_NO_PROXY_BYPASS, 0);
    }
    if (!session.h) return lastError(error);
    // The values are in milliseconds, in the order resolve, connect, send and receive: 15 s, 15 s,
    // 30 s and 30 s.
    if (!WinHttpSetTimeouts(session.h, 15000, 15000, 30000, 30000)) return lastError(error);
    // `nPort` is the port written in the URL, or the scheme's default port when none is given.
    connection.h = WinHttpConnect(session.h, host.c_str(), parts.nPort, 0);
    if (!connection.h) return lastError(error);
    request.h = WinHttpOpenRequest(connection.h, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                   WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0);
    if (!request.h) return lastError(error);
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
    // Set before the request is sent, because redirects are followed during the send and receive
    // calls.
    WinHttpSetOption(request.h, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
    if (!extraHeaders.empty()) {
        const std::wstring headers = toWide(extraHeaders);
        // `extraHeaders` may hold several CRLF-separated lines. A failure here reports a fixed
        // message rather than the system text.
        if (!WinHttpAddRequestHeaders(request.h, headers.c_str(), DWORD(headers.size()), WINHTTP_ADDREQ_FLAG_ADD)) {
            error = "could not set request headers";
            return false;
        }
    }
    if (!WinHttpSendRequest(request.h, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0)) {
        return lastError(error);
    }
    // Redirects are followed inside this call, so the status queried below belongs to the final
    // response.
    if (!WinHttpReceiveResponse(request.h, nullptr)) return lastError(error);

    DWORD status = 0, statusSize = sizeof status;
    if (!WinHttpQueryHeaders(request.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize, WINHTTP_NO_HEADER_INDEX)) {
        return lastError(error);
    }
    // An empty text means the status is acceptable. Any other text ends the call before any body
    // byte reaches the sink.
    error = httpStatusError(status);
    if (!error.empty()) return false;

    if (contentLength) {
        wchar_t text[32] = {};
        // The size is in bytes: 32 wide characters make 64 bytes.
        DWORD textSize = sizeof text;
        if (WinHttpQueryHeaders(request.h, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, text,
                                &textSize, WINHTTP_NO_HEADER_INDEX)) {
            uint64_t value = 0;
            // Only the leading decimal digits are read, and parsing stops at the first other
            // character. "1234" gives 1234, while an empty or non-numeric value gives 0.
            for (const wchar_t* c = text; *c >= L'0' && *c <= L'9'; ++c) {
                // (UINT64_MAX - 9) / 10 is 1844674407370955160. Above that, value * 10 + 9 could
                // wrap around, so the length saturates at UINT64_MAX instead.
                if (value > (UINT64_MAX - 9) / 10) {  // more than anyone sends: the limits refuse it
                    value = UINT64_MAX;
                    break;
                }
                value = value * 10 + uint64_t(*c - L'0');
            }
            *contentLength = value;
        }
    }

    // One 64 KiB buffer is reused for every read, so the sink must copy any bytes it keeps before
    // returning.
    std::vector<uint8_t> buffer(65536);
    for (;;) {
        DWORD got = 0;
        if (!WinHttpReadData(request.h, buffer.data(), DWORD(buffer.size()), &got)) return lastError(error);
        // A read of zero bytes marks the end of the body, which is the only way this function
        // returns true.
        if (got == 0) return true;
        // With no sink the body is drained and discarded. A sink that returns false aborts the
        // transfer.
        if (sink && !sink(buffer.data(), got)) {
            error = "the transfer was stopped";
            return false;
        }
    }
}

}  // namespace dkv::launcher
