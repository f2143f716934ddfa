/*
 * Tests the built bundles and the module layer that loads them. It reads the shared library's
 * dynamic symbol table to check the exact exports, and it checks that resources are copied. It
 * then opens the library by hand to trace how the entry and exit pairs count nested calls and how
 * the factory is shared and rebuilt. A child process covers leaving the module from an exit
 * handler. Module::load is checked for each accepted path form, the class data it reads, and the
 * error text for each way loading can fail.
 */
#include "host/error.h"
#include "host/module.h"
#include "testpaths.h"

#include "tests/filetext.h"
#include "tests/scratchfolder.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

using namespace Steinberg;
using hosttest::bundle;
using hosttest::library;
using zelk::test::fileText;

namespace {

// Names of the symbols a shared object defines in its dynamic symbol table.
std::set<std::string> definedDynamicSymbols(const std::string& path)
{
    // Maps the file read-only and reads it as 64-bit ELF. It walks the section headers to each
    // dynamic symbol table and resolves names through the string table named by its sh_link. An
    // empty set comes back if the file cannot be opened or mapped.
    std::set<std::string> names;
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return names;
    struct stat st {};
    fstat(fd, &st);
    void* map = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after the descriptor is closed, so closing early is enough.
    close(fd);
    if (map == MAP_FAILED)
        return names;
    const auto* base = static_cast<const unsigned char*>(map);
    const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(base);
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(base + eh->e_shoff);
    for (int i = 0; i < eh->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNSYM)
            continue;
        const Elf64_Shdr& strtab = sections[sections[i].sh_link];
        const auto* syms = reinterpret_cast<const Elf64_Sym*>(base + sections[i].sh_offset);
        const size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
        for (size_t s = 0; s < count; ++s) {
            const int bind = ELF64_ST_BIND(syms[s].st_info);
            // Undefined symbols are imports from other libraries, and local symbols are not
            // exported, so only defined global and weak symbols count.
            if (syms[s].st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK))
                continue;
            names.insert(reinterpret_cast<const char*>(base + strtab.sh_offset + syms[s].st_name));
        }
    }
    munmap(map, static_cast<size_t>(st.st_size));
    return names;
}

TEST(Bundle, ExportsExactlyTheFiveEntryPoints)
{
    // Set equality means any extra exported symbol fails the test, not only a missing one.
    const std::set<std::string> expected{"GetPluginFactory", "ModuleEntry", "ModuleExit", "bundleEntry",
                                         "bundleExit"};
    for (const char* name : {"ZelkFixtureEffect", "ZelkFixtureSynth"})
        EXPECT_EQ(definedDynamicSymbols(library(name)), expected) << name;
}

TEST(Bundle, ResourcesAreCopiedIntoTheBundle)
{
    EXPECT_EQ(fileText(bundle("ZelkFixtureEffect") + "/Contents/Resources/fixture.txt"),
              "resource of the fixture bundle\n");
}

// The fixture bundle opened by hand, with its module hooks traced to a file.
struct RawBundle : ::testing::Test {
    using EntryProc = bool (*)(void*);
    using ExitProc = bool (*)();

    void* handle = nullptr;
    EntryProc moduleEntry = nullptr, bundleEntry = nullptr;
    ExitProc moduleExit = nullptr, bundleExit = nullptr;
    GetFactoryProc getFactory = nullptr;
    zelk::test::ScratchFolder scratch;
    // scratch is declared first, so it is constructed before this initializer uses it.
    std::string trace = scratch.file("fixture_trace.txt");

