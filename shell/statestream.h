#pragma once

#include "pluginterfaces/base/ibstream.h"

#include "base/source/fstreamer.h"

#include <span>

namespace Zelk {

// The processor state: a little-endian int32 bypass flag (effects only)
// followed by one float32 per saved parameter, no header, no version.
class StateReader {
public:
    explicit StateReader(Steinberg::IBStream* stream) : streamer(stream, kLittleEndian) {}

    // The int32 flag as a normalized value; only 0 and 1 are flags.
    bool readSwitch(double& normalized);
    // A float32 from 0 to 1, widened to double; anything else is refused.
    bool readValue(double& normalized);
    // True when no byte follows what was read.
    bool atEnd();

private:
    Steinberg::IBStreamer streamer;
};

class StateWriter {
public:
    explicit StateWriter(Steinberg::IBStream* stream) : streamer(stream, kLittleEndian) {}

    void writeSwitch(bool on) { streamer.writeInt32(on ? 1 : 0); }
    void writeValue(double normalized) { streamer.writeFloat(static_cast<float>(normalized)); }

private:
    Steinberg::IBStreamer streamer;
};

enum class StateLayout { Values, BypassThenValues };

// A whole state exactly as the plug-ins write it, into `fields` (the bypass
// first, as 0 or 1, when the layout has one). Anything else is refused: a
// null or short stream, a byte after the last field, a bypass that is no flag,
// a value outside 0..1. Refused states may leave `fields` partly written.
bool readWholeState(Steinberg::IBStream* stream, StateLayout layout, std::span<double> fields);

} // namespace Zelk
