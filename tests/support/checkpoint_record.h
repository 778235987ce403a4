// A progress record at a save point of level 2 (checkpoint 5, the player at
// (300, 200), health and magic 60 of 60), as the continue tests write it.
#pragma once

#include <cstddef>
#include <vector>

namespace dkv::test {

inline std::vector<char> level2CheckpointRecord() {
    std::vector<char> record(1741, 0);
    record[14] = 2;
    record[15] = 3;
    auto put16 = [&](int at, int v) {
        record[static_cast<size_t>(at)] = static_cast<char>(v & 0xFF);
        record[static_cast<size_t>(at) + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    put16(16, 5);
    put16(18, 300);
    put16(20, 200);
    for (int at : {64, 66, 70, 72}) put16(at, 60);
    return record;
}

}  // namespace dkv::test
