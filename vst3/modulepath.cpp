#include "vst3/modulepath.h"

#include <dlfcn.h>
#include <cstdlib>

namespace zelk::vst3 {
namespace {

std::string gRecordedPath;

std::string lookUpOwnPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&lookUpOwnPath), &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    // The loader keeps the name the module was opened with, which may be relative.
    if (char* full = realpath(info.dli_fname, nullptr)) {
        std::string path = full;
        std::free(full);
        return path;
    }
    return info.dli_fname;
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
    return gRecordedPath.empty() ? lookUpOwnPath() : gRecordedPath;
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

void recordModulePath()
{
    gRecordedPath = lookUpOwnPath();
}

void forgetModulePath()
{
    gRecordedPath.clear();
}

} // namespace zelk::vst3
