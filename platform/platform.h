// The Windows services the modules call, behind one seam. win32/ holds the real Win32 code,
// posix/ a stand-in for each service so the modules build and run on Linux.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

typedef void* ModuleHandle;  // HINSTANCE of the module
typedef void* WindowHandle;  // HWND

// The module instance handle, kept at load (DllMain on Windows).
ModuleHandle ThisModule();
void SetThisModule(ModuleHandle module);

// GetModuleFileNameA semantics: writes at most size - 1 characters and a terminator,
// truncating a longer path; returns the number of characters written.
size_t ModuleFileName(ModuleHandle module, char* buffer, size_t size);

// Page allocator (VirtualAlloc): zero-filled memory, null on failure. Large blocks freed are kept
// for the next request of their size, a few of them, until PageTrim hands them back to the system.
void* PageAlloc(size_t bytes);
// PageAlloc for a caller that writes every byte before it reads one: a kept block is handed out
// as it was left, without the clear.
void* PageAllocUncleared(size_t bytes);
void PageFree(void* block);
void PageTrim();

// The C++ runtime's reserve for exceptions thrown when memory runs out (some 70 KiB of the C heap):
// the runtime linked into a Windows module takes it at load and would leave it behind at every
// unload. Called at the module's unload only, when none of its code runs any more; nothing on
// POSIX, where the runtime is the process's.
void ReleaseRuntimeReserve();

// A hint for a large buffer of the heap that is filled once and read at random: its memory may be
// mapped in large pages, which take a page fault each where small pages take hundreds. Harmless
// on any block; nothing on Windows, whose large pages need a privilege.
void AdviseLargePages(void* block, size_t bytes);

// Pages of the caller's own, for memory that is taken and given back whole (the tracer's arena):
// zeroed, straight from the system and straight back to it, never kept in the page allocator's
// pool; blocks of a large page or more are mapped in large pages where the system can. Null on
// failure. The test hook below fails them too and PageAllocOutstanding counts them.
void* MapPages(size_t bytes);
// A block of MapPages with the size it was asked for; null does nothing.
void UnmapPages(void* block, size_t bytes);

// Test hook: the next `after` allocations succeed, every one after them fails; -1 never fails.
void SetPageAllocFailure(long after);
// Blocks handed out and not yet freed, for leak checks in tests.
long PageAllocOutstanding();

// A bitmap resource selected into a memory device context, read pixel by pixel.
struct CResourceBitmap;
CResourceBitmap* OpenBitmapResource(ModuleHandle module, int id);
// COLORREF of the pixel: red in the low byte, then green, then blue; 0xFFFFFFFF outside the bitmap.
uint32_t BitmapPixel(CResourceBitmap* bitmap, int x, int y);
void CloseBitmapResource(CResourceBitmap* bitmap);
// Bitmaps opened and not yet closed, for leak checks in tests.
long OpenBitmapCount();

// GetDIBits of a bitmap resource as an uncompressed 24-bit bottom-up DIB of the given size
// (rows of ((width * 24 + 31) >> 5) * 4 bytes, blue-green-red) into a page-allocated buffer.
// False when the resource does not load, the size is not positive or the allocation fails.
bool LoadResourceDib24(ModuleHandle module, int id, int width, int height, uint8_t** buffer,
                       int* row_bytes);

// Raw bytes of a resource of the given type (for the property list): null when absent.
const uint8_t* FindRawResource(ModuleHandle module, const char* type, int id, size_t* size);

// A warning box owned by the host's window (a line on the error stream on Linux).
void ShowMessageBox(WindowHandle owner, const char* text, const char* caption);

// The debugger output.
void DebugOutput(const char* text);

// The shell's "open" of a file or address. Returns false when the shell refused.
bool ShellOpen(WindowHandle owner, const char* target);
// What the Linux stand-in was last asked to open (empty on Windows, which really opens it).
const char* LastShellOpenTarget();

// Starts a worker thread that nobody waits for; false when it cannot be started. It keeps the
// module's code in place while it runs: on Windows it holds a reference on the module and drops it
// as it ends (FreeLibraryAndExitThread); on POSIX, which has no such call, the module's unload
// waits for it instead.
bool StartWorker(void (*function)(void*), void* argument);

// A worker thread that its starter waits for. JoinWorker returns once the thread has ended, so no
// code of the module runs on it any more. As a worker above it holds a reference on the module on
// Windows; on POSIX it holds none, and whoever started it must join it by the module's unload
// (the module's static destructors run before dlclose unmaps it).
struct CWorkerThread;
// Null when the thread cannot be started.
CWorkerThread* StartJoinableWorker(void (*function)(void*), void* argument);
// Waits for the thread to end and frees the handle.
void JoinWorker(CWorkerThread* worker);

}  // namespace platform
