// Helpers shared by the fuzz targets: running game code the way the bridge
// does (the runtime's Java exceptions end the call, as the bridge catches
// them), Java byte arrays from fuzz input, and an in-memory file tree for the
// launcher's extractor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "launcher/update_files.h"
#include "runtime/array.h"
#include "runtime/object.h"

namespace dkv::fuzz {

// Runs f; a JavaThrow is the designed answer to bad data, not a finding.
// Anything else (a sanitizer report, another C++ exception) is.
template <class F>
bool runJava(F&& f) {
    try {
        f();
        return true;
    } catch (const JavaThrow&) {
        return false;
    }
}

inline Arr<int8_t> byteArray(const uint8_t* data, size_t size) {
    Arr<int8_t> a = newByteArray(static_cast<int32_t>(size));
    for (size_t i = 0; i < size; ++i) a[static_cast<int32_t>(i)] = static_cast<int8_t>(data[i]);
    return a;
}


// Files written by the extractor go nowhere; their sizes are counted, so that
// a cap can be checked.
class DiscardFiles final : public launcher::UpdateFiles {
public:
    uint64_t written = 0;

    bool fileSize(const std::string&, uint64_t&) override { return false; }
    bool readFile(const std::string&, std::vector<uint8_t>&) override { return false; }
    std::unique_ptr<launcher::FileWriter> createFile(const std::string&) override {
        struct Writer final : launcher::FileWriter {
            uint64_t* total;
            explicit Writer(uint64_t* t) : total(t) {}
            bool write(const uint8_t*, size_t count) override {
                *total += count;
                return true;
            }
            bool close() override { return true; }
        };
        return std::make_unique<Writer>(&written);
    }
    bool createFolders(const std::string&, std::string&) override { return true; }
    bool exists(const std::string&) override { return false; }
    bool isRegularFile(const std::string&) override { return false; }
    bool removeFile(const std::string&) override { return true; }
    bool removeTree(const std::string&) override { return true; }
    bool isLink(const std::string&) override { return false; }
    bool move(const std::string&, const std::string&, bool) override { return true; }
    bool listFiles(const std::string&, std::vector<std::string>&) override { return true; }
};

}  // namespace dkv::fuzz
