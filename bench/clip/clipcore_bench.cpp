// Cost of the clipper engine on stereo audio at 48 kHz in 512-frame blocks,
// reported as a real-time factor (seconds of audio per CPU second).

#include "Zelk4BandClip/source/plugcore.h"
#include "shell/denormalguard.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr long kRate = 48000;
constexpr long kBlock = 512;
constexpr long kBlocks = 94; // about one second of audio per iteration

// Music-like material: partials in every band plus noise, peaking near 1.
void MakeSource(std::vector<float> (&source)[2])
{
    unsigned seed = 1;
    for (int ch = 0; ch < 2; ++ch) {
        source[ch].resize(kBlock * kBlocks);
        for (size_t i = 0; i < source[ch].size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double t = static_cast<double>(i) / kRate;
            source[ch][i] = static_cast<float>(
                0.4 * std::sin(2 * M_PI * (55 + ch) * t) + 0.25 * std::sin(2 * M_PI * 440 * t) +
                0.15 * std::sin(2 * M_PI * 3520 * t) + 0.1 * ((seed >> 8) / 8388608.0 - 1.0));
        }
    }
}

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

void SetRate(benchmark::State& state)
{
    const double seconds = static_cast<double>(kBlock * kBlocks) / kRate;
    state.counters["realtime_x"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Clipper(benchmark::State& state)
{
    const long band = state.range(0);
    const float soft = static_cast<float>(state.range(1)) / 100.0f;
    std::vector<float> source[2];
    MakeSource(source);
    std::vector<float> left(kBlock), right(kBlock);
    float* out[2] = {left.data(), right.data()};

    CORE core;
    std::memset(&core, 0, sizeof core);
    CoreCreate(&core, kBlock, 2, kRate);
    for (auto _ : state)
        RunSecond(core, source, out, band, soft);
    CoreDestroy(&core);
    SetRate(state);
}

// Silence after a second of the loud material: must cost no more than the
// loud material itself.
void ClipperSilenceAfterLoud(benchmark::State& state)
{
    const long band = state.range(0);
    const float soft = static_cast<float>(state.range(1)) / 100.0f;
    std::vector<float> source[2];
    MakeSource(source);
    std::vector<float> left(kBlock), right(kBlock);
    float* out[2] = {left.data(), right.data()};

    CORE core;
    std::memset(&core, 0, sizeof core);
    CoreCreate(&core, kBlock, 2, kRate);
    RunSecond(core, source, out, band, soft);
    for (auto _ : state)
        RunSecond(core, nullptr, out, band, soft);
    CoreDestroy(&core);
    SetRate(state);
}

} // namespace

// Args: band (0 all, 1..4 solo), knee width in percent.
BENCHMARK(Clipper)->Args({0, 50})->Args({0, 100})->Args({0, 0})->Args({2, 50})->Unit(benchmark::kMillisecond);
BENCHMARK(ClipperSilenceAfterLoud)
    ->Args({0, 50})
    ->Args({0, 100})
    ->Args({0, 0})
    ->Args({2, 50})
    ->Unit(benchmark::kMillisecond);
