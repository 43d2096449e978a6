// Pages of the caller's own on Windows: committed regions of their own, released whole.
#include <windows.h>

#include "platform/page_alloc_fault.h"
#include "platform/platform.h"

namespace platform {

void* MapPages(size_t bytes) {
    if (bytes == 0 || PageAllocMustFail()) return nullptr;
    void* block = VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (block != nullptr) PageAllocCounted(1);
    return block;
}

void UnmapPages(void* block, size_t) {
    if (block == nullptr) return;
    VirtualFree(block, 0, MEM_RELEASE);
    PageAllocCounted(-1);
}

}  // namespace platform
