/*
 * Builds the list of resource names a game data set must hold, once per run.
 */
#include "host/required_resources.h"

namespace dkv {

const std::vector<std::string>& requiredResourceNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        list.reserve(26);
        // The numbered resources have bare names without an extension.
        for (int i = 1; i <= 24; ++i) list.push_back(std::to_string(i));
        list.push_back("logo.png");
        list.push_back("new.png");
        return list;
    }();
    return names;
}

}  // namespace dkv
