// Shared by the decoder benchmarks: zlib as the reference inflater, and a
// reporter that keeps each run's CPU time so that a program can print how
// our time compares with the outside library's after the table.
#pragma once

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace dkv::bench {

// Inflates `in` into `out` (sized to the whole result) with zlib:
// windowBits 15 for a zlib stream, -15 for raw deflate. False unless the
// stream ends.
inline bool zlibInflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int windowBits) {
    z_stream s{};
    if (inflateInit2(&s, windowBits) != Z_OK) return false;
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    const bool ended = inflate(&s, Z_FINISH) == Z_STREAM_END;
    inflateEnd(&s);
    return ended;
}

// Console output plus the CPU time of every run that completed.
class CpuTimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred)
                times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
    }

    // CPU time of run `ours` over run `ref`; 0 when either is missing.
    double ratio(const std::string& ours, const std::string& ref) const {
        auto a = times_.find(ours), b = times_.find(ref);
        if (a == times_.end() || b == times_.end() || b->second <= 0) return 0;
        return a->second / b->second;
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace dkv::bench
