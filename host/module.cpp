/*
 * Loads a plug-in bundle on Linux and reads its factory. The path is resolved to the shared
 * object, opened with dlopen, entered through ModuleEntry and asked for its factory, whose vendor
 * info and class records are copied into the Module. Any failing step throws Error; the Module is
 * already held by a shared pointer then, so its destructor undoes what was done so far. Class
 * records come from IPluginFactory2 when the factory offers it, else from the version 1 calls.
 */
#include "host/module.h"
#include "host/error.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace zelk::host {

using namespace Steinberg;

namespace {

using EntryProc = bool (*)(void*);
using ExitProc = bool (*)();

// Any stat failure counts as not a directory.
bool isDirectory(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Trailing slashes go but a lone "/" stays: "a.vst3//" becomes "a.vst3".
std::string stripSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Copies every field of a version 2 record, each text field passed with its array size.
ClassInfo fromInfo2(const PClassInfo2& ci)
{
    ClassInfo out;
    out.cid = toClassId(ci.cid);
    out.cardinality = ci.cardinality;
    out.category = fromField(ci.category, sizeof ci.category);
    out.name = fromField(ci.name, sizeof ci.name);
    out.classFlags = ci.classFlags;
    out.subCategories = fromField(ci.subCategories, sizeof ci.subCategories);
    out.vendor = fromField(ci.vendor, sizeof ci.vendor);
    out.version = fromField(ci.version, sizeof ci.version);
    out.sdkVersion = fromField(ci.sdkVersion, sizeof ci.sdkVersion);
    return out;
}

// Version 1 records have no flags, subcategories, vendor or versions, so those keep their
// defaults.
ClassInfo fromInfo1(const PClassInfo& ci)
{
    ClassInfo out;
    out.cid = toClassId(ci.cid);
    out.cardinality = ci.cardinality;
    out.category = fromField(ci.category, sizeof ci.category);
    out.name = fromField(ci.name, sizeof ci.name);
    return out;
}

} // namespace

// Example: "/p/Gain.vst3/" gives "/p/Gain.vst3/Contents/x86_64-linux/Gain.so"; a folder name
// without the suffix is used whole, and one that is just ".vst3" is kept, as it is not longer than
// the suffix.
std::string libraryPathOf(const std::string& bundleOrLibrary)
{
    const std::string path = stripSlashes(bundleOrLibrary);
    if (!isDirectory(path))
        return path;
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string suffix = ".vst3";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return path + "/Contents/x86_64-linux/" + name + ".so";
}

std::shared_ptr<Module> Module::load(const std::string& path)
{
    if (path.empty())
        throw Error("no bundle path given");
    if (!exists(path))
        throw Error("bundle not found: " + path);

    // Built with new because the constructor is private; from here on a throw lets the destructor
    // release whatever exists.
    std::shared_ptr<Module> module(new Module);
    module->bundle = stripSlashes(path);
    module->library = libraryPathOf(path);
    if (!exists(module->library))
        throw Error("bundle has no shared library: " + module->library);

    // Clears any stale dlerror text so the message read below belongs to this dlopen.
    dlerror();
    // RTLD_NOW resolves all symbols at load time, so a missing one fails here rather than during a
    // call; RTLD_LOCAL keeps the library's symbols out of the global namespace.
    module->handle = dlopen(module->library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module->handle) {
        const char* why = dlerror();
        throw Error("cannot load " + module->library + ": " + (why ? why : "unknown error"));
    }

    auto entry = reinterpret_cast<EntryProc>(module->symbol("ModuleEntry"));
    if (!entry)
        throw Error(module->library + " exports no ModuleEntry");
    if (!entry(module->handle)) {
        // A failed entry still counts; balance it before closing.
        if (auto exitProc = reinterpret_cast<ExitProc>(module->symbol("ModuleExit")))
            exitProc();
        throw Error("ModuleEntry of " + module->library + " failed");
    }
    // Set only after a successful entry; the destructor calls ModuleExit only when this is true,
    // so the failure path above is not exited twice.
    module->entered = true;

    auto getFactory = reinterpret_cast<GetFactoryProc>(module->symbol("GetPluginFactory"));
    if (!getFactory)
        throw Error(module->library + " exports no GetPluginFactory");
    module->pluginFactory = getFactory();
    if (!module->pluginFactory)
        throw Error("GetPluginFactory of " + module->library + " returned no factory");

    void* f2 = nullptr;
    // A successful queryInterface hands out its own reference, released in the destructor.
    if (module->pluginFactory->queryInterface(IPluginFactory2::iid, &f2) == kResultOk && f2)
        module->pluginFactory2 = static_cast<IPluginFactory2*>(f2);

    PFactoryInfo fi;
    check(module->pluginFactory->getFactoryInfo(&fi), "getFactoryInfo");
    module->info.vendor = fromField(fi.vendor, sizeof fi.vendor);
    module->info.url = fromField(fi.url, sizeof fi.url);
    module->info.email = fromField(fi.email, sizeof fi.email);
    module->info.flags = fi.flags;

    // A failing record throws with its index, such as "getClassInfo2 (3) failed: kResultFalse".
    const int32 count = module->pluginFactory->countClasses();
    for (int32 i = 0; i < count; ++i) {
        if (module->pluginFactory2) {
            PClassInfo2 ci;
            check(module->pluginFactory2->getClassInfo2(i, &ci), "getClassInfo2 (" + std::to_string(i) + ")");
            module->classList.push_back(fromInfo2(ci));
        } else {
            PClassInfo ci;
            check(module->pluginFactory->getClassInfo(i, &ci), "getClassInfo (" + std::to_string(i) + ")");
            module->classList.push_back(fromInfo1(ci));
        }
    }
    return module;
}

// Factory references go before ModuleExit, and the library is closed last so the exit function's
// code is still mapped when it runs.
Module::~Module()
{
    if (pluginFactory2)
        pluginFactory2->release();
    if (pluginFactory)
        pluginFactory->release();
    if (entered)
        if (auto exitProc = reinterpret_cast<ExitProc>(symbol("ModuleExit")))
            exitProc();
    if (handle)
        dlclose(handle);
}

void* Module::symbol(const char* name) const
{
    return handle ? dlsym(handle, name) : nullptr;
}

// Linear search; when several classes match, the first in factory order wins.
const ClassInfo* Module::findClass(const std::string& category) const
{
    for (const ClassInfo& ci : classList)
        if (ci.category == category)
            return &ci;
    return nullptr;
}

const ClassInfo* Module::findClass(const ClassId& cid) const
{
    for (const ClassInfo& ci : classList)
        if (ci.cid == cid)
            return &ci;
    return nullptr;
}

} // namespace zelk::host
