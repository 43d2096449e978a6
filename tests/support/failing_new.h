// The program's operator new and delete, made to fail when a test says so. Include in one source
// file of a test program only: it defines the program's replacement allocation functions.
#pragma once

#include <cstdlib>
#include <new>

// Asked before each allocation; true makes it fail (std::bad_alloc, null for the nothrow forms).
// Null never fails.
inline bool (*g_newFails)() = nullptr;

inline void* FailingNewAllocate(size_t size) {
    if (g_newFails != nullptr && g_newFails()) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* operator new(size_t size) { return FailingNewAllocate(size); }
void* operator new[](size_t size) { return FailingNewAllocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return FailingNewAllocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
