/*
 * Shared helpers for the bass engine benchmarks: a synthetic bass note, engine creation, applying
 * a Setting, and a loop that times one block per benchmark iteration. RunLoopedNote creates the
 * engine, fills one second of input per channel, then each iteration applies the setting and
 * processes one block, and finally destroys the engine and reports the real-time factor.
 */
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ZelkBass/source/plugcore.h"
#include "bench/realtime.h"

constexpr long kRate = 48000;
constexpr long kBlock = 512;

struct Setting {
    float direct, sub, drive, gain, contur, cabinet;
};

// Every path and the larger cabinet.
constexpr Setting kFullChain{1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f};

// A bass note with some upper partials at `frame`; the channel shifts the
// upper partial's phase.
inline float BassNote(long frame, long channel)
{
    const double t = static_cast<double>(frame) / kRate;
    // The partials are 55 Hz and 165 Hz, the third harmonic; the channel index adds that many
    // radians of phase, and the peak stays at or below 0.7.
    return static_cast<float>(0.5 * std::sin(2 * M_PI * 55 * t) +
                              0.2 * std::sin(2 * M_PI * 165 * t + channel));
}

inline void ApplySetting(CORE& core, const Setting& s)
{
    CoreParameter(&core, 0, s.direct, s.sub, s.drive, s.gain, s.contur, s.cabinet);
}

inline bool CreateEngine(benchmark::State& state, CORE& core)
{
    // A result of 0 counts as success; otherwise the benchmark is skipped and callers return
    // before using core.
    if (CoreCreate(&core, kBlock, 1, kRate) == 0)
        return true;
    state.SkipWithError("engine could not be created");
    return false;
}

// One block per iteration from one second of the note, looped; reports
// realtime_x.
inline void RunLoopedNote(benchmark::State& state, long channels, Setting s)
{
    CORE core{};
    if (!CreateEngine(state, core))
        return;
    std::vector<std::vector<float>> in(channels, std::vector<float>(kRate));
    for (long k = 0; k < channels; ++k)
        for (long i = 0; i < kRate; ++i)
            in[k][i] = BassNote(i, k);
    std::vector<std::vector<float>> out(channels, std::vector<float>(kBlock));
    std::vector<float*> outs(channels);
    std::vector<const float*> ins(channels);
    for (long k = 0; k < channels; ++k)
        outs[k] = out[k].data();

    long offset = 0;
    for (auto _ : state) {
        for (long k = 0; k < channels; ++k)
            ins[k] = in[k].data() + offset;
        // The setting is reapplied every block, so its cost is part of the timed work.
        ApplySetting(core, s);
        CoreProcess(&core, outs.data(), ins.data(), kBlock, channels);
        benchmark::DoNotOptimize(out[0].data());
        offset += kBlock;
        // The offset wraps so a whole block always fits: 93 blocks end at 47616, and 47616 + 512
        // exceeds 48000, so the last 384 frames are never played.
        if (offset + kBlock > kRate)
            offset = 0;
    }
    CoreDestroy(&core);
    ReportRealtime(state, kBlock, kRate);
}
