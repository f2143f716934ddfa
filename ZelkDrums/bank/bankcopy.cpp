#include "ZelkDrums/bank/bankcopy.h"

#include <dlfcn.h>
#include <soxr.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <new>
#include <numeric>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kMostWorkers = 8;
constexpr size_t kSlice = 4096;

// libsoxr brings libgomp in, which must never be unloaded (it leaks, and its
// threads would outlive it): both stay once the bundle has been loaded.
const bool kResamplerStays = [] {
    Dl_info library{};
    if (dladdr(reinterpret_cast<void*>(&soxr_create), &library) == 0 || !library.dli_fname)
        return false;
    return dlopen(library.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}();

// Room for one recording at the new rate: the resampler delivers its length
// times the ratio, rounded either way.
int64_t Room(int64_t samples, double ratio)
{
    return static_cast<int64_t>(std::ceil(static_cast<double>(samples) * ratio)) + 1;
}

// One resampler, reused from recording to recording.
class Resampler {
public:
    explicit Resampler(double rate)
    {
        soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
        io.flags |= SOXR_NO_DITHER; // the same copy every time
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        soxr_error_t error = nullptr;
        soxr = soxr_create(drumbank::kRecordingRate, rate, 1, &error, &io, &quality, nullptr);
        if (error) {
            soxr_delete(soxr);
            soxr = nullptr;
        }
    }
    ~Resampler() { soxr_delete(soxr); }
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    explicit operator bool() const { return soxr != nullptr; }

    // The whole recording and the filter's tail; the number of samples made, or -1.
    int64_t run(const BANKRECORDING& in, int16_t* out, size_t room)
    {
        const auto length = static_cast<size_t>(in.byteLength / 2);
        size_t made = 0;
        soxr_error_t error = nullptr;
        // In slices: a whole recording at once grows the resampler's buffers
        // to its size, reallocated recording after recording.
        for (size_t at = 0; at < length && !error; at += kSlice) {
            const size_t slice = std::min(kSlice, length - at);
            size_t used = 0, done = 0;
            error = soxr_process(soxr, in.data + at, slice, &used, out + made, room - made, &done);
            made += done;
            if (!error && used != slice)
                error = "output room exhausted";
        }
        size_t tail = 0;
        if (!error)
            error = soxr_process(soxr, nullptr, 0, nullptr, out + made, room - made, &tail);
        if (!error)
            error = soxr_clear(soxr);
        return error ? -1 : static_cast<int64_t>(made + tail);
    }

private:
    soxr_t soxr = nullptr;
};

} // namespace

BankCopy::~BankCopy()
{
    if (samples)
        munmap(samples, mappedBytes);
}

std::unique_ptr<BankCopy> BankCopy::make(double rate) noexcept
{
    if (!(rate > 0.0) || !std::isfinite(rate))
        return nullptr;
    try {
        const double ratio = rate / drumbank::kRecordingRate;
        std::array<int64_t, drumbank::kRecordingCount + 1> first{};
        for (int i = 0; i < drumbank::kRecordingCount; ++i) {
            const int64_t room = Room(BankRecordings[i].byteLength / 2, ratio);
            if (room > INT32_MAX) // positions in a recording are 32-bit
                return nullptr;
            first[i + 1] = first[i] + room;
        }

        std::unique_ptr<BankCopy> copy(new BankCopy);
        // A mapping of its own gives every page back to the system when the copy
        // goes; its pages made at once, not by the workers' faults one by one.
        const size_t bytes = static_cast<size_t>(first.back()) * sizeof(int16_t);
        void* mapped =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        copy->samples = static_cast<int16_t*>(mapped);
        copy->mappedBytes = bytes;

        // Longest first, so that the workers finish together.
        std::vector<int> order(drumbank::kRecordingCount);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [](int a, int b) {
            return BankRecordings[a].byteLength > BankRecordings[b].byteLength;
        });
        std::atomic<int> next{0};
        std::atomic<bool> failed{false};
        const auto work = [&] {
            Resampler resampler(rate);
            if (!resampler)
                failed = true;
            for (int k; !failed && (k = next.fetch_add(1)) < drumbank::kRecordingCount;) {
                const int i = order[k];
                int16_t* out = copy->samples + first[i];
                const int64_t made =
                    resampler.run(BankRecordings[i], out, static_cast<size_t>(first[i + 1] - first[i]));
                if (made < 0)
                    failed = true;
                else
                    copy->recording[i] = {out, made * static_cast<int64_t>(sizeof(int16_t))};
            }
        };
        // The host waits for the copy: share the work among the cores.
        const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
        std::vector<std::thread> helpers;
        try {
            for (unsigned t = 1; t < workers; ++t)
                helpers.emplace_back(work);
        } catch (...) { // fewer threads than asked for: the others do the work
        }
        work();
        for (std::thread& helper : helpers)
            helper.join();
        return failed ? nullptr : std::move(copy);
    } catch (...) {
        return nullptr;
    }
}
