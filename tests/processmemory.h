#pragma once

// This process's memory and page faults, as the system counts them.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zelk::test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers keep freed memory in quarantine, so resident size says
// nothing about leaks there.
inline constexpr bool kMeasureResident = false;
#else
inline constexpr bool kMeasureResident = true;
#endif

// The sanitizers' shadow memory takes page faults of its own.
inline constexpr bool kCountPageFaults = kMeasureResident;

inline long residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// One "Field: n kB" line of /proc/self/status, in bytes; 0 when it is missing.
inline long statusBytes(const char* field)
{
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t length = std::strlen(field);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, length) == 0 && line[length] == ':' &&
                std::sscanf(line + length + 1, "%ld", &kb) == 1)
                break;
        std::fclose(f);
    }
    return kb * 1024;
}

// Resident memory that is no file's: what the process made itself.
inline long residentAnonBytes()
{
    return statusBytes("RssAnon");
}

inline long lockedBytes()
{
    return statusBytes("VmLck");
}

// Minor and major page faults the calling thread has taken.
inline long threadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The memory-lock limit (RLIMIT_MEMLOCK) set as low as asked, or to the
// highest the process may have, for as long as this lives.
class MemoryLockLimit {
public:
    explicit MemoryLockLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_MEMLOCK, &saved);
        rlimit limit = saved;
        limit.rlim_cur = std::min(bytes, saved.rlim_max);
        setrlimit(RLIMIT_MEMLOCK, &limit);
    }
    ~MemoryLockLimit() { setrlimit(RLIMIT_MEMLOCK, &saved); }
    MemoryLockLimit(const MemoryLockLimit&) = delete;
    MemoryLockLimit& operator=(const MemoryLockLimit&) = delete;

    static rlim_t highest()
    {
        rlimit limit{};
        getrlimit(RLIMIT_MEMLOCK, &limit);
        return limit.rlim_max;
    }

private:
    rlimit saved{};
};

} // namespace zelk::test
