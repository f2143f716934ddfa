#include <algorithm>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "ZelkCompress/source/coremapping.h"
#include "ZelkCompress/source/plugcore.h"
#include "bench/musicsource.h"
#include "bench/realtime.h"
#include "shell/denormalguard.h"

namespace {

constexpr long kRate = 48000;
constexpr long kBlock = 512;
constexpr long kBlocks = 94; // about one second of audio per iteration

void ProcessBlock(CORE& core, float** outs, float** ins)
{
    CoreProcess(&core, outs, ins, kBlock, 2);
    benchmark::DoNotOptimize(outs[0]);
    benchmark::DoNotOptimize(outs[1]);
}

// Times a second of blocks per iteration, block(b) running block b, and
// reports it as frames processed and realtime_x.
template <class Block> void TimeSeconds(benchmark::State& state, Block&& block)
{
    for (auto _ : state) {
        for (long b = 0; b < kBlocks; ++b)
            block(b);
        benchmark::ClobberMemory();
    }
    ReportRealtime(state, kBlocks * kBlock, kRate);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBlocks * kBlock);
}

void EveryDetectorAndKnee(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"rms", "knee"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});
}

// Stereo compressor at 48 kHz in 512-frame blocks; range(0) picks the
// detector, range(1) the knee. The signal swings across the threshold so
// attack, release and both knee laws all run.
void CompressStereo(benchmark::State& state)
{
    const long rms = state.range(0);
    const long knee = state.range(1);

    CORE core{};
    CoreCreate(&core, 0, 2, kRate);

    std::vector<float> source(kBlock * kBlocks * 2);
    for (size_t i = 0; i < source.size() / 2; ++i) {
        const float envelope = 0.2f + 0.8f * std::fabs(std::sin(0.0005f * static_cast<float>(i)));
        source[2 * i] = envelope * std::sin(0.05f * static_cast<float>(i));
        source[2 * i + 1] = envelope * std::sin(0.031f * static_cast<float>(i));
    }
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    float* ins[] = {inL.data(), inR.data()};
    float* outs[] = {outL.data(), outR.data()};

    TimeSeconds(state, [&](long b) {
        const float* frame = source.data() + b * kBlock * 2;
        for (long i = 0; i < kBlock; ++i) {
            inL[i] = frame[2 * i];
            inR[i] = frame[2 * i + 1];
        }
        CoreParameter(&core, 0, rms, knee, 1.4142135f, 0.35f, 0.25f, 48 * 10, 48 * 150);
        ProcessBlock(core, outs, ins);
    });
    CoreDestroy(&core);
}

BENCHMARK(CompressStereo)->Apply(EveryDetectorAndKnee)->Unit(benchmark::kMillisecond);

// The plug-in at its initial settings but with the threshold at -24 dB, on
// music-like material (partials plus noise): nearly every frame lies above
// the threshold, so the gain takes an attack step on almost every frame.
// range(0) picks the detector, range(1) the knee.
void CompressMusicMinus24dB(benchmark::State& state)
{
    const long rms = state.range(0);
    const long knee = state.range(1);
    const int64_t hostRate = kRate;

    std::vector<float> source[2];
    MakeMusic(source, kBlock * kBlocks, kRate, true);
    std::vector<float> left(kBlock), right(kBlock);
    float* outs[] = {left.data(), right.data()};

    CORE core{};
    CoreCreate(&core, 0, 2, 44100);
    TimeSeconds(state, [&](long b) {
        float* ins[] = {source[0].data() + b * kBlock, source[1].data() + b * kBlock};
        CoreParameter(&core, 0, rms, knee, CoreGainOf(0.335), CoreThresholdOf(0.0), CoreSlopeOf(0.175),
                      CoreAttackSamplesOf(0.35, hostRate), CoreDecaySamplesOf(0.705, hostRate));
        ProcessBlock(core, outs, ins);
    });
    CoreDestroy(&core);
}

BENCHMARK(CompressMusicMinus24dB)->Apply(EveryDetectorAndKnee)->Unit(benchmark::kMillisecond);

// Silence after a second of loud input, with flush-to-zero set per block as
// the processor sets it: must cost no more than the loud input itself.
void CompressSilenceAfterLoud(benchmark::State& state)
{
    const long rms = state.range(0);
    const long knee = state.range(1);
    CORE core{};
    CoreCreate(&core, 0, 2, kRate);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    float* ins[] = {inL.data(), inR.data()};
    float* outs[] = {outL.data(), outR.data()};
    auto runBlock = [&] {
        const Zelk::DenormalGuard guard;
        CoreParameter(&core, 0, rms, knee, 1.4142135f, 0.35f, 0.25f, 48 * 10, 48 * 150);
        ProcessBlock(core, outs, ins);
    };
    for (long b = 0; b < kBlocks; ++b) {
        for (long i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            inL[i] = std::sin(0.05f * t);
            inR[i] = std::sin(0.031f * t);
        }
        runBlock();
    }
    std::fill(inL.begin(), inL.end(), 0.0f);
    std::fill(inR.begin(), inR.end(), 0.0f);
    for (auto _ : state)
        for (long b = 0; b < kBlocks; ++b)
            runBlock();

    ReportRealtime(state, kBlocks * kBlock, kRate);
    CoreDestroy(&core);
}

BENCHMARK(CompressSilenceAfterLoud)->Apply(EveryDetectorAndKnee)->Unit(benchmark::kMillisecond);

} // namespace
