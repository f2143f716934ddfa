/*
 * Starts an Xvfb child process and learns its display number through a pipe. The child execs Xvfb
 * with -displayfd on a descriptor it inherits. The parent reads until a newline, end of file or
 * ten seconds without data. kill() ends the child and reaps it, and both the destructor and a
 * failed start use it.
 */
#include "xvfb.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelk::test {
namespace {

constexpr int kStartTimeoutMs = 10000;

} // namespace

Xvfb::Xvfb()
{
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the exec'd server; only the dup below is
    // inherited.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        failure = "no pipe";
        return;
    }
    const pid_t parent = getpid();
    pid = fork();
    if (pid < 0) {
        failure = "fork failed";
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid == 0) {
        // the server goes when the test does, however it ends
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent already exited before prctl, no death signal would ever come, so the child
        // stops here.
        if (getppid() != parent)
            _exit(1);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        // -displayfd: the server picks a free display and writes its number here
        const int out = dup(fds[1]); // without close-on-exec
        const std::string fd = std::to_string(out);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails. The write end then closes, so the parent reads end of file
        // and reports failure.
        _exit(127);
    }
    // The parent's own write end must close, so the child's exit yields end of file instead of the
    // full timeout.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The timeout applies to each wait, not to the whole read.
    while (poll(&p, 1, kStartTimeoutMs) > 0) {
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<size_t>(n));
        if (number.find('\n') != std::string::npos)
            break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    if (number.empty()) {
        failure = "Xvfb did not start (is the xvfb package installed?)";
        kill();
        return;
    }
    display = ":" + number;
}

Xvfb::~Xvfb()
{
    kill();
}

void Xvfb::kill()
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    // Checks up to 200 times, 10 ms apart, about two seconds, before SIGKILL and a blocking wait.
    // Setting pid to -1 makes later calls do nothing.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        usleep(10000);
    }
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    pid = -1;
}

} // namespace zelk::test
