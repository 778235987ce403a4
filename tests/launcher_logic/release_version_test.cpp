/*
 * Checks which version strings count as release builds and the sign compareVersions gives for each
 * pair. The cases show that a leading "v" or "V" is skipped and that a plain version ranks above
 * the same version with a dash suffix.
 */
#include <gtest/gtest.h>

#include "launcher/release_version.h"

using namespace dkv::launcher;

TEST(ReleaseVersion, ReleaseBuilds) {
    EXPECT_TRUE(isReleaseBuild(kLauncherVersion));
    EXPECT_FALSE(isReleaseBuild(""));
    EXPECT_FALSE(isReleaseBuild("1.0.1-dev"));
    EXPECT_FALSE(isReleaseBuild("-dev"));
    EXPECT_TRUE(isReleaseBuild("dev"));
}

TEST(ReleaseVersion, Comparisons) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // "1.2" against "1.10" gives -1, so each part is compared as a number (2 < 10) and not as
    // text.
    const Case cases[] = {
        {"1.0.1", "v1.0.2", -1}, {"1.0.1", "1.0.1", 0},     {"1.2", "1.10", -1},
        {"1.0.1", "1.0.1-rc1", 1}, {"1.0.1-a", "1.0.1-b", -1}, {"1.0.1-rc", "1.0.1-rc1", -1},
        {"V2", "1.9.9", 1},      {"1.0.1", "1.0.0", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(compareVersions(c.a, c.b), c.result) << c.a << " vs " << c.b;
}
