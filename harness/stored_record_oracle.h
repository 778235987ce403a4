// The harness's check of the game's own writers: every progress record the
// game stores that its main menu would later offer Continue and the world map
// for (a checkpoint: the main menu's entry shows those two items exactly when
// the record's field at byte 16 is not 0) must pass the check the game itself
// runs at Continue (savedProgressFault). A record the game writes and then
// refuses to read is a fault of the writers or of the check, and fails the
// run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dkv::harness {

// Why the game would refuse to continue from these stored bytes (the fault
// text of its check), or empty when it would continue from them or the main
// menu would not offer them (no checkpoint, finished level or not). The
// bytes are read as the game reads a stored record: a shorter one as far as
// it goes, the rest of the record zero. The game must have been started.
std::string refusedStoredRecord(const std::vector<uint8_t>& bytes);

class StoredRecordOracle {
public:
    // The record the run was given (--save-in). When the game's check refuses
    // it (read as above, checkpoint or not: the hidden level select plays on
    // over any record), the writers copy the field at fault into what they
    // store until Continue, the world map or a new game clears the record:
    // a stored record refused for that same field is not reported. One
    // refused for any other field is. Call once the game has started.
    void setGivenRecord(const std::vector<uint8_t>& bytes);

    // One record the game stored, at `tick`. Returns the line to print on
    // the error stream for the first refused record of the run (empty
    // otherwise).
    std::string onStored(const std::vector<uint8_t>& bytes, int32_t tick);

    // A record the game stored was refused.
    bool failed() const { return failed_; }

private:
    std::string givenFaultField_;  // empty: the given record passes, or none
    bool failed_ = false;
};

}  // namespace dkv::harness
