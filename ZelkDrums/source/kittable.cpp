/*
 * Turns normalized kit and drum-group values into table indices and back. KitOf and VariationOf
 * scale and truncate through clampedIndex. groupOf finds a parameter's row in kGroups, which gives
 * its variation range, engine group and first control key. ControlKeyOf maps a MIDI pitch to the
 * normalized value that selects the matching index.
 */
#include "kittable.h"

#include "../include/plugids.h"

#include <cmath>

namespace Steinberg {
namespace Vst {
namespace ZelkDrums {

namespace {

constexpr KitRow kKits[kKitCount] = {
    {0, 0, 1, 1, 0, 0, 0, 0}, // Standard
    {1, 1, 2, 3, 2, 2, 1, 1}, // Rock
    {8, 7, 5, 5, 2, 1, 2, 2}, // Brush
    {3, 5, 4, 7, 3, 3, 3, 3}, // Jazz
    {5, 7, 4, 5, 3, 4, 3, 5}, // Room
};

// One row per variation parameter. max is both the highest variation and the control-key divisor,
// and its keys run from firstKey to firstKey + max, so kick covers 60 to 68.
struct Group {
    int paramId;
    int max;
    long coreId;
    int firstKey;
};

// Parameters 102 to 107 in id order.
constexpr Group kGroups[] = {
    {kKickId, 8, 151, 60},  {kSnareId, 7, 152, 69}, {kTomsId, 3, 155, 77},
    {kCrashId, 3, 157, 81}, {kRideId, 5, 158, 85},  {kHihatId, 4, 156, 91},
};

const Group* groupOf(int paramId)
{
    for (const Group& g : kGroups)
        if (g.paramId == paramId)
            return &g;
    return nullptr;
}

// Values reach here clamped, but a stray one must still give a table index.
int clampedIndex(double product, int max)
{
    // The negated test makes NaN, zero and negative products all give 0.
    if (!(product > 0.0))
        return 0;
    const double whole = std::trunc(product);
    return whole >= max ? max : static_cast<int>(whole);
}

} // namespace

int KitOf(double normalized)
{
    // Rounds to the nearest kit: 0.3 gives 1.7, so kit 1, and 0.9 gives 4.1, so kit 4.
    return clampedIndex(normalized * 4.0 + 0.5, kKitCount - 1);
}

int VariationOf(int paramId, double normalized)
{
    const Group* g = groupOf(paramId);
    if (!g)
        return -1;
    // The 0.1 margin absorbs the float error of control-key values: snare key 72 sends 3/7, and
    // 3/7 × 7 + 0.1 truncates to 3.
    return clampedIndex(normalized * g->max + 0.1, g->max);
}

int VariationMax(int paramId)
{
    const Group* g = groupOf(paramId);
    return g ? g->max : 0;
}

long CoreGroupOf(int paramId)
{
    const Group* g = groupOf(paramId);
    return g ? g->coreId : 0;
}

const KitRow& KitRowOf(int kit)
{
    return kit >= 1 && kit < kKitCount ? kKits[kit] : kKits[0];
}

KeyChange ControlKeyOf(int pitch)
{
    if (pitch >= 26 && pitch <= 30)
        return {kKitId, (pitch - 26) * 0.25};
    for (const Group& g : kGroups)
        if (pitch >= g.firstKey && pitch <= g.firstKey + g.max) {
            // divided in single precision, then widened
            const float value = static_cast<float>(pitch - g.firstKey) / static_cast<float>(g.max);
            return {g.paramId, static_cast<double>(value)};
        }
    return {0, 0.0};
}

} // namespace ZelkDrums
} // namespace Vst
} // namespace Steinberg
