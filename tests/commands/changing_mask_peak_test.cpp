// A layer whose alpha changes every frame: the emitter and the rays trace its contour anew each
// frame, and each frame must give back what the one before it took. Eight one-pixel checkerboards
// (alpha alternating pixel by pixel), each with one pixel flipped at a place of its own, rendered as
// one sequence, peak at no more than 1.15 times the first frame rendered alone. Before, the layer
// cache held the last frame's contour through the next frame's trace, the page allocator kept
// contour arrays that no later frame asked for (their sizes a few bytes apart), and the C heap kept
// the holes they left: 1.18 to 1.25 times at this size. Not under the sanitizers, whose heaps hold
// freed memory back on purpose.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/commands/fxhost_run.h"

extern char** environ;

namespace {

constexpr int kWidth = 960, kHeight = 540, kFrames = 8;

class ChangingMaskPeak : public CFxhostRun {
protected:
    // layer_0.pam to layer_7.pam.
    void WriteCheckerboards() const {
        CPicture board;
        board.width = kWidth;
        board.height = kHeight;
        board.rgba.assign(static_cast<size_t>(kWidth) * kHeight * 4, 255);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) AlphaOf(board, x, y) = (x + y) % 2 == 0 ? 0 : 255;
        for (int k = 0; k < kFrames; ++k) {
            CPicture layer = board;
            uint16_t& alpha = AlphaOf(layer, (k * 211 + 97) % kWidth, (k * 131 + 53) % kHeight);
            alpha = static_cast<uint16_t>(255 - alpha);
            ASSERT_EQ(WritePicture(Path("layer_" + std::to_string(k) + ".pam"), layer), "");
        }
    }

    // The peak resident KiB of fxhost rendering the first `frames` of the sequence with the
    // preset on `threads` threads; -1 when it did not end with status 0.
    long PeakKiB(const std::string& module, const std::string& preset, int frames, int threads) {
        std::vector<std::string> args = {FXHOST_PATH,  "render", Module(module), "--input", Path("layer_%d.pam"),
                                         "--output",   Path("out_%d.pam"),      "--preset", preset,
                                         "--frames",   std::to_string(frames)};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The child's thread count, set for it alone.
        const char* const set = std::getenv("FX_THREADS");
        const bool wasSet = set != nullptr;
        const std::string before = wasSet ? set : "";
        setenv("FX_THREADS", std::to_string(threads).c_str(), 1);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (wasSet)
            setenv("FX_THREADS", before.c_str(), 1);
        else
            unsetenv("FX_THREADS");
        if (started != 0) return -1;
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
        return usage.ru_maxrss;
    }

private:
    static uint16_t& AlphaOf(CPicture& picture, int x, int y) {
        return picture.rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4 + 3];
    }
};

TEST_F(ChangingMaskPeak, EachFrameGivesBackWhatTheOneBeforeTook) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' heaps keep freed memory";
#endif
    WriteCheckerboards();
    const std::string presets = std::string(FX_SOURCE_DIR) + "/presets/Kelvane/";
    const struct {
        const char* module;
        std::string preset;
    } looks[] = {{"TervoWaterFall64", presets + "Waterfall/contour_sparks.txt"},
                 {"TervoRays64", presets + "Rays/contour_glow.txt"}};
    for (const auto& look : looks)
        for (int threads : {1, 8}) {
            const long one = PeakKiB(look.module, look.preset, 1, threads);
            const long all = PeakKiB(look.module, look.preset, kFrames, threads);
            ASSERT_GT(one, 0) << look.module << ", " << threads << " thread(s)";
            ASSERT_GT(all, 0) << look.module << ", " << threads << " thread(s)";
            EXPECT_LE(all * 100, one * 115) << look.module << ", " << threads << " thread(s): " << one
                                            << " KiB for one frame, " << all << " KiB for " << kFrames;
        }
}

}  // namespace
