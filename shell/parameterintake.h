#pragma once

#include "shell/normalized.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace Zelk {

// Hands the last point of every queue to store(id, value): one value per
// parameter applies to the whole block. Empty queues, failed reads and NaN
// points are skipped; values are clamped into 0..1.
template <typename Store> void takeLastPoints(Steinberg::Vst::IParameterChanges* changes, Store&& store)
{
    if (!changes)
        return;
    const Steinberg::int32 queues = changes->getParameterCount();
    for (Steinberg::int32 index = 0; index < queues; ++index) {
        Steinberg::Vst::IParamValueQueue* queue = changes->getParameterData(index);
        if (!queue)
            continue;
        const Steinberg::int32 points = queue->getPointCount();
        if (points <= 0)
            continue;
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue value = 0;
        if (queue->getPoint(points - 1, offset, value) != Steinberg::kResultOk)
            continue;
        double accepted;
        if (acceptNormalized(value, accepted))
            store(queue->getParameterId(), accepted);
    }
}

// One output point at offset 0 per meter id; a refused queue skips that meter.
// Output changes carry normalized values: a level above full scale shows as
// full scale, a NaN one as 0.
inline void writeMeter(Steinberg::Vst::IParameterChanges* changes, Steinberg::Vst::ParamID id, double value)
{
    if (!changes)
        return;
    Steinberg::int32 queueIndex = 0;
    if (Steinberg::Vst::IParamValueQueue* queue = changes->addParameterData(id, queueIndex)) {
        Steinberg::int32 pointIndex = 0;
        queue->addPoint(0, clampNormalized(value), pointIndex);
    }
}

} // namespace Zelk
