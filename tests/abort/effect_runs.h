// Every effect's handlers driven through the entry point in this process, so that the platform's
// counters are this program's own: the looks the renders use, an instance set up over the sample
// layer and its mask, what a render may leave behind, and the frames a host gets that nothing
// stops.
#pragma once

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

using CSets = std::vector<std::pair<std::string, std::string>>;

struct CEffect {
    const char* name;
    CTestHandlers handlers;
    CSets look;   // every render's values
    CSets heavy;  // the cancelled render's, over the look: a frame of seconds or minutes
    bool everySliderAtMaximum;
};

inline CTestHandlers Handlers(FxCommandHandler globalSetup, FxCommandHandler paramsSetup, FxCommandHandler sequenceSetup,
                       FxCommandHandler sequenceSetdown, FxCommandHandler render, FxParamChangedHandler changed) {
    return CTestHandlers{globalSetup, paramsSetup, sequenceSetup, sequenceSetdown, render, changed,
                         NoEvent,     NoEvent,     NoEvent,       nullptr};
}

// The emitters take their path from the layer's mask 1 and build the alpha contour beside it, so a
// render holds a mask path, its suites, the contour's arrays and the maps. Without the mask path
// they trace the contour or map the layer's brightness, which the module keeps from frame to frame.
inline const CEffect kEffects[] = {
    {"emitter",
     Handlers(GlobalSetup, ParamsSetupOf<kEmitterParams>, EmitterSequenceSetup, EmitterSequenceSetdown, EmitterRender,
              EmitterUserChangedParam),
     {{"Path", "1"}, {"Standard path", "Contour alpha channel"}, {"Intensity", "60"}},
     {{"Intensity", "10000"}, {"Maximum number of stars", "30000"}, {"Size", "1000"}},
     false},
    {"rays",
     Handlers(GlobalSetup, ParamsSetupOf<kRaysParams>, ModuleStripSequenceSetup, StripSequenceSetdown, RaysRender,
              RaysUserChangedParam),
     {{"Path", "1"}, {"Standard path", "Contour alpha channel"}},
     {{"Density", "10000"}, {"Size", "1000"}, {"Width", "1000"}},
     false},
    {"emitter on the traced contour",
     Handlers(GlobalSetup, ParamsSetupOf<kEmitterParams>, EmitterSequenceSetup, EmitterSequenceSetdown, EmitterRender,
              EmitterUserChangedParam),
     {{"Standard path", "Contour alpha channel"}, {"Intensity", "60"}},
     {{"Intensity", "10000"}, {"Maximum number of stars", "30000"}, {"Size", "1000"}},
     false},
    {"rays on the brightness map",
     Handlers(GlobalSetup, ParamsSetupOf<kRaysParams>, ModuleStripSequenceSetup, StripSequenceSetdown, RaysRender,
              RaysUserChangedParam),
     {{"Standard path", "Source as raster mask"}},
     {{"Density", "10000"}, {"Size", "1000"}, {"Width", "1000"}},
     false},
    {"flare",
     Handlers(FlareGlobalSetup, ParamsSetupOf<kLensFlareParams>, ModuleStripSequenceSetup, StripSequenceSetdown,
              FlareRender, FlareUserChangedParam),
     {},
     {},
     true},
    {"highlights",
     Handlers(GlobalSetup, ParamsSetupOf<kHighlightParams>, ModuleStripSequenceSetup, StripSequenceSetdown,
              HighlightRender, HighlightUserChangedParam),
     {},
     {{"Highlights density", "100"}, {"Rays of highlights", "1000"}},
     false},
    {"blink",
     Handlers(GlobalSetup, ParamsSetupOf<kBlinkParams>, ModuleStripSequenceSetup, StripSequenceSetdown, BlinkRender,
              BlinkUserChangedParam),
     {},
     {{"Type of blink", "7"}},
     true},
};

inline const char* const kThreadCounts[] = {"1", "4"};

constexpr int kFrames = 3;

inline CPicture Sample() {
    CPicture full;
    EXPECT_EQ(ReadPicture(std::string(FX_SOURCE_DIR) + "/samples/sample_1920x1080.png", full), "");
    return DownsamplePicture(full, 6);  // 320 x 180
}

// A rectangle in the middle of the layer.
inline std::string MaskFile() {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "effect_runs_masks.txt";
    std::ofstream(path) << "path 1\n60 40 60 40 60 40\n260 40 260 40 260 40\n260 140 260 140 260 140\n"
                           "60 140 60 140 60 140\n";
    return path.string();
}

inline void SetValues(CHostSim& host, const CSets& sets) {
    for (const auto& [name, value] : sets) {
        const int k = host.FindParam(name);
        ASSERT_GT(k, 0) << name;
        ASSERT_EQ(SetParamFromText(host.Params()[static_cast<size_t>(k)], value), "") << name;
    }
}

inline void SetEverySliderToItsMaximum(CHostSim& host) {
    for (PF_ParamDef& def : host.Params()) {
        if (def.param_type == PF_Param_SLIDER) def.u.sd.value = def.u.sd.valid_max;
        if (def.param_type == PF_Param_FIX_SLIDER) def.u.fd.value = def.u.fd.valid_max;
    }
}

// Module-level state as at load, so each run starts alike.
inline void ResetModule() { ResetRenderState(); }

struct CCounts {
    long pages, bitmaps, handles, locks, suites, meshPoints;
    bool operator==(const CCounts&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const CCounts& c) {
        return out << c.pages << " pages, " << c.bitmaps << " bitmaps, " << c.handles << " handles, " << c.locks
                   << " locks, " << c.suites << " suites, " << c.meshPoints << " mesh points";
    }
};

inline CCounts Counts(const CHostSim& host) {
    return {platform::PageAllocOutstanding(), platform::OpenBitmapCount(), host.HandlesOutstanding(),
            host.LocksHeld(),  host.SuitesHeld(),         CMyPoint::LiveCount()};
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

    PF_Err Render(A_long time, std::vector<uint8_t>* pixels = nullptr, PF_EntryPointFunc entry = EntryPointFunc) {
        host.in.current_time = time;
        CFrame output;
        MakeFrame(output, picture_.width, picture_.height, deep_);
        const PF_Err err = host.Render(entry, &input_.layer, &output.layer);
        if (pixels != nullptr) *pixels = output.storage;
        return err;
    }

    // The layer the next renders hand the module: a picture of the same size.
    void ChangeLayer(const CPicture& picture) { PictureToFrame(picture, input_, deep_); }

    CHostSim host;

private:
    const CPicture& picture_;
    bool deep_;
    CFrame input_;
};

// The frames of the look at times 0, 1, 2, as a host renders them that never cancels.
inline std::vector<std::vector<uint8_t>> CleanFrames(const CEffect& effect, const char* threads, const CPicture& picture,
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

inline std::string Describe(const CEffect& effect, const char* threads, bool deep, const char* what) {
    return std::string(effect.name) + ", " + threads + " threads, " + (deep ? "16" : "8") + " bits, " + what;
}
