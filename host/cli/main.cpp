// zelk-host: loads a plug-in bundle and drives it like a host.

#include "host/cli/commands.h"
#include "host/error.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

using namespace zelk::cli;

// One table drives both dispatch and the usage listing, so a command added here becomes reachable
// and listed at once; usage lists only what follows the name.
const Command kCommands[] = {
    {"info", "BUNDLE", runInfo},
    {"render", "BUNDLE IN.wav OUT.wav [--set ID=VALUE ...] [--block N]", runRender},
    {"snapshot", "BUNDLE OUT.png [--set ID=VALUE ...] [--audio IN.wav]", runSnapshot},
};

void printUsage(std::FILE* out)
{
    std::fprintf(out, "usage:\n");
    for (const Command& c : kCommands)
        std::fprintf(out, "  zelk-host %s %s\n", c.name, c.usage);
}

} // namespace

int main(int argc, char** argv)
{
    // Exit status 2 marks a command-line mistake, 1 a failure while running, and 0 success.
    if (argc < 2) {
        std::fprintf(stderr, "zelk-host: missing command (try --help)\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        printUsage(stdout);
        return 0;
    }
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name) != 0)
            continue;
        try {
            // The command receives only the arguments after its own name.
            return c.run(Arguments(argv + 2, argv + argc));
        } catch (const UsageError& e) {
            std::fprintf(stderr, "zelk-host %s: %s (usage: zelk-host %s %s)\n", c.name, e.what(), c.name,
                         c.usage);
            return 2;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zelk-host %s: %s\n", c.name, e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "zelk-host: unknown command \"%s\" (try --help)\n", argv[1]);
    return 2;
}
