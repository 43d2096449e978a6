// The host's say over a long render: its abort callback, asked now and then while a render runs,
// and its progress callback. The host's callbacks are called on the thread that called the
// module only; the workers see the host's answer through a flag they read between pieces of work.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "host/pf_api.h"

// Thrown on the host's thread, at a point where the render holds nothing that unwinding would
// lose, once the host has asked to stop; the render command catches it and answers the host's
// interrupt code.
struct CRenderInterrupted {};

class CHostInterrupt {
public:
    // Weight after which the watching thread reads the clock: a few hundred small primitives, or
    // one that covers as many rows.
    static constexpr int32_t kWeightPerLook = 256;
    // How often the host is asked at most.
    static constexpr std::chrono::milliseconds kPollPeriod{4};

    // Watches a render from the calling thread, the host's; the first poll asks the host. Null
    // callbacks never stop and show no progress.
    void Watch(const PF_InData* in_data);
    // Ends the watch: nothing is asked any more and nothing is stopping.
    void Unwatch();

    // Whether the render is to stop. Any thread; a relaxed read.
    bool Stopping() const { return stopping_.load(std::memory_order_relaxed); }
    // What the host answered when it asked to stop (PF_Interrupt_CANCEL from a host that follows
    // the interface); the host's thread, once Stopping().
    PF_Err Answer() const { return answer_; }
    bool OnHostThread() const { return std::this_thread::get_id() == host_; }
    // On the host's thread: counts `weight` toward the next look at the clock and asks the host
    // when a poll period has passed since it was last asked. On any other thread, or with no
    // watch, it only reads the flag. Returns Stopping().
    bool Poll(int32_t weight = 1) {
        if (!OnHostThread()) return Stopping();
        credit_ -= weight;
        return credit_ > 0 ? Stopping() : Look();
    }
    // The same, with a look at the clock now.
    bool PollNow() { return Poll(kWeightPerLook); }

    // A pass over the rows of the frame, for the progress shown to the user: rows done of rows.
    void BeginPass(int32_t rows);
    void RowsDone(int32_t rows) { rowsDone_.fetch_add(rows, std::memory_order_relaxed); }
    void EndPass() { rowsTotal_ = 0; }

private:
    bool Look();
    bool AskHost();

    // Apart on cache lines of their own: what every thread reads at every primitive, what every
    // thread counts at every band, and what the host's thread writes at every primitive, so that
    // no thread's reads wait for another's writes.
    static constexpr size_t kCacheLine = 64;

    alignas(kCacheLine) std::atomic<bool> stopping_{false};
    // Written on the host's thread while no worker runs; read by the workers only through
    // OnHostThread, after the pool has handed them work.
    std::thread::id host_{};
    alignas(kCacheLine) std::atomic<int32_t> rowsDone_{0};
    // The host's thread only.
    alignas(kCacheLine) PF_Err (*abort_)(PF_ProgPtr) = nullptr;
    PF_Err (*progress_)(PF_ProgPtr, A_long, A_long) = nullptr;
    PF_ProgPtr effectRef_ = nullptr;
    PF_Err answer_ = PF_Err_NONE;
    int32_t credit_ = 0;
    int32_t rowsTotal_ = 0;
    std::chrono::steady_clock::time_point nextAsk_{};
};

// The module's watch; the host calls a module for one command at a time.
CHostInterrupt& ModuleInterrupt();

// Watches a render for as long as it lives, whatever way the render ends.
class CHostWatch {
public:
    CHostWatch(CHostInterrupt& interrupt, const PF_InData* in_data) : interrupt_(interrupt) { interrupt_.Watch(in_data); }
    ~CHostWatch() { interrupt_.Unwatch(); }
    CHostWatch(const CHostWatch&) = delete;
    CHostWatch& operator=(const CHostWatch&) = delete;

private:
    CHostInterrupt& interrupt_;
};
