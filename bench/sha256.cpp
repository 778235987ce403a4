// SHA-256 throughput: this project's code against OpenSSL's libcrypto in the
// same run. Ours runs twice: as it chooses (the CPU's SHA extensions when
// present) and forced to its portable code. OpenSSL picks the CPU's SHA
// extensions or its vector code when present; the program therefore runs
// itself a second time with those paths masked off (OPENSSL_ia32cap), so
// that the portable code is also compared with plain integer code.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/sha256.h"

extern char** environ;

namespace {

constexpr const char* kChildMarker = "DKV_SHA256_BENCH_CHILD";

std::vector<uint8_t> input(size_t n) {
    std::vector<uint8_t> data(n);
    uint32_t x = 12345;
    for (auto& b : data) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    return data;
}

void runOurs(benchmark::State& state, bool portable) {
    const std::vector<uint8_t> data = input(size_t(state.range(0)));
    dkv::sha256ForcePortable(portable);
    for (auto _ : state) {
        auto digest = dkv::sha256(data.data(), data.size());
        benchmark::DoNotOptimize(digest);
    }
    dkv::sha256ForcePortable(false);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_Sha256_Ours(benchmark::State& state) { runOurs(state, false); }
void BM_Sha256_OursPortable(benchmark::State& state) { runOurs(state, true); }

void BM_Sha256_OpenSSL(benchmark::State& state) {
    const std::vector<uint8_t> data = input(size_t(state.range(0)));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    for (auto _ : state) {
        EVP_Digest(data.data(), data.size(), digest, &len, EVP_sha256(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

BENCHMARK(BM_Sha256_Ours)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Sha256_OursPortable)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Sha256_OpenSSL)->Arg(64)->Arg(4096)->Arg(1 << 20);

// Prints ours / OpenSSL throughput per input size after the table, for ours
// as it chooses and for ours forced to the portable code.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto it = run.counters.find("bytes_per_second");
            if (it == run.counters.end() || run.run_type != Run::RT_Iteration) continue;
            const std::string name = run.benchmark_name();
            const size_t slash = name.find('/');
            const std::string arg = slash == std::string::npos ? "" : name.substr(slash + 1);
            if (name.find("OpenSSL") != std::string::npos) {
                theirs_[arg] = it->second.value;
            } else if (name.find("OursPortable") != std::string::npos) {
                oursPortable_[arg] = it->second.value;
            } else {
                ours_[arg] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios(const char* label) {
        const char* engine = dkv::sha256Engine() == dkv::Sha256Engine::ShaExtensions ? "SHA extensions" : "portable";
        printTable(("ours (" + std::string(engine) + ") / OpenSSL (" + label + ")").c_str(), ours_);
        printTable(("ours (portable) / OpenSSL (" + std::string(label) + ")").c_str(), oursPortable_);
        std::fflush(stdout);
    }

private:
    void printTable(const char* title, const std::map<std::string, double>& ours) {
        std::printf("\n%s:\n", title);
        for (const auto& [arg, speed] : ours) {
            auto it = theirs_.find(arg);
            if (it != theirs_.end() && it->second > 0)
                std::printf("  %8s bytes: %.2f (%.0f MB/s vs %.0f MB/s)\n", arg.c_str(), speed / it->second,
                            speed / 1e6, it->second / 1e6);
        }
    }

    std::map<std::string, double> ours_, oursPortable_, theirs_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool child = std::getenv(kChildMarker) != nullptr;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(child ? "OpenSSL limited to plain integer code" : "as the library chooses, SHA extensions if present");
    benchmark::Shutdown();
    if (child) return 0;

    // Second run with OpenSSL restricted to plain integer code: SSSE3 (bit 41)
    // and AVX (bit 60) of the first capability word, AVX2 (bit 5) and the SHA
    // extension (bit 29) of the extended feature word.
    std::printf("\n--- again with OpenSSL limited to plain integer code (no SHA, AVX2, AVX or SSSE3 paths) ---\n");
    std::fflush(stdout);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "OPENSSL_ia32cap=", 16) != 0) env.emplace_back(*e);
    env.emplace_back("OPENSSL_ia32cap=~0x1000020000000000:~0x20000020");
    env.emplace_back(std::string(kChildMarker) + "=1");
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, args.data(), envp.data()) != 0) return 0;
    int status = 0;
    waitpid(pid, &status, 0);
    return 0;
}
