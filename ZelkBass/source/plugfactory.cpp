/*
 * Exports the entry point the host calls for the plug-in factory. getSuiteFactory builds that
 * factory from the plug-in's name, category, processor and controller IDs and their create
 * functions.
 */
#include "plugcontroller.h"
#include "plugprocessor.h"
#include "../include/plugids.h"

#include "shell/suitefactory.h"

using namespace Steinberg::Vst::ZelkBass;

extern "C" __attribute__((visibility("default"))) Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    // Built once on the first call; later calls hand the same table to getSuiteFactory.
    static const Zelk::SuiteClasses classes{"ZelkBass",
                                            "Fx|Distortion",
                                            MyProcessorUID,
                                            MyControllerUID,
                                            PlugProcessor::createInstance,
                                            PlugController::createInstance};
    return Zelk::getSuiteFactory(classes);
}
