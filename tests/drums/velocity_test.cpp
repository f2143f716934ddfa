// Note velocities as the engine takes them: hosts send MIDI velocity m as the
// float m/127, and every m arrives as m.
#include <gtest/gtest.h>

#include <limits>

#include "ZelkDrums/source/notevelocity.h"

namespace {

using Steinberg::Vst::ZelkDrums::NoteVelocity;

TEST(NoteVelocity, EveryMidiVelocityArrivesWhole)
{
    for (int m = 0; m <= 127; ++m)
        EXPECT_EQ(NoteVelocity(static_cast<float>(m) / 127.0f), m) << m;
}

TEST(NoteVelocity, ValuesBetweenStepsTruncateAndSoundingNotesStaySounding)
{
    const struct {
        float velocity;
        long engine;
    } cases[] = {
        {0.5f, 63},    // 63.5: between steps, the lower one
        {0.999f, 126}, // 126.87
        {1.0f, 127},   // full
        {2.0f, 127},   // beyond full
        {1e-9f, 1},    // above 0 never becomes 0
        {0.0f, 0},     // silent
        {-0.5f, 0},    // below silent
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteVelocity(c.velocity), c.engine) << c.velocity;
}

} // namespace
