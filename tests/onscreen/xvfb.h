#pragma once

#include <string>
#include <sys/types.h>

namespace zelk::test {

// An Xvfb server of the test's own on a display it picks itself. It dies with
// the server object, and with the test process should that die first.
class Xvfb {
public:
    // Starts the server and waits until it takes connections; running() tells
    // whether that worked, why() why not.
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool running() const { return pid > 0 && !display.empty(); }
    const std::string& name() const { return display; }
    const std::string& why() const { return failure; }
    // Ends the server now, as a crashing or closed X server would go away.
    void kill();

private:
    pid_t pid = -1;
    std::string display;
    std::string failure;
};

} // namespace zelk::test
