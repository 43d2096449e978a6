// The Windows services, through Win32.
#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cstring>
#include <new>

#include "platform/page_alloc_fault.h"
#include "platform/page_pool.h"
#include "platform/platform.h"
#include "platform/thread_block.h"

namespace {
// Set by DllMain as the module loads or by SetThisModule; it stays null in a program, where
// ThisModule falls back to the program's own image.
HINSTANCE g_moduleInstance = nullptr;
// Bitmaps opened by OpenBitmapResource and not yet closed by CloseBitmapResource, read by
// OpenBitmapCount.
std::atomic<long> g_openBitmaps{0};
}  // namespace

// Only two reasons act: process attach records the instance, and thread detach frees the ending
// thread's blocks. The result is always TRUE, so the load never fails here.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_moduleInstance = instance;
    if (reason == DLL_THREAD_DETACH) platform::EndThreadBlocks();
    return TRUE;
}

// libstdc++'s release of its emergency pool for exceptions, made for leak checkers; its headers do
// not declare it.
namespace __gnu_cxx {
void __freeres() noexcept;
}

namespace platform {

ModuleHandle ThisModule() {
    // A program (the tests) has no DllMain call: its own image is the module.
    return g_moduleInstance != nullptr ? g_moduleInstance : GetModuleHandleA(nullptr);
}
void SetThisModule(ModuleHandle module) { g_moduleInstance = static_cast<HINSTANCE>(module); }

size_t ModuleFileName(ModuleHandle module, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    buffer[0] = '\0';
    const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(module), buffer, static_cast<DWORD>(size));
    // A full buffer is cut short: with size 8 and a 20-character path, the call returns 8,
    // buffer[7] becomes the terminator and 7 is returned. A failed call returns 0 and leaves the
    // empty string.
    if (length >= size) buffer[size - 1] = '\0';
    return length < size ? length : size - 1;
}

namespace {

// A block's measure in the pool: its committed pages, as VirtualQuery reports them.
size_t CommittedBytes(size_t bytes) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    // Rounded up to whole pages: with 4096-byte pages, 5000 bytes measure 8192.
    return (bytes + page - 1) / page * page;
}

}  // namespace

// No large-page advice on Windows.
void AdviseLargePages(void*, size_t) {}

// Frees libstdc++'s emergency exception pool.
void ReleaseRuntimeReserve() { __gnu_cxx::__freeres(); }

