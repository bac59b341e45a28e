#pragma once
// Small helpers of the timed benchmark runs that print their own figures.
#include <algorithm>
#include <chrono>
#include <vector>

namespace cc::bench {

using Clock = std::chrono::steady_clock;

inline double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace cc::bench
