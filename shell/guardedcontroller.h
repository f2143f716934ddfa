#pragma once

#include "shell/viewgate.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Zelk {

// The SDK's controller base with a guard in front of every host call that
// would otherwise throw from the SDK's containers or string conversions, or
// follow a null pointer from the host: out-of-range indices and missing
// buffers are refused, texts that are not well-formed UTF-16 are refused,
// values are clamped into 0..1 before anything formats them, and typed text
// that reads as no number from 0 to 1 is refused. The controllers derive from
// this and call it where they would call the SDK's base.
class GuardedController : public Steinberg::Vst::EditControllerEx1, public ViewGateOwner {
public:
    using tresult = Steinberg::tresult;
    using int16 = Steinberg::int16;
    using int32 = Steinberg::int32;
    using ParamID = Steinberg::Vst::ParamID;
    using ParamValue = Steinberg::Vst::ParamValue;
    using ProgramListID = Steinberg::Vst::ProgramListID;
    using String128 = Steinberg::Vst::String128;
    using TChar = Steinberg::Vst::TChar;

    //--- IConnectionPoint
    tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override;

    //--- IEditController
    tresult PLUGIN_API getParameterInfo(int32 paramIndex, Steinberg::Vst::ParameterInfo& info) override;
    tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                             String128 string) override;
    tresult PLUGIN_API getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) override;

    //--- IUnitInfo
    tresult PLUGIN_API getUnitInfo(int32 unitIndex, Steinberg::Vst::UnitInfo& info) override;
    tresult PLUGIN_API getProgramListInfo(int32 listIndex, Steinberg::Vst::ProgramListInfo& info) override;
    tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex, String128 name) override;
    tresult PLUGIN_API getProgramInfo(ProgramListID listId, int32 programIndex,
                                      Steinberg::Vst::CString attributeId, String128 attributeValue) override;
    tresult PLUGIN_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) override;
    tresult PLUGIN_API getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                           String128 name) override;

    // A meter value as the host passes it on: kept as its read-only
    // parameter's value, so hosts can read it back; a NaN is dropped.
    tresult keepMeterValue(ParamID id, ParamValue value);

    // Guards the editor and views that notify feeds from the audio thread;
    // the editor waits on it before any of its views dies.
    ViewGate& viewGate() override { return gate; }

private:
    // The list holding programIndex, or null.
    Steinberg::Vst::ProgramList* listWith(ProgramListID listId, int32 programIndex) const;

    ViewGate gate;
};

} // namespace Zelk