namespace {

void* CommitOrTakeBlock(size_t bytes, bool clear) {
    if (bytes == 0 || PageAllocMustFail()) return nullptr;
    const size_t committed = CommittedBytes(bytes);
    // Blocks under kPooledBlockMin never come from the pool. A pooled block is looked up by its
    // committed size, the same measure PageFree gets back from VirtualQuery.
    void* block = committed >= kPooledBlockMin ? TakePooledBlock(committed) : nullptr;
    if (block != nullptr) {
        if (clear) std::memset(block, 0, bytes);  // a kept block is cleared, as fresh pages are
    } else {
        // Freshly committed pages arrive zero-filled, so the clear flag only matters for a kept
        // block.
        block = VirtualAlloc(nullptr, PooledBlockSize(committed), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    // Only a block actually handed out is counted.
    if (block != nullptr) PageAllocCounted(1);
    return block;
}

}  // namespace

void* PageAlloc(size_t bytes) { return CommitOrTakeBlock(bytes, true); }

void* PageAllocUncleared(size_t bytes) { return CommitOrTakeBlock(bytes, false); }

void PageFree(void* block) {
    if (block == nullptr) return;
    MEMORY_BASIC_INFORMATION region{};
    const bool measured = VirtualQuery(block, &region, sizeof region) != 0;
    // A block whose region cannot be measured, or that the pool does not keep, is released whole;
    // the count drops either way.
    if (!measured || !PoolBlock(block, region.RegionSize)) VirtualFree(block, 0, MEM_RELEASE);
    PageAllocCounted(-1);
}

void PageTrim() {
    // MEM_RELEASE with size 0 releases the whole reservation, so the pool's length is not needed.
    DrainPagePool([](void* block, size_t) { VirtualFree(block, 0, MEM_RELEASE); });
}

struct CResourceBitmap {
    HBITMAP bitmap;
    HDC dc;
    HGDIOBJ previous;
};

CResourceBitmap* OpenBitmapResource(ModuleHandle module, int id) {
    HBITMAP bitmap = LoadBitmapA(static_cast<HINSTANCE>(module), MAKEINTRESOURCEA(id));
    if (bitmap == nullptr) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    // If the DC or the record cannot be made, what was made so far is destroyed.
    auto* opened = dc != nullptr ? new (std::nothrow) CResourceBitmap{bitmap, dc, nullptr} : nullptr;
    if (opened == nullptr) {
        if (dc != nullptr) DeleteDC(dc);
        DeleteObject(bitmap);
        return nullptr;
    }
    // Selecting the bitmap into the memory DC lets GetPixel read it; the previous object is kept
    // so that Close can put it back before the DC and bitmap are deleted.
    opened->previous = SelectObject(dc, bitmap);
    ++g_openBitmaps;
    return opened;
}

uint32_t BitmapPixel(CResourceBitmap* bitmap, int x, int y) {
    if (bitmap == nullptr) return CLR_INVALID;
    // A COLORREF: red in the low byte, then green, then blue.
    return GetPixel(bitmap->dc, x, y);
}

void CloseBitmapResource(CResourceBitmap* bitmap) {
    if (bitmap == nullptr) return;
    SelectObject(bitmap->dc, bitmap->previous);
    DeleteDC(bitmap->dc);
    DeleteObject(bitmap->bitmap);
    delete bitmap;
    --g_openBitmaps;
}

long OpenBitmapCount() { return g_openBitmaps.load(); }

bool LoadResourceDib24(ModuleHandle module, int id, int width, int height, uint8_t** buffer, int* row_bytes) {
    *buffer = nullptr;
    // The limits keep the row stride and the block size within range: at most 49152 bytes per row.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    HBITMAP bitmap = LoadBitmapA(static_cast<HINSTANCE>(module), MAKEINTRESOURCEA(id));
    if (bitmap == nullptr) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Rows are padded to 4 bytes: width 5 needs 15 bytes, ((120 + 31) >> 5) * 4 gives 16.
    const int rowBytes = ((width * 24 + 31) >> 5) * 4;
    auto* rows = static_cast<uint8_t*>(PageAlloc(static_cast<size_t>(rowBytes) * height));
    if (rows != nullptr) {
        HDC dc = GetDC(nullptr);
        // A positive biHeight asks for a bottom-up DIB, blue first in each pixel.
        GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), rows, &info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
        *buffer = rows;
        *row_bytes = rowBytes;
    }
    // The bitmap goes either way; the caller owns the rows, which came from PageAlloc.
    DeleteObject(bitmap);
    return rows != nullptr;
}

const uint8_t* FindRawResource(ModuleHandle module, const char* type, int id, size_t* size) {
    // Bitmaps are of the system's own resource type, the property list of a named one.
    LPCSTR resourceType = std::strcmp(type, "BITMAP") == 0 ? MAKEINTRESOURCEA(2) : type;
    HRSRC found = FindResourceA(static_cast<HMODULE>(module), MAKEINTRESOURCEA(id), resourceType);
    if (found == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(static_cast<HMODULE>(module), found);
    if (loaded == nullptr) return nullptr;
    *size = SizeofResource(static_cast<HMODULE>(module), found);
    // A locked resource stays valid while the module is loaded and needs no unlock.
    return static_cast<const uint8_t*>(LockResource(loaded));
}

void ShowMessageBox(WindowHandle owner, const char* text, const char* caption) {
    MessageBoxA(static_cast<HWND>(owner), text, caption, MB_OK | MB_ICONWARNING);
}

// Nothing is kept on Windows, so this is always empty.
const char* LastShellOpenTarget() { return ""; }

void DebugOutput(const char* text) { OutputDebugStringA(text); }

bool ShellOpen(WindowHandle owner, const char* target) {
    const HINSTANCE result = ShellExecuteA(static_cast<HWND>(owner), "open", target, nullptr, nullptr, SW_SHOW);
    // ShellExecuteA reports success with a value above 32.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

namespace {
struct CWorker {
    void (*function)(void*);
    void* argument;
    HMODULE pinned;
};
// The worker holds a reference on the module, so the host can unload it while the shell runs.
DWORD WINAPI RunWorker(LPVOID data) {
    // The record is copied and freed before the function runs, because FreeLibraryAndExitThread
    // does not return and nothing could free it afterwards.
    CWorker worker = *static_cast<CWorker*>(data);
    delete static_cast<CWorker*>(data);
    worker.function(worker.argument);
    // Dropping the reference and ending the thread in one call means the thread never returns into
    // code the drop may unmap; an unpinned worker simply returns.
    if (worker.pinned != nullptr) FreeLibraryAndExitThread(worker.pinned, 0);
    return 0;
}
}  // namespace

namespace {
// A pinned worker thread; null when it cannot be started.
HANDLE StartPinnedThread(void (*function)(void*), void* argument) {
    auto* worker = new (std::nothrow) CWorker{function, argument, nullptr};
    if (worker == nullptr) return nullptr;
    // Takes a reference on the module holding RunWorker; on failure pinned stays null and the
    // worker runs unpinned.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&RunWorker), &worker->pinned);
    HANDLE thread = CreateThread(nullptr, 0, RunWorker, worker, 0, nullptr);
    if (thread == nullptr) {
        // The thread never started, so its reference is given back here.
        if (worker->pinned != nullptr) FreeLibrary(worker->pinned);
        delete worker;
    }
    return thread;
}
}  // namespace

bool StartWorker(void (*function)(void*), void* argument) {
    HANDLE thread = StartPinnedThread(function, argument);
    if (thread == nullptr) return false;
    // The handle is closed at once: nobody waits for this thread.
    CloseHandle(thread);
    return true;
}

struct CWorkerThread {
    HANDLE thread;
};

CWorkerThread* StartJoinableWorker(void (*function)(void*), void* argument) {
    auto* worker = new (std::nothrow) CWorkerThread{nullptr};
    if (worker == nullptr) return nullptr;
    worker->thread = StartPinnedThread(function, argument);
    if (worker->thread == nullptr) {
        delete worker;
        return nullptr;
    }
    return worker;
}

void JoinWorker(CWorkerThread* worker) {
    if (worker == nullptr) return;
    // Waits for the thread's end, including its release of the module reference, before the handle
    // and record go.
    WaitForSingleObject(worker->thread, INFINITE);
    CloseHandle(worker->thread);
    delete worker;
}

}  // namespace platform
