/*
 * Reads the point count and the three peak histories out of a raw engine image through the shell's
 * image helpers. Each field is found by its offsetof within CORE, and each peak becomes a 0..1
 * position on the diagram's 0..-18 dB scale.
 */
#include "engineimage.h"

#include "levelscale.h"

#include "shell/engineimage.h"

#include <cstddef>

namespace {

constexpr float kDiagramTop = 0.0f;
constexpr float kDiagramBottom = -18.0f;

float PeakAt(const void* image, size_t historyOffset, int i)
{
    return float_to_db_scale(Zelk::imagePeak(image, historyOffset, i), kDiagramTop, kDiagramBottom);
}

} // namespace

int ImagePointCount(const void* image)
{
    return Zelk::imagePointCount(image, offsetof(CORE, inWave.count));
}

ImagePoint ImagePointAt(const void* image, int i)
{
    return {PeakAt(image, offsetof(CORE, inWave.peak), i), PeakAt(image, offsetof(CORE, outWave.peak), i),
            PeakAt(image, offsetof(CORE, gainWave.peak), i)};
}
