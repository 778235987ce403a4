// The resources that every usable game data set (JAR or extracted folder) holds.
#pragma once

#include <string>
#include <vector>

namespace dkv {

// "1", "2", ..., "24", then "logo.png" and "new.png", in this order. Built on
// first use and shared for the rest of the run.
const std::vector<std::string>& requiredResourceNames();

}  // namespace dkv
