// Random against the JDK's java.util.Random: the same seeds must give the
// same nextInt() and nextInt(bound) values, interleaved, for thousands of
// draws. The oracle is a small Java program run with the single-file launcher.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "runtime/random.h"

namespace dkv {
namespace {

constexpr int kDraws = 2000;
const std::vector<int64_t> kSeeds = {0, 42, -1, INT64_MIN, INT64_MAX, 0x5DEECE66DLL, 1234567890123456789LL};
const std::vector<int32_t> kBounds = {1, 2, 7, 10, 16, 100, 1000, 1 << 30, (1 << 30) + 1, 0x7FFFFFFF, 1500000001};

const char* kOracle = R"(
import java.util.Random;
public class RandomOracle {
    public static void main(String[] args) {
        int draws = Integer.parseInt(args[0]);
        String[] b = args[1].split(",");
        int[] bounds = new int[b.length];
        for (int i = 0; i < b.length; i++) bounds[i] = Integer.parseInt(b[i]);
        StringBuilder out = new StringBuilder();
        for (int s = 2; s < args.length; s++) {
            Random r = new Random(Long.parseLong(args[s]));
            for (int i = 0; i < draws; i++) {
                out.append(r.nextInt()).append('\n');
                out.append(r.nextInt(bounds[i % bounds.length])).append('\n');
            }
        }
        System.out.print(out);
    }
}
)";

bool haveJava() { return std::system("command -v java > /dev/null 2>&1") == 0; }

std::vector<int64_t> runOracle(std::string& error) {
    char dir[] = "/tmp/dkv_random_jdk_XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        error = "mkdtemp failed";
        return {};
    }
    const std::string source = std::string(dir) + "/RandomOracle.java";
    std::ofstream(source) << kOracle;
    std::ostringstream cmd;
    cmd << "java " << source << " " << kDraws << " ";
    for (size_t i = 0; i < kBounds.size(); ++i) cmd << (i ? "," : "") << kBounds[i];
    for (int64_t s : kSeeds) cmd << " " << s;
    cmd << " 2>&1";
    std::vector<int64_t> values;
    std::string text;
    if (FILE* p = popen(cmd.str().c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
        const int rc = pclose(p);
        if (rc != 0) error = "java failed: " + text.substr(0, 500);
    } else {
        error = "popen failed";
    }
    std::remove(source.c_str());
    rmdir(dir);
    if (!error.empty()) return {};
    std::istringstream in(text);
    int64_t v;
    while (in >> v) values.push_back(v);
    return values;
}

TEST(RandomJdkTest, MatchesJavaUtilRandom) {
    if (!haveJava()) GTEST_SKIP() << "java (JDK 11+) not found on PATH; the java.util.Random oracle is unavailable";
    std::string error;
    const std::vector<int64_t> expected = runOracle(error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(expected.size(), kSeeds.size() * kDraws * 2);

    size_t k = 0;
    for (int64_t seed : kSeeds) {
        Random r(seed);
        for (int i = 0; i < kDraws; ++i) {
            const int32_t plain = r.nextInt();
            ASSERT_EQ(plain, expected[k++]) << "seed " << seed << " draw " << i << " nextInt()";
            const int32_t bound = kBounds[static_cast<size_t>(i) % kBounds.size()];
            const int32_t bounded = r.nextInt(bound);
            ASSERT_EQ(bounded, expected[k++]) << "seed " << seed << " draw " << i << " nextInt(" << bound << ")";
            ASSERT_GE(bounded, 0);
            ASSERT_LT(bounded, bound);
        }
    }
}

}  // namespace
}  // namespace dkv
