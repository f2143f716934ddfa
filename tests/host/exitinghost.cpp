// A host that lets go of a bundle from its own exit handler, as real hosts do.
// The handler is registered before the bundle is loaded, so it runs after the
// bundle's static objects are destroyed. There it leaves the module, enters it
// once more through the other pair of entry points and leaves again.
//
// Usage: zelk-exiting-host <library.so>
// Exits with 0 when every call answered as expected; under the sanitizers a
// touch of a destroyed object fails the run instead.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using EntryProc = bool (*)(void*);
using ExitProc = bool (*)();

void* handle = nullptr;
bool entered = false;
EntryProc bundleEntry = nullptr;
ExitProc moduleExit = nullptr, bundleExit = nullptr;

void leaveWhileExiting()
{
    if (!entered)
        return;
    if (!moduleExit()) {
        std::fputs("ModuleExit failed\n", stderr);
        _exit(3);
    }
    if (!bundleEntry(handle)) {
        std::fputs("bundleEntry failed\n", stderr);
        _exit(4);
    }
    if (!bundleExit()) {
        std::fputs("bundleExit failed\n", stderr);
        _exit(5);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: zelk-exiting-host <library.so>\n", stderr);
        return 2;
    }
    std::atexit(leaveWhileExiting);

    handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    auto moduleEntry = reinterpret_cast<EntryProc>(dlsym(handle, "ModuleEntry"));
    bundleEntry = reinterpret_cast<EntryProc>(dlsym(handle, "bundleEntry"));
    moduleExit = reinterpret_cast<ExitProc>(dlsym(handle, "ModuleExit"));
    bundleExit = reinterpret_cast<ExitProc>(dlsym(handle, "bundleExit"));
    if (!moduleEntry || !bundleEntry || !moduleExit || !bundleExit) {
        std::fputs("missing entry points\n", stderr);
        return 2;
    }
    if (!moduleEntry(handle)) {
        std::fputs("ModuleEntry failed\n", stderr);
        return 2;
    }
    entered = true;
    return 0; // the module stays entered and loaded until the exit handler
}
