#pragma once

// The process's resident memory, as the system counts it.

#include <unistd.h>

#include <cstdio>

namespace zelk::test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers keep freed memory in quarantine, so resident size says
// nothing about leaks there.
inline constexpr bool kMeasureResident = false;
#else
inline constexpr bool kMeasureResident = true;
#endif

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

// Resident memory that is no file's: what the process made itself.
inline long residentAnonBytes()
{
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "RssAnon: %ld kB", &kb) == 1)
                break;
        std::fclose(f);
    }
    return kb * 1024;
}

} // namespace zelk::test
