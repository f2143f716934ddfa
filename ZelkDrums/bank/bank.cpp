#include "ZelkDrums/bank/bank.h"

#include <array>
#include <cstddef>
#include <utility>

#include "drumbank_index.h" // generated: kDrumBankSamples, kDrumBankIndex

// The blob assembled into .rodata by drumbank.S.
extern "C" const int16_t zelk_drumbank_data[kDrumBankSamples];

namespace {

template <std::size_t... I>
constexpr std::array<BANKRECORDING, sizeof...(I)> MakeRecordings(std::index_sequence<I...>)
{
    return {{{zelk_drumbank_data + kDrumBankIndex[I].offset, kDrumBankIndex[I].bytes}...}};
}

static_assert(std::size(kDrumBankIndex) == drumbank::kRecordingCount);

} // namespace

// Constant-initialised: pointers are relocations, no start-up code runs.
constinit const std::array<BANKRECORDING, drumbank::kRecordingCount> BankRecordings =
    MakeRecordings(std::make_index_sequence<drumbank::kRecordingCount>());
