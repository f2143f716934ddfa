/*
 * Keeps every recording's bytes resident through one address range, from the lowest data pointer
 * to the highest end, with any gaps between recordings included. The constructor rounds the range
 * out to whole pages and locks it with mlock when RLIMIT_MEMLOCK allows; the destructor then
 * unlocks the same pages, recomputed from begin and end. Otherwise it hints the range with madvise
 * and reads it through touch, which may be called again later. With no recordings begin stays null
 * and every method does nothing.
 */
#include "ZelkDrums/bank/residency.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace {

uintptr_t PageSize()
{
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<uintptr_t>(size) : 4096;
}

// Whole pages around [begin, end), as mlock and madvise take them.
struct Pages {
    void* start;
    size_t length;
};

Pages PagesOf(const char* begin, const char* end)
{
    const uintptr_t page = PageSize();
    // The masks need a power-of-two page size: with 4096 bytes, begin 0x10234 and end 0x12001 give
    // start 0x10000 and length 0x3000.
    const uintptr_t first = reinterpret_cast<uintptr_t>(begin) & ~(page - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(end) + page - 1) & ~(page - 1);
    return {reinterpret_cast<void*>(first), last - first};
}

bool LockAllowed(size_t bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_MEMLOCK, &limit) != 0)
        return false;
    return limit.rlim_cur == RLIM_INFINITY || bytes <= limit.rlim_cur;
}

} // namespace

Residency::Residency(const BANKRECORDING* recordings)
{
    for (int i = 0; i < drumbank::kRecordingCount; ++i) {
        const char* data = reinterpret_cast<const char*>(recordings[i].data);
        if (!data || recordings[i].byteLength <= 0)
            continue;
        const char* dataEnd = data + recordings[i].byteLength;
        begin = begin ? std::min(begin, data) : data;
        end = std::max(end, dataEnd);
    }
    if (!begin)
        return;
    const Pages pages = PagesOf(begin, end);
    // mlock reads every page in; without it the first touch starts read-ahead.
    if (LockAllowed(pages.length) && mlock(pages.start, pages.length) == 0) {
        isLocked = true;
        return;
    }
    madvise(pages.start, pages.length, MADV_WILLNEED);
    touch();
}

Residency::~Residency()
{
    if (isLocked) {
        const Pages pages = PagesOf(begin, end);
        munlock(pages.start, pages.length);
    }
}

void Residency::touch() const
{
    if (isLocked || !begin)
        return;
    // One read in every page, and never outside the recordings.
    const uintptr_t page = PageSize();
    unsigned sum = 0;
    for (const char* p = begin; p < end;) {
        sum += static_cast<unsigned char>(*static_cast<const volatile char*>(p));
        // The first read lands on begin itself, and each later one on a page start, until p
        // reaches end.
        const uintptr_t next = (reinterpret_cast<uintptr_t>(p) & ~(page - 1)) + page;
        p += next - reinterpret_cast<uintptr_t>(p);
    }
    sum += static_cast<unsigned char>(*static_cast<const volatile char*>(end - 1));
    (void)sum;
}
