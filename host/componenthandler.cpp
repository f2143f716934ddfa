/*
 * Implements the handler's callbacks by appending one Call per callback to calls, in arrival
 * order, and returning kResultOk every time; fields a kind does not use are zero, and
 * restartComponent records kNoParamId.
 */
#include "host/componenthandler.h"

namespace zelk::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

tresult PLUGIN_API ComponentHandler::beginEdit(ParamID id)
{
    calls.push_back({Kind::BeginEdit, id, 0.0, 0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::performEdit(ParamID id, ParamValue valueNormalized)
{
    calls.push_back({Kind::PerformEdit, id, valueNormalized, 0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit(ParamID id)
{
    calls.push_back({Kind::EndEdit, id, 0.0, 0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::restartComponent(int32 flags)
{
    calls.push_back({Kind::RestartComponent, kNoParamId, 0.0, flags});
    return kResultOk;
}

} // namespace zelk::host
