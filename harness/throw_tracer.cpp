#include "harness/throw_tracer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/object.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: dbghelp.h needs its types.
#include <dbghelp.h>
#else
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <cstdlib>
#include <fstream>
#endif

namespace dkv::harness {

namespace {

int32_t g_budget = 0;
std::FILE* g_stream = nullptr;  // null: stderr
bool g_symbolsReady = false;

constexpr int kMaxCaptured = 24;
constexpr int kSkipFrames = 2;  // the tracer and the runtime's raiser
constexpr int kPrintedFrames = 10;

std::FILE* stream() noexcept { return g_stream != nullptr ? g_stream : stderr; }

void put(const std::string& text) noexcept { std::fwrite(text.data(), 1, text.size(), stream()); }

#ifdef _WIN32

void ensureSymbols() noexcept {
    if (g_symbolsReady) return;
    g_symbolsReady = true;
    SymSetOptions(SYMOPT_UNDNAME | SYMOPT_LOAD_LINES);
    SymInitialize(GetCurrentProcess(), nullptr, TRUE);
}

// Name and source line of an address inside a function's code.
void describe(const void* address, std::string& name, std::string& file, unsigned long& line) {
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

#else

// The function symbols of the program file itself (its .symtab), so static
// and hidden functions get names too; shared libraries go through dladdr.
class ProgramSymbols {
public:
    void load() {
        bias_ = programBias();
        std::ifstream in("/proc/self/exe", std::ios::binary);
        if (!in) return;
        unsigned char ident[16];
        if (!read(in, 0, ident, 16)) return;
        if (std::memcmp(ident, "\177ELF", 4) != 0 || ident[4] != 2 /* 64-bit */ || ident[5] != 1 /* LE */) return;
        Elf64_Ehdr eh;
        if (!read(in, 0, &eh, sizeof eh)) return;
        if (eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shnum == 0) return;
        std::vector<Elf64_Shdr> sections(eh.e_shnum);
        if (!read(in, eh.e_shoff, sections.data(), sizeof(Elf64_Shdr) * sections.size())) return;
        for (const Elf64_Shdr& s : sections) {
            if (s.sh_type != SHT_SYMTAB || s.sh_entsize != sizeof(Elf64_Sym)) continue;
            if (s.sh_link >= sections.size()) continue;
            const Elf64_Shdr& strSection = sections[s.sh_link];
            // Bounded by what a real program carries.
            if (s.sh_size > (512u << 20) || strSection.sh_size > (512u << 20)) continue;
            std::vector<Elf64_Sym> syms(s.sh_size / sizeof(Elf64_Sym));
            names_.resize(strSection.sh_size);
            if (!read(in, s.sh_offset, syms.data(), syms.size() * sizeof(Elf64_Sym))) continue;
            if (!read(in, strSection.sh_offset, names_.data(), names_.size())) continue;
            for (const Elf64_Sym& sym : syms) {
                if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_value == 0) continue;
                if (sym.st_name >= names_.size()) continue;
                entries_.push_back({sym.st_value, sym.st_size, sym.st_name});
            }
            break;
        }
        std::sort(entries_.begin(), entries_.end(),
                  [](const Entry& a, const Entry& b) { return a.start < b.start; });
        if (!names_.empty()) names_.back() = '\0';
    }

    // Mangled name of the function holding the address, or null.
    const char* find(uintptr_t address) const {
        uint64_t a = static_cast<uint64_t>(address - bias_);
        auto it = std::upper_bound(entries_.begin(), entries_.end(), a,
                                   [](uint64_t v, const Entry& e) { return v < e.start; });
        if (it == entries_.begin()) return nullptr;
        --it;
        uint64_t size = it->size != 0 ? it->size : 1;
        if (a - it->start >= size) return nullptr;
        return names_.data() + it->name;
    }

private:
    struct Entry {
        uint64_t start;
        uint64_t size;
        uint64_t name;
    };

    static bool read(std::ifstream& in, uint64_t offset, void* out, size_t size) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
        return static_cast<size_t>(in.gcount()) == size;
    }

    // Load address of the program file (0 for a fixed-address program).
    static uintptr_t programBias() {
        uintptr_t bias = 0;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) -> int {
                *static_cast<uintptr_t*>(data) = info->dlpi_addr;
                return 1;  // the first object is the program
            },
            &bias);
        return bias;
    }

    uintptr_t bias_ = 0;
    std::vector<Entry> entries_;
    std::vector<char> names_;
};

