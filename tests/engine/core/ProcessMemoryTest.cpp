// Large blocks go back to the system when freed, every time: glibc's default raises its mmap
// threshold to the size of each mapped block freed, so from the second picture on they would come
// out of the heap and stay resident after the level that used them.
#include "engine/core/ProcessMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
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

#if defined(__linux__)
TEST(ProcessMemory, DiscardGivesBackTheWholePagesInsideAndKeepsThePartialOnes) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    constexpr size_t kBlock = size_t(4) << 20;
    unsigned char* block = static_cast<unsigned char*>(std::malloc(kBlock));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, kBlock);
    // From 100 bytes in to 100 bytes short of 3 MB: the pages wholly inside go.
    unsigned char* from = block + 100;
    size_t bytes = (size_t(3) << 20) - 200;
    zv::ProcessMemory::Discard(from, bytes);
    auto pageOf = [&](const unsigned char* p) {
        return reinterpret_cast<unsigned char*>(reinterpret_cast<uintptr_t>(p) / page * page);
    };
    unsigned char* firstWhole = pageOf(from + page - 1);
    unsigned char* end = pageOf(from + bytes);
    ASSERT_LT(firstWhole, end);
    std::vector<unsigned char> resident((end - firstWhole) / page);
    ASSERT_EQ(mincore(firstWhole, end - firstWhole, resident.data()), 0);
    size_t stillIn = 0;
    for (unsigned char r : resident) stillIn += r & 1;
    EXPECT_EQ(stillIn, 0u) << "of " << resident.size() << " whole pages";
    EXPECT_EQ(firstWhole[0], 0) << "a page given back reads as zeros";
    // The bytes before and after the whole pages, in the partial pages, keep what they held.
    for (const unsigned char* p : {block, from, firstWhole - 1, end, from + bytes - 1, block + kBlock - 1})
        EXPECT_EQ(*p, 0xAB) << "at " << (p - block);
    std::free(block);
}
#endif

} // namespace
