// Linux stand-ins for the Windows services.
#include <dlfcn.h>
#include <pthread.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/address_sanitizer.h"
#include "platform/page_alloc_fault.h"
#include "platform/page_pool.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "platform/thread_block.h"

namespace platform {

namespace {

// Lives inside whichever module or program links this file; its address names that object.
const char g_moduleAnchor = 0;
ModuleHandle g_thisModule = const_cast<char*>(&g_moduleAnchor);
std::atomic<long> g_openBitmaps{0};

}  // namespace

__attribute__((weak)) const CResourceEntry* ModuleResourceTable(size_t* count) {
    *count = 0;
    return nullptr;
}

ModuleHandle ThisModule() { return g_thisModule; }
void SetThisModule(ModuleHandle module) { g_thisModule = module; }

size_t ModuleFileName(ModuleHandle module, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    buffer[0] = '\0';
    Dl_info info{};
    if (module == nullptr || dladdr(module, &info) == 0 || info.dli_fname == nullptr) return 0;
    const size_t length = strnlen(info.dli_fname, size - 1);
    std::memcpy(buffer, info.dli_fname, length);
    buffer[length] = '\0';
    return length;
}

void AdviseLargePages(void* block, size_t bytes) {
    // Only whole large pages inside the block: the advice covers the pages of its range.
    constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kLargePage - 1);
    if (block == nullptr || end <= first) return;
    madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

#if defined(FX_ADDRESS_SANITIZER)
// Under AddressSanitizer the blocks come from the heap, whose bounds the sanitizer guards: an
// overrun of mapped pages would go unseen until it left the last page.
void* PageAlloc(size_t bytes) {
    if (bytes == 0 || bytes > (size_t{1} << 46) || PageAllocMustFail()) return nullptr;
    void* block = std::calloc(bytes, 1);
    if (block != nullptr) PageAllocCounted(1);
    return block;
}

void* PageAllocUncleared(size_t bytes) { return PageAlloc(bytes); }

void PageFree(void* block) {
    if (block == nullptr) return;
    std::free(block);
    PageAllocCounted(-1);
}

void PageTrim() {}
#else
// The page allocator keeps each block's length in front of it for munmap.
constexpr size_t kHeader = 64;

namespace {

void* MapOrTakeBlock(size_t bytes, bool clear) {
    if (bytes == 0 || bytes > (size_t{1} << 46) || PageAllocMustFail()) return nullptr;
    const size_t length = bytes + kHeader;
    void* block = TakePooledBlock(length);
    if (block != nullptr) {
        // A kept block is cleared, as a fresh mapping is.
        if (clear) std::memset(static_cast<char*>(block) + kHeader, 0, bytes);
    } else {
        const size_t mapped = PooledBlockSize(length);
        block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) return nullptr;
        *static_cast<size_t*>(block) = mapped;
    }
    PageAllocCounted(1);
    return static_cast<char*>(block) + kHeader;
}

}  // namespace

void* PageAlloc(size_t bytes) { return MapOrTakeBlock(bytes, true); }

void* PageAllocUncleared(size_t bytes) { return MapOrTakeBlock(bytes, false); }

void PageFree(void* block) {
    if (block == nullptr) return;
    char* start = static_cast<char*>(block) - kHeader;
    const size_t length = *reinterpret_cast<size_t*>(start);
    if (!PoolBlock(start, length)) munmap(start, length);
    PageAllocCounted(-1);
}

void PageTrim() {
    DrainPagePool([](void* block, size_t length) { munmap(block, length); });
}
#endif

struct CResourceBitmap {
    int width;
    int height;
    uint8_t* rgb;
};

namespace {

const CResourceEntry* FindResource(ModuleHandle module, const char* type, int id) {
    if (module == nullptr) return nullptr;
    size_t count = 0;
    const CResourceEntry* table = ModuleResourceTable(&count);
    for (size_t i = 0; i < count; ++i)
        if (table[i].id == id && std::strcmp(table[i].type, type) == 0) return &table[i];
    return nullptr;
}

}  // namespace

CResourceBitmap* OpenBitmapResource(ModuleHandle module, int id) {
    const CResourceEntry* entry = FindResource(module, "BITMAP", id);
    if (entry == nullptr) return nullptr;
    auto* bitmap = new (std::nothrow) CResourceBitmap{};
    if (bitmap == nullptr) return nullptr;
    if (!DecodeBitmapFile(entry->data, entry->size, &bitmap->width, &bitmap->height, &bitmap->rgb)) {
        delete bitmap;
        return nullptr;
    }
    ++g_openBitmaps;
    return bitmap;
}

uint32_t BitmapPixel(CResourceBitmap* bitmap, int x, int y) {
    if (bitmap == nullptr || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) return 0xFFFFFFFFu;
    const uint8_t* p = bitmap->rgb + (static_cast<size_t>(y) * bitmap->width + x) * 3;
    return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
}

