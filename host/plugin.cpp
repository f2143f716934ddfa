/*
 * Wraps one processor and its controller from a module and drives them through the calls a host
 * makes, turning failed results into Error exceptions where the caller needs them. The constructor
 * creates and initializes both sides and installs the component handler. When they are separate
 * objects, it also connects them through ConnectionProxy objects that log to messageLog.
 * teardown() undoes each step in reverse, guided by flags set as each step succeeds. activate()
 * comes before process(), which takes a ProcessBlock whose channel counts makeBlock() derives from
 * arrangements(). Parameter queries go to the controller; getState and setState go to the
 * component, and setComponentState goes to the controller.
 */
#include "host/plugin.h"
#include "host/error.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <cstring>

namespace zelk::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// A successful queryInterface hands back a new reference, which teardown() releases, so proc and
// comp are each released even when they are the same object.
template <typename I> I* queryFrom(FUnknown* object)
{
    void* out = nullptr;
    if (!object || object->queryInterface(I::iid, &out) != kResultOk)
        return nullptr;
    return static_cast<I*>(out);
}

// Copies sizeof(TUID) bytes of the ClassId into the raw TUID the factory takes.
template <typename I> I* createFrom(IPluginFactory* factory, const ClassId& cid)
{
    void* out = nullptr;
    TUID tuid;
    std::memcpy(tuid, cid.data(), sizeof tuid);
    if (factory->createInstance(tuid, I::iid, &out) != kResultOk)
        return nullptr;
    return static_cast<I*>(out);
}

std::vector<uint8_t> bytesOf(MemoryStream& stream)
{
    const auto* data = reinterpret_cast<const uint8_t*>(stream.getData());
    const auto size = static_cast<size_t>(stream.getSize());
    // A stream with no buffer yields an empty vector rather than a range built from null.
    return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

} // namespace

Plugin::Plugin(std::shared_ptr<Module> module, const ClassId* processorCid, HostManners hostManners)
    : mod(std::move(module)), manners(hostManners), host(std::make_unique<HostApplication>())
{
    if (!mod)
        throw Error("no module");
    const ClassInfo* cls =
        processorCid ? mod->findClass(*processorCid) : mod->findClass(kVstAudioEffectClass);
    if (!cls)
        throw Error(processorCid ? "module has no class " + toHex(*processorCid)
                                 : std::string("module has no \"" kVstAudioEffectClass "\""));

    // Each step sets its flag or pointer before the next step may throw, so the catch can hand a
    // partial object to teardown(). The destructor does not run for a constructor that throws.
    try {
        comp = createFrom<IComponent>(mod->factory(), cls->cid);
        if (!comp)
            throw Error("cannot create processor class " + cls->name);
        check(comp->initialize(host.get()), "processor initialize");
        compInitialized = true;
        proc = queryFrom<IAudioProcessor>(comp);
        if (!proc)
            throw Error(cls->name + " is not an IAudioProcessor");

        TUID controllerTuid;
        if (comp->getControllerClassId(controllerTuid) == kResultOk) {
            const ClassId controllerCid = toClassId(controllerTuid);
            ctrl = createFrom<IEditController>(mod->factory(), controllerCid);
            if (!ctrl)
                throw Error("cannot create controller class " + toHex(controllerCid));
        } else {
            // A component that names no controller class may implement IEditController itself.
            // Then ctrl is the same object, already initialized through comp, so it is not
            // initialized again, connected or given state.
            ctrl = queryFrom<IEditController>(comp);
            ctrlIsComponent = ctrl != nullptr;
            if (!ctrl)
                throw Error(cls->name + " names no controller class");
        }
        if (!ctrlIsComponent) {
            check(ctrl->initialize(host.get()), "controller initialize");
            ctrlInitialized = true;
        }
        // Installed on both paths; teardown() clears it whenever ctrl is set.
        ctrl->setComponentHandler(&componentHandler);

        if (!ctrlIsComponent) {
            compConnection = queryFrom<IConnectionPoint>(comp);
            ctrlConnection = queryFrom<IConnectionPoint>(ctrl);
            // Connection is optional: if either side lacks IConnectionPoint, no proxies are made
            // and connected stays false.
            if (compConnection && ctrlConnection) {
                toController = std::make_unique<ConnectionProxy>(ctrlConnection, messageLog);
                toProcessor = std::make_unique<ConnectionProxy>(compConnection, messageLog);
                check(compConnection->connect(toController.get()), "processor connect");
                check(ctrlConnection->connect(toProcessor.get()), "controller connect");
                connected = true;
            }
            // Hosts hand over the state without judging the answer.
            MemoryStream stream;
            // The stream is rewound because writing left its position at the end. The result of
            // setComponentState is ignored.
            if (manners.stateToController && comp->getState(&stream) == kResultOk) {
                stream.seek(0, IBStream::kIBSeekSet, nullptr);
                ctrl->setComponentState(&stream);
            }
        }
    } catch (...) {
        teardown();
        throw;
    }
}

