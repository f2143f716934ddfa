#pragma once

#include "host/strings.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <memory>
#include <string>
#include <vector>

namespace zelk::host {

struct FactoryInfo {
    std::string vendor;
    std::string url;
    std::string email;
    Steinberg::int32 flags = 0;
};

// One class record of the factory (from getClassInfo2, or getClassInfo when
// the factory only speaks version 1).
struct ClassInfo {
    ClassId cid{};
    Steinberg::int32 cardinality = 0;
    std::string category;
    std::string name;
    Steinberg::uint32 classFlags = 0;
    std::string subCategories;
    std::string vendor;
    std::string version;
    std::string sdkVersion;
};

// A loaded bundle: dlopen, ModuleEntry, GetPluginFactory. The destructor
// releases the factory, calls ModuleExit and closes the library. Plug-ins
// created from it keep it alive through the shared pointer.
class Module {
public:
    // path: the `Name.vst3` folder or the shared object itself. Throws Error.
    static std::shared_ptr<Module> load(const std::string& path);

    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    const std::string& bundlePath() const { return bundle; }
    const std::string& libraryPath() const { return library; }

    Steinberg::IPluginFactory* factory() const { return pluginFactory; }
    // IPluginFactory2 of the factory, or null.
    Steinberg::IPluginFactory2* factory2() const { return pluginFactory2; }

    const FactoryInfo& factoryInfo() const { return info; }
    const std::vector<ClassInfo>& classes() const { return classList; }

    // First class of the category ("Audio Module Class", ...); null if none.
    const ClassInfo* findClass(const std::string& category) const;
    const ClassInfo* findClass(const ClassId& cid) const;

    // Raw exported symbol of the library, or null.
    void* symbol(const char* name) const;

private:
    Module() = default;

    std::string bundle;
    std::string library;
    void* handle = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
    Steinberg::IPluginFactory2* pluginFactory2 = nullptr;
    FactoryInfo info;
    std::vector<ClassInfo> classList;
};

// `<bundle>/Contents/x86_64-linux/<Name>.so` for a `<Name>.vst3` folder; a
// path to a file is returned unchanged.
std::string libraryPathOf(const std::string& bundleOrLibrary);

} // namespace zelk::host
