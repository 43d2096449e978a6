/*
 * Keeps a process-wide countdown that makes page allocations fail after a given number of
 * successes, and a signed count of blocks still outstanding.
 */
#include <atomic>

#include "platform/page_alloc_fault.h"
#include "platform/platform.h"

namespace platform {

namespace {
// -1 never fails; n ≥ 0 lets n more allocations succeed.
std::atomic<long> g_allocationsLeft{-1};
std::atomic<long> g_outstanding{0};
}  // namespace

void SetPageAllocFailure(long after) { g_allocationsLeft = after; }

bool PageAllocMustFail() {
    long left = g_allocationsLeft.load();
    // Each success takes one count by compare-and-swap, and a weak failure reloads left and
    // retries; once the countdown reaches 0 it stays there, so after = 2 gives success, success,
    // then failure on every later call.
    while (left >= 0) {
        if (left == 0) return true;
        if (g_allocationsLeft.compare_exchange_weak(left, left - 1)) return false;
    }
    return false;
}

void PageAllocCounted(long delta) { g_outstanding += delta; }

long PageAllocOutstanding() { return g_outstanding.load(); }

}  // namespace platform
