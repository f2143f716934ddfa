// Real-time factor of the bass engine at 48 kHz in 512-frame mono blocks for
// settings besides the full chain of bass_bench.cpp: the plug-in's defaults
// (no cabinet), Gain 0 (curve bypassed) and the smaller cabinet.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ZelkBass/source/plugcore.h"

namespace {

constexpr long kRate = 48000;
constexpr long kBlock = 512;

struct Setting {
    float direct, sub, drive, gain, contur, cabinet;
};

void RunSetting(benchmark::State& state, Setting s)
{
    CORE core{};
    if (CoreCreate(&core, kBlock, 1, kRate) != 0) {
        state.SkipWithError("engine could not be created");
        return;
    }
    // The same looped second of a bass note as the full-chain case.
    std::vector<float> in(kRate);
    for (long i = 0; i < kRate; ++i) {
        const double t = static_cast<double>(i) / kRate;
        in[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 55 * t) + 0.2 * std::sin(2 * M_PI * 165 * t));
    }
    std::vector<float> out(kBlock);
    float* outs[] = {out.data()};

    long offset = 0;
    for (auto _ : state) {
        const float* ins[] = {in.data() + offset};
        CoreParameter(&core, 0, s.direct, s.sub, s.drive, s.gain, s.contur, s.cabinet);
        CoreProcess(&core, outs, ins, kBlock, 1);
        benchmark::DoNotOptimize(out.data());
        offset += kBlock;
        if (offset + kBlock > kRate)
            offset = 0;
    }
    CoreDestroy(&core);

    const double seconds = static_cast<double>(state.iterations()) * kBlock / kRate;
    state.counters["realtime_x"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE(RunSetting, defaults, Setting{1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f});
BENCHMARK_CAPTURE(RunSetting, gain0_cabinet12, Setting{1.0f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f});
BENCHMARK_CAPTURE(RunSetting, cabinet10, Setting{1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
