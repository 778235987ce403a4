// The throw tracer's back end on ELF systems: stacks from backtrace(),
// function names from the program file's own symbol table (.symtab, so
// static and hidden functions are named too) and, for shared libraries,
// from dladdr. No source lines.
#include "harness/stack_symbols.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace dkv::harness {

namespace {

bool g_symbolsReady = false;

// The function symbols of the program file itself.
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

}  // namespace

void describeAddress(const void* address, std::string& name, std::string&, unsigned long&) {
    ensureSymbols();
    const char* mangled = programSymbols().find(reinterpret_cast<uintptr_t>(address));
    if (mangled == nullptr) {
        Dl_info info;
        if (dladdr(address, &info) != 0 && info.dli_sname != nullptr) mangled = info.dli_sname;
    }
    if (mangled != nullptr && *mangled != '\0') name = demangle(mangled);
}


[[gnu::noinline]] int captureStack(void** frames, int max, int skip) noexcept {
    // Frame 0 of the capture is this function, frame 1 its caller; they and
    // the skipped frames are dropped.
    constexpr int kLimit = 64;
    void* all[kLimit];
    const int dropped = skip + 2;
    const int wanted = std::min(max + dropped, kLimit);
    const int count = backtrace(all, wanted) - dropped;
    if (count <= 0) return 0;
    const int kept = std::min(count, max);
    std::copy(all + dropped, all + dropped + kept, frames);
    return kept;
}

}  // namespace dkv::harness
