/*
 * Tunes and trims glibc's heap, and lets Linux drop whole pages; on other platforms the bodies do
 * nothing.
 */
#include "engine/core/ProcessMemory.h"

#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zv {

void ProcessMemory::Configure() {
#if defined(__GLIBC__)
    // Setting the threshold at all also turns off its growth on free.
    mallopt(M_MMAP_THRESHOLD, int(kMapThreshold));
    mallopt(M_ARENA_MAX, kArenas);
#endif
}

void ProcessMemory::ReturnFreed() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ProcessMemory::Discard(void* data, std::size_t bytes) {
#if defined(__linux__)
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // The start rounds up and the end down: with 4096-byte pages, 5000 to 13000 becomes 8192 to
    // 12288. A block without a whole page is skipped.
    std::uintptr_t begin = (std::uintptr_t(data) + page - 1) / page * page;
    std::uintptr_t end = (std::uintptr_t(data) + bytes) / page * page;
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace zv
