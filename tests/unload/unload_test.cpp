// A host may unload a module without global set-down and then end its process. Each built module
// is loaded, set up, rendered from and unloaded so, once and thirty times over, with one thread
// and with a pool of four; the process (the probe) must end with status 0 every time. A host that
// goes on after such unloads (a render worker recycling its plug-ins) must get back what the
// module held: the process stays the same size from cycle to cycle.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// "exit N" or "signal N", as the probe's process ended; what it printed goes to *printed.
std::string RunProbe(const std::string& module, int cycles, int threads, const std::vector<std::string>& layer = {},
                     std::string* printed = nullptr) {
    std::vector<std::string> env = {"FX_THREADS=" + std::to_string(threads)};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("FX_THREADS=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = std::string(FX_PLUGIN_DIR) + "/" + module;
    std::string count = std::to_string(cycles);
    std::string probe = UNLOAD_PROBE_PATH;
    std::vector<std::string> args = {probe, path, count};
    args.insert(args.end(), layer.begin(), layer.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = ::testing::TempDir() + "unload_probe_" + std::to_string(getpid()) + ".txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return "not started";
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return "lost";
    if (printed != nullptr) {
        std::ostringstream text;
        text << std::ifstream(out).rdbuf();
        *printed = text.str();
    }
    std::remove(out.c_str());
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

TEST(UnloadWithoutSetdown, EveryModuleEndsTheProcessCleanly) {
    for (const char* module :
         {"TervoWaterFall64.AEX", "TervoRays64.AEX", "TervoLensFlare64.AEX", "TervoHiLight64.AEX", "TervoVirur64.AEX"})
        for (int cycles : {1, 30})
            for (int threads : {1, 4})
                EXPECT_EQ(RunProbe(module, cycles, threads), "exit 0")
                    << module << ", " << cycles << " cycle(s), " << threads << " thread(s)";
}

// The resident KiB the probe printed after each cycle.
std::vector<long> ResidentAfterCycles(const std::string& printed) {
    std::vector<long> resident;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        int cycle = 0;
        long kib = 0;
        if (std::sscanf(line.c_str(), "cycle %d: %ld KiB", &cycle, &kib) == 2) resident.push_back(kib);
    }
    return resident;
}

// Each module renders a full-HD frame (the particle emitter and the rays tracing the layer's
// contour) 31 times over, unloaded each time without global set-down. Before, each cycle left the
// page allocator's kept blocks behind: 8 MB a cycle with the highlights, 2 MB with the emitter.
// The first cycle may grow the process (the C library's own caches); after it, at most 0.5 MB a
// cycle. Not under the sanitizers, whose heaps hold freed memory back on purpose.
TEST(UnloadWithoutSetdown, TheProcessGetsBackWhatTheModuleHeld) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' heaps keep freed memory";
#endif
    const std::string sample = std::string(FX_SOURCE_DIR) + "/samples/sample_1920x1080.png";
    const std::string presets = std::string(FX_SOURCE_DIR) + "/presets/Kelvane/";
    const struct {
        const char* module;
        std::string preset;
    } cases[] = {
        {"TervoWaterFall64.AEX", presets + "Waterfall/contour_sparks.txt"},
        {"TervoRays64.AEX", presets + "Rays/contour_glow.txt"},
        {"TervoLensFlare64.AEX", ""},
        {"TervoHiLight64.AEX", ""},
        {"TervoVirur64.AEX", ""},
    };
    constexpr int kCycles = 31;
    for (const auto& c : cases) {
        std::vector<std::string> layer = {sample};
        if (!c.preset.empty()) layer.push_back(c.preset);
        std::string printed;
        ASSERT_EQ(RunProbe(c.module, kCycles, 4, layer, &printed), "exit 0") << c.module;
        const std::vector<long> resident = ResidentAfterCycles(printed);
        ASSERT_EQ(resident.size(), static_cast<size_t>(kCycles)) << c.module << ": " << printed;
        EXPECT_LE(resident.back() - resident[1], (kCycles - 2) * 512L)
            << c.module << ": " << resident[1] << " KiB after the second cycle, " << resident.back() << " after the last";
    }
}

}  // namespace
