// The module's worker threads. The host calls a module for one command at a time; a command that
// splits its work hands the pieces to the pool and gets control back only when every piece has run,
// so nothing of the module runs on another thread between commands.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/platform.h"

constexpr int32_t kMaxPoolThreads = 64;

class CThreadPool {
public:
    // `threads` counts the calling thread: 1 starts no worker. A worker that cannot start leaves its
    // share to the others and to the caller.
    explicit CThreadPool(int32_t threads);
    ~CThreadPool();
    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;

    // Threads that take part in Run: the workers that started and the caller.
    int32_t ThreadCount() const { return workers_ + 1; }

    // How often a caller that waits for the workers runs its `whileWaiting`.
    static constexpr std::chrono::milliseconds kWaitSlice{2};

    // Runs task(i) once for every i in [0, count) on the workers and the calling thread, and returns
    // when all have run. An exception from a task is passed on to the caller once all have run.
    // Once the caller has no task left to take it runs `whileWaiting` (when given) every wait slice
    // until the workers are done; it must not throw.
    void Run(int32_t count, const std::function<void(int32_t)>& task,
             const std::function<void()>* whileWaiting = nullptr);

    // Tells the workers to leave and waits until each thread has ended; Run then uses the caller
    // alone.
    void Stop();

private:
    static void WorkerMain(void* self);
    void WorkerLoop();
    // Waits for a job later than `seen` and sets `seen` to it; false once the pool stops.
    bool AwaitJob(uint64_t& seen);
    // Runs tasks of the open job until none is left; nothing when the job has closed.
    void TakeTasks();

    std::mutex mutex_;
    std::condition_variable wake_;      // workers: a job or a stop
    std::condition_variable finished_;  // caller: the job done, or workers gone
    // Under mutex_:
    int32_t workers_ = 0;               // started and not yet gone
    bool stopping_ = false;
    uint64_t generation_ = 0;           // counts jobs, so a worker takes part in each once
    std::exception_ptr failure_;        // the first task failure
    // The job: written by Run while it is closed and no worker is inside, read by the threads
    // inside it while it is open.
    const std::function<void(int32_t)>* task_ = nullptr;
    int32_t count_ = 0;
    std::atomic<bool> open_{false};
    std::atomic<int32_t> inside_{0};      // workers in TakeTasks
    std::atomic<int32_t> next_{0};        // next task index to hand out
    std::atomic<int32_t> unfinished_{0};  // tasks not yet run to their end
    // The started threads, joined by Stop (on the caller's thread only).
    platform::CWorkerThread* threads_[kMaxPoolThreads] = {};
    int32_t threadCount_ = 0;
};

// Threads the module's pool uses: FX_THREADS (1 to 64) when it is set to such a number, else the
// processor's hardware threads (at most 64).
int32_t ConfiguredThreadCount();
// The count a value of FX_THREADS names: a whole number from 1 to 64 written in decimal digits
// alone; false for anything else.
bool ParseThreadCount(const char* text, int32_t* count);

// The module's pool, started at first use with ConfiguredThreadCount() threads.
CThreadPool& ModuleThreadPool();
// Stops and frees the module's pool (global set-down, unload); the next use starts a new one.
void ShutdownModuleThreadPool();

// A pass over pixel rows, whose bands cost nothing to split, keeps its bands within this many
// rows, so that it asks the host between them at one thread too.
constexpr int32_t kRowsPerAskedBand = 64;
// minBands of such a pass: as many bands as keep each within kRowsPerAskedBand rows.
constexpr int32_t kBandsOfAskedRows = 0;

// Splits rows [0, rows) into bands of whole rows, one or more per thread and at least `minBands`,
// and runs band(first, end) for each on the module's pool. Rows beyond the thread count give
// one-row bands. Bands run in order of their rows where there is one thread.
// Under a render the host watches (ModuleInterrupt), the host's thread asks the host before each
// band and while it waits for the workers, and once the host has asked to stop no band starts;
// the rows done are the progress shown.
void ForEachRowBand(int32_t rows, const std::function<void(int32_t first, int32_t end)>& band,
                    int32_t minBands = kBandsOfAskedRows);

// Rows [first, end) of a pass.
struct CRowBand {
    int32_t first, end;
};
// The bands ForEachRowBand splits rows [0, rows) into, in order of their rows.
std::vector<CRowBand> RowBands(int32_t rows, int32_t minBands = kBandsOfAskedRows);
// ForEachRowBand over bands the caller has chosen, which cover the pass's rows once each: they are
// handed to the threads in the order given.
void ForEachRowBand(const std::vector<CRowBand>& bands, const std::function<void(int32_t first, int32_t end)>& band);
