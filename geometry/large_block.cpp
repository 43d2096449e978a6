/*
 * Takes a page block and, when one is had, advises large pages for it.
 */
#include "geometry/large_block.h"

#include "platform/platform.h"

void* PageAllocFilledOnce(size_t bytes) {
    void* const block = platform::PageAlloc(bytes);
    if (block != nullptr) platform::AdviseLargePages(block, bytes);
    return block;
}
