// Test vectors made at test time by gen_vectors.py and gen_packs.py
// (Python's lzma module).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/array.h"

namespace dkv::test {

// Runs the generator once per test program; empty when python3 or its lzma
// module is missing (tests then skip).
inline const std::string& lzmaVectorDir() {
    static const std::string dir = [] {
        std::string d = std::string(DKV_BINARY_DIR) + "/tests/packs-vectors";
        std::string cmd = "python3 -c 'import lzma' >/dev/null 2>&1 && python3 '" + std::string(DKV_SOURCE_DIR) +
                          "/tests/packs/gen_vectors.py' '" + d + "'";
        return std::system(cmd.c_str()) == 0 ? d : std::string();
    }();
    return dir;
}

// Pack files made once per test program by gen_packs.py; empty when python3
// or its lzma module is missing.
inline const std::string& packVectorDir() {
    static const std::string dir = [] {
        std::string d = std::string(DKV_BINARY_DIR) + "/tests/packs-files";
        std::string cmd = "python3 -c 'import lzma' >/dev/null 2>&1 && python3 '" + std::string(DKV_SOURCE_DIR) +
                          "/tests/packs/gen_packs.py' '" + d + "'";
        return std::system(cmd.c_str()) == 0 ? d : std::string();
    }();
    return dir;
}

inline std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline Arr<int8_t> toByteArray(const std::vector<uint8_t>& bytes) {
    Arr<int8_t> a = newByteArray(static_cast<int32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) a[static_cast<int32_t>(i)] = static_cast<int8_t>(bytes[i]);
    return a;
}

inline std::vector<uint8_t> toBytes(const Arr<int8_t>& a) {
    std::vector<uint8_t> v;
    for (int32_t i = 0; i < a->length; ++i) v.push_back(static_cast<uint8_t>(a[i]));
    return v;
}

}  // namespace dkv::test
