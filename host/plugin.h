#pragma once

#include "host/componenthandler.h"
#include "host/connection.h"
#include "host/module.h"
#include "host/processblock.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Steinberg::Vst {
class HostApplication;
}

namespace zelk::host {

struct BusRecord {
    std::string name;
    Steinberg::Vst::MediaType mediaType = 0;
    Steinberg::Vst::BusDirection direction = 0;
    Steinberg::int32 channelCount = 0;
    Steinberg::Vst::BusType busType = 0;
    Steinberg::uint32 flags = 0;
};

struct ParamRecord {
    Steinberg::Vst::ParamID id = 0;
    std::string title;
    std::string shortTitle;
    std::string units;
    Steinberg::int32 stepCount = 0;
    double defaultNormalized = 0;
    Steinberg::Vst::UnitID unitId = 0;
    Steinberg::int32 flags = 0;
};

// How the host treats a plug-in beyond the calls every host makes. The
// defaults are a polite host that leaves the block's output changes to its
// caller; strict() is what many real hosts do. Neither ever sends output
// changes back to the processor as input.
struct HostManners {
    // Hand the processor's state to the controller right after creating both.
    bool stateToController = true;
    // After each process call, hand the last point of every output queue to
    // the controller's setParamNormalized...
    bool outputsToController = false;
    // ...but only for ids the controller registered; the rest are dropped.
    bool registeredOutputsOnly = false;

    static HostManners strict() { return {false, true, true}; }
};

// A processor and its controller, driven the way a host does. The constructor
// creates both through the factory, initializes them with a host context,
// connects them (messages pass through a MessageLog), installs a recording
// component handler and, unless the manners say otherwise, hands the
// processor's state to the controller. The destructor stops processing,
// deactivates, disconnects, terminates and releases in reverse order (the
// message observer is removed first, so it sees no teardown messages).
// Failures throw Error.
class Plugin {
public:
    // The first "Audio Module Class" of the module, or the class with cid.
    explicit Plugin(std::shared_ptr<Module> module, const ClassId* processorCid = nullptr,
                    HostManners manners = {});
    Plugin(std::shared_ptr<Module> module, HostManners manners) : Plugin(std::move(module), nullptr, manners) {}
    ~Plugin();

    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    Module& module() const { return *mod; }
    Steinberg::Vst::IComponent* component() const { return comp; }
    Steinberg::Vst::IAudioProcessor* processor() const { return proc; }
    Steinberg::Vst::IEditController* controller() const { return ctrl; }
    Steinberg::FUnknown* hostContext() const;

    ComponentHandler& handler() { return componentHandler; }
    MessageLog& messages() { return messageLog; }

    //--- buses
    std::vector<BusRecord> buses(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) const;
    Steinberg::tresult setBusArrangements(std::vector<Steinberg::Vst::SpeakerArrangement> inputs,
                                          std::vector<Steinberg::Vst::SpeakerArrangement> outputs);
    // Current arrangement of every audio bus of the direction.
    std::vector<Steinberg::Vst::SpeakerArrangement> arrangements(Steinberg::Vst::BusDirection dir) const;
    Steinberg::tresult activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                   Steinberg::int32 index, bool state);

    //--- processing
    // setupProcessing; returns its result (a 64-bit setup is refused by 32-bit-only plug-ins).
    Steinberg::tresult setup(double sampleRate, Steinberg::int32 maxBlock,
                             Steinberg::int32 sampleSize = Steinberg::Vst::kSample32,
                             Steinberg::int32 processMode = Steinberg::Vst::kRealtime);
    // Activates every bus, then setActive(true) and setProcessing(true). Throws
    // when setActive fails; the setProcessing result is kept (the base answers
    // kNotImplemented).
    void activate();
    // setProcessing(false), setActive(false); does nothing when not active.
    void deactivate();
    bool isActive() const { return active; }

    // Buffers for the current bus arrangements.
    std::unique_ptr<ProcessBlock> makeBlock(Steinberg::int32 maxSamples,
                                            Steinberg::int32 sampleSize = Steinberg::Vst::kSample32) const;
    // Clears the output changes, then runs one process call; then hands the
    // output changes to the controller as the manners say.
    Steinberg::tresult process(ProcessBlock& block);

    //--- parameters (controller side)
    std::vector<ParamRecord> parameters() const;
    std::optional<ParamRecord> parameter(Steinberg::Vst::ParamID id) const;
    bool isRegistered(Steinberg::Vst::ParamID id) const;
    std::string paramString(Steinberg::Vst::ParamID id, double normalized) const; // throws on failure
    Steinberg::tresult paramString(Steinberg::Vst::ParamID id, double normalized, std::string& text) const;
    double paramNormalized(Steinberg::Vst::ParamID id) const;
    Steinberg::tresult setParamNormalized(Steinberg::Vst::ParamID id, double value);

    //--- state
    std::vector<uint8_t> getState() const;                                   // processor; throws on failure
    Steinberg::tresult setState(const std::vector<uint8_t>& bytes);          // processor
    Steinberg::tresult setComponentState(const std::vector<uint8_t>& bytes); // controller
    // Processor state into the controller, as after loading.
    void transferState();

private:
    std::shared_ptr<Module> mod;
    HostManners manners;
    std::unique_ptr<Steinberg::Vst::HostApplication> host;
    ComponentHandler componentHandler;
    MessageLog messageLog;
    std::unique_ptr<ConnectionProxy> toController; // the processor sends here
    std::unique_ptr<ConnectionProxy> toProcessor;  // the controller sends here

    Steinberg::Vst::IComponent* comp = nullptr;
    Steinberg::Vst::IAudioProcessor* proc = nullptr;
    Steinberg::Vst::IEditController* ctrl = nullptr;
    Steinberg::Vst::IConnectionPoint* compConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* ctrlConnection = nullptr;
    bool compInitialized = false;
    bool ctrlInitialized = false;
    bool ctrlIsComponent = false;
    bool connected = false;
    bool active = false;
    bool processing = false;

    void teardown() noexcept;
    void passOutputChanges(ProcessBlock& block);
};

} // namespace zelk::host
