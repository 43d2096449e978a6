#include "framework/thread_pool.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

#include "framework/host_interrupt.h"
#include "platform/platform.h"

CThreadPool::CThreadPool(int32_t threads) {
    const int32_t wanted = std::clamp(threads, 1, kMaxPoolThreads) - 1;
    for (int32_t k = 0; k < wanted; ++k) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++workers_;
        }
        platform::CWorkerThread* thread = platform::StartJoinableWorker(&CThreadPool::WorkerMain, this);
        if (thread == nullptr) {
            std::lock_guard<std::mutex> lock(mutex_);
            --workers_;
            break;
        }
        threads_[threadCount_++] = thread;
    }
}

CThreadPool::~CThreadPool() { Stop(); }

void CThreadPool::WorkerMain(void* self) { static_cast<CThreadPool*>(self)->WorkerLoop(); }

void CThreadPool::WorkerLoop() {
    uint64_t seen = 0;
    while (AwaitJob(seen)) TakeTasks();
    std::lock_guard<std::mutex> lock(mutex_);
    --workers_;
    // Notified under the lock: once it is released this worker no longer touches the pool,
    // which Stop's caller may then free.
    finished_.notify_all();
}

bool CThreadPool::AwaitJob(uint64_t& seen) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    seen = generation_;
    return !stopping_;
}

// The tasks are handed out without the pool's lock: a worker that waited for the lock in the
// middle of a job would be woken by the worker that let go of it, and the system tends to put the
// thread it wakes on the waker's processor, however many others stand idle. So a worker waits for
// nothing while tasks are left, and only the caller wakes workers, once a job.
void CThreadPool::TakeTasks() {
    inside_.fetch_add(1);
    if (open_.load()) {
        for (int32_t index = next_.fetch_add(1); index < count_; index = next_.fetch_add(1)) {
            try {
                (*task_)(index);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!failure_) failure_ = std::current_exception();
            }
            if (unfinished_.fetch_sub(1) == 1) {
                // Under the lock, so that the caller cannot miss it between its look and its wait.
                std::lock_guard<std::mutex> lock(mutex_);
                finished_.notify_all();
            }
        }
    }
    inside_.fetch_sub(1);
}

void CThreadPool::Run(int32_t count, const std::function<void(int32_t)>& task,
                      const std::function<void()>* whileWaiting) {
    if (count <= 0) return;
    if (workers_ == 0 || count == 1) {
        for (int32_t i = 0; i < count; ++i) task(i);
        return;
    }
    task_ = &task;
    count_ = count;
    next_.store(0);
    unfinished_.store(count);
    open_.store(true);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
    }
    wake_.notify_all();
    TakeTasks();
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto done = [&] { return unfinished_.load() == 0; };
        if (whileWaiting == nullptr) {
            finished_.wait(lock, done);
        } else {
            while (!finished_.wait_for(lock, kWaitSlice, done)) {
                lock.unlock();
                (*whileWaiting)();
                lock.lock();
            }
        }
    }
    // Closed, the job may change once no worker is left inside it: a worker that comes in later
    // finds it closed before it reads anything of it. One inside has only to see that no task is
    // left.
    open_.store(false);
    while (inside_.load() != 0) std::this_thread::yield();
    if (failure_) {
        std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

void CThreadPool::Stop() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
        finished_.wait(lock, [&] { return workers_ == 0; });
    }
    // A worker that has left the pool still runs to the end of its thread, in the module's code:
    // the module may go only once every thread has ended.
    for (int32_t k = 0; k < threadCount_; ++k) platform::JoinWorker(threads_[k]);
    threadCount_ = 0;
}

bool ParseThreadCount(const char* text, int32_t* count) {
    int32_t value = 0;
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, value);
    if (error != std::errc() || rest != end || value < 1 || value > kMaxPoolThreads) return false;
    *count = value;
    return true;
}

int32_t ConfiguredThreadCount() {
    int32_t count = 0;
    if (const char* text = std::getenv("FX_THREADS"); text != nullptr && ParseThreadCount(text, &count)) return count;
    const unsigned hardware = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int32_t>(hardware == 0 ? 1 : std::min(hardware, 1024u)), 1, kMaxPoolThreads);
}

namespace {

// The module's one pool; created at first use, freed at global set-down or at the module's unload.
CThreadPool* g_modulePool = nullptr;

}  // namespace

CThreadPool& ModuleThreadPool() {
    if (g_modulePool == nullptr) g_modulePool = new CThreadPool(ConfiguredThreadCount());
    return *g_modulePool;
}

void ShutdownModuleThreadPool() {
    delete g_modulePool;
    g_modulePool = nullptr;
}

std::vector<CRowBand> RowBands(int32_t rows, int32_t minBands) {
    if (rows <= 0) return {};
    if (minBands == kBandsOfAskedRows) minBands = (rows - 1) / kRowsPerAskedBand + 1;
    // A few bands per thread even out rows that cost more than others.
    constexpr int32_t kBandsPerThread = 4;
    const int32_t threads = ModuleThreadPool().ThreadCount();
    const int32_t count = std::min(rows, std::max(threads == 1 ? 1 : threads * kBandsPerThread, minBands));
    std::vector<CRowBand> bands(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k)
        bands[static_cast<size_t>(k)] = {static_cast<int32_t>(static_cast<int64_t>(rows) * k / count),
                                         static_cast<int32_t>(static_cast<int64_t>(rows) * (k + 1) / count)};
    return bands;
}

void ForEachRowBand(int32_t rows, const std::function<void(int32_t first, int32_t end)>& band,
                    int32_t minBands) {
    ForEachRowBand(RowBands(rows, minBands), band);
}

void ForEachRowBand(const std::vector<CRowBand>& bands, const std::function<void(int32_t first, int32_t end)>& band) {
    if (bands.empty()) return;
    int32_t rows = 0;
    for (const CRowBand& b : bands) rows += b.end - b.first;
    CHostInterrupt& interrupt = ModuleInterrupt();
    // Between passes too: the host hears of the pass with none of its rows done.
    interrupt.BeginPass(rows);
    if (interrupt.PollNow()) {
        interrupt.EndPass();
        return;
    }
    const std::function<void()> askHost = [&] { interrupt.PollNow(); };
    ModuleThreadPool().Run(
        static_cast<int32_t>(bands.size()),
        [&](int32_t k) {
            if (interrupt.PollNow()) return;
            const CRowBand& b = bands[static_cast<size_t>(k)];
            band(b.first, b.end);
            interrupt.RowsDone(b.end - b.first);
        },
        interrupt.OnHostThread() ? &askHost : nullptr);
    interrupt.EndPass();
}
