#include "harness/throw_tracer.h"

#include <algorithm>

#include "harness/stack_symbols.h"
#include "runtime/object.h"

namespace dkv::harness {

namespace {

int32_t g_budget = 0;
std::FILE* g_stream = nullptr;  // null: stderr

constexpr int kMaxCaptured = 24;
constexpr int kRaiserFrames = 1;  // the runtime's raiser, which called the tracer
constexpr int kPrintedFrames = 10;

std::FILE* stream() noexcept { return g_stream != nullptr ? g_stream : stderr; }

void put(const std::string& text) noexcept { std::fwrite(text.data(), 1, text.size(), stream()); }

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
    describeAddress(address, name, file, line);
    return name;
}

// Not inlined: the captured stack leaves out its own frame and the raiser's.
[[gnu::noinline]] void traceThrow(const char* className, const char*) noexcept {
    if (g_budget <= 0) return;
    --g_budget;
    try {
        void* first[kMaxCaptured];
        const int count = captureStack(first, kMaxCaptured, kRaiserFrames);
        put(std::string("[throw] ") + (className != nullptr ? className : "?") + "\n");
        int printed = std::min(count, kPrintedFrames);
        for (int i = 0; i < printed; ++i) {
            // A return address may already lie past the end of a function
            // that ends in a call (to a raiser that never returns): look up
            // the byte before it, which is inside the call.
            const void* inside = static_cast<const char*>(first[i]) - 1;
            std::string name, file;
            unsigned long line = 0;
            describeAddress(inside, name, file, line);
            put(formatFrameLine(name, file, line));
        }
        std::fflush(stream());
    } catch (...) {
        // The throw being reported goes on whatever happens here.
    }
}

void installThrowTracer() noexcept { throwHook = &traceThrow; }

}  // namespace dkv::harness