Plugin::~Plugin()
{
    teardown();
}

// Every step is guarded by a flag or a null check, and flags and pointers are cleared afterwards,
// so a repeated call does nothing. Processing stops before deactivation, and disconnection comes
// before terminate, which reverses the setup order.
void Plugin::teardown() noexcept
{
    // An observer may refer to state its owner has already left behind.
    messageLog.observer = nullptr;
    if (processing && proc)
        proc->setProcessing(false);
    processing = false;
    if (active && comp)
        comp->setActive(false);
    active = false;

    if (connected) {
        compConnection->disconnect(toController.get());
        ctrlConnection->disconnect(toProcessor.get());
        connected = false;
    }
    if (ctrl)
        ctrl->setComponentHandler(nullptr);
    if (ctrlInitialized)
        ctrl->terminate();
    if (compInitialized)
        comp->terminate();
    ctrlInitialized = compInitialized = false;

    // Each pointer holds its own reference from createFrom or queryFrom, so all five are released
    // even when several refer to one object.
    for (FUnknown* object :
         {static_cast<FUnknown*>(ctrlConnection), static_cast<FUnknown*>(compConnection),
          static_cast<FUnknown*>(ctrl), static_cast<FUnknown*>(proc), static_cast<FUnknown*>(comp)})
        if (object)
            object->release();
    ctrlConnection = compConnection = nullptr;
    ctrl = nullptr;
    proc = nullptr;
    comp = nullptr;
}

FUnknown* Plugin::hostContext() const
{
    return host.get();
}

std::vector<BusRecord> Plugin::buses(MediaType type, BusDirection dir) const
{
    std::vector<BusRecord> out;
    // A failing getBusInfo throws, and the records gathered so far are lost.
    const int32 count = comp->getBusCount(type, dir);
    for (int32 i = 0; i < count; ++i) {
        BusInfo info{};
        check(comp->getBusInfo(type, dir, i, info), "getBusInfo (" + std::to_string(i) + ")");
        out.push_back({toUtf8(info.name, sizeof info.name / sizeof info.name[0]), info.mediaType,
                       info.direction, info.channelCount, info.busType, info.flags});
    }
    return out;
}

tresult Plugin::setBusArrangements(std::vector<SpeakerArrangement> inputs,
                                   std::vector<SpeakerArrangement> outputs)
{
    // Empty vectors are passed as null with a count of 0 rather than as data() of an empty vector.
    return proc->setBusArrangements(
        inputs.empty() ? nullptr : inputs.data(), static_cast<int32>(inputs.size()),
        outputs.empty() ? nullptr : outputs.data(), static_cast<int32>(outputs.size()));
}

std::vector<SpeakerArrangement> Plugin::arrangements(BusDirection dir) const
{
    std::vector<SpeakerArrangement> out;
    const int32 count = comp->getBusCount(kAudio, dir);
    for (int32 i = 0; i < count; ++i) {
        SpeakerArrangement arr = 0;
        // If the processor reports no arrangement, one is derived from BusInfo. One channel gives
        // mono and two give stereo. Any other count n gives a mask of the n lowest speaker bits,
        // so 4 channels give 0b1111, which makeBlock counts back as 4. A count of 0, or a failed
        // getBusInfo that leaves info zeroed, gives 0.
        if (proc->getBusArrangement(dir, i, arr) != kResultOk) {
            // Fall back to the channel count the bus reports.
            BusInfo info{};
            comp->getBusInfo(kAudio, dir, i, info);
            arr = info.channelCount == 1 ? SpeakerArr::kMono
                  : info.channelCount == 2
                      ? SpeakerArr::kStereo
                      : (info.channelCount > 0 ? (SpeakerArrangement(1) << info.channelCount) - 1 : 0);
        }
        out.push_back(arr);
    }
    return out;
}

tresult Plugin::activateBus(MediaType type, BusDirection dir, int32 index, bool state)
{
    return comp->activateBus(type, dir, index, state);
}

tresult Plugin::setup(double sampleRate, int32 maxBlock, int32 sampleSize, int32 processMode)
{
    ProcessSetup setup{};
    setup.processMode = processMode;
    setup.symbolicSampleSize = sampleSize;
    setup.maxSamplesPerBlock = maxBlock;
    setup.sampleRate = sampleRate;
    return proc->setupProcessing(setup);
}

void Plugin::activate()
{
    if (active)
        return;
    // Every audio and event bus in both directions is switched on before setActive, and the
    // activateBus results are ignored.
    for (MediaType type : {MediaType(kAudio), MediaType(kEvent)})
        for (BusDirection dir : {BusDirection(kInput), BusDirection(kOutput)})
            for (int32 i = 0; i < comp->getBusCount(type, dir); ++i)
                comp->activateBus(type, dir, i, true);
    // If setActive fails, this throws with active still false, so deactivate() and teardown() skip
    // setActive(false).
    check(comp->setActive(true), "setActive (true)");
    active = true;
    // processing is marked true whatever setProcessing returns, so teardown() will call
    // setProcessing(false).
    proc->setProcessing(true);
    processing = true;
}

