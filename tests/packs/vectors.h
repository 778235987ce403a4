// Test vectors made at test time by gen_vectors.py and gen_packs.py
// (Python's lzma module).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/java_test_helpers.h"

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

}  // namespace dkv::test
