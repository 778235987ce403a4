// Every input that ever made a fuzz target fail, fed again to the same
// target entry (fuzz/<target>.cpp, linked into this program under another
// name): tests/fuzz_regressions/inputs/<target>/<file>. A crash or a
// sanitizer report ends the program; a target's own check fails it the same
// way.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#define DKV_FUZZ_ENTRY(name) extern "C" int dkvFuzzEntry_##name(const uint8_t* data, size_t size);
#include "fuzz_entries.inc"
#undef DKV_FUZZ_ENTRY

namespace {

using Entry = int (*)(const uint8_t*, size_t);

const std::map<std::string, Entry>& entries() {
    static const std::map<std::string, Entry> table = {
#define DKV_FUZZ_ENTRY(name) {#name, dkvFuzzEntry_##name},
#include "fuzz_entries.inc"
#undef DKV_FUZZ_ENTRY
    };
    return table;
}

const std::filesystem::path kInputs = std::filesystem::path(DKV_SOURCE_DIR) / "tests/fuzz_regressions/inputs";

std::vector<uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegressions, EveryInputFolderNamesATarget) {
    ASSERT_FALSE(entries().empty());
    for (const auto& dir : std::filesystem::directory_iterator(kInputs)) {
        if (!dir.is_directory()) continue;
        EXPECT_TRUE(entries().count(dir.path().filename().string())) << dir.path();
    }
}

TEST(FuzzRegressions, KeptInputsRunThroughTheirTarget) {
    int fed = 0;
    for (const auto& [name, entry] : entries()) {
        const std::filesystem::path dir = kInputs / name;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& file : std::filesystem::directory_iterator(dir)) {
            if (!file.is_regular_file()) continue;
            SCOPED_TRACE(file.path().string());
            const std::vector<uint8_t> bytes = readAll(file.path());
            EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
            ++fed;
        }
    }
    RecordProperty("inputs", fed);
}

// Empty and one-byte inputs reach every target's first length checks.
TEST(FuzzRegressions, TinyInputsRunThroughEveryTarget) {
    const uint8_t bytes[1] = {0};
    for (const auto& [name, entry] : entries()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(entry(bytes, 0), 0);
        EXPECT_EQ(entry(bytes, 1), 0);
    }
}

}  // namespace
