#pragma once

#include "host/ownedunknown.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <optional>
#include <utility>
#include <vector>

namespace zelk::host {

// One parameter's points within a block, ordered by sample offset. The
// capacity is fixed at construction, so adding points never allocates.
class ParamValueQueue : public Steinberg::Vst::IParamValueQueue {
public:
    explicit ParamValueQueue(Steinberg::int32 capacity = 64);
    virtual ~ParamValueQueue() = default;

    void reset(Steinberg::Vst::ParamID id);
    // Points as (sample offset, value) in queue order.
    std::vector<std::pair<Steinberg::int32, double>> points() const;

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() SMTG_OVERRIDE { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() SMTG_OVERRIDE { return count; }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) SMTG_OVERRIDE;
    // Inserts in offset order; a point at an existing offset replaces it.
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) SMTG_OVERRIDE;

    ZELK_HOST_OWNED_UNKNOWN(Steinberg::Vst::IParamValueQueue)

private:
    struct Point {
        Steinberg::int32 offset;
        double value;
    };
    Steinberg::Vst::ParamID id = Steinberg::Vst::kNoParamId;
    std::vector<Point> storage;
    Steinberg::int32 count = 0;
};

// The set of queues of one block (input or output side), preallocated.
class ParameterChanges : public Steinberg::Vst::IParameterChanges {
public:
    explicit ParameterChanges(Steinberg::int32 maxQueues = 64, Steinberg::int32 pointsPerQueue = 64);
    virtual ~ParameterChanges() = default;

    ParameterChanges(const ParameterChanges&) = delete;
    ParameterChanges& operator=(const ParameterChanges&) = delete;

    void clear() { used = 0; }

    // Host-side convenience: adds one point to the id's queue; false when full.
    bool add(Steinberg::Vst::ParamID id, double value, Steinberg::int32 sampleOffset = 0);

    ParamValueQueue* find(Steinberg::Vst::ParamID id);
    // Value of the id's last point, if the id has a queue with points.
    std::optional<double> lastValue(Steinberg::Vst::ParamID id);
    // Ids of the queues in order.
    std::vector<Steinberg::Vst::ParamID> ids() const;

    Steinberg::int32 PLUGIN_API getParameterCount() SMTG_OVERRIDE { return used; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) SMTG_OVERRIDE;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) SMTG_OVERRIDE;

    ZELK_HOST_OWNED_UNKNOWN(Steinberg::Vst::IParameterChanges)

private:
    std::vector<ParamValueQueue> queues;
    Steinberg::int32 used = 0;
};

} // namespace zelk::host
