// Drum kit engine, multi-output at 48 kHz in 512-frame blocks: every drum hit
// on every 1/16 note at 120 BPM. The counter realtime_x is seconds of audio
// rendered per second of CPU time.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "ZelkDrums/source/plugcore.h"
#include "bench/realtime.h"

namespace {

constexpr long kRate = 48000;
constexpr long kBlock = 512;
constexpr long kSixteenth = kRate * 60 / 120 / 4; // 6000 frames
constexpr long kBar = 16 * kSixteenth;
constexpr long kDrumNotes[kCoreDrums] = {36, 38, 35, 40, 31, 37, 39, 42, 44, 46, 56, 58,
                                         49, 57, 51, 59, 53, 52, 55, 41, 43, 45, 47, 48};

class DenseKit {
public:
    DenseKit() : core_(std::make_unique<CORE>())
    {
        for (int c = 0; c < kCoreChannels; ++c) {
            blocks_[c].assign(kBlock, 0.0f);
            channels_[c] = blocks_[c].data();
        }
    }
    void Start()
    {
        CoreCreate(core_.get(), kRate, 1);
        for (long id = 151; id <= 158; ++id)
            CoreParameter(core_.get(), 0, 0, id, 0);
        frame_ = 0;
    }
    // Renders `frames` frames (whole blocks), hitting all 24 drums on every 1/16.
    void Render(long frames)
    {
        for (long done = 0; done < frames; done += kBlock) {
            const long next =
                (frame_ + kSixteenth - 1) / kSixteenth * kSixteenth; // next 1/16 at or after frame_
            if (next < frame_ + kBlock)
                for (long note : kDrumNotes)
                    CoreEvent(core_.get(), 0, 144, -1, next - frame_, note, 100 + note % 28);
            CoreProcess(core_.get(), channels_.data(), nullptr, kBlock, 8);
            benchmark::DoNotOptimize(blocks_[0][0]);
            frame_ += kBlock;
        }
    }

private:
    std::unique_ptr<CORE> core_;
    std::array<std::vector<float>, kCoreChannels> blocks_;
    std::array<float*, kCoreChannels> channels_{};
    long frame_ = 0;
};

// The first bar after activation (set-up included).
void BM_DrumsDenseFirstBar(benchmark::State& state)
{
    DenseKit kit;
    const long frames = (kBar + kBlock - 1) / kBlock * kBlock;
    for (auto _ : state) {
        kit.Start();
        kit.Render(frames);
    }
    ReportRealtime(state, frames, kRate);
}
BENCHMARK(BM_DrumsDenseFirstBar)->Unit(benchmark::kMillisecond);

// Steady state: the pattern running on, one bar per iteration.
void BM_DrumsDenseSustained(benchmark::State& state)
{
    DenseKit kit;
    kit.Start();
    kit.Render(4 * kBar);
    const long frames = 100 * kBlock;
    for (auto _ : state)
        kit.Render(frames);
    ReportRealtime(state, frames, kRate);
}
BENCHMARK(BM_DrumsDenseSustained)->Unit(benchmark::kMillisecond);

} // namespace
