// Real-time factor of the bass engine at 48 kHz in 512-frame blocks with the
// cabinet on: seconds of audio processed per second of CPU time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ZelkBass/source/plugcore.h"
#include "shell/denormalguard.h"

namespace {

constexpr long kRate = 48000;
constexpr long kBlock = 512;

void BassEngine(benchmark::State& state)
{
    const long channels = state.range(0);
    CORE core{};
    if (CoreCreate(&core, kBlock, 1, kRate) != 0) {
        state.SkipWithError("engine could not be created");
        return;
    }
    // One second of a bass note with some upper partials, looped.
    std::vector<std::vector<float>> in(channels, std::vector<float>(kRate));
    for (long k = 0; k < channels; ++k)
        for (long i = 0; i < kRate; ++i) {
            const double t = static_cast<double>(i) / kRate;
            in[k][i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 55 * t) +
                                          0.2 * std::sin(2 * M_PI * 165 * t + k));
        }
    std::vector<std::vector<float>> out(channels, std::vector<float>(kBlock));
    std::vector<float*> outs(channels);
    std::vector<const float*> ins(channels);
    for (long k = 0; k < channels; ++k)
        outs[k] = out[k].data();

    long offset = 0;
    for (auto _ : state) {
        for (long k = 0; k < channels; ++k)
            ins[k] = in[k].data() + offset;
        CoreParameter(&core, 0, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f);
        CoreProcess(&core, outs.data(), ins.data(), kBlock, channels);
        benchmark::DoNotOptimize(out[0].data());
        offset += kBlock;
        if (offset + kBlock > kRate)
            offset = 0;
    }
    CoreDestroy(&core);

    const double seconds = static_cast<double>(state.iterations()) * kBlock / kRate;
    state.counters["realtime_x"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

// Silence after a second of the loud note, every path and the cabinet on,
// with flush-to-zero set per block as the processor sets it: must cost no
// more than the note itself.
void BassSilenceAfterLoud(benchmark::State& state)
{
    const long channels = state.range(0);
    CORE core{};
    if (CoreCreate(&core, kBlock, 1, kRate) != 0) {
        state.SkipWithError("engine could not be created");
        return;
    }
    std::vector<std::vector<float>> in(channels, std::vector<float>(kBlock));
    std::vector<std::vector<float>> out(channels, std::vector<float>(kBlock));
    std::vector<float*> outs(channels);
    std::vector<const float*> ins(channels);
    for (long k = 0; k < channels; ++k) {
        outs[k] = out[k].data();
        ins[k] = in[k].data();
    }
    auto runBlock = [&] {
        const Zelk::DenormalGuard guard;
        CoreParameter(&core, 0, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f);
        CoreProcess(&core, outs.data(), ins.data(), kBlock, channels);
        benchmark::DoNotOptimize(out[0].data());
    };
    for (long at = 0; at + kBlock <= kRate; at += kBlock) {
        for (long k = 0; k < channels; ++k)
            for (long i = 0; i < kBlock; ++i) {
                const double t = static_cast<double>(at + i) / kRate;
                in[k][i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 55 * t) +
                                              0.2 * std::sin(2 * M_PI * 165 * t + k));
            }
        runBlock();
    }
    for (auto& channel : in)
        std::fill(channel.begin(), channel.end(), 0.0f);
    for (auto _ : state)
        runBlock();
    CoreDestroy(&core);

    const double seconds = static_cast<double>(state.iterations()) * kBlock / kRate;
    state.counters["realtime_x"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BassEngine)->Arg(1)->ArgName("channels");
BENCHMARK(BassEngine)->Arg(2)->ArgName("channels");
BENCHMARK(BassSilenceAfterLoud)->Arg(1)->ArgName("channels");
BENCHMARK(BassSilenceAfterLoud)->Arg(2)->ArgName("channels");
