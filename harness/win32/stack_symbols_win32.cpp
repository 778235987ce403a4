// The throw tracer's Win32 back end: stacks from RtlCaptureStackBackTrace,
// names and source lines from the debug-help library (the program's own
// debug information).
#include "harness/stack_symbols.h"

#include <windows.h>
// windows.h first: dbghelp.h needs its types.
#include <dbghelp.h>

#include <cstring>

namespace dkv::harness {

namespace {

bool g_symbolsReady = false;

void ensureSymbols() noexcept {
    if (g_symbolsReady) return;
    g_symbolsReady = true;
    SymSetOptions(SYMOPT_UNDNAME | SYMOPT_LOAD_LINES);
    SymInitialize(GetCurrentProcess(), nullptr, TRUE);
}

}  // namespace

void describeAddress(const void* address, std::string& name, std::string& file, unsigned long& line) {
    ensureSymbols();
    HANDLE process = GetCurrentProcess();
    alignas(SYMBOL_INFO) char buffer[sizeof(SYMBOL_INFO) + 256];
    SYMBOL_INFO* symbol = reinterpret_cast<SYMBOL_INFO*>(buffer);
    std::memset(buffer, 0, sizeof buffer);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = 255;
    DWORD64 displacement = 0;
    DWORD64 addr = reinterpret_cast<DWORD64>(address);
    if (SymFromAddr(process, addr, &displacement, symbol)) {
        name.assign(symbol->Name, strnlen(symbol->Name, 255));
    }
    IMAGEHLP_LINE64 info;
    std::memset(&info, 0, sizeof info);
    info.SizeOfStruct = sizeof info;
    DWORD lineDisplacement = 0;
    if (SymGetLineFromAddr64(process, addr, &lineDisplacement, &info) && info.FileName != nullptr) {
        file = info.FileName;
        line = info.LineNumber;
    }
}

[[gnu::noinline]] int captureStack(void** frames, int max, int skip) noexcept {
    // Frame 0 of the capture is this function, frame 1 its caller.
    return RtlCaptureStackBackTrace(static_cast<DWORD>(skip + 2), static_cast<DWORD>(max), frames, nullptr);
}

}  // namespace dkv::harness
