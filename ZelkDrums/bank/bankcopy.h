// The built-in recordings resampled to another sample rate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ZelkDrums/bank/bank.h"

class BankCopy {
public:
    // Null when the resampler refuses the rate or memory runs out.
    static std::unique_ptr<BankCopy> make(double rate) noexcept;

    ~BankCopy();
    BankCopy(const BankCopy&) = delete;
    BankCopy& operator=(const BankCopy&) = delete;

    // Every recording in bank order.
    const BANKRECORDING* recordings() const { return recording.data(); }

private:
    BankCopy() = default;

    int16_t* samples = nullptr; // one mapping that holds every recording
    size_t mappedBytes = 0;
    std::array<BANKRECORDING, drumbank::kRecordingCount> recording{};
};
