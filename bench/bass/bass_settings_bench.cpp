// Real-time factor of the bass engine at 48 kHz in 512-frame mono blocks for
// settings besides the full chain of bass_bench.cpp: the plug-in's defaults
// (no cabinet), Gain 0 (curve bypassed) and the smaller cabinet.

#include <benchmark/benchmark.h>

#include "bench/bass/bassloop.h"

namespace {

// The same looped second of a bass note as the full-chain case, mono.
void RunSetting(benchmark::State& state, Setting s)
{
    RunLoopedNote(state, 1, s);
}

} // namespace

BENCHMARK_CAPTURE(RunSetting, defaults, Setting{1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f});
BENCHMARK_CAPTURE(RunSetting, gain0_cabinet12, Setting{1.0f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f});
BENCHMARK_CAPTURE(RunSetting, cabinet10, Setting{1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