    void SetUp() override
    {
        // The trace path is set before the library is loaded and entered, so every hook call is
        // written to this test's own file.
        setenv("ZELK_FIXTURE_TRACE", trace.c_str(), 1);
        handle = dlopen(library("ZelkFixtureEffect").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        moduleEntry = reinterpret_cast<EntryProc>(dlsym(handle, "ModuleEntry"));
        bundleEntry = reinterpret_cast<EntryProc>(dlsym(handle, "bundleEntry"));
        moduleExit = reinterpret_cast<ExitProc>(dlsym(handle, "ModuleExit"));
        bundleExit = reinterpret_cast<ExitProc>(dlsym(handle, "bundleExit"));
        getFactory = reinterpret_cast<GetFactoryProc>(dlsym(handle, "GetPluginFactory"));
        ASSERT_TRUE(moduleEntry && bundleEntry && moduleExit && bundleExit && getFactory);
    }
    void TearDown() override
    {
        // Both variables are cleared so later tests in the process start without tracing or forced
        // failures.
        unsetenv("ZELK_FIXTURE_TRACE");
        unsetenv("ZELK_FIXTURE_INIT_FAIL");
        if (handle)
            dlclose(handle);
    }
};

// Trace of the count: two entries raise it to 2 and write one init. The first exit lowers it to 1
// without a hook, and the second reaches 0 and writes deinit. A third exit finds nothing to leave,
// returns false and writes nothing.
TEST_F(RawBundle, EntriesAreCountedAndOnlyTheOuterPairRunsTheHooks)
{
    EXPECT_TRUE(moduleEntry(handle));
    EXPECT_TRUE(moduleEntry(handle));
    EXPECT_EQ(fileText(trace), "init\n");
    EXPECT_TRUE(moduleExit());
    EXPECT_EQ(fileText(trace), "init\n");
    EXPECT_TRUE(moduleExit());
    EXPECT_EQ(fileText(trace), "init\ndeinit\n");
    EXPECT_FALSE(moduleExit());
    EXPECT_EQ(fileText(trace), "init\ndeinit\n");

    // The unmatched exit leaves the count usable: the next entry initializes again.
    EXPECT_TRUE(bundleEntry(handle));
    EXPECT_EQ(fileText(trace), "init\ndeinit\ninit\n");
    // Both pairs share one count.
    EXPECT_TRUE(moduleEntry(handle));
    // The count runs moduleEntry to 1, then one more to 2 after the bundleEntry above; bundleExit
    // lowers it to 1 and moduleExit reaches 0 and runs deinit.
    EXPECT_TRUE(bundleExit());
    EXPECT_TRUE(moduleExit());
    EXPECT_EQ(fileText(trace), "init\ndeinit\ninit\ndeinit\n");
    EXPECT_FALSE(bundleExit());
}

// A failed first entry still counts as entered: the second entry succeeds without another init,
// and both exits succeed, the second writing deinit.
TEST_F(RawBundle, FirstEntryReturnsTheResultOfInitModule)
{
    setenv("ZELK_FIXTURE_INIT_FAIL", "1", 1);
    EXPECT_FALSE(moduleEntry(handle));
    EXPECT_TRUE(moduleEntry(handle)); // later entries report success
    EXPECT_TRUE(moduleExit());
    EXPECT_TRUE(moduleExit());
    EXPECT_EQ(fileText(trace), "init\ndeinit\n");
}

TEST_F(RawBundle, FactoryIsSharedWhileReferencedAndRebuiltAfterwards)
{
    ASSERT_TRUE(moduleEntry(handle));
    IPluginFactory* first = getFactory();
    IPluginFactory* second = getFactory();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Each getFactory call added one reference to the shared object, so the count is 2 before this
    // addRef.
    EXPECT_EQ(first->addRef(), 3u); // two calls plus this one
    EXPECT_EQ(first->release(), 2u);
    EXPECT_EQ(first->release(), 1u);
    // At zero references the factory is gone, so the next call must build a new one.
    EXPECT_EQ(second->release(), 0u);

    IPluginFactory* fresh = getFactory();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->addRef(), 2u); // a new object with its own single reference
    fresh->release();
    // Two classes: the processor and its controller.
    EXPECT_EQ(fresh->countClasses(), 2);
    PFactoryInfo info;
    ASSERT_EQ(fresh->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Fixture Maker");
    EXPECT_EQ(fresh->release(), 0u);
    EXPECT_TRUE(moduleExit());
}

// Real hosts unload modules from their own exit handlers, after the bundle's
// static objects are destroyed. A child process does so: it enters the bundle,
// then its exit handler leaves, enters again and leaves.
TEST(Module, EntryPointsStillAnswerAfterTheBundlesStaticObjectsAreGone)
{
    // The child gets the trace path through its environment, and its stderr goes to a file that is
    // shown if the exit status is wrong.
    const zelk::test::ScratchFolder scratch;
    const std::string trace = scratch.file("fixture_trace.txt");
    const std::string errors = scratch.file("errors.txt");
    const std::string command = "ZELK_FIXTURE_TRACE='" + trace + "' '" ZELK_EXITING_HOST_EXE "' '" +
                                library("ZelkFixtureEffect") + "' 2>'" + errors + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n"
                                                               << fileText(errors);
    // The first init comes from the entry in main, and the deinit, init and deinit from the exit
    // handler's exit, entry and exit.
    EXPECT_EQ(fileText(trace), "init\ndeinit\ninit\ndeinit\n");
}

TEST(Module, LoadsByBundleFolderOrLibraryPath)
{
    for (const std::string& path :
         {bundle("ZelkFixtureEffect"), bundle("ZelkFixtureEffect") + "/", library("ZelkFixtureEffect")}) {
        auto module = zelk::host::Module::load(path);
        EXPECT_EQ(module->libraryPath(), library("ZelkFixtureEffect"));
        EXPECT_EQ(module->factoryInfo().vendor, "Fixture Maker");
        EXPECT_EQ(module->factoryInfo().url, "https://fixture.invalid");
        EXPECT_EQ(module->factoryInfo().email, "mailto:fixture@fixture.invalid");
        EXPECT_EQ(module->factoryInfo().flags, PFactoryInfo::kUnicode);
        ASSERT_EQ(module->classes().size(), 2u);

        const auto& processor = module->classes()[0];
        EXPECT_EQ(zelk::host::toHex(processor.cid), "11 11 11 11 22 22 22 22 33 33 33 33 44 44 44 44");
        EXPECT_EQ(processor.category, "Audio Module Class");
        EXPECT_EQ(processor.name, "FixtureEffect");
        EXPECT_EQ(processor.cardinality, PClassInfo::kManyInstances);
        EXPECT_EQ(processor.classFlags, 1u);
        EXPECT_EQ(processor.subCategories, "Fx|Test");
        EXPECT_EQ(processor.vendor, "");
        EXPECT_EQ(processor.version, "1.2.3.4");
        EXPECT_EQ(processor.sdkVersion, "VST 3.7.0");

        const auto& controller = module->classes()[1];
        EXPECT_EQ(controller.category, "Component Controller Class");
        EXPECT_EQ(controller.name, "FixtureEffectController");
        EXPECT_EQ(controller.classFlags, 0u);
        EXPECT_EQ(controller.subCategories, "");
        // findClass by category returns the matching class entry and by class id the matching one,
        // and nullptr when none matches.
        EXPECT_EQ(module->findClass("Component Controller Class"), &controller);
        EXPECT_EQ(module->findClass(processor.cid), &processor);
        EXPECT_EQ(module->findClass("Service"), nullptr);
    }
}

TEST(Module, LoadFailuresSayWhatWentWrong)
{
    const zelk::test::ScratchFolder scratch;
    // Used as a prefix, with bundle names appended directly to it.
    const std::string temp = scratch.file("");
    // Holds a library file that is not a shared object, so the folder is found but loading the
    // library fails.
    const std::string notElf = temp + "NotElf.vst3/Contents/x86_64-linux";
    std::filesystem::create_directories(notElf);
    std::filesystem::create_directories(temp + "Empty.vst3");
    std::ofstream(notElf + "/NotElf.so") << "not a shared object";

    struct Case {
        std::string path;
        std::string message;
    };
    // One case per stage: an empty path, a missing folder, a folder without a library, a library
    // that cannot be loaded and a library without the factory export.
    const Case cases[] = {
        {"", "no bundle path"},
        {temp + "Missing.vst3", "bundle not found"},
        {temp + "Empty.vst3", "bundle has no shared library"},
        {temp + "NotElf.vst3", "cannot load"},
        {bundle("ZelkFixtureNoFactory"), "exports no GetPluginFactory"},
    };
    for (const Case& c : cases) {
        try {
            zelk::host::Module::load(c.path);
            ADD_FAILURE() << "loaded " << c.path;
        } catch (const zelk::host::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Module, FailingModuleEntryIsReported)
{
    setenv("ZELK_FIXTURE_INIT_FAIL", "1", 1);
    // The failure is turned off before the second load so that it initializes normally.
    EXPECT_THROW(zelk::host::Module::load(bundle("ZelkFixtureEffect")), zelk::host::Error);
    unsetenv("ZELK_FIXTURE_INIT_FAIL");
    // The failed entry was balanced: a normal load works afterwards.
    EXPECT_NO_THROW(zelk::host::Module::load(bundle("ZelkFixtureEffect")));
}

} // namespace
