// Cost of the clipper engine on stereo audio at 48 kHz in 512-frame blocks,
// reported as a real-time factor (seconds of audio per CPU second).

#include "Zelk4BandClip/source/plugcore.h"
#include "bench/musicsource.h"
#include "bench/realtime.h"
#include "shell/denormalguard.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr long kRate = 48000;
constexpr long kBlock = 512;
constexpr long kBlocks = 94; // about one second of audio per iteration

// One second of blocks, run as the processor runs them (flush-to-zero set per
// block); silent input when `source` is null.
void RunSecond(CORE& core, const std::vector<float>* source, float* const* out, long band, float soft)
{
    static const std::vector<float> silence(kBlock * kBlocks, 0.0f);
    for (long b = 0; b < kBlocks; ++b) {
        const std::vector<float>& left = source ? source[0] : silence;
        const std::vector<float>& right = source ? source[1] : silence;
        const float* in[2] = {left.data() + b * kBlock, right.data() + b * kBlock};
        const Zelk::DenormalGuard guard;
        CoreParameter(&core, 0, 1, 1.0f, 0.804f, 0.804f, 0.804f, 0.804f, soft, band);
        CoreProcess(&core, out, in, kBlock, 2);
        benchmark::DoNotOptimize(out[0]);
        benchmark::DoNotOptimize(out[1]);
    }
}

// The engine at the case's band (range 0) and knee width in percent (range 1),
// with a second of the loud material and the output blocks.
struct ClipperCase {
    explicit ClipperCase(const benchmark::State& state)
        : band(state.range(0)), soft(static_cast<float>(state.range(1)) / 100.0f)
    {
        MakeMusic(source, kBlock * kBlocks, kRate, false);
        std::memset(&core, 0, sizeof core);
        CoreCreate(&core, kBlock, 2, kRate);
    }
    ~ClipperCase() { CoreDestroy(&core); }
    void Second(const std::vector<float>* input) { RunSecond(core, input, out, band, soft); }

    const long band;
    const float soft;
    std::vector<float> source[2];
    std::vector<float> left = std::vector<float>(kBlock), right = std::vector<float>(kBlock);
    float* out[2] = {left.data(), right.data()};
    CORE core;
};

void Clipper(benchmark::State& state)
{
    ClipperCase c(state);
    for (auto _ : state)
        c.Second(c.source);
    ReportRealtime(state, kBlock * kBlocks, kRate);
}

// Silence after a second of the loud material: must cost no more than the
// loud material itself.
void ClipperSilenceAfterLoud(benchmark::State& state)
{
    ClipperCase c(state);
    c.Second(c.source);
    for (auto _ : state)
        c.Second(nullptr);
    ReportRealtime(state, kBlock * kBlocks, kRate);
}

// Args: band (0 all, 1..4 solo), knee width in percent.
void Cases(benchmark::internal::Benchmark* b)
{
    b->Args({0, 50})->Args({0, 100})->Args({0, 0})->Unit(benchmark::kMillisecond);
    for (long band = 1; band <= 4; ++band)
        b->Args({band, 50});
}

} // namespace

BENCHMARK(Clipper)->Apply(Cases);
BENCHMARK(ClipperSilenceAfterLoud)->Apply(Cases);
