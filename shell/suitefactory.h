#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ipluginbase.h"

namespace Zelk {

using CreateFunction = Steinberg::FUnknown* (*)(void*);

// What distinguishes one plug-in's factory from another's.
struct SuiteClasses {
    const char* name; // processor name; the controller adds "Controller"
    const char* subCategories;
    const Steinberg::FUID& processorUID;
    const Steinberg::FUID& controllerUID;
    CreateFunction createProcessor;
    CreateFunction createController;
};

// The body of every plug-in's GetPluginFactory: one factory per process,
// shared while the host holds a reference, rebuilt after its last release.
Steinberg::IPluginFactory* getSuiteFactory(const SuiteClasses& classes);

} // namespace Zelk
