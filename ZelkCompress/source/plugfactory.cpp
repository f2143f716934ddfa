/*
 * Exports the entry point the host calls for the plug-in factory, describing one processor class
 * and one controller class in the Fx|Dynamics category.
 */
#include "plugcontroller.h"
#include "plugprocessor.h"
#include "../include/plugids.h"

#include "shell/suitefactory.h"

using namespace Steinberg::Vst::ZelkCompress;

extern "C" __attribute__((visibility("default"))) Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    // This is a function-local static, so it is built on the first call and every later call hands
    // the same description to the suite factory.
    static const Zelk::SuiteClasses classes{"ZelkCompress",
                                            "Fx|Dynamics",
                                            MyProcessorUID,
                                            MyControllerUID,
                                            PlugProcessor::createInstance,
                                            PlugController::createInstance};
    return Zelk::getSuiteFactory(classes);
}