void Plugin::deactivate()
{
    if (!active)
        return;
    if (processing)
        proc->setProcessing(false);
    processing = false;
    comp->setActive(false);
    active = false;
}

std::unique_ptr<ProcessBlock> Plugin::makeBlock(int32 maxSamples, int32 sampleSize) const
{
    std::vector<int32> ins, outs;
    // Channel counts are the speaker bits set in each reported arrangement, so a block made after
    // setBusArrangements follows what the processor then reports.
    for (SpeakerArrangement arr : arrangements(kInput))
        ins.push_back(SpeakerArr::getChannelCount(arr));
    for (SpeakerArrangement arr : arrangements(kOutput))
        outs.push_back(SpeakerArr::getChannelCount(arr));
    return std::make_unique<ProcessBlock>(std::move(ins), std::move(outs), maxSamples, sampleSize);
}

tresult Plugin::process(ProcessBlock& block)
{
    // Clearing first keeps points from the previous call out of this call's queues and out of
    // passOutputChanges.
    block.outputChanges.clear();
    const tresult result = proc->process(block.prepare());
    // Output changes are passed on even when process failed.
    if (manners.outputsToController)
        passOutputChanges(block);
    return result;
}

void Plugin::passOutputChanges(ProcessBlock& block)
{
    // Only each queue's last point reaches the controller. isRegistered rescans all parameters for
    // every id.
    for (ParamID id : block.outputChanges.ids()) {
        if (manners.registeredOutputsOnly && !isRegistered(id))
            continue;
        if (const auto value = block.outputChanges.lastValue(id))
            ctrl->setParamNormalized(id, *value);
    }
}

std::vector<ParamRecord> Plugin::parameters() const
{
    std::vector<ParamRecord> out;
    const int32 count = ctrl->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        check(ctrl->getParameterInfo(i, info), "getParameterInfo (" + std::to_string(i) + ")");
        out.push_back({info.id, toUtf8(info.title, 128), toUtf8(info.shortTitle, 128),
                       toUtf8(info.units, 128), info.stepCount, info.defaultNormalizedValue, info.unitId,
                       info.flags});
    }
    return out;
}

std::optional<ParamRecord> Plugin::parameter(ParamID id) const
{
    // Builds the full list on every call and may throw through parameters() before reaching the
    // id.
    for (const ParamRecord& p : parameters())
        if (p.id == id)
            return p;
    return std::nullopt;
}

// Unlike parameters(), this skips a failing getParameterInfo instead of throwing.
bool Plugin::isRegistered(ParamID id) const
{
    const int32 count = ctrl->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (ctrl->getParameterInfo(i, info) == kResultOk && info.id == id)
            return true;
    }
    return false;
}

tresult Plugin::paramString(ParamID id, double normalized, std::string& text) const
{
    String128 buffer{};
    const tresult result = ctrl->getParamStringByValue(id, normalized, buffer);
    // The last element is zeroed so the conversion stops inside the buffer even if the controller
    // filled it completely.
    buffer[127] = 0;
    // On failure, text is emptied rather than left with its old content.
    text = result == kResultOk ? toUtf8(buffer, 128) : std::string();
    return result;
}

std::string Plugin::paramString(ParamID id, double normalized) const
{
    std::string text;
    check(paramString(id, normalized, text), "getParamStringByValue (" + std::to_string(id) + ")");
    return text;
}

double Plugin::paramNormalized(ParamID id) const
{
    return ctrl->getParamNormalized(id);
}

tresult Plugin::setParamNormalized(ParamID id, double value)
{
    return ctrl->setParamNormalized(id, value);
}

std::vector<uint8_t> Plugin::getState() const
{
    MemoryStream stream;
    check(comp->getState(&stream), "getState");
    return bytesOf(stream);
}

tresult Plugin::setState(const std::vector<uint8_t>& bytes)
{
    MemoryStream stream;
    int32 written = 0;
    // Empty input leaves the stream empty. write takes a non-const pointer, hence the const_cast.
    if (!bytes.empty())
        stream.write(const_cast<uint8_t*>(bytes.data()), static_cast<int32>(bytes.size()), &written);
    // Writing moved the position to the end, so without this seek the plugin would read nothing.
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    return comp->setState(&stream);
}

tresult Plugin::setComponentState(const std::vector<uint8_t>& bytes)
{
    MemoryStream stream;
    int32 written = 0;
    if (!bytes.empty())
        stream.write(const_cast<uint8_t*>(bytes.data()), static_cast<int32>(bytes.size()), &written);
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    return ctrl->setComponentState(&stream);
}

void Plugin::transferState()
{
    // getState throws on failure, so setComponentState is only reached with bytes the processor
    // produced.
    const std::vector<uint8_t> bytes = getState();
    check(setComponentState(bytes), "setComponentState");
}

} // namespace zelk::host
