// fxhost render --fail-lock N: the N-th lock of a handle answers null. The particle emitter's
// set-up (the first lock) then fails with -108; a render whose lock fails draws no particles and
// the next one goes on; a refused set-down still frees what the record owned (the sanitizer build's
// LeakSanitizer fails the run of a module that leaks it).
#include <string>
#include <vector>

#include "tests/commands/fxhost_run.h"

namespace {

class FailLock : public CFxhostRun {};

bool Transparent(const std::vector<uint8_t>& raw) {
    for (size_t i = 0; i < raw.size(); i += 4)
        if (raw[i] != 0) return false;
    return true;
}

TEST_F(FailLock, TheEmitterAnswersARefusedLockWithoutTouchingTheRecord) {
    const std::string layer = WriteLayer("layer.pam", 64, 48);
    auto render = [&](const char* failLock) {
        return Run({"render", Module("TervoWaterFall64"), "--input", layer, "--output", Path("out%d.pam"), "--raw",
                    Path("frame%d.raw"), "--frames", "3", "--set", "Standard path=Whole field", "--set",
                    "Intensity=40", "--set", "Mix with original=Replace", "--fail-lock", failLock});
    };
    // Locks: the set-up, the three renders, the set-down.
    EXPECT_EQ(render("1"), 1);
    EXPECT_NE(errors.find("sequence set-up failed with -108"), std::string::npos) << errors;

    EXPECT_EQ(render("2"), 0) << errors;
    EXPECT_TRUE(Transparent(ReadRaw("frame0.raw", 64, 48)));
    EXPECT_FALSE(Transparent(ReadRaw("frame1.raw", 64, 48)));
    EXPECT_EQ(errors, "");

    EXPECT_EQ(render("0"), 0) << errors;
    EXPECT_FALSE(Transparent(ReadRaw("frame0.raw", 64, 48)));

    // The last lock is the set-down's: the host disposes of the handle, nothing is left behind.
    EXPECT_EQ(render("5"), 0) << errors;
    EXPECT_EQ(errors, "");

    EXPECT_EQ(Run({"render", Module("TervoWaterFall64"), "--input", layer, "--output", Path("out.pam"),
                   "--fail-lock", "-1"}),
              1);
    EXPECT_NE(errors.find("--fail-lock"), std::string::npos) << errors;
}

}  // namespace