ProgramSymbols& programSymbols() {
    static ProgramSymbols symbols;
    return symbols;
}

void ensureSymbols() {
    if (g_symbolsReady) return;
    g_symbolsReady = true;
    programSymbols().load();
}

// "ns::Class::method(int, char const*) const" -> "ns::Class::method": the
// name without its parameter list, as the debug-help library gives it.
std::string withoutParameters(const std::string& name) {
    size_t close = name.rfind(')');
    if (close == std::string::npos) return name;
    int depth = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (name[i] == ')') {
            ++depth;
        } else if (name[i] == '(' && --depth == 0) {
            // "(anonymous namespace)" is a scope, not a parameter list.
            if (name.compare(i, 21, "(anonymous namespace)") == 0) return name;
            return name.substr(0, i);
        }
    }
    return name;
}

// "void ns::f<int>" -> "ns::f<int>": drops a leading return type (the first
// space outside template brackets), as the debug-help library shows names.
std::string withoutReturnType(const std::string& name) {
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (c == ' ' && depth == 0) {
            // "operator new" and the like keep their space.
            if (i >= 8 && name.compare(i - 8, 8, "operator") == 0) return name;
            return name.substr(i + 1);
        }
    }
    return name;
}

void eraseAll(std::string& text, const std::string& part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

std::string demangle(const char* mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    if (status != 0 || text == nullptr) return mangled;
    std::string out = text;
    std::free(text);
    eraseAll(out, "(anonymous namespace)::");
    return withoutReturnType(withoutParameters(out));
}

void describe(const void* address, std::string& name, std::string&, unsigned long&) {
    ensureSymbols();
    const char* mangled = programSymbols().find(reinterpret_cast<uintptr_t>(address));
    if (mangled == nullptr) {
        Dl_info info;
        if (dladdr(address, &info) != 0 && info.dli_sname != nullptr) mangled = info.dli_sname;
    }
    if (mangled != nullptr && *mangled != '\0') name = demangle(mangled);
}

#endif

}  // namespace

void setThrowTraceBudget(int32_t budget) noexcept { g_budget = budget; }
int32_t throwTraceBudget() noexcept { return g_budget; }
void setThrowTraceStream(std::FILE* s) noexcept { g_stream = s; }

std::string formatFrameLine(const std::string& name, const std::string& file, unsigned long line) {
    std::string out = "    ";
    out += name.empty() ? std::string("?") : name;
    if (!file.empty()) {
        size_t slash = file.find_last_of('\\');
        out += " (";
        out += slash == std::string::npos ? file : file.substr(slash + 1);
        out += ':';
        out += std::to_string(line);
        out += ')';
    }
    out += '\n';
    return out;
}

std::string symbolNameAt(const void* address) {
    std::string name, file;
    unsigned long line = 0;
    describe(address, name, file, line);
    return name;
}

// Not inlined: the frames it skips are its own and the raiser's.
[[gnu::noinline]] void traceThrow(const char* className, const char*) noexcept {
    if (g_budget <= 0) return;
    --g_budget;
    try {
        ensureSymbols();
        void* frames[kMaxCaptured + kSkipFrames];
        int count = 0;
#ifdef _WIN32
        count = RtlCaptureStackBackTrace(kSkipFrames, kMaxCaptured, frames, nullptr);
        void** first = frames;
#else
        count = backtrace(frames, kMaxCaptured + kSkipFrames) - kSkipFrames;
        void** first = frames + kSkipFrames;
#endif
        if (count < 0) count = 0;
        put(std::string("[throw] ") + (className != nullptr ? className : "?") + "\n");
        int printed = std::min(count, kPrintedFrames);
        for (int i = 0; i < printed; ++i) {
            // A return address may already lie past the end of a function
            // that ends in a call (to a raiser that never returns): look up
            // the byte before it, which is inside the call.
            const void* inside = static_cast<const char*>(first[i]) - 1;
            std::string name, file;
            unsigned long line = 0;
            describe(inside, name, file, line);
            put(formatFrameLine(name, file, line));
        }
        std::fflush(stream());
    } catch (...) {
        // The throw being reported goes on whatever happens here.
    }
}

void installThrowTracer() noexcept { throwHook = &traceThrow; }

}  // namespace dkv::harness
