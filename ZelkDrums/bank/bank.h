// Read-only access to the embedded drum recordings.
#pragma once

#include <array>
#include <cstdint>

#include "ZelkDrums/bank/layout.h"

// One recording: mono signed 16-bit samples and the length of the data in bytes.
struct BANKRECORDING {
    const int16_t* data;
    int64_t byteLength;
};

// All recordings in bank order (see drumbank::kSets).
extern const std::array<BANKRECORDING, drumbank::kRecordingCount> BankRecordings;

// The recordings of one set of a bank (all its recordings in bank order), in slot order.
inline const BANKRECORDING* BankSet(const BANKRECORDING* bank, int set)
{
    return bank + drumbank::kFirstRecording[set];
}

// The recordings of one set of the built-in bank.
inline const BANKRECORDING* BankSet(int set)
{
    return BankSet(BankRecordings.data(), set);
}
