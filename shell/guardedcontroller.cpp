/*
 * Puts a guard in front of the SDK controller's host-facing calls and then delegates to
 * EditControllerEx1. Index arguments are checked against the container they address, and null
 * output buffers are refused with kInvalidArgument. Conversions that can throw run inside try
 * blocks that turn any exception into kResultFalse. Values are clamped before formatting, and
 * parsed text must land in 0..1. notify hands every message to the text-message receiver, and
 * keepMeterValue stores meter values that are not NaN.
 */
#include "shell/guardedcontroller.h"

#include "shell/normalized.h"

#include "vst3/textmessage.h"
#include "vst3/utf16text.h"

#include <cmath>
#include <cstddef>

namespace Zelk {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The sign test runs before the cast, so -1 is refused rather than becoming a huge unsigned index.
// With count 3, only 0, 1 and 2 pass, and a count of 0 refuses everything.
bool isIndexOf(int32 index, std::size_t count)
{
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

} // namespace

tresult PLUGIN_API GuardedController::notify(IMessage* message)
{
    return zelk::vst3::receiveTextMessage(*this, message);
}

tresult PLUGIN_API GuardedController::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    // An index equal to the count is refused: with 5 parameters, index 5 returns kInvalidArgument.
    if (!isIndexOf(paramIndex, static_cast<std::size_t>(getParameterCount())))
        return kInvalidArgument;
    return EditControllerEx1::getParameterInfo(paramIndex, info);
}

tresult PLUGIN_API GuardedController::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                            String128 string)
{
    // Without a buffer there is nowhere to write, not even the empty string the catch below
    // leaves.
    if (!string)
        return kInvalidArgument;
    // the SDK's formatters trust their value: an integer cast or a printed
    // number of any length
    try {
        // Out-of-range input is clamped before formatting: 1.7 formats as 1.0, and NaN formats as
        // 0.
        return EditControllerEx1::getParamStringByValue(id, clampNormalized(valueNormalized), string);
    } catch (...) {
        // Leaves the host an empty, terminated string instead of whatever was partly written.
        string[0] = 0;
        return kResultFalse;
    }
}

tresult PLUGIN_API GuardedController::getParamValueByString(ParamID id, TChar* string,
                                                            ParamValue& valueNormalized)
{
    // the SDK's conversion throws on broken surrogates
    if (!zelk::vst3::isWellFormedUtf16(string))
        return kResultFalse;
    try {
        ParamValue value = 0;
        // The base parses into a local, so a failure or a rejected value leaves the caller's
        // valueNormalized untouched.
        const tresult result = EditControllerEx1::getParamValueByString(id, string, value);
        // A non-OK result from the base is passed on unchanged.
        if (result != kResultOk)
            return result;
        // typed text is a normalized value: "44%" or "4:1" would read as 44 and 4
        if (!(value >= 0.0 && value <= 1.0))
            return kResultFalse;
        valueNormalized = value;
        return kResultOk;
    } catch (...) {
        return kResultFalse;
    }
}

tresult GuardedController::keepMeterValue(ParamID id, ParamValue value)
{
    // A NaN keeps the previous value but still reports kResultOk.
    if (!std::isnan(value))
        EditControllerEx1::setParamNormalized(id, value);
    return kResultOk;
}

tresult PLUGIN_API GuardedController::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    // units is the SDK's own unit container, so the check matches what the base will index.
    if (!isIndexOf(unitIndex, units.size()))
        return kInvalidArgument;
    return EditControllerEx1::getUnitInfo(unitIndex, info);
}

tresult PLUGIN_API GuardedController::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    // An index one past the last program list is refused here rather than reaching the base.
    if (!isIndexOf(listIndex, programLists.size()))
        return kInvalidArgument;
    return EditControllerEx1::getProgramListInfo(listIndex, info);
}

ProgramList* GuardedController::listWith(ProgramListID listId, int32 programIndex) const
{
    ProgramList* list = getProgramList(listId);
    // Null comes both from an unknown list id and from an index outside the list: with 4 programs,
    // index 4 or -1 yields null.
    return list && programIndex >= 0 && programIndex < list->getCount() ? list : nullptr;
}

tresult PLUGIN_API GuardedController::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    // Both the missing buffer and the bad list or index return kInvalidArgument.
    if (!name || !listWith(listId, programIndex))
        return kInvalidArgument;
    return EditControllerEx1::getProgramName(listId, programIndex, name);
}

tresult PLUGIN_API GuardedController::getProgramInfo(ProgramListID listId, int32 programIndex,
                                                     Vst::CString attributeId, String128 attributeValue)
{
    if (!attributeId || !attributeValue || !listWith(listId, programIndex))
        return kInvalidArgument;
    // the attribute's name becomes an SDK string, which allocates
    try {
        // Any exception from building the attribute string becomes kResultFalse.
        return EditControllerEx1::getProgramInfo(listId, programIndex, attributeId, attributeValue);
    } catch (...) {
        return kResultFalse;
    }
}

tresult PLUGIN_API GuardedController::hasProgramPitchNames(ProgramListID listId, int32 programIndex)
{
    // Only the list and index are checked; the answer itself comes from the base.
    if (!listWith(listId, programIndex))
        return kInvalidArgument;
    return EditControllerEx1::hasProgramPitchNames(listId, programIndex);
}

tresult PLUGIN_API GuardedController::getProgramPitchName(ProgramListID listId, int32 programIndex,
                                                          int16 midiPitch, String128 name)
{
    // The guard covers the buffer, list and index; midiPitch goes to the base as given.
    if (!name || !listWith(listId, programIndex))
        return kInvalidArgument;
    return EditControllerEx1::getProgramPitchName(listId, programIndex, midiPitch, name);
}

} // namespace Zelk
