// Every built module renders at the ends of the host's time range: a time divided by a time step
// must not leave 32 bits (the most negative time over a step of -1 traps on x86).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/support/module_session.h"
#include "tools/fxhost/image_io.h"

namespace {

struct CHostTime {
    A_long time, step;
};

const CHostTime kExtremeTimes[] = {
    {INT_MIN, -1},      {INT_MAX, 1},       {INT_MIN, 1},       {INT_MAX, -1},      {INT_MIN, INT_MIN},
    {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {0, INT_MIN},       {INT_MIN, 0},       {INT_MAX, INT_MAX},
};

class ExtremeTimesTest : public CModuleSession, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { Open(GetParam(), 24, 16); }

    // The 8-bit output of a render at this host time over a grey layer.
    std::vector<uint8_t> RenderAt(CHostTime t) {
        CFrame input, output;
        MakeFrame(input, 24, 16, false);
        MakeFrame(output, 24, 16, false);
        for (size_t i = 0; i < input.storage.size(); ++i) input.storage[i] = i % 4 == 0 ? 255 : 96;
        host.in.current_time = t.time;
        host.in.time_step = t.step;
        host.in.local_time_step = t.step;
        EXPECT_EQ(host.Render(entry, &input.layer, &output.layer), PF_Err_NONE) << t.time << " / " << t.step;
        return output.storage;
    }
};

TEST_P(ExtremeTimesTest, RendersAtTheEndsOfTheTimeRange) {
    for (const CHostTime& t : kExtremeTimes) RenderAt(t);
}

INSTANTIATE_TEST_SUITE_P(Modules, ExtremeTimesTest,
                         ::testing::Values("TervoWaterFall64.AEX", "TervoRays64.AEX", "TervoLensFlare64.AEX",
                                           "TervoHiLight64.AEX", "TervoVirur64.AEX"));

// The rays and the highlights animate by the time in whole steps, as a float: -2147483648 / -1
// and 2147483647 / 1 both become 2147483648.0f, so the two frames are the same picture.
class WholeStepTimesTest : public ExtremeTimesTest {};

TEST_P(WholeStepTimesTest, TheMostNegativeTimeOverMinusOneIsTheLastWholeStep) {
    EXPECT_EQ(RenderAt({INT_MIN, -1}), RenderAt({INT_MAX, 1}));
}

INSTANTIATE_TEST_SUITE_P(Modules, WholeStepTimesTest, ::testing::Values("TervoRays64.AEX", "TervoHiLight64.AEX"));

}  // namespace
