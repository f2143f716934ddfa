// zelk-host info BUNDLE: factory, classes, buses and parameters.

#include "host/cli/commands.h"
#include "host/plugin.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstdio>

namespace zelk::cli {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace zelk::host;

namespace {

// Any other bus type prints "?" instead of failing.
const char* busTypeName(BusType type)
{
    return type == kMain ? "main" : type == kAux ? "aux" : "?";
}

void printBuses(Plugin& plugin)
{
    std::printf("buses:\n");
    // Audio buses come before event buses, and inputs before outputs within each, so the listing
    // order is fixed; the index counts within one type and direction.
    for (MediaType type : {MediaType(kAudio), MediaType(kEvent)})
        for (BusDirection dir : {BusDirection(kInput), BusDirection(kOutput)}) {
            const auto list = plugin.buses(type, dir);
            for (size_t i = 0; i < list.size(); ++i)
                std::printf("  %s %s %zu: \"%s\" channels %d type %s flags %u\n",
                            type == kAudio ? "audio" : "event", dir == kInput ? "input" : "output", i,
                            list[i].name.c_str(), list[i].channelCount, busTypeName(list[i].busType),
                            list[i].flags);
        }
}

void printParameters(Plugin& plugin)
{
    std::printf("parameters:\n");
    // Defaults are normalized values printed with six significant digits.
    for (const ParamRecord& p : plugin.parameters())
        std::printf("  %u \"%s\" units \"%s\" steps %d default %.6g flags %d\n", p.id, p.title.c_str(),
                    p.units.c_str(), p.stepCount, p.defaultNormalized, p.flags);
}

} // namespace

int runInfo(const Arguments& args)
{
    // Exactly one argument, the bundle path, is accepted; main adds the usage text to this
    // message.
    if (args.size() != 1)
        throw UsageError(args.empty() ? "missing BUNDLE" : "too many arguments");

    auto module = Module::load(args[0]);
    const FactoryInfo& fi = module->factoryInfo();
    // Factory fields are printed quoted as the module reports them.
    std::printf("factory:\n  vendor \"%s\"\n  url \"%s\"\n  email \"%s\"\n  flags %d\n", fi.vendor.c_str(),
                fi.url.c_str(), fi.email.c_str(), fi.flags);

    const auto& classes = module->classes();
    for (size_t i = 0; i < classes.size(); ++i) {
        const ClassInfo& c = classes[i];
        // The class id is shown in hex so that ids compare directly across runs.
        std::printf("class %zu:\n  cid %s\n  category \"%s\"\n  name \"%s\"\n  cardinality %d\n  flags %u\n"
                    "  subCategories \"%s\"\n  vendor \"%s\"\n  version \"%s\"\n  sdkVersion \"%s\"\n",
                    i, toHex(c.cid).c_str(), c.category.c_str(), c.name.c_str(), c.cardinality, c.classFlags,
                    c.subCategories.c_str(), c.vendor.c_str(), c.version.c_str(), c.sdkVersion.c_str());
    }

    // Buses and parameters need an instantiated plug-in, so they are printed only when the module
    // has an audio-effect class; otherwise the output ends after the classes.
    if (module->findClass(kVstAudioEffectClass)) {
        Plugin plugin(module);
        printBuses(plugin);
        printParameters(plugin);
    }
    // Failures arrive as exceptions, which main turns into messages and exit codes.
    return 0;
}

} // namespace zelk::cli
