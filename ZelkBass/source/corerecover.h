#pragma once
// Recovery after a block that carried a NaN or an infinity (or overflowed):
// the engine's state is cleared so the next block is clean again.

#include "ZelkBass/source/plugcore.h"

// Call after CoreProcess. Returns 1 when the state was broken and is now
// cleared, 0 when it was clean, kBassNullRecord for a null record.
long CoreRecover(CORE* c);
