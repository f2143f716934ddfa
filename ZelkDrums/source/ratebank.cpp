#include "ZelkDrums/source/ratebank.h"

#include "ZelkDrums/bank/bankcopy.h"
#include "ZelkDrums/bank/residency.h"

#include <memory>
#include <mutex>
#include <optional>

struct RateBank::Entry {
    double rate = 0.0;
    int holders = 0;
    std::unique_ptr<BankCopy> copy; // none for the built-in bank
    DRUMBANK drums{};
    std::optional<Residency> residency;
};

namespace {

// Hosts release instances from threads of their own, some while the process
// exits: the registry is plain data that nothing destroys, so a late release
// still finds it. Activations on different host threads meet at the lock; the
// audio thread never does.
constexpr int kMostRates = 16;
constinit std::mutex registryLock;
constinit RateBank::Entry* registry[kMostRates] = {};

std::unique_ptr<RateBank::Entry> makeEntry(double rate)
{
    auto entry = std::make_unique<RateBank::Entry>();
    entry->rate = rate;
    const BANKRECORDING* recordings = BankRecordings.data();
    if (rate != drumbank::kRecordingRate) {
        entry->copy = BankCopy::make(rate);
        if (!entry->copy)
            return nullptr;
        recordings = entry->copy->recordings();
        entry->drums.recordings = recordings;
        FillPatchTables(entry->drums.kick, entry->drums.snare, recordings);
    }
    entry->residency.emplace(recordings);
    return entry;
}

} // namespace

RateBank RateBank::forRate(double rate) noexcept
{
    if (!(rate >= kLowestRate && rate <= kHighestRate))
        return {};
    try {
        // Held while a copy is made, so that instances asking for the same
        // rate at once wait for one copy instead of making two.
        std::lock_guard<std::mutex> lock(registryLock);
        RateBank::Entry** vacant = nullptr;
        for (RateBank::Entry*& entry : registry) {
            if (entry && entry->rate == rate) {
                ++entry->holders;
                return RateBank(entry);
            }
            if (!entry && !vacant)
                vacant = &entry;
        }
        if (!vacant) // more rates at once than any host runs
            return {};
        auto entry = makeEntry(rate);
        if (!entry)
            return {};
        entry->holders = 1;
        *vacant = entry.release();
        return RateBank(*vacant);
    } catch (...) { // out of memory, or a lock the system refuses
        return {};
    }
}

RateBank::RateBank(RateBank&& other) noexcept : entry(other.entry)
{
    other.entry = nullptr;
}

RateBank& RateBank::operator=(RateBank&& other) noexcept
{
    if (this != &other) {
        release();
        entry = other.entry;
        other.entry = nullptr;
    }
    return *this;
}

RateBank::~RateBank()
{
    release();
}

void RateBank::release() noexcept
{
    if (!entry)
        return;
    try {
        std::lock_guard<std::mutex> lock(registryLock);
        if (--entry->holders == 0) {
            for (RateBank::Entry*& held : registry)
                if (held == entry)
                    held = nullptr;
            delete entry;
        }
    } catch (...) { // the lock refused: the bank stays for the process's lifetime
    }
    entry = nullptr;
}

double RateBank::rate() const
{
    return entry ? entry->rate : 0.0;
}

const DRUMBANK* RateBank::drums() const
{
    return entry && entry->copy ? &entry->drums : nullptr;
}

void RateBank::makeResident() const
{
    if (entry && entry->residency)
        entry->residency->touch();
}

bool RateBank::locked() const
{
    return entry && entry->residency && entry->residency->locked();
}
