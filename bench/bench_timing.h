// The timing helpers every benchmark shares: the median of a run's samples, and the milliseconds a call
// takes.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace vt::bench {

// The median of `samples` (the upper one of an even count); 0 without samples.
inline double median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The milliseconds `f()` takes.
template <class F>
double msOf(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The milliseconds `f()` takes; `ok` becomes false when it answers false.
template <class F>
double msOf(F&& f, bool& ok) {
    return msOf([&] { ok = f() && ok; });
}

}  // namespace vt::bench
