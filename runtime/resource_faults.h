// Damaged game data the readers met: which resource and what was wrong with
// it. A reader notes a fault where it finds one and then fails exactly as it
// did before (the game's own handling, fallbacks and exceptions stay as they
// are); the host names the first fault when the game cannot go on.
//
//   if (length < 0) {
//       noteResourceFault(dataFileLabel(name), "has a negative stored length");
//       throwNegativeArraySize();
//   }
//
// Game thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dkv {

struct ResourceFault {
    std::string resource;  // as the player's data names it: file "1", sheet 33 in file "2"
    std::string problem;   // what was wrong: "is missing", "is shorter than its stored length"

    // resource + " " + problem, e.g. file "1" is shorter than its stored length
    std::string text() const;
};

// The faults met in this run, in the order met (at most kMaxResourceFaults;
// later ones are dropped).
inline constexpr size_t kMaxResourceFaults = 32;

// Keeps the fault and logs "damaged game data: " + its text. A fault equal to
// the last one kept is not repeated (a reader retried every frame).
void noteResourceFault(std::string resource, std::string problem);
const std::vector<ResourceFault>& resourceFaults();
// The first fault met (the cause of the others), or nullptr.
const ResourceFault* firstResourceFault();
void clearResourceFaults();

// file "1" for a resource name "/1" or "1" (leading slashes dropped).
std::string dataFileLabel(std::string_view name);

}  // namespace dkv
