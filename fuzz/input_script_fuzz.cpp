// The harness's input script (--script), parsed as the harness does.
// Links: dkv_harnesslib dkv_runtime
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "harness/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dkv::harness::InputScript script;
    dkv::harness::parseScript(std::string_view(reinterpret_cast<const char*>(data), size), script);
    return 0;
}
