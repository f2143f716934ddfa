#include "shell/statestream.h"

#include "shell/normalized.h"

#include <cmath>

namespace Zelk {

bool StateReader::readSwitch(double& normalized)
{
    Steinberg::int32 flag = 0;
    if (!streamer.readInt32(flag))
        return false;
    normalized = flag != 0 ? 1.0 : 0.0;
    return true;
}

bool StateReader::readValue(double& normalized)
{
    float value = 0.0f;
    if (!streamer.readFloat(value) || !std::isfinite(value))
        return false;
    return acceptNormalized(value, normalized);
}

} // namespace Zelk
