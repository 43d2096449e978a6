// A render the host cancels ends with the host's interrupt code and leaves nothing behind: no page
// or bitmap of the platform, no handle or suite of the host, and the renders after it are what they
// would have been had it never run. Every effect's handlers run in this process (so the platform's
// counters are this program's own) through the entry point, at one thread and at several.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "effects/blink/blink_render.h"
#include "effects/blink/blink_params.h"
#include "effects/emitter/emitter_params.h"
#include "effects/emitter/emitter_render.h"
#include "effects/flare/lens_flare_module.h"
#include "effects/flare/lens_flare_params.h"
#include "effects/flare/lens_flare_render.h"
#include "effects/highlights/highlight_params.h"
#include "effects/highlights/highlight_render.h"
#include "framework/single_strip.h"
#include "effects/rays/rays_params.h"
#include "effects/rays/rays_render.h"
#include "framework/strip_sequence.h"
#include "framework/entry.h"
#include "geometry/emitter_path.h"
#include "geometry/mesh_point.h"
#include "platform/platform.h"
#include "render/renderer.h"
#include "tests/support/test_module.h"
#include "tools/fxhost/downsample.h"
#include "tools/fxhost/host_sim.h"
#include "tools/fxhost/image_io.h"
#include "tools/fxhost/instance_setup.h"

namespace {

using CSets = std::vector<std::pair<std::string, std::string>>;

struct CEffect {
    const char* name;
    CTestHandlers handlers;
    CSets look;   // every render's values
    CSets heavy;  // the cancelled render's, over the look: a frame of seconds or minutes
    bool everySliderAtMaximum;
};

CTestHandlers Handlers(FxCommandHandler globalSetup, FxCommandHandler paramsSetup, FxCommandHandler sequenceSetup,
                       FxCommandHandler sequenceSetdown, FxCommandHandler render, FxParamChangedHandler changed) {
    return CTestHandlers{globalSetup, paramsSetup, sequenceSetup, sequenceSetdown, render, changed,
                         NoEvent,     NoEvent,     NoEvent,       nullptr};
}

// The emitters take their path from the layer's mask 1 and build the alpha contour beside it, so a
// render holds a mask path, its suites, the contour's arrays and the maps.
const CEffect kEffects[] = {
    {"emitter",
     Handlers(GlobalSetup, EmitterParamsSetup, EmitterSequenceSetup, EmitterSequenceSetdown, EmitterRender,
              EmitterUserChangedParam),
     {{"Path", "1"}, {"Standard path", "Contour alpha channel"}, {"Intensity", "60"}},
     {{"Intensity", "10000"}, {"Maximum number of stars", "30000"}, {"Size", "1000"}},
     false},
    {"rays",
     Handlers(GlobalSetup, RaysParamsSetup, RaysSequenceSetup, StripSequenceSetdown, RaysRender, RaysUserChangedParam),
     {{"Path", "1"}, {"Standard path", "Contour alpha channel"}},
     {{"Density", "10000"}, {"Size", "1000"}, {"Width", "1000"}},
     false},
    {"flare",
     Handlers(FlareGlobalSetup, FlareParamsSetup, FlareSequenceSetup, StripSequenceSetdown, FlareRender,
              FlareUserChangedParam),
     {},
     {},
     true},
    {"highlights",
     Handlers(GlobalSetup, HighlightParamsSetup, SingleStripSequenceSetup, StripSequenceSetdown, HighlightRender,
              HighlightUserChangedParam),
     {},
     {{"Highlights density", "100"}, {"Rays of highlights", "1000"}},
     false},
    {"blink",
     Handlers(GlobalSetup, BlinkParamsSetup, SingleStripSequenceSetup, StripSequenceSetdown, BlinkRender,
              BlinkUserChangedParam),
     {},
     {{"Type of blink", "7"}},
     true},
};

const char* const kThreadCounts[] = {"1", "4"};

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

constexpr int kFrames = 3;

CPicture Sample() {
    CPicture full;
    EXPECT_EQ(ReadPicture(std::string(FX_SOURCE_DIR) + "/samples/sample_1920x1080.png", full), "");
    return DownsamplePicture(full, 6);  // 320 x 180
}

// A rectangle in the middle of the layer.
std::string MaskFile() {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "cancel_test_masks.txt";
    std::ofstream(path) << "path 1\n60 40 60 40 60 40\n260 40 260 40 260 40\n260 140 260 140 260 140\n"
                           "60 140 60 140 60 140\n";
    return path.string();
}

void SetValues(CHostSim& host, const CSets& sets) {
    for (const auto& [name, value] : sets) {
        const int k = host.FindParam(name);
        ASSERT_GT(k, 0) << name;
        ASSERT_EQ(SetParamFromText(host.Params()[static_cast<size_t>(k)], value), "") << name;
    }
}

void SetEverySliderToItsMaximum(CHostSim& host) {
    for (PF_ParamDef& def : host.Params()) {
        if (def.param_type == PF_Param_SLIDER) def.u.sd.value = def.u.sd.valid_max;
        if (def.param_type == PF_Param_FIX_SLIDER) def.u.fd.value = def.u.fd.valid_max;
    }
}

// Module-level state as at load, so each run starts alike.
void ResetModule() { ResetRenderState(); }

struct CCounts {
    long pages, bitmaps, handles, suites, meshPoints;
    bool operator==(const CCounts&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const CCounts& c) {
        return out << c.pages << " pages, " << c.bitmaps << " bitmaps, " << c.handles << " handles, " << c.suites
                   << " suites, " << c.meshPoints << " mesh points";
    }
};

CCounts Counts(const CHostSim& host) {
    return {platform::PageAllocOutstanding(), platform::OpenBitmapCount(), host.HandlesOutstanding(),
            host.SuitesHeld(), CMyPoint::LiveCount()};
}

class CRun {
public:
    CRun(const CEffect& effect, const char* threads, const CPicture& picture, bool deep)
        : picture_(picture), deep_(deep) {
        setenv("FX_THREADS", threads, 1);
        ResetModule();
        g_testHandlers = effect.handlers;
        CInstanceSettings settings;
        settings.mask = MaskFile();
        settings.sets = effect.look;
        EXPECT_EQ(SetUpInstance(host, EntryPointFunc, settings, picture.width, picture.height), "");
        PictureToFrame(picture, input_, deep);
    }
    ~CRun() {
        EXPECT_EQ(TearDownInstance(host, EntryPointFunc), "");
        ResetTestHandlers();
        ResetModule();
        unsetenv("FX_THREADS");
    }

