// A deflated entry's declared size is a bound on its output, not a promise:
// a damaged entry that claims a huge size is refused for the cost of what it
// actually decodes.
#define DKV_ALLOCATION_COUNTER_DEFINE
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include "host/jar_reader.h"
#include "tests/jar/test_util.h"

using namespace jartest;

namespace {

// One entry of `compressed` bytes that fail at the first block header
// (0x07: a final block of the reserved type 3), stored as deflated with a
// declared size of 1 GiB, the whole content limit.
std::vector<uint8_t> entryDeclaringOneGiB(size_t compressed) {
    std::vector<uint8_t> zip = storedZip({{"big.bin", std::string(compressed, '\x07')}});
    const size_t central = get32(zip, zip.size() - 22 + 16);
    zip[central + 10] = 8;  // method: deflated
    patch32(zip, central + 24, uint32_t(1) << 30);
    return zip;
}

TEST(JarDeclaredSize, AHugeDeclaredSizeCostsOnlyWhatTheStreamProduces) {
    // 1,050,000 bytes could inflate to the whole limit (1032-fold); 1,040,000
    // could not quite.
    for (size_t compressed : {size_t(1050000), size_t(1040000)}) {
        SCOPED_TRACE(compressed);
        const std::vector<uint8_t> zip = entryDeclaringOneGiB(compressed);
        std::vector<dkv::JarFile> files;
        std::string error;
        allocation_counter::Peak peak;
        EXPECT_FALSE(dkv::extractJarEntries(zip, files, error));
        EXPECT_EQ(error, "cannot decompress big.bin");
        EXPECT_LT(peak.bytesAbove(), 8ll << 20);
    }
}

}  // namespace
