// A render's drawing under the host's watch: a cancel ends it with the host's answer and leaves the
// state that carries to the next render, the random generator and the list as they were before
// it; a drawing the host lets run keeps what it changed. The host hears from the calling thread
// only, while the list is drawn in bands on the workers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/host_interrupt.h"
#include "framework/random.h"
#include "framework/thread_pool.h"
#include "render/radial.h"
#include "render/renderer.h"
#include "tests/render/test_frame.h"
#include "tests/support/fake_interrupt_host.h"

namespace {

// Changes carried fields and draws from the generator, then draws a disk.
void ChangeAndDraw(CGlintRenderer& r) {
    CGlintRenderState& s = r.state;
    s.paint.SetHueShift(90.0f);
    s.paint.SetBlend(EBlend::kAdd);
    s.paint.SetOpacity(0.25f);
    s.paint.SetSpectralScale(7.0f);
    s.shape.shadePhase = 3.0f;
    Random();
    Random();
    DrawGlowDisk(r, 10.0f, 10.0f, 12.0f, 200, 100, 50, 1.0f, EModulation{}, EGlowProfile::kSpectral);
    r.Flush();
}

struct CCarried {
    float hueShift;
    EBlend blendMode;
    float opacity, spectralScale, shadePhase;
    uint32_t random;
    bool operator==(const CCarried&) const = default;
};

CCarried Carried(const CGlintRenderState& s) {
    return {s.paint.hueShift, s.paint.blend, s.paint.opacity, s.paint.spectralScale, s.shape.shadePhase, RandomState()};
}

TEST(Interruptible, ACancelPutsBackWhatCarriesAndAnswersTheHostsCode) {
    CTestFrame frame(24, 20, false);
    CGlintRenderer& r = frame.Renderer();
    SeedRandom(77);
    const CCarried before = Carried(r.state);
    float map = 0.0f;
    CFakeInterruptHost host;
    host.cancelAt = 1;
    const PF_Err err = r.RunInterruptible(&host.in, [&] {
        r.state.frame.sourceMap = &map;  // handed to the caller, who frees it
        ChangeAndDraw(r);
    });
    EXPECT_EQ(err, PF_Interrupt_CANCEL);
    EXPECT_TRUE(Carried(r.state) == before);
    EXPECT_EQ(r.state.frame.sourceMap, &map);
    EXPECT_TRUE(r.list.Records().empty());
    EXPECT_FALSE(ModuleInterrupt().Stopping());
}

TEST(Interruptible, ADrawingTheHostLetsRunKeepsWhatItChanged) {
    for (bool callbacks : {true, false}) {
        CTestFrame frame(24, 20, false);
        CGlintRenderer& r = frame.Renderer();
        SeedRandom(77);
        CFakeInterruptHost host;
        if (!callbacks) host.in.inter = PF_InteractCallbacks{};
        EXPECT_EQ(r.RunInterruptible(&host.in, [&] { ChangeAndDraw(r); }), PF_Err_NONE);
        EXPECT_EQ(r.state.paint.hueShift, 90.0f);
        EXPECT_EQ(r.state.paint.blend, EBlend::kAdd);
        EXPECT_NE(RandomState(), 77u);
        EXPECT_GT(frame.Out(10, 10, 0), 0);
        EXPECT_EQ(host.aborts > 0, callbacks);
    }
}

// Many primitives in bands on four threads; the host cancels at its third call.
TEST(Interruptible, TheHostIsAskedOnTheCallingThreadWhileTheWorkersDraw) {
    setenv("FX_THREADS", "4", 1);
    ShutdownModuleThreadPool();
    CTestFrame frame(200, 160, true);
    CGlintRenderer& r = frame.Renderer();
    CFakeInterruptHost host;
    host.cancelAt = 3;
    int recorded = 0;
    const PF_Err err = r.RunInterruptible(&host.in, [&] {
        for (int k = 0; k < 2000000; ++k, ++recorded)
            DrawGlowDisk(r, static_cast<float>(k % 200), static_cast<float>((k / 200) % 160), 150.0f, 200, 100, 50,
                         0.5f, EModulation{}, EGlowProfile::kSpectral);
        r.Flush();
    });
    EXPECT_EQ(err, PF_Interrupt_CANCEL);
    EXPECT_EQ(host.aborts, 3);
    EXPECT_EQ(host.offThread.load(), 0);
    EXPECT_LT(recorded, 2000000);
    ShutdownModuleThreadPool();
    unsetenv("FX_THREADS");
}

}  // namespace
