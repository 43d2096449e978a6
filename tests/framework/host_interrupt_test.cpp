// The host's say over a render: the host is asked on its own thread only, at the first poll and
// then now and then; any answer but none stops the render, passes on the pool stop starting bands,
// and a host without callbacks is never asked.
#include "framework/host_interrupt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "framework/thread_pool.h"
#include "tests/support/fake_interrupt_host.h"

namespace {

TEST(HostInterrupt, TheFirstPollAsksTheHostAndSmallWorkWaitsForItsWeight) {
    CFakeInterruptHost host;
    CHostInterrupt interrupt;
    const CHostWatch watch(interrupt, &host.in);
    EXPECT_TRUE(interrupt.OnHostThread());
    EXPECT_FALSE(interrupt.Poll());
    EXPECT_EQ(host.aborts, 1);
    // Fewer primitives than a look's weight do not even read the clock.
    for (int32_t i = 1; i < CHostInterrupt::kWeightPerLook; ++i) EXPECT_FALSE(interrupt.Poll());
    EXPECT_EQ(host.aborts, 1);
    // No pass runs: no progress to report.
    EXPECT_EQ(host.progresses, 0);
}

TEST(HostInterrupt, TheHostsAnswerStopsTheRenderAndIsNotAskedAgain) {
    CFakeInterruptHost host;
    host.cancelAt = 1;
    CHostInterrupt interrupt;
    {
        const CHostWatch watch(interrupt, &host.in);
        EXPECT_TRUE(interrupt.PollNow());
        EXPECT_TRUE(interrupt.Stopping());
        EXPECT_EQ(interrupt.Answer(), PF_Interrupt_CANCEL);
        for (int i = 0; i < 1000; ++i) EXPECT_TRUE(interrupt.PollNow());
        EXPECT_EQ(host.aborts, 1);
    }
    // The end of the watch ends the stop: the next render starts afresh.
    EXPECT_FALSE(interrupt.Stopping());
    EXPECT_FALSE(interrupt.OnHostThread());
}

TEST(HostInterrupt, ProgressReportsThePassAndItsAnswerStopsToo) {
    CFakeInterruptHost host;
    host.in.inter.abort = nullptr;
    host.progressAnswer = PF_Interrupt_CANCEL;
    CHostInterrupt interrupt;
    const CHostWatch watch(interrupt, &host.in);
    interrupt.BeginPass(90);
    interrupt.RowsDone(30);
    EXPECT_TRUE(interrupt.PollNow());
    EXPECT_EQ(host.progresses, 1);
    EXPECT_EQ(host.current, 30);
    EXPECT_EQ(host.total, 90);
}

TEST(HostInterrupt, AHostWithoutCallbacksOrAnotherThreadIsNeverAsked) {
    CFakeInterruptHost host;
    CHostInterrupt interrupt;
    {
        PF_InData bare{};
        const CHostWatch watch(interrupt, &bare);
        EXPECT_FALSE(interrupt.OnHostThread());
        EXPECT_FALSE(interrupt.PollNow());
    }
    {
        const CHostWatch watch(interrupt, nullptr);
        EXPECT_FALSE(interrupt.PollNow());
    }
    const CHostWatch watch(interrupt, &host.in);
    std::thread([&] {
        EXPECT_FALSE(interrupt.OnHostThread());
        EXPECT_FALSE(interrupt.PollNow());
    }).join();
    EXPECT_EQ(host.aborts, 0);
}

// A pool's caller runs `whileWaiting` once it has no task left and a worker still runs one.
TEST(HostInterrupt, ThePoolsCallerRunsWhileWaitingUntilTheWorkersAreDone) {
    CThreadPool pool(2);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> asked{false};
    std::atomic<int> offThread{0};
    const std::function<void()> whileWaiting = [&] {
        if (std::this_thread::get_id() != caller) ++offThread;
        asked = true;
    };
    std::atomic<int> workerTasks{0};
    pool.Run(
        2,
        [&](int32_t) {
            if (std::this_thread::get_id() == caller) return;
            ++workerTasks;
            while (!asked) std::this_thread::yield();
        },
        &whileWaiting);
    EXPECT_EQ(offThread.load(), 0);
    // A worker that took a task could only finish once the caller had run whileWaiting.
    EXPECT_TRUE(workerTasks.load() == 0 || asked.load());
}

// Row bands on four threads, each band slow enough that the host is asked during the pass: the
// host is asked on its thread alone, and once it cancels no band starts.
TEST(HostInterrupt, BandsAskTheHostOnItsThreadAndStopStartingOnceItCancels) {
    setenv("FX_THREADS", "4", 1);
    ShutdownModuleThreadPool();
    CFakeInterruptHost host;
    host.cancelAt = 3;
    CHostInterrupt& interrupt = ModuleInterrupt();
    std::atomic<int> rows{0};
    {
        const CHostWatch watch(interrupt, &host.in);
        ForEachRowBand(400, [&](int32_t first, int32_t end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            rows += end - first;
        });
        EXPECT_TRUE(interrupt.Stopping());
    }
    EXPECT_EQ(host.aborts, 3);
    EXPECT_EQ(host.offThread.load(), 0);
    EXPECT_LT(rows.load(), 400);
    EXPECT_GE(host.progresses, 1);
    EXPECT_EQ(host.total, 400);
    // Unwatched, every band runs.
    rows = 0;
    ForEachRowBand(400, [&](int32_t first, int32_t end) { rows += end - first; });
    EXPECT_EQ(rows.load(), 400);
    ShutdownModuleThreadPool();
    unsetenv("FX_THREADS");
}

// At one thread a pass of pixel rows runs in bands of at most kRowsPerAskedBand rows and asks the
// host between them, so that a tall frame stops within a band.
TEST(HostInterrupt, APassAtOneThreadAsksTheHostBetweenBandsOfAFewRows) {
    setenv("FX_THREADS", "1", 1);
    ShutdownModuleThreadPool();
    CFakeInterruptHost host;
    host.cancelAt = 3;
    host.answerTime = std::chrono::milliseconds(5);
    int32_t rows = 0, widest = 0;
    {
        const CHostWatch watch(ModuleInterrupt(), &host.in);
        ForEachRowBand(10 * kRowsPerAskedBand, [&](int32_t first, int32_t end) {
            rows += end - first;
            widest = std::max(widest, end - first);
        });
    }
    // Asked before the pass, then before each band: the third answer stops the second band.
    EXPECT_EQ(host.aborts, 3);
    EXPECT_EQ(rows, kRowsPerAskedBand);
    EXPECT_EQ(widest, kRowsPerAskedBand);
    ShutdownModuleThreadPool();
    unsetenv("FX_THREADS");
}

TEST(HostInterrupt, AHostThatCancelsBeforeThePassRunsNoBand) {
    CFakeInterruptHost host;
    host.cancelAt = 1;
    CHostInterrupt& interrupt = ModuleInterrupt();
    const CHostWatch watch(interrupt, &host.in);
    int bands = 0;
    ForEachRowBand(100, [&](int32_t, int32_t) { ++bands; });
    EXPECT_EQ(bands, 0);
    EXPECT_EQ(host.aborts, 1);
}

}  // namespace
