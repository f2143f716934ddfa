/*
 * Fixed-capacity parameter change lists for one process call, implementing the VST3 queue
 * interfaces without allocating after construction. ParameterChanges owns a preallocated vector of
 * ParamValueQueue slots and treats the first `used` of them as live. clear() only resets that
 * count, and addParameterData reinitializes a slot with reset() when it hands that slot to a new
 * id. Host code writes through add(), which calls addParameterData and then addPoint, and reads
 * results back through find(), lastValue() and ids().
 */
#include "host/parameterchanges.h"

namespace zelk::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

// A non-positive capacity still gets one slot, so storage is never empty.
ParamValueQueue::ParamValueQueue(int32 capacity) : storage(static_cast<size_t>(capacity > 0 ? capacity : 1))
{
}

void ParamValueQueue::reset(ParamID newId)
{
    id = newId;
    // Points are dropped by count alone; storage keeps its size, so reuse allocates nothing.
    count = 0;
}

std::vector<std::pair<int32, double>> ParamValueQueue::points() const
{
    std::vector<std::pair<int32, double>> out;
    for (int32 i = 0; i < count; ++i)
        out.emplace_back(storage[static_cast<size_t>(i)].offset, storage[static_cast<size_t>(i)].value);
    return out;
}

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= count)
        return kResultFalse;
    sampleOffset = storage[static_cast<size_t>(index)].offset;
    value = storage[static_cast<size_t>(index)].value;
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    int32 at = 0;
    // Scans for the first point at or after the offset. With offsets 0 and 64 stored, adding 32
    // stops at 1, shifts 64 to slot 2 and inserts there.
    while (at < count && storage[static_cast<size_t>(at)].offset < sampleOffset)
        ++at;
    // A matching offset is overwritten, and this still succeeds when the queue is full.
    if (at < count && storage[static_cast<size_t>(at)].offset == sampleOffset) {
        storage[static_cast<size_t>(at)].value = value;
        index = at;
        return kResultOk;
    }
    if (count >= static_cast<int32>(storage.size()))
        return kResultFalse;
    for (int32 i = count; i > at; --i)
        storage[static_cast<size_t>(i)] = storage[static_cast<size_t>(i - 1)];
    storage[static_cast<size_t>(at)] = {sampleOffset, value};
    ++count;
    index = at;
    return kResultOk;
}

ParameterChanges::ParameterChanges(int32 maxQueues, int32 pointsPerQueue)
{
    queues.reserve(static_cast<size_t>(maxQueues > 0 ? maxQueues : 1));
    for (int32 i = 0; i < maxQueues; ++i)
        queues.emplace_back(pointsPerQueue);
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= used)
        return nullptr;
    return &queues[static_cast<size_t>(index)];
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    // An id already present gets its existing queue back with its points kept, so adding through
    // this path never splits one id across two queues.
    for (int32 i = 0; i < used; ++i)
        if (queues[static_cast<size_t>(i)].getParameterId() == id) {
            index = i;
            return &queues[static_cast<size_t>(i)];
        }
    if (used >= static_cast<int32>(queues.size()))
        return nullptr;
    // reset drops any points the slot held before the last clear().
    queues[static_cast<size_t>(used)].reset(id);
    index = used;
    return &queues[static_cast<size_t>(used++)];
}

bool ParameterChanges::add(ParamID id, double value, int32 sampleOffset)
{
    int32 index = 0;
    IParamValueQueue* queue = addParameterData(id, index);
    return queue && queue->addPoint(sampleOffset, value, index) == kResultOk;
}

ParamValueQueue* ParameterChanges::find(ParamID id)
{
    for (int32 i = 0; i < used; ++i)
        if (queues[static_cast<size_t>(i)].getParameterId() == id)
            return &queues[static_cast<size_t>(i)];
    return nullptr;
}

std::optional<double> ParameterChanges::lastValue(ParamID id)
{
    ParamValueQueue* queue = find(id);
    if (!queue || queue->getPointCount() == 0)
        return std::nullopt;
    int32 offset = 0;
    double value = 0;
    // Points are kept in offset order, so the last index holds the latest value in the block.
    queue->getPoint(queue->getPointCount() - 1, offset, value);
    return value;
}

std::vector<ParamID> ParameterChanges::ids() const
{
    std::vector<ParamID> out;
    for (int32 i = 0; i < used; ++i)
        out.push_back(const_cast<ParamValueQueue&>(queues[static_cast<size_t>(i)]).getParameterId());
    return out;
}

} // namespace zelk::host
