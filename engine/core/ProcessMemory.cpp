#include "engine/core/ProcessMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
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

} // namespace zv
