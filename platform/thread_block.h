// What a thread keeps for itself in the module: a cache it fills as it draws, the state of its
// random sequence, its pool of small blocks. On POSIX these are thread-local objects, which the C
// library frees as the thread ends and, for a thread that outlives the module, once the module is
// unloaded. Not so on Windows: mingw-w64 emulates thread-local storage in blocks of the C heap that
// are freed only when their thread ends, and the host's thread outlives every unload, so each
// load and unload would leave that thread's copies behind. There the module owns each thread's
// blocks in a slot of the system's thread storage, frees them as the thread ends and frees every
// one still held at its unload (ReleaseEveryThreadBlock).
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

namespace platform {

#if defined(_WIN32)
// A slot for one kind of block; a few are taken by the whole module.
int NewThreadSlot();
// The calling thread's block of `slot`, or null before NewThreadBlock made it.
void* FindThreadBlock(int slot);
// Makes the calling thread's block of `slot`: `bytes` zero-filled, freed without a destructor.
// Throws std::bad_alloc.
void* NewThreadBlock(int slot, size_t bytes);
// Frees the calling thread's blocks as it ends (DllMain, for every thread that ends while the
// module is loaded).
void EndThreadBlocks();
#endif

// Frees every thread's blocks: at the module's unload, when none of its code runs on any thread
// any more. Nothing on POSIX.
void ReleaseEveryThreadBlock();

}  // namespace platform

// The calling thread's T, value-initialised at its first use on the thread; `kTag` tells blocks of
// one type apart.
template <typename T, auto kTag = 0>
T& ThreadBlock() {
    static_assert(std::is_trivially_destructible_v<T>, "a thread's blocks are freed without their destructors");
#if defined(_WIN32)
    static_assert(alignof(T) <= alignof(std::max_align_t), "the C heap aligns the blocks");
    static const int slot = platform::NewThreadSlot();
    if (void* block = platform::FindThreadBlock(slot)) return *static_cast<T*>(block);
    return *new (platform::NewThreadBlock(slot, sizeof(T))) T();
#else
    static thread_local constinit T block{};
    return block;
#endif
}
