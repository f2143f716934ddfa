/*
 * Reads the processor state from a little-endian stream. readWholeState takes an optional int32
 * bypass flag into the first field, then one float per remaining field, and succeeds only when the
 * stream ends exactly there.
 */
#include "shell/statestream.h"

namespace Zelk {

bool StateReader::readSwitch(double& normalized)
{
    Steinberg::int32 flag = 0;
    // A flag of 2 or -1 is refused, as is a short read.
    if (!streamer.readInt32(flag) || (flag != 0 && flag != 1))
        return false;
    normalized = flag;
    return true;
}

bool StateReader::readValue(double& normalized)
{
    float value = 0.0f;
    // false for NaN too
    if (!streamer.readFloat(value) || !(value >= 0.0f && value <= 1.0f))
        return false;
    normalized = value;
    return true;
}

bool StateReader::atEnd()
{
    char byte = 0;
    // Reading one more byte succeeds only when the state has trailing data.
    return streamer.readRaw(&byte, 1) != 1;
}

bool readWholeState(Steinberg::IBStream* stream, StateLayout layout, std::span<double> fields)
{
    if (!stream || fields.empty())
        return false;
    StateReader reader(stream);
    size_t first = 0;
    if (layout == StateLayout::BypassThenValues) {
        if (!reader.readSwitch(fields[0]))
            return false;
        first = 1;
    }
    for (size_t i = first; i < fields.size(); ++i)
        if (!reader.readValue(fields[i]))
            return false;
    return reader.atEnd();
}

} // namespace Zelk
