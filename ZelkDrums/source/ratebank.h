// The recordings as an instance plays them at the host's sample rate: the
// built-in bank at the rate it is made for, a resampled copy at any other.
// One bank per rate serves every instance in the process; it is made by the
// first instance that asks for it and freed when the last one lets go. Never
// on the audio thread: making a copy takes a while and allocates.
#pragma once

#include "ZelkDrums/source/drum.h"

inline constexpr double kLowestRate = 8000.0;
inline constexpr double kHighestRate = 384000.0;

class RateBank {
public:
    RateBank() = default; // holds no bank
    // The bank for a rate, shared with every other holder at that rate. Holds
    // nothing when the rate lies outside kLowestRate to kHighestRate, the
    // resampler refuses it, memory runs out or 16 other rates are held.
    static RateBank forRate(double rate) noexcept;

    RateBank(RateBank&& other) noexcept;
    RateBank& operator=(RateBank&& other) noexcept;
    ~RateBank();

    explicit operator bool() const { return entry != nullptr; }
    double rate() const;
    // What the engine's drums load from; null for the built-in bank.
    const DRUMBANK* drums() const;
    // Brings back any page of the bank the system dropped; locked banks keep theirs.
    void makeResident() const;
    bool locked() const;

    struct Entry;

private:
    explicit RateBank(Entry* held) : entry(held) {}
    void release() noexcept;

    Entry* entry = nullptr;
};
