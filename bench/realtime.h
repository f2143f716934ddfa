#pragma once

#include <benchmark/benchmark.h>

// Reports realtime_x: seconds of audio processed per second of CPU time.
inline void ReportRealtime(benchmark::State& state, double framesPerIteration, double rate)
{
    const double seconds = static_cast<double>(state.iterations()) * framesPerIteration / rate;
    state.counters["realtime_x"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
