// The drum kit engine: 24 drums, the note map with the hi-hat choke, drum-group
// variation switches and the main and group mixes.
#pragma once

#include <cstdint>

#include "ZelkDrums/source/drum.h"

inline constexpr int kCoreDrums = 24;
inline constexpr int kCoreChannels = 16; // eight stereo buses in multi-out mode

struct CORE {
    int32_t multiOut; // 1: main pair and seven group pairs; 0: one stereo pair
    int32_t running;  // 0: silent until the first CoreParameter
    DRUM drums[kCoreDrums];
    const DRUMBANK* bank; // the bank CoreCreate hands every drum; null: the built-in one
};

// Status codes of the Core functions.
enum : long {
    kCoreOk = 0,
    kCoreNoRecord = -1,
    kCoreMissingChannel = -2,
    kCoreNoChannels = -3,
};

long CoreCreate(CORE* core, long sampleRate, int multiOut);
long CoreParameter(CORE* core, long unused, long type, long id, long value);
long CoreParameterPatch(CORE* core, long id, long value);
long CoreEvent(CORE* core, long channel, long status, long noteId, long offset, long pitch, long velocity);
long CoreProcess(CORE* core, float** outputs, float** inputs, long n, long busCount);
// Every drum's next hit plays its first recording again. CoreCreate keeps
// the round robins running; the processor restarts them at activation.
long CoreRestartRoundRobins(CORE* core);
long CoreClear(CORE* core);
long CoreDestroy(CORE* core);
