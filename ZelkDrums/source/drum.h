// Drum voices, variations and the kick and snare variation tables.
#pragma once

#include <cstdint>

#include "ZelkDrums/bank/bank.h"

// One kick or snare variation: its recordings in round-robin order.
struct PATCH {
    char name[32];
    int32_t sampleCount;
    int32_t layerCount;
    int32_t rrCount;
    const int16_t* sample[16];
    int64_t byteLength[16];
};

extern PATCH PatchBase[10];  // kick variations 0 to 8
extern int32_t iPatchBase;   // 9 once filled
extern PATCH PatchSnare[10]; // snare variations 0 to 7
extern int32_t iPatchSnare;  // 8 once filled
extern const int32_t iPatchHihat;

// Which recording of a layer each successive hit plays, for 2 to 5 round robins.
extern const int32_t iRound_2[11];
extern const int32_t iRound_3[11];
extern const int32_t iRound_4[11];
extern const int32_t iRound_5[11];

// Fills the kick and snare tables on the first call; later calls do nothing.
// Safe to call from several threads at once.
int InitPatches();

// A bank that drums play in place of the built-in one (its recordings at
// another sample rate): every recording in bank order, and kick and snare
// tables filled from them as InitPatches fills PatchBase and PatchSnare.
struct DRUMBANK {
    const BANKRECORDING* recordings;
    PATCH kick[10];
    PATCH snare[10];
};

// Fills kick and snare tables from a bank's recordings.
void FillPatchTables(PATCH kick[10], PATCH snare[10], const BANKRECORDING* recordings);

enum : int32_t {
    kVoiceFree = 0,
    kVoicePlaying = 1,
    kVoicePending = 2,
    kVoiceFading = 4,
};

inline constexpr int32_t kDrumFadeLength = 128;

struct DrumVoice {
    int32_t key; // 0: free or silent
    int32_t state;
    int32_t velocity;
    int32_t start;
    int32_t position;
    int32_t end;
    const int16_t* data;
    int64_t length;
    int32_t fadeLength;
    int32_t fadePosition;
};

struct DRUM {
    int32_t id;
    float gain;
    float pan;
    int32_t variation;
    int32_t sampleCount;
    const int16_t* sample[4];
    int64_t length[4];
    int32_t layerCount;
    int32_t rrCount;
    int32_t rrCounter;
    int32_t currentVoice;
    DrumVoice voice[4];
    const DRUMBANK* bank; // where variations load from; null: the built-in bank
};

long DrumEvent(DRUM* drum, long channel, long key, long offset, long velocity);
long DrumProcess(DRUM* drum, float* left, float* right, long n);
long DrumClear(DRUM* drum);
long DrumDestroy(DRUM* drum);
long DrumParameterPatch(DRUM* drum, long n);
long DrumParameter(DRUM* drum, long parameter, long value);
long DrumCreate(DRUM* drum, int id);
