#pragma once

#include <cmath>

namespace Steinberg {
namespace Vst {
namespace ZelkDrums {

// The engine's whole-number velocity of a note's 0..1 velocity. Hosts send
// MIDI velocity m as the float nearest m/127, often a hair below it; a
// tolerance far below one step keeps every m. A sounding note never becomes 0.
inline long NoteVelocity(float velocity)
{
    if (!(velocity > 0.0f))
        return 0;
    if (velocity >= 1.0f)
        return 127;
    const long m = static_cast<long>(std::trunc(static_cast<double>(velocity) * 127.0 + 1e-4));
    return m > 0 ? m : 1;
}

} // namespace ZelkDrums
} // namespace Vst
} // namespace Steinberg
