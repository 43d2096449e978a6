// A render in which memory runs out answers PF_Err_OUT_OF_MEMORY and leaves nothing behind, as a
// cancelled one does: the record, the carried render state and the random sequence as before it,
// nothing locked or held, and the renders after it what they would have been had it never run.
// This program's operator new fails the request a test names, counted while the module renders
// (not while the host's callbacks run: a host answers a shortage in its own way, not by throwing).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "tests/abort/effect_runs.h"
#include "tests/support/failing_new.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_requests{0};
std::atomic<long> g_failingRequest{0};  // counted from 1; 0 fails none
thread_local bool t_inHost = false;

bool CountedRequestFails() {
    return g_counting.load(std::memory_order_relaxed) && !t_inHost &&
           g_requests.fetch_add(1) + 1 == g_failingRequest.load();
}

// The host's callbacks that allocate, run with the module's requests not counted.
class CInHost {
public:
    CInHost() : was_(t_inHost) { t_inHost = true; }
    ~CInHost() { t_inHost = was_; }

private:
    bool was_;
};

void* (*g_hostLock)(PF_Handle) = nullptr;
SPErr (*g_hostAcquireSuite)(const char*, int32_t, const void**) = nullptr;

void* LockInHost(PF_Handle handle) {
    const CInHost host;
    return g_hostLock(handle);
}

SPErr AcquireSuiteInHost(const char* name, int32_t version, const void** suite) {
    const CInHost host;
    return g_hostAcquireSuite(name, version, suite);
}

PF_Err CountingEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                     PF_LayerDef* output, void* extra) {
    g_counting = true;
    const PF_Err err = EntryPointFunc(cmd, in_data, out_data, params, output, extra);
    g_counting = false;
    return err;
}

// Renders at time `time` with the `failing`-th request of operator new failing (0: none); the
// requests the render made.
long RenderFailing(CRun& run, A_long time, long failing, PF_Err* err) {
    g_newFails = CountedRequestFails;
    g_hostLock = run.host.in.utils->host_lock_handle;
    run.host.in.utils->host_lock_handle = LockInHost;
    g_hostAcquireSuite = run.host.in.pica_basicP->AcquireSuite;
    run.host.in.pica_basicP->AcquireSuite = AcquireSuiteInHost;
    g_requests = 0;
    g_failingRequest = failing;
    *err = run.Render(time, nullptr, CountingEntry);
    g_failingRequest = 0;
    run.host.in.utils->host_lock_handle = g_hostLock;
    run.host.in.pica_basicP->AcquireSuite = g_hostAcquireSuite;
    return g_requests.load();
}

// The first few requests, the last, and others spread between.
std::set<long> FailingRequests(long requests) {
    std::set<long> picked;
    for (long n = 1; n <= std::min(requests, 6L); ++n) picked.insert(n);
    for (long k = 1; k < 12; ++k) picked.insert(std::max(1L, requests * k / 12));
    picked.insert(std::max(1L, requests));
    return picked;
}

TEST(OutOfMemory, ARenderThatRunsOutOfMemoryIsUndoneAndAnswersOutOfMemory) {
    const CPicture picture = Sample();
    for (const CEffect& effect : kEffects)
        for (const char* threads : kThreadCounts) {
            const std::vector<std::vector<uint8_t>> clean = CleanFrames(effect, threads, picture, false, true);
            long requests = 0;
            {
                CRun run(effect, threads, picture, false);
                ASSERT_EQ(run.Render(0), PF_Err_NONE);
                PF_Err err = PF_Err_NONE;
                requests = RenderFailing(run, 1, 0, &err);
                ASSERT_EQ(err, PF_Err_NONE);
            }
            int outOfMemory = 0;
            for (const long failing : FailingRequests(requests)) {
                const std::string what = Describe(effect, threads, false, "") + "request " + std::to_string(failing) +
                                         " of " + std::to_string(requests);
                CRun run(effect, threads, picture, false);
                ASSERT_EQ(run.Render(0), PF_Err_NONE) << what;
                const CCounts before = Counts(run.host);
                PF_Err err = PF_Err_NONE;
                RenderFailing(run, 1, failing, &err);
                EXPECT_EQ(Counts(run.host), before) << what;
                if (err == PF_Err_NONE) {
                    // The one request that failed had a way round it; what follows still renders.
                    EXPECT_EQ(run.Render(2), PF_Err_NONE) << what;
                    continue;
                }
                ASSERT_EQ(err, PF_Err_OUT_OF_MEMORY) << what;
                ++outOfMemory;
                std::vector<uint8_t> frame;
                for (int t = 1; t < kFrames; ++t) {
                    ASSERT_EQ(run.Render(t, &frame), PF_Err_NONE) << what;
                    EXPECT_TRUE(frame == clean[static_cast<size_t>(t)]) << what << ", frame " << t;
                }
            }
            EXPECT_GT(outOfMemory, 0) << Describe(effect, threads, false, "");
        }
}

// The page allocator failing from some request of a render on: each effect takes the way round
// its text gives (no map, no contour, the old particle array kept), and nothing is left behind.
TEST(OutOfMemory, PagesThatCannotBeHadLeaveNothingBehind) {
    const CPicture picture = Sample();
    for (const CEffect& effect : kEffects)
        for (const char* threads : kThreadCounts)
            for (long granted = 0; granted < 6; ++granted) {
                const std::string what = Describe(effect, threads, false, "") + std::to_string(granted) + " pages";
                CRun run(effect, threads, picture, false);
                ASSERT_EQ(run.Render(0), PF_Err_NONE) << what;
                const CCounts before = Counts(run.host);
                platform::SetPageAllocFailure(granted);
                const PF_Err err = run.Render(1);
                platform::SetPageAllocFailure(-1);
                EXPECT_TRUE(err == PF_Err_NONE || err == PF_Err_OUT_OF_MEMORY) << what << ": " << err;
                EXPECT_EQ(Counts(run.host), before) << what;
                for (int t = 1; t < kFrames; ++t) EXPECT_EQ(run.Render(t), PF_Err_NONE) << what;
            }
}

}  // namespace
