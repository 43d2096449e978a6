// The threads' blocks of the module, in a slot of the system's thread storage.
#include <windows.h>

#include <cstdlib>
#include <mutex>
#include <new>

#include "platform/thread_block.h"

namespace platform {

namespace {

// Kinds of block: the colour table of each lane width, the random state, the node pools.
constexpr int kThreadSlots = 16;

// A thread's blocks, linked into the module's list so that the unload finds every thread's.
struct CThreadBlocks {
    void* blocks[kThreadSlots];
    CThreadBlocks* next;
};

const DWORD g_threadIndex = TlsAlloc();
std::mutex g_threadsLock;  // the list; a thread reads and writes its own blocks without it
CThreadBlocks* g_threads = nullptr;
int g_slots = 0;  // under g_threadsLock

void FreeThreadBlocks(CThreadBlocks* thread) {
    for (void* block : thread->blocks) std::free(block);
    std::free(thread);
}

}  // namespace

int NewThreadSlot() {
    const std::lock_guard<std::mutex> lock(g_threadsLock);
    // A fixed number of kinds in the code: more is a fault of the build, not of the user's machine.
    if (g_slots == kThreadSlots) std::abort();
    return g_slots++;
}

void* FindThreadBlock(int slot) {
    const auto* thread = static_cast<const CThreadBlocks*>(TlsGetValue(g_threadIndex));
    return thread != nullptr ? thread->blocks[slot] : nullptr;
}

void* NewThreadBlock(int slot, size_t bytes) {
    auto* thread = static_cast<CThreadBlocks*>(TlsGetValue(g_threadIndex));
    if (thread == nullptr) {
        thread = static_cast<CThreadBlocks*>(std::calloc(1, sizeof(CThreadBlocks)));
        if (thread == nullptr) throw std::bad_alloc();
        if (!TlsSetValue(g_threadIndex, thread)) {
            std::free(thread);
            throw std::bad_alloc();
        }
        const std::lock_guard<std::mutex> lock(g_threadsLock);
        thread->next = g_threads;
        g_threads = thread;
    }
    void* block = std::calloc(1, bytes);
    if (block == nullptr) throw std::bad_alloc();
    thread->blocks[slot] = block;
    return block;
}

void EndThreadBlocks() {
    auto* thread = static_cast<CThreadBlocks*>(TlsGetValue(g_threadIndex));
    if (thread == nullptr) return;
    TlsSetValue(g_threadIndex, nullptr);
    {
        const std::lock_guard<std::mutex> lock(g_threadsLock);
        for (CThreadBlocks** link = &g_threads; *link != nullptr; link = &(*link)->next)
            if (*link == thread) {
                *link = thread->next;
                break;
            }
    }
    FreeThreadBlocks(thread);
}

void ReleaseEveryThreadBlock() {
    CThreadBlocks* threads = nullptr;
    {
        const std::lock_guard<std::mutex> lock(g_threadsLock);
        threads = g_threads;
        g_threads = nullptr;
    }
    while (threads != nullptr) {
        CThreadBlocks* next = threads->next;
        FreeThreadBlocks(threads);
        threads = next;
    }
    // The slot itself goes back too; the system clears it in every thread.
    TlsFree(g_threadIndex);
}

}  // namespace platform
