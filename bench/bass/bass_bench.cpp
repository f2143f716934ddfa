// Real-time factor of the bass engine at 48 kHz in 512-frame blocks with the
// cabinet on: seconds of audio processed per second of CPU time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/bass/bassloop.h"
#include "shell/denormalguard.h"

namespace {

void BassEngine(benchmark::State& state)
{
    RunLoopedNote(state, state.range(0), kFullChain);
}

// Silence after a second of the loud note, every path and the cabinet on,
// with flush-to-zero set per block as the processor sets it: must cost no
// more than the note itself.
void BassSilenceAfterLoud(benchmark::State& state)
{
    const long channels = state.range(0);
    CORE core{};
    if (!CreateEngine(state, core))
        return;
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
        ApplySetting(core, kFullChain);
        CoreProcess(&core, outs.data(), ins.data(), kBlock, channels);
        benchmark::DoNotOptimize(out[0].data());
    };
    for (long at = 0; at + kBlock <= kRate; at += kBlock) {
        for (long k = 0; k < channels; ++k)
            for (long i = 0; i < kBlock; ++i)
                in[k][i] = BassNote(at + i, k);
        runBlock();
    }
    for (auto& channel : in)
        std::fill(channel.begin(), channel.end(), 0.0f);
    for (auto _ : state)
        runBlock();
    CoreDestroy(&core);
    ReportRealtime(state, kBlock, kRate);
}

} // namespace

BENCHMARK(BassEngine)->Arg(1)->ArgName("channels");
BENCHMARK(BassEngine)->Arg(2)->ArgName("channels");
BENCHMARK(BassSilenceAfterLoud)->Arg(1)->ArgName("channels");
BENCHMARK(BassSilenceAfterLoud)->Arg(2)->ArgName("channels");
