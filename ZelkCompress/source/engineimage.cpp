#include "engineimage.h"

#include "levelscale.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr float kDiagramTop = 0.0f;
constexpr float kDiagramBottom = -18.0f;

float PeakAt(const void* image, size_t historyOffset, int i)
{
    float peak = 0.0f;
    std::memcpy(&peak, static_cast<const unsigned char*>(image) + historyOffset + i * sizeof(float),
                sizeof peak);
    return float_to_db_scale(peak, kDiagramTop, kDiagramBottom);
}

} // namespace

int ImagePointCount(const void* image)
{
    // The low 32 bits of the count, as the engine never holds more points.
    int32_t count = 0;
    std::memcpy(&count, static_cast<const unsigned char*>(image) + offsetof(CORE, inWave.count),
                sizeof count);
    if (count < 0)
        return 0;
    return count > kImageMaxPoints ? kImageMaxPoints : count;
}

ImagePoint ImagePointAt(const void* image, int i)
{
    return {PeakAt(image, offsetof(CORE, inWave.peak), i), PeakAt(image, offsetof(CORE, outWave.peak), i),
            PeakAt(image, offsetof(CORE, gainWave.peak), i)};
}
