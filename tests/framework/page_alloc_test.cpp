// The page allocator as the modules and the tests use it: zero-filled blocks (or, for a caller
// that fills them, blocks as they were left), counted while they live, failing on request; in a build with AddressSanitizer its blocks are guarded like any other.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/address_sanitizer.h"
#include "platform/platform.h"

namespace {

constexpr size_t kFrameBytes = size_t{1920} * 1080 * 4;

// Written through a volatile pointer so that the compiler keeps the stray store.
void WriteByte(uint8_t* block, size_t offset) { static_cast<volatile uint8_t*>(block)[offset] = 1; }

}  // namespace

TEST(PageAllocator, GivesZeroFilledBlocksCountedUntilFreed) {
    const long before = platform::PageAllocOutstanding();
    auto* block = static_cast<uint8_t*>(platform::PageAlloc(kFrameBytes));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(platform::PageAllocOutstanding(), before + 1);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[kFrameBytes / 2], 0);
    EXPECT_EQ(block[kFrameBytes - 1], 0);
    WriteByte(block, kFrameBytes - 1);
    platform::PageFree(block);
    platform::PageFree(nullptr);
    EXPECT_EQ(platform::PageAllocOutstanding(), before);
}

// A frame-sized block freed is kept for the next frame of that size, which gets it cleared as a
// fresh block; kept blocks are not counted, and the module's set-down hands them back.
TEST(PageAllocator, AFrameBlockFreedAndTakenAgainIsZeroFilled) {
    const long before = platform::PageAllocOutstanding();
    for (int frame = 0; frame < 3; ++frame) {
        auto* block = static_cast<uint8_t*>(platform::PageAlloc(kFrameBytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block[0], 0) << frame;
        EXPECT_EQ(block[kFrameBytes / 3], 0) << frame;
        EXPECT_EQ(block[kFrameBytes - 1], 0) << frame;
        for (size_t offset : {size_t{0}, kFrameBytes / 3, kFrameBytes - 1}) WriteByte(block, offset);
        platform::PageFree(block);
        EXPECT_EQ(platform::PageAllocOutstanding(), before) << frame;
    }
    platform::PageTrim();
    auto* again = static_cast<uint8_t*>(platform::PageAlloc(kFrameBytes));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again[kFrameBytes / 3], 0);
    platform::PageFree(again);
    platform::PageTrim();
    EXPECT_EQ(platform::PageAllocOutstanding(), before);
}

// A kept block serves the next request of about its size, as the arrays of a contour traced again
// from a layer that changed a little ask for one: a request a page larger or a twentieth smaller
// gets the same pages, cleared; one of half the size gets pages of its own, and the kept block
// still serves a request of its size after it. Kept for their exact size only, such blocks were
// never asked for again and stayed kept, frame after frame.
TEST(PageAllocator, AKeptBlockServesRequestsOfAboutItsSize) {
#if defined(FX_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the sanitizer build keeps no blocks";
#else
    constexpr size_t kBytes = size_t{3} << 20;
    const size_t written[] = {0, kBytes / 3, kBytes / 2 - 1};
    platform::PageTrim();
    const long before = platform::PageAllocOutstanding();
    auto* block = static_cast<uint8_t*>(platform::PageAlloc(kBytes));
    ASSERT_NE(block, nullptr);
    const struct {
        size_t bytes;
        bool samePages;
    } requests[] = {{kBytes + 4096, true}, {kBytes - kBytes / 20, true}, {kBytes / 2, false}, {kBytes, true}};
    for (const auto& request : requests) {
        for (size_t offset : written) WriteByte(block, offset);
        platform::PageFree(block);
        auto* next = static_cast<uint8_t*>(platform::PageAlloc(request.bytes));
        ASSERT_NE(next, nullptr) << request.bytes;
        EXPECT_EQ(next == block, request.samePages) << request.bytes;
        for (size_t offset : written) EXPECT_EQ(next[offset], 0) << request.bytes;
        EXPECT_EQ(next[request.bytes - 1], 0) << request.bytes;
        if (next != block) {
            platform::PageFree(next);
            next = static_cast<uint8_t*>(platform::PageAlloc(kBytes));
            ASSERT_EQ(next, block);
        }
        block = next;
    }
    platform::PageFree(block);
    platform::PageTrim();
    EXPECT_EQ(platform::PageAllocOutstanding(), before);
#endif
}

// A block for a caller that fills it is counted as any other, and a block it leaves written is
// still cleared for the next caller that asks for a cleared one.
TEST(PageAllocator, AnUnclearedBlockLeavesTheNextOneCleared) {
    const long before = platform::PageAllocOutstanding();
    auto* filled = static_cast<uint8_t*>(platform::PageAllocUncleared(kFrameBytes));
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(platform::PageAllocOutstanding(), before + 1);
    for (size_t offset : {size_t{0}, kFrameBytes / 2, kFrameBytes - 1}) WriteByte(filled, offset);
    platform::PageFree(filled);
    EXPECT_EQ(platform::PageAllocOutstanding(), before);
    auto* cleared = static_cast<uint8_t*>(platform::PageAlloc(kFrameBytes));
    ASSERT_NE(cleared, nullptr);
    for (size_t offset : {size_t{0}, kFrameBytes / 2, kFrameBytes - 1}) EXPECT_EQ(cleared[offset], 0) << offset;
    platform::PageFree(cleared);
    platform::SetPageAllocFailure(0);
    EXPECT_EQ(platform::PageAllocUncleared(kFrameBytes), nullptr);
    platform::SetPageAllocFailure(-1);
    platform::PageTrim();
    EXPECT_EQ(platform::PageAllocOutstanding(), before);
}

TEST(PageAllocator, FailsTheAllocationItIsToldToAndNoOther) {
    const long before = platform::PageAllocOutstanding();
    platform::SetPageAllocFailure(1);  // the first allocation succeeds, the second fails
    void* first = platform::PageAlloc(16);
    void* second = platform::PageAlloc(16);
    platform::SetPageAllocFailure(-1);
    void* third = platform::PageAlloc(16);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(platform::PageAllocOutstanding(), before + 2);
    platform::PageFree(first);
    platform::PageFree(third);
    EXPECT_EQ(platform::PageAllocOutstanding(), before);
    EXPECT_EQ(platform::PageAlloc(0), nullptr);
    EXPECT_EQ(platform::PageAllocOutstanding(), before);
}

// A frame-sized block overrun by a single byte stops the program with the sanitizer's report.
TEST(PageAllocatorDeathTest, AnOverrunOfABlockIsCaughtUnderAddressSanitizer) {
#if defined(FX_ADDRESS_SANITIZER)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* block = static_cast<uint8_t*>(platform::PageAlloc(kFrameBytes));
            WriteByte(block, kFrameBytes);
            platform::PageFree(block);
        },
        "heap-buffer-overflow");
#else
    GTEST_SKIP() << "built without AddressSanitizer";
#endif
}
