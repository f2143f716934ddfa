#pragma once

#include "pluginterfaces/base/ibstream.h"

#include "base/source/fstreamer.h"

namespace Zelk {

// The processor state: a little-endian int32 bypass flag (effects only)
// followed by one float32 per saved parameter, no header, no version.
class StateReader {
public:
    explicit StateReader(Steinberg::IBStream* stream) : streamer(stream, kLittleEndian) {}

    // The int32 flag as a normalized value: 1 when not 0.
    bool readSwitch(double& normalized);
    // A float32 widened to double; a non-finite value counts as a failed read,
    // a finite one is clamped into 0..1.
    bool readValue(double& normalized);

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

} // namespace Zelk
