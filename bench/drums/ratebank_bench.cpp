// The bank at a host rate other than the recordings' own: the time the first
// instance at that rate waits while the copy is made (wall-clock, as the host
// waits), the copy's size and the resident memory it adds; then the same for
// a second instance at that rate, which shares the copy.
#include <benchmark/benchmark.h>

#include "ZelkDrums/source/ratebank.h"
#include "tests/processmemory.h"

namespace {

// Anonymous resident memory of the process: the copies, not the file-backed bank.
double ResidentAnonMB()
{
    return static_cast<double>(zelk::test::residentAnonBytes()) / (1024.0 * 1024.0);
}

double CopyMB(const RateBank& bank)
{
    double bytes = 0;
    if (const DRUMBANK* drums = bank.drums())
        for (int i = 0; i < drumbank::kRecordingCount; ++i)
            bytes += static_cast<double>(drums->recordings[i].byteLength);
    return bytes / (1024.0 * 1024.0);
}

void BM_FirstInstanceAtRate(benchmark::State& state)
{
    const double rate = static_cast<double>(state.range(0));
    double copy = 0, grown = 0;
    for (auto _ : state) {
        const double before = ResidentAnonMB();
        const RateBank bank = RateBank::forRate(rate);
        if (!bank) {
            state.SkipWithError("rate refused");
            break;
        }
        grown = ResidentAnonMB() - before;
        copy = CopyMB(bank);
    }
    state.counters["copy_MiB"] = copy;
    state.counters["resident_MiB"] = grown;
}
BENCHMARK(BM_FirstInstanceAtRate)
    ->Arg(44100)
    ->Arg(96000)
    ->Arg(192000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// What the second instance's activation adds: sharing the copy and reading
// in any page of it the system dropped.
void BM_SecondInstanceAtRate(benchmark::State& state)
{
    const double rate = static_cast<double>(state.range(0));
    const RateBank first = RateBank::forRate(rate);
    const double before = ResidentAnonMB();
    {
        const RateBank second = RateBank::forRate(rate);
        second.makeResident();
        state.counters["resident_MiB"] = ResidentAnonMB() - before;
    }
    for (auto _ : state) {
        const RateBank second = RateBank::forRate(rate);
        second.makeResident();
        benchmark::DoNotOptimize(second.drums());
    }
}
BENCHMARK(BM_SecondInstanceAtRate)
    ->Arg(44100)
    ->Arg(96000)
    ->Arg(192000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
