#include "harness/stored_record_oracle.h"

#include <algorithm>

#include "game/flow/game_statics.h"
#include "game/flow/progress_record.h"
#include "game/flow/saved_progress_check.h"
#include "runtime/array.h"

namespace dkv::harness {

namespace {

// The bytes as the game's record holds them once read: as far as they go,
// the rest zero, nothing past the record's length.
Arr<int8_t> asRecord(const std::vector<uint8_t>& bytes) {
    const int32_t length = Game::s_saveRecordLength;
    Arr<int8_t> record = newByteArray(length);
    const size_t count = std::min(bytes.size(), static_cast<size_t>(length));
    for (size_t i = 0; i < count; ++i) record[static_cast<int32_t>(i)] = static_cast<int8_t>(bytes[i]);
    return record;
}

}  // namespace

std::string refusedStoredRecord(const std::vector<uint8_t>& bytes) {
    const Arr<int8_t> record = asRecord(bytes);
    // The main menu offers Continue and the world map over a checkpoint
    // (savedCheckpoint() not 0 as it opens) and over nothing else: a finished
    // level without one is not offered.
    if (getSignedShortLE(record, 16) == 0) return std::string();
    return savedProgressFault(record);
}

void StoredRecordOracle::setGivenRecord(const std::vector<uint8_t>& bytes) {
    givenFaultField_ = savedProgressFaultField(savedProgressFault(asRecord(bytes)));
}

std::string StoredRecordOracle::onStored(const std::vector<uint8_t>& bytes, int32_t tick) {
    if (failed_) return std::string();
    const std::string fault = refusedStoredRecord(bytes);
    if (fault.empty()) return std::string();
    if (!givenFaultField_.empty() && savedProgressFaultField(fault) == givenFaultField_) return std::string();
    failed_ = true;
    return "[harness] tick " + std::to_string(tick) + ": the game stored a record it refuses: " + fault + "\n";
}

}  // namespace dkv::harness
