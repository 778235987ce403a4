// The JDK's java.util.Random as an oracle: a small Java program, run with the
// single-file source launcher, prints nextInt() and nextInt(bound) values,
// interleaved, for each seed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace dkv::test {

inline bool haveJava() { return std::system("command -v java > /dev/null 2>&1") == 0; }

// For each seed in turn: `draws` pairs of nextInt() and nextInt(bound), the
// bounds taken in turn from `bounds`. Empty with `error` set on failure.
inline std::vector<int64_t> jdkRandomDraws(int draws, const std::vector<int32_t>& bounds,
                                           const std::vector<int64_t>& seeds, std::string& error) {
    static const char* const kOracle = R"(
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
    char dir[] = "/tmp/dkv_random_jdk_XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        error = "mkdtemp failed";
        return {};
    }
    const std::string source = std::string(dir) + "/RandomOracle.java";
    std::ofstream(source) << kOracle;
    std::ostringstream cmd;
    cmd << "java " << source << " " << draws << " ";
    for (size_t i = 0; i < bounds.size(); ++i) cmd << (i ? "," : "") << bounds[i];
    for (int64_t s : seeds) cmd << " " << s;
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

}  // namespace dkv::test