void CloseBitmapResource(CResourceBitmap* bitmap) {
    if (bitmap == nullptr) return;
    std::free(bitmap->rgb);
    delete bitmap;
    --g_openBitmaps;
}

long OpenBitmapCount() { return g_openBitmaps.load(); }

bool LoadResourceDib24(ModuleHandle module, int id, int width, int height, uint8_t** buffer, int* row_bytes) {
    *buffer = nullptr;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    CResourceBitmap* bitmap = OpenBitmapResource(module, id);
    if (bitmap == nullptr) return false;
    const int rowBytes = ((width * 24 + 31) >> 5) * 4;
    auto* rows = static_cast<uint8_t*>(PageAlloc(static_cast<size_t>(rowBytes) * height));
    if (rows != nullptr) {
        // Bottom row first, as GetDIBits gives a bottom-up DIB.
        for (int y = 0; y < height && y < bitmap->height; ++y) {
            uint8_t* dst = rows + static_cast<size_t>(height - 1 - y) * rowBytes;
            for (int x = 0; x < width && x < bitmap->width; ++x) {
                const uint8_t* p = bitmap->rgb + (static_cast<size_t>(y) * bitmap->width + x) * 3;
                dst[x * 3 + 0] = p[2];
                dst[x * 3 + 1] = p[1];
                dst[x * 3 + 2] = p[0];
            }
        }
        *buffer = rows;
        *row_bytes = rowBytes;
    }
    CloseBitmapResource(bitmap);
    return rows != nullptr;
}

const uint8_t* FindRawResource(ModuleHandle module, const char* type, int id, size_t* size) {
    const CResourceEntry* entry = FindResource(module, type, id);
    if (entry == nullptr) return nullptr;
    *size = entry->size;
    return entry->data;
}

void ShowMessageBox(WindowHandle, const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

void DebugOutput(const char* text) { std::fprintf(stderr, "%s\n", text); }

// The threads' blocks are the C library's thread-local objects.
void ReleaseEveryThreadBlock() {}

void ReleaseRuntimeReserve() {}

namespace {
char g_lastShellOpen[1024];
}  // namespace

// No browser is started here: the request is kept and written to the error stream.
bool ShellOpen(WindowHandle, const char* target) {
    std::snprintf(g_lastShellOpen, sizeof g_lastShellOpen, "%s", target);
    std::fprintf(stderr, "open: %s\n", target);
    return true;
}

const char* LastShellOpenTarget() { return g_lastShellOpen; }

// POSIX has no FreeLibraryAndExitThread: a thread that dropped a reference on the module would
// return into the module's code, which the drop may just have unmapped. So no worker holds one
// here; instead the module's unload waits for its workers, since dlclose (and the process's end)
// runs the module's static destructors before the module goes.
struct CWorkerThread {
    void (*function)(void*);
    void* argument;
    pthread_t thread{};
    std::atomic<bool> ended{false};
};

namespace {

void* RunWorker(void* data) {
    auto* worker = static_cast<CWorkerThread*>(data);
    worker->function(worker->argument);
    worker->ended = true;
    return nullptr;
}

// Null when the thread cannot be started.
CWorkerThread* StartThread(void (*function)(void*), void* argument) {
    auto* worker = new (std::nothrow) CWorkerThread{function, argument};
    if (worker == nullptr) return nullptr;
    if (pthread_create(&worker->thread, nullptr, RunWorker, worker) != 0) {
        delete worker;
        return nullptr;
    }
    return worker;
}

void Join(CWorkerThread* worker) {
    pthread_join(worker->thread, nullptr);
    delete worker;
}

// The workers started without a joiner: those that have ended are joined when the next one starts,
// the rest at the module's unload.
class CDetachedWorkers {
public:
    ~CDetachedWorkers() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (CWorkerThread* worker : workers_) Join(worker);
        workers_.clear();
    }
    bool Start(void (*function)(void*), void* argument) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(workers_, [](CWorkerThread* worker) {
            if (!worker->ended) return false;
            Join(worker);
            return true;
        });
        CWorkerThread* worker = StartThread(function, argument);
        if (worker == nullptr) return false;
        workers_.push_back(worker);
        return true;
    }

private:
    std::mutex mutex_;
    std::vector<CWorkerThread*> workers_;
} g_detachedWorkers;

}  // namespace

bool StartWorker(void (*function)(void*), void* argument) { return g_detachedWorkers.Start(function, argument); }

CWorkerThread* StartJoinableWorker(void (*function)(void*), void* argument) { return StartThread(function, argument); }

void JoinWorker(CWorkerThread* worker) {
    if (worker != nullptr) Join(worker);
}

}  // namespace platform