    PF_Err Render(A_long time, std::vector<uint8_t>* pixels = nullptr) {
        host.in.current_time = time;
        CFrame output;
        MakeFrame(output, picture_.width, picture_.height, deep_);
        const PF_Err err = host.Render(EntryPointFunc, &input_.layer, &output.layer);
        if (pixels != nullptr) *pixels = output.storage;
        return err;
    }

    CHostSim host;

private:
    const CPicture& picture_;
    bool deep_;
    CFrame input_;
};

// The frames of the look at times 0, 1, 2, as a host renders them that never cancels.
std::vector<std::vector<uint8_t>> CleanFrames(const CEffect& effect, const char* threads, const CPicture& picture,
                                              bool deep, bool callbacks) {
    CRun run(effect, threads, picture, deep);
    if (!callbacks) {
        run.host.in.inter.abort = nullptr;
        run.host.in.inter.progress = nullptr;
    }
    std::vector<std::vector<uint8_t>> frames(kFrames);
    for (int t = 0; t < kFrames; ++t) EXPECT_EQ(run.Render(t, &frames[static_cast<size_t>(t)]), PF_Err_NONE);
    return frames;
}

std::string Describe(const CEffect& effect, const char* threads, bool deep, const char* what) {
    return std::string(effect.name) + ", " + threads + " threads, " + (deep ? "16" : "8") + " bits, " + what;
}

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
// code, the trace leaves nothing behind, and the frames after it are as if it had not run.
TEST(Cancel, ACancelWhileTheLayersContourIsTracedLeavesNothingBehind) {
    const CPicture picture = CheckerboardLayer();
    const CCancel cancels[] = {
        {"at the second question", false, 2, true, true, -1},
        {"a few milliseconds in", false, -1, true, true, 5},
    };
    for (const CEffect& effect : kContourEffects)
        for (const char* threads : kThreadCounts) {
            const std::vector<std::vector<uint8_t>> clean = CleanFrames(effect, threads, picture, false, true);
            for (const CCancel& cancel : cancels) {
                const std::string what = Describe(effect, threads, false, cancel.name);
                CRun run(effect, threads, picture, false);
                ASSERT_EQ(run.Render(0), PF_Err_NONE) << what;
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

}  // namespace
