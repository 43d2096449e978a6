// The test hook of the page allocator, shared by both platforms.
#pragma once

namespace platform {
// True when the next page allocation must fail; counts the allocation otherwise.
bool PageAllocMustFail();
void PageAllocCounted(long delta);
}  // namespace platform
