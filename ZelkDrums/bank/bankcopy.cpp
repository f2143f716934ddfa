#include "ZelkDrums/bank/bankcopy.h"

#include "ZelkDrums/bank/quietstart.h"

#include <dlfcn.h>
#include <soxr.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numeric>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kMostWorkers = 8;
constexpr size_t kSlice = 4096;
// Silence fed ahead of each recording: the filter rings before a stroke, and
// the copy keeps that ringing instead of starting on a step.
constexpr size_t kLead = 256;

// libsoxr brings libgomp in, which must never be unloaded (it leaks, and its
// threads would outlive it): both stay once the bundle has been loaded.
const bool kResamplerStays = [] {
    Dl_info library{};
    if (dladdr(reinterpret_cast<void*>(&soxr_create), &library) == 0 || !library.dli_fname)
        return false;
    return dlopen(library.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}();

// Room for one recording and its lead at the new rate: the resampler
// delivers their length times the ratio, rounded either way.
int64_t Room(int64_t samples, double ratio)
{
    return static_cast<int64_t>(std::ceil(static_cast<double>(samples + kLead) * ratio)) + 1;
}

// One resampler, reused from recording to recording.
class Resampler {
public:
    explicit Resampler(double rate) : ratio(rate / drumbank::kRecordingRate)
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

    // The whole recording and the filter's tail, starting next to silence as
    // the bank's own recordings do; false on failure.
    bool run(const BANKRECORDING& in, int16_t* out, size_t room, BANKRECORDING& copy)
    {
        static constexpr int16_t silence[kLead] = {};
        size_t made = 0;
        if (!feed(silence, kLead, out, room, made))
            return false;
        // In slices: a whole recording at once grows the resampler's buffers
        // to its size, reallocated recording after recording.
        const auto length = static_cast<size_t>(in.byteLength / 2);
        for (size_t at = 0; at < length; at += kSlice)
            if (!feed(in.data + at, std::min(kSlice, length - at), out, room, made))
                return false;
        if (!feed(nullptr, 0, out, room, made) || soxr_clear(soxr))
            return false;

        // The copy starts where the recording does, or where the ringing
        // before it has fallen quiet.
        int peak = 0;
        for (size_t i = 0; i < made; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(out[i])));
        const size_t begins = std::min(made, static_cast<size_t>(static_cast<double>(kLead) * ratio) + 1);
        size_t start = drumbank::LastQuiet(out, made, begins, peak);
        if (start == made)
            start = 0;
        copy = {out + start, static_cast<int64_t>((made - start) * sizeof(int16_t))};
        return true;
    }

private:
    // Resamples n samples (none: the filter's tail) onto out + made.
    bool feed(const int16_t* x, size_t n, int16_t* out, size_t room, size_t& made)
    {
        size_t used = 0, done = 0;
        const soxr_error_t error = soxr_process(soxr, x, n, &used, out + made, room - made, &done);
        made += done;
        return !error && used == n;
    }

    double ratio;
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
                const auto room = static_cast<size_t>(first[i + 1] - first[i]);
                if (!resampler.run(BankRecordings[i], copy->samples + first[i], room, copy->recording[i]))
                    failed = true;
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
