// The timing helpers every benchmark shares: the median of a run's samples, the milliseconds a call
// takes, the calling thread's processor time, two measures in turns, a ratio told beside its bound, and the
// machine's load.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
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

// The processor time of `clock` (a thread's or the process's), in ms.
inline double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
// The processor time the calling thread has used, in ms.
inline double threadCpuMs() {
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}
// The processor time every thread of the process has used, in ms.
inline double processCpuMs() {
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

// Runs the two measures of a round side by side, `a` first when `aFirst`, and turns `aFirst` for the next
// round: each measure runs as often first as second.
template <class A, class B>
void inTurns(bool& aFirst, A&& a, B&& b) {
    if (aFirst) {
        a();
        b();
    } else {
        b();
        a();
    }
    aFirst = !aFirst;
}

// `ratio` beside its bound, "met" or (above it) "MISSED": "1.07 (bound 1.10) met".
inline std::string againstBound(double ratio, double bound) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (bound %.2f) %s", ratio, bound, ratio > bound ? "MISSED" : "met");
    return text;
}

// The machine's load: the average of runnable processes over the last minute.
inline double loadNow() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}

}  // namespace vt::bench
