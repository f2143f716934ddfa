#include "vst3/modulepath.h"

#include <dlfcn.h>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace zelk::vst3 {
namespace {

// Plain data that nothing destroys: hosts enter and leave the module from
// their own exit handlers too, after the library's static objects are gone.
// Empty while no entry recorded a path.
constinit char gRecordedPath[PATH_MAX] = {};

// Name the loader keeps for this module, or null.
const char* ownFileName() noexcept
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownFileName), &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return nullptr;
    return info.dli_fname;
}

std::string lookUpOwnPath()
{
    const char* name = ownFileName();
    if (!name)
        return {};
    // The loader keeps the name the module was opened with, which may be relative.
    if (char* full = realpath(name, nullptr)) {
        std::string path = full;
        std::free(full);
        return path;
    }
    return name;
}

std::string parentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string modulePath()
{
    return gRecordedPath[0] ? std::string(gRecordedPath) : lookUpOwnPath();
}

std::string bundlePath()
{
    // <bundle>/Contents/<arch>/<Name>.so
    const std::string module = modulePath();
    if (module.empty())
        return {};
    const std::string archDir = parentOf(module);
    const std::string contents = parentOf(archDir);
    if (nameOf(contents) == "Contents")
        return parentOf(contents);
    return archDir;
}

std::string resourcePath()
{
    const std::string bundle = bundlePath();
    return bundle.empty() ? std::string() : bundle + "/Contents/Resources";
}

void recordModulePath() noexcept
{
    gRecordedPath[0] = '\0';
    const char* name = ownFileName();
    if (!name)
        return;
    char* full = realpath(name, nullptr);
    const char* path = full ? full : name;
    // A path too long to keep stays unrecorded and is looked up on demand.
    if (const size_t length = std::strlen(path); length < sizeof gRecordedPath)
        std::memcpy(gRecordedPath, path, length + 1);
    std::free(full);
}

void forgetModulePath() noexcept
{
    gRecordedPath[0] = '\0';
}

} // namespace zelk::vst3
