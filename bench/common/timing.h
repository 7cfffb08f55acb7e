// Timing helpers shared by the benchmarks: samples in microseconds, their median
// and 99th percentile, and the peak resident memory of the process.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace kv::bench {

// Samples are kept in microseconds; a caller picks another unit only when printing, by passing a
// matching scale, such as "ms" with 0.001.
struct Samples {
    std::vector<double> micros;

    template <class F>
    void time(F&& body) {
        const auto start = std::chrono::steady_clock::now();
        body();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    double percentile(double p) {
        if (micros.empty()) return 0;
        // Sorts the stored samples in place, so their order of arrival is lost after the first
        // query.
        std::sort(micros.begin(), micros.end());
        // Nearest rank, without interpolation: of 100 samples p99 takes index 98 (98.01 + 0.5,
        // truncated), and of 4 the median takes index 2, the upper middle one.
        const size_t index =
            std::min(micros.size() - 1, size_t(p * double(micros.size() - 1) + 0.5));
        return micros[index];
    }
    double median() { return percentile(0.5); }
    double p99() { return percentile(0.99); }
    void print(const char* what, const char* unit = "us", double scale = 1) {
        std::printf("%-48s median %10.3f %s   p99 %10.3f %s   (%zu samples)\n", what,
                    median() * scale, unit, p99() * scale, unit, micros.size());
    }
};

inline double peakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes.
    return double(usage.ru_maxrss) / 1024.0;
}

}  // namespace kv::bench
