/*
 * Writes the log with plain POSIX calls. Each write opens the file, writes and closes it again, so
 * no descriptor stays open between calls. Lines are formatted into one static buffer.
 */
#include "shell/debuglog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// One formatted line; longer texts are cut.
char sOut[256];

// The log sits in a user's folder: a link planted there is not followed.
constexpr int kOpenFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;

void writeAll(int fd, const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        // An interrupted write is retried. Any other error, or a write of zero bytes, gives up. A
        // partial write continues from where it stopped.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void writeFile(const char* path, int flags, const char* text)
{
    if (!path)
        return;
    const int fd = ::open(path, kOpenFlags | flags, 0644);
    if (fd < 0)
        return;
    writeAll(fd, text, std::strlen(text));
    ::close(fd);
}

} // namespace

namespace Zelk {

void debugLogInit(const char* path)
{
    writeFile(path, O_TRUNC, "DEBUG:\n");
}

void debugLogOut(const char* path, const char* format, std::va_list args)
{
    // The buffer is emptied first, so a null format appends nothing.
    sOut[0] = '\0';
    if (format)
        std::vsnprintf(sOut, sizeof sOut, format, args);
    writeFile(path, O_APPEND, sOut);
}

} // namespace Zelk

void MessageInit()
{
    Zelk::debugLogInit(Zelk::kDebugLogPath);
}

void MessageOut(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    Zelk::debugLogOut(Zelk::kDebugLogPath, format, args);
    va_end(args);
}
