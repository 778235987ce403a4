// The game program's JAR reader: the launcher's check lists the entries, the
// game's data locator extracts them all (with the program's content cap).
// Links: dkv_hostlogic dkv_runtime
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/jar_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::vector<dkv::JarEntry> entries;
    std::string error;
    if (dkv::listJarEntries(bytes, entries, error)) {
        for (const dkv::JarEntry& e : entries)
            if (e.dataOffset > size) __builtin_trap();
    }
    std::vector<dkv::JarFile> files;
    error.clear();
    dkv::extractJarEntries(bytes, files, error);
    uint64_t total = 0;
    for (const dkv::JarFile& f : files) total += f.second.size();
    if (total > dkv::kJarContentLimit) __builtin_trap();
    return 0;
}
