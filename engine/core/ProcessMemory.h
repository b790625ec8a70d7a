#pragma once
// How the process gives memory back to the system. A game on a phone lives or dies by its
// resident size, and the allocator's defaults keep what a level used long after it is gone:
// glibc raises its mmap threshold each time a large block is freed, so later pictures and sounds
// come out of the heap and stay there, and every thread that ever allocated (the picture worker,
// the mixer, the GL driver's rasterisers) gets an arena of its own that it never hands back.
// Elsewhere (Android's allocator, other libcs) both calls do nothing.
#include <cstddef>

namespace zv {

class ProcessMemory {
public:
    // Blocks at least this big are mapped on their own and unmapped when freed.
    static constexpr std::size_t kMapThreshold = std::size_t(128) << 10;
    static constexpr int kArenas = 2;

    // Once at start, before any thread is made: a fixed mmap threshold (large blocks always go
    // back when freed) and few arenas.
    static void Configure();
    // Hands the free pages inside the heap back to the system (after a level's pictures went).
    static void ReturnFreed();
    // Hands back the whole pages inside [data, data + bytes) of a block that is still allocated
    // but whose contents are done with (it is about to be freed): they read as zeros after, and
    // the partial pages at either end keep their bytes. Where the system has no such call, nothing
    // happens.
    static void Discard(void* data, std::size_t bytes);
};

} // namespace zv
