// Large blocks go back to the system when freed, every time: glibc's default raises its mmap
// threshold to the size of each mapped block freed, so from the second picture on they would come
// out of the heap and stay resident after the level that used them.
#include "engine/core/ProcessMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// AddressSanitizer brings its own allocator, which glibc's settings and counters do not reach.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZV_OWN_ALLOCATOR 1
#endif

namespace {

#if defined(__GLIBC__) && !defined(ZV_OWN_ALLOCATOR)
size_t MappedBytes() { return mallinfo2().hblkhd; }

TEST(ProcessMemory, EveryLargeBlockIsMappedAndUnmappedWhenFreed) {
    zv::ProcessMemory::Configure();
    constexpr size_t kPicture = size_t(2) << 20; // a mid-size texture's pixels
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        size_t before = MappedBytes();
        char* volatile block = static_cast<char*>(std::malloc(kPicture));
        ASSERT_NE(block, nullptr);
        std::memset(block, round + 1, kPicture);
        EXPECT_GE(MappedBytes(), before + kPicture);
        std::free(block);
        EXPECT_LT(MappedBytes(), before + kPicture);
    }
    // Small blocks still come from the heap.
    size_t before = MappedBytes();
    char* volatile small = static_cast<char*>(std::malloc(zv::ProcessMemory::kMapThreshold / 4));
    EXPECT_EQ(MappedBytes(), before);
    std::free(small);
    zv::ProcessMemory::ReturnFreed();
}
#endif

} // namespace
