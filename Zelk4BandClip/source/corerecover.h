#pragma once
// Recovery after a block that carried a NaN or an infinity (or overflowed):
// band filters whose history broke are cleared so the next block is clean.

#include "Zelk4BandClip/source/plugcore.h"

// Call after CoreProcess. Returns the number of filters cleared, or
// kCoreNoRecord for a null record.
long CoreRecover(CORE* core);
