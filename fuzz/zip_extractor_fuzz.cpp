// The launcher's release archive reader: the central directory, the entry
// checks and the unpacking into a folder (written to a tree that discards).
// Links: dkv_launcherlogic dkv_hostlogic dkv_runtime
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "launcher/zip_extractor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::vector<dkv::launcher::ZipEntry> entries;
    std::string error;
    if (dkv::launcher::readCentralDirectory(bytes, entries, error)) {
        for (const dkv::launcher::ZipEntry& e : entries) {
            if (dkv::launcher::isSafeEntryPath(e.name)) dkv::launcher::entryRelativePath(e.name);
        }
    }
    dkv::fuzz::DiscardFiles files;
    error.clear();
    dkv::launcher::extractZipBytes(files, bytes, "C:\\fuzz\\out", error);
    if (files.written > dkv::launcher::kMaxUnpackedBytes) __builtin_trap();
    return 0;
}
