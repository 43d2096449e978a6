// Pages of the caller's own on Linux: anonymous mappings, those of a large page or more aligned to
// one so that every large page inside can be had.
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "platform/address_sanitizer.h"
#include "platform/page_alloc_fault.h"
#include "platform/platform.h"

namespace platform {

#if defined(FX_ADDRESS_SANITIZER)
// Under AddressSanitizer the blocks come from the heap, whose bounds the sanitizer guards.
void* MapPages(size_t bytes) {
    if (bytes == 0 || bytes > (size_t{1} << 46) || PageAllocMustFail()) return nullptr;
    void* block = std::calloc(bytes, 1);
    if (block != nullptr) PageAllocCounted(1);
    return block;
}

void UnmapPages(void* block, size_t) {
    if (block == nullptr) return;
    std::free(block);
    PageAllocCounted(-1);
}
#else
namespace {
constexpr size_t kLargePage = size_t{2} << 20;
}  // namespace

void* MapPages(size_t bytes) {
    if (bytes == 0 || bytes > (size_t{1} << 46) || PageAllocMustFail()) return nullptr;
    // A large block is mapped a large page longer and cut to start on one.
    const size_t slack = bytes >= kLargePage ? kLargePage : 0;
    void* mapped = mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* block = static_cast<char*>(mapped);
    if (slack != 0) {
        const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
        const size_t head = ((start + kLargePage - 1) & ~(kLargePage - 1)) - start;
        if (head != 0) munmap(mapped, head);
        if (slack - head != 0) munmap(block + head + bytes, slack - head);
        block += head;
        AdviseLargePages(block, bytes);
    }
    PageAllocCounted(1);
    return block;
}

void UnmapPages(void* block, size_t bytes) {
    if (block == nullptr) return;
    munmap(block, bytes);
    PageAllocCounted(-1);
}
#endif

}  // namespace platform
