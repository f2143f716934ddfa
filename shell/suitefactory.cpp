/*
 * Builds the plug-in factory with two classes, the processor and its controller, both
 * many-instance. A factory that already exists is shared instead of being rebuilt.
 */
#include "shell/suitefactory.h"

#include "vst3/pluginfactory.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdio>

namespace Zelk {

using namespace Steinberg;

namespace {

constexpr const char* kVendor = "ZELKAUDIO";
constexpr const char* kUrl = "https://www.zelkaudio.com";
constexpr const char* kEmail = "mailto:info@zelkaudio.com";
constexpr const char* kVersion = "1.0.0.1";
constexpr const char* kSdkVersion = "VST 3.7.0";

PClassInfo2 makeClassInfo(const FUID& uid, const char* category, const char* name, int32 flags,
                          const char* subCategories)
{
    TUID cid;
    uid.toTUID(cid);
    // The FUID is converted to the raw class id the factory info stores.
    return PClassInfo2(cid, PClassInfo::kManyInstances, category, name, flags, subCategories, nullptr,
                       kVersion, kSdkVersion);
}

} // namespace

IPluginFactory* getSuiteFactory(const SuiteClasses& classes)
{
    // Another request while the factory lives gets the same object with one more reference.
    if (gPluginFactory) {
        gPluginFactory->addRef();
        return gPluginFactory;
    }

    static const PFactoryInfo factoryInfo(kVendor, kUrl, kEmail, PFactoryInfo::kUnicode);
    auto* factory = new CPluginFactory(factoryInfo);
    gPluginFactory = factory;

    // The class infos are static, so the pointers given to registerClass stay valid after this
    // function returns.
    static const PClassInfo2 processorInfo = makeClassInfo(
        classes.processorUID, kVstAudioEffectClass, classes.name, Vst::kDistributable, classes.subCategories);
    factory->registerClass(&processorInfo, classes.createProcessor, nullptr);

    static const PClassInfo2 controllerInfo = [&] {
        char name[PClassInfo::kNameSize] = {};
        // snprintf truncates at kNameSize - 1 characters and always terminates: "Comp" becomes
        // "CompController".
        std::snprintf(name, sizeof name, "%sController", classes.name);
        // The controller class gets no flags and empty subcategories.
        return makeClassInfo(classes.controllerUID, kVstComponentControllerClass, name, 0, "");
    }();
    factory->registerClass(&controllerInfo, classes.createController, nullptr);

    return factory;
}

} // namespace Zelk
