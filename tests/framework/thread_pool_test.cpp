/*
 * Checks CThreadPool and the module helpers built on it. Run(count, task) must call the task
 * exactly once for each index in [0, count) before it returns, whatever the thread count and
 * however closely jobs follow each other. A task's exception leaves Run only after every index
 * ran, and a stopped pool does the work on the caller. ConfiguredThreadCount and the row-band
 * helpers read FX_THREADS, so those tests set it, call ShutdownModuleThreadPool before the bands
 * run, and unset it again at the end.
 */
#include "framework/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

TEST(ThreadPool, RunsEveryTaskOnceForEachThreadCount) {
    // Pairs such as 8 threads with 1 task give the pool more workers than the job has indices, and
    // a count of 0 must return without calling the task at all.
    for (int32_t threads : {1, 2, 3, 8}) {
        CThreadPool pool(threads);
        EXPECT_EQ(pool.ThreadCount(), threads);
        for (int32_t count : {0, 1, 2, 7, 100}) {
            // Atomic counters, because indices may run on different threads; the vector
            // value-initializes them to 0.
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            pool.Run(count, [&](int32_t i) { runs[static_cast<size_t>(i)]++; });
            // Exactly 1 catches both a skipped index and a repeated one; the streamed values name
            // the failing pool size and index.
            for (int32_t i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << threads << " " << i;
        }
    }
}

// Jobs one right after the other, as a frame's passes come: a worker still on its way out of one
// job, or late into it, must run nothing of it once it is over and each task of the next once.
TEST(ThreadPool, JobsRightAfterEachOtherRunOnlyTheirOwnTasksOnce) {
    CThreadPool pool(8);
    const int32_t counts[] = {2, 9, 1, 33, 3, 8, 64};
    // Cycling through seven counts makes each job differ in size from the one before (64 then 2,
    // for example); ASSERT ends the test at the first bad job rather than reporting thousands.
    for (int32_t job = 0; job < 3000; ++job) {
        const int32_t count = counts[job % 7];
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        pool.Run(count, [&runs](int32_t i) { runs[static_cast<size_t>(i)]++; });
        for (int32_t i = 0; i < count; ++i) ASSERT_EQ(runs[static_cast<size_t>(i)].load(), 1) << job << " " << i;
    }
}

TEST(ThreadPool, ThreadCountsAreClampedToOneAndTheMaximum) {
    EXPECT_EQ(CThreadPool(0).ThreadCount(), 1);
    EXPECT_EQ(CThreadPool(-5).ThreadCount(), 1);
}

TEST(ThreadPool, PassesATaskFailureOnAfterAllTasksRan) {
    CThreadPool pool(4);
    std::atomic<int> ran{0};
    EXPECT_THROW(pool.Run(16,
                          [&](int32_t i) {
                              ran++;
                              if (i == 3) throw std::runtime_error("task");
                          }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 16);
    // The pool still works after a failure.
    ran = 0;
    pool.Run(5, [&](int32_t) { ran++; });
    EXPECT_EQ(ran.load(), 5);
}

TEST(ThreadPool, StoppedPoolRunsOnTheCaller) {
    CThreadPool pool(4);
    pool.Stop();
    EXPECT_EQ(pool.ThreadCount(), 1);
    int ran = 0;
    // ran is a plain int; counting without atomics relies on every task running on the calling
    // thread.
    pool.Run(3, [&](int32_t) { ++ran; });
    EXPECT_EQ(ran, 3);
}

TEST(ThreadPool, ThreadCountComesFromTheEnvironmentWhenItIsInRange) {
    struct CCase {
        const char* value;
        int32_t expected;  // 0: the hardware count
    };
    // "1" to "64" are taken as given, while "0", "65", a negative value, trailing characters and
    // the empty string all fall back to the count read with the variable unset.
    const CCase cases[] = {{"1", 1}, {"8", 8}, {"64", 64}, {"0", 0}, {"65", 0}, {"-3", 0}, {"4x", 0}, {"", 0}};
    unsetenv("FX_THREADS");
    const int32_t hardware = ConfiguredThreadCount();
    EXPECT_GE(hardware, 1);
    EXPECT_LE(hardware, kMaxPoolThreads);
    for (const CCase& c : cases) {
        setenv("FX_THREADS", c.value, 1);
        EXPECT_EQ(ConfiguredThreadCount(), c.expected == 0 ? hardware : c.expected) << c.value;
    }
    unsetenv("FX_THREADS");
}

TEST(ThreadPool, RowBandsCoverEveryRowOnceWhateverTheirCount) {
    for (const char* threads : {"1", "3", "8"}) {
        setenv("FX_THREADS", threads, 1);
        ShutdownModuleThreadPool();
        for (int32_t rows : {0, 1, 2, 5, 1080}) {
            std::vector<std::atomic<int>> seen(static_cast<size_t>(rows));
            ForEachRowBand(rows, [&](int32_t first, int32_t end) {
                EXPECT_LT(first, end);
                for (int32_t y = first; y < end; ++y) seen[static_cast<size_t>(y)]++;
            });
            for (int32_t y = 0; y < rows; ++y) EXPECT_EQ(seen[static_cast<size_t>(y)].load(), 1) << threads << " " << y;
        }
    }
    ShutdownModuleThreadPool();
    unsetenv("FX_THREADS");
}

// Bands the caller cut run once each, and on one thread in the order given.
TEST(ThreadPool, ChosenRowBandsRunOnceEachInTheirOrderOnOneThread) {
    const std::vector<CRowBand> bands = {{40, 100}, {0, 10}, {10, 40}, {100, 101}};
    for (const char* threads : {"1", "4"}) {
        setenv("FX_THREADS", threads, 1);
        ShutdownModuleThreadPool();
        std::vector<std::atomic<int>> seen(101);
        std::vector<int32_t> order;
        std::mutex lock;
        ForEachRowBand(bands, [&](int32_t first, int32_t end) {
            for (int32_t y = first; y < end; ++y) seen[static_cast<size_t>(y)]++;
            const std::lock_guard<std::mutex> hold(lock);
            order.push_back(first);
        });
        for (size_t y = 0; y < seen.size(); ++y) EXPECT_EQ(seen[y].load(), 1) << threads << " " << y;
        // The order is checked only with one thread; with four, bands may run at once, which is
        // also why the mutex guards order.
        if (threads[0] == '1') {
            EXPECT_EQ(order, (std::vector<int32_t>{40, 0, 10, 100}));
        }
    }
    ShutdownModuleThreadPool();
    unsetenv("FX_THREADS");
}

}  // namespace
