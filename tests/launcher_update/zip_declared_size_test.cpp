// A release entry's declared size bounds its output but is not allocated up
// front: a damaged entry costs only what it decodes.
#define DKV_ALLOCATION_COUNTER_DEFINE
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include "launcher/zip_extractor.h"

using namespace dkv::launcher;

TEST(ZipExtractorDeclaredSize, ADamagedEntryClaimingTheLargestSizeCostsLittle) {
    // 300,000 bytes that fail at the first block header (0x07: a final block
    // of the reserved type 3), declared as the largest entry allowed.
    const std::vector<uint8_t> bytes(300000, 0x07);
    ZipEntry entry;
    entry.name = "big.bin";
    entry.method = 8;
    entry.compressedSize = uint32_t(bytes.size());
    entry.size = uint32_t(kMaxEntryBytes);
    std::vector<uint8_t> out;
    std::string error;
    allocation_counter::Peak peak;
    EXPECT_FALSE(inflateEntry(bytes, 0, entry, out, error));
    EXPECT_NE(error.find("big.bin"), std::string::npos) << error;
    EXPECT_NE(error.find("did not decompress cleanly"), std::string::npos) << error;
    EXPECT_TRUE(out.empty());
    EXPECT_LT(peak.bytesAbove(), 4ll << 20);
}
