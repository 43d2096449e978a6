// A render the host cancels ends with the host's interrupt code and leaves nothing behind: no page
// or bitmap of the platform, no handle or suite of the host, and the renders after it are what they
// would have been had it never run. Every effect's handlers run in this process (so the platform's
// counters are this program's own) through the entry point, at one thread and at several.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/abort/effect_runs.h"
#include "tools/fxhost/mask_paths.h"

namespace {

// How the host cancels the render between the first and the second frame.
struct CCancel {
    const char* name;
    bool heavy;          // the cancelled render has the heavy values
    long atAbortCall;    // abort answers the cancel from this call on; -1 never
    bool abortCallback;  // the host has an abort callback
    bool progressCallback;
    long afterMs;        // both answer the cancel once this much of the render has passed; -1 never
};

const CCancel kCancels[] = {
    {"at the first poll", false, 1, true, true, -1},
    {"in the middle of a heavy frame", true, 8, true, true, -1},
    {"through progress alone", true, -1, false, true, 0},
};

TEST(Cancel, ACancelledRenderAnswersTheInterruptAndLeavesNothingBehind) {
    const CPicture picture = Sample();
    for (const CEffect& effect : kEffects)
        for (const char* threads : kThreadCounts)
            for (bool deep : {false, true}) {
                const std::vector<std::vector<uint8_t>> clean = CleanFrames(effect, threads, picture, deep, true);
                for (const CCancel& cancel : kCancels) {
                    const std::string what = Describe(effect, threads, deep, cancel.name);
                    CRun run(effect, threads, picture, deep);
                    std::vector<uint8_t> frame;
                    ASSERT_EQ(run.Render(0, &frame), PF_Err_NONE) << what;
                    EXPECT_TRUE(frame == clean[0]) << what;

                    const std::vector<PF_ParamDef> values = run.host.Params();
                    if (cancel.heavy) {
                        SetValues(run.host, effect.heavy);
                        if (effect.everySliderAtMaximum) SetEverySliderToItsMaximum(run.host);
                    }
                    PF_InteractCallbacks& inter = run.host.in.inter;
                    const PF_InteractCallbacks callbacks = inter;
                    if (!cancel.abortCallback) inter.abort = nullptr;
                    if (!cancel.progressCallback) inter.progress = nullptr;
                    run.host.cancel = {cancel.afterMs, cancel.atAbortCall};
                    const CCounts before = Counts(run.host);
                    EXPECT_EQ(run.Render(1), PF_Interrupt_CANCEL) << what;
                    EXPECT_EQ(Counts(run.host), before) << what;
                    EXPECT_EQ(run.host.SuitesHeld(), 0) << what;
                    EXPECT_EQ(run.host.CallbacksOffThread(), 0) << what;
                    // Once told, the module asks no more.
                    const long asked = cancel.abortCallback ? run.host.AbortCalls() : run.host.ProgressCalls();
                    EXPECT_EQ(asked, cancel.abortCallback ? cancel.atAbortCall : 1) << what;

                    inter = callbacks;
                    run.host.cancel = {};
                    run.host.Params() = values;
                    for (int t = 1; t < kFrames; ++t) {
                        ASSERT_EQ(run.Render(t, &frame), PF_Err_NONE) << what;
                        EXPECT_TRUE(frame == clean[static_cast<size_t>(t)]) << what << ", frame " << t;
                    }
                }
            }
}

// A layer whose alpha is a checkerboard of single pixels: its contour runs through every pixel
// corner, and the emitters' contour look spends most of a frame tracing it.
CPicture CheckerboardLayer() {
    CPicture picture = Sample();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.rgba[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4 + 3] =
                (x + y) % 2 == 0 ? 0 : static_cast<uint16_t>(picture.bits == 8 ? 255 : 65535);
    return picture;
}

// The emitters of kEffects emitting from the layer's own contour, without a mask path.
CEffect ContourLook(const CEffect& effect, CSets look) {
    CEffect contour = effect;
    contour.look = std::move(look);
    contour.heavy = {};
    return contour;
}

const CEffect kContourEffects[] = {
    ContourLook(kEffects[0], {{"Standard path", "Contour alpha channel"}, {"Intensity", "60"}}),
    ContourLook(kEffects[1], {{"Standard path", "Contour alpha channel"}}),
};

// The host's second question comes while the layer is traced (the first comes as the frame is set
// up), and so does a cancel a few milliseconds into the render: the render ends with the host's
// code, the trace leaves nothing behind, and the frames after it are as if it had not run. The
// first frame has the plain sample as its layer and the checkerboard comes with the second, so
// that the second frame traces its layer rather than take the contour kept from the first.
TEST(Cancel, ACancelWhileTheLayersContourIsTracedLeavesNothingBehind) {
    const CPicture first = Sample();
    const CPicture picture = CheckerboardLayer();
    const CCancel cancels[] = {
        {"at the second question", false, 2, true, true, -1},
        {"a few milliseconds in", false, -1, true, true, 5},
    };
    for (const CEffect& effect : kContourEffects)
        for (const char* threads : kThreadCounts) {
            std::vector<std::vector<uint8_t>> clean(kFrames);
            {
                CRun run(effect, threads, first, false);
                for (int t = 0; t < kFrames; ++t) {
                    if (t == 1) run.ChangeLayer(picture);
                    EXPECT_EQ(run.Render(t, &clean[static_cast<size_t>(t)]), PF_Err_NONE);
                }
            }
            for (const CCancel& cancel : cancels) {
                const std::string what = Describe(effect, threads, false, cancel.name);
                CRun run(effect, threads, first, false);
                ASSERT_EQ(run.Render(0), PF_Err_NONE) << what;
                run.ChangeLayer(picture);
                run.host.cancel = {cancel.afterMs, cancel.atAbortCall};
                const CCounts before = Counts(run.host);
                EXPECT_EQ(run.Render(1), PF_Interrupt_CANCEL) << what;
                EXPECT_EQ(Counts(run.host), before) << what;
                EXPECT_EQ(run.host.CallbacksOffThread(), 0) << what;
                if (cancel.atAbortCall > 0) {
                    EXPECT_EQ(run.host.AbortCalls(), cancel.atAbortCall) << what;
                }
                run.host.cancel = {};
                std::vector<uint8_t> frame;
                for (int t = 1; t < kFrames; ++t) {
                    ASSERT_EQ(run.Render(t, &frame), PF_Err_NONE) << what;
                    EXPECT_TRUE(frame == clean[static_cast<size_t>(t)]) << what << ", frame " << t;
                }
            }
        }
}

// A host without callbacks is never asked and gets the same pictures; one with them, never
// cancelling, sees the progress of each pass, rows done of the frame's rows.
TEST(Cancel, AHostThatNeverCancelsGetsTheSamePictures) {
    const CPicture picture = Sample();
    for (const CEffect& effect : kEffects)
        for (const char* threads : kThreadCounts) {
            const std::string what = Describe(effect, threads, false, "never cancelled");
            EXPECT_TRUE(CleanFrames(effect, threads, picture, false, false) ==
                        CleanFrames(effect, threads, picture, false, true))
                << what;
            CRun run(effect, threads, picture, false);
            EXPECT_EQ(run.Render(0), PF_Err_NONE) << what;
            EXPECT_GE(run.host.AbortCalls(), 1) << what;
            EXPECT_GE(run.host.ProgressCalls(), 1) << what;
            EXPECT_EQ(run.host.LastProgressTotal(), picture.height) << what;
            EXPECT_GE(run.host.LastProgress(), 0) << what;
            EXPECT_LE(run.host.LastProgress(), picture.height) << what;
            EXPECT_EQ(run.host.CallbacksOffThread(), 0) << what;
        }
}

// The host's path data suite, counting the vertices the module reads.
struct CCountingPathData {
    static inline long vertexCalls = 0;
    static PF_Err VertexInfo(PF_ProgPtr ref, PF_PathOutlinePtr path, A_long which, PF_PathVertex* vertex) {
        ++vertexCalls;
        return MaskPathDataSuite()->PF_PathVertexInfo(ref, path, which, vertex);
    }
    static inline const PF_PathDataSuite1 kSuite = [] {
        PF_PathDataSuite1 suite = *MaskPathDataSuite();
        suite.PF_PathVertexInfo = VertexInfo;
        return suite;
    }();
};

// A mask of a hundred thousand vertices takes a while to read from the host: a host that cancels
// at its first abort call sees the emitters stop reading it, and nothing is left behind.
TEST(Cancel, ALongMaskPathIsLeftOnceTheHostCancels) {
    constexpr long kVertices = 100000;
    CMaskPath mask{1, false, false, {}};
    for (long i = 0; i < kVertices; ++i) {
        const double x = 60 + 200.0 * static_cast<double>(i) / kVertices, y = 40 + static_cast<double>(i % 2) * 100;
        mask.vertices.push_back(PF_PathVertex{x, y, x, y, x, y});
    }
    const CPicture picture = Sample();
    for (const CEffect* effect : {&kEffects[0], &kEffects[1]}) {
        CRun run(*effect, "1", picture, false);
        ASSERT_EQ(run.Render(0), PF_Err_NONE) << effect->name;  // what the instance keeps is in place
        SetMaskPaths({mask});
        run.host.AddSuite(kPFPathDataSuite, kPFPathDataSuiteVersion1, &CCountingPathData::kSuite);
        run.host.cancel = {-1, 1};
        CCountingPathData::vertexCalls = 0;
        const CCounts before = Counts(run.host);
        EXPECT_EQ(run.Render(1), PF_Interrupt_CANCEL) << effect->name;
        EXPECT_LT(CCountingPathData::vertexCalls, kVertices / 100) << effect->name;
        EXPECT_EQ(run.host.AbortCalls(), 1) << effect->name;
        EXPECT_EQ(Counts(run.host), before) << effect->name;
        EXPECT_EQ(MaskPathsCheckedOut(), 0) << effect->name;
    }
}

}  // namespace
