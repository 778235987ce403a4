// A stand-in for the game program in the launcher's tests: writes its
// command line and working folder (UTF-8, one per line) to stub-record.txt
// beside itself, waits DKV_STUB_SLEEP_MS milliseconds when set, and exits
// with the code in DKV_STUB_EXIT (0 when unset).
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? size_t(n - 1) : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

unsigned long envNumber(const wchar_t* name) {
    wchar_t value[64] = {};
    if (GetEnvironmentVariableW(name, value, 64) == 0) return 0;
    return std::wcstoul(value, nullptr, 10);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring record(self);
    record = record.substr(0, record.find_last_of(L'\\') + 1) + L"stub-record.txt";
    wchar_t cwd[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, cwd);
    const std::string text = utf8(GetCommandLineW()) + "\n" + utf8(cwd) + "\n";
    HANDLE f = CreateFileW(record.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(f, text.data(), DWORD(text.size()), &written, nullptr);
        CloseHandle(f);
    }
    if (const unsigned long ms = envNumber(L"DKV_STUB_SLEEP_MS")) Sleep(ms);
    ExitProcess(UINT(envNumber(L"DKV_STUB_EXIT")));
}
