// A host may unload a module without global set-down and then end its process. Each built module
// is loaded, set up, rendered from and unloaded so, once and thirty times over, with one thread
// and with a pool of four; the process (the probe) must end with status 0 every time. A host that
// goes on after such unloads (a render worker recycling its plug-ins) must get back what the
// module held, also when it never set its instances down: the process stays the same size from
// cycle to cycle.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// "exit N" or "signal N", as the probe's process ended; what it printed goes to *printed.
// `args` follow the module and the cycle count: a layer, a preset, the probe's options.
std::string RunProbe(const std::string& module, int cycles, int threads, const std::vector<std::string>& args = {},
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
    std::vector<std::string> line = {probe, path, count};
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : line) argv.push_back(a.data());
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

// Each module with the look it renders from a full-HD frame: the particle emitter and the rays
// trace the layer's contour.
struct CModuleLook {
    const char* module;
    const char* preset;  // under presets/Kelvane/; empty for the defaults
};
const CModuleLook kLooks[] = {
    {"TervoWaterFall64.AEX", "Waterfall/contour_sparks.txt"},
    {"TervoRays64.AEX", "Rays/contour_glow.txt"},
    {"TervoLensFlare64.AEX", ""},
    {"TervoHiLight64.AEX", ""},
    {"TervoVirur64.AEX", ""},
};
constexpr int kCycles = 31;

// The resident KiB after each of the kCycles cycles of the look at four threads, with the probe's
// `options`.
std::vector<long> ResidentOverCycles(const CModuleLook& look, const std::vector<std::string>& options) {
    std::vector<std::string> args = {std::string(FX_SOURCE_DIR) + "/samples/sample_1920x1080.png"};
    if (look.preset[0] != '\0') args.push_back(std::string(FX_SOURCE_DIR) + "/presets/Kelvane/" + look.preset);
    args.insert(args.end(), options.begin(), options.end());
    std::string printed;
    EXPECT_EQ(RunProbe(look.module, kCycles, 4, args, &printed), "exit 0") << look.module;
    const std::vector<long> resident = ResidentAfterCycles(printed);
    EXPECT_EQ(resident.size(), static_cast<size_t>(kCycles)) << look.module << ": " << printed;
    return resident.size() == static_cast<size_t>(kCycles) ? resident : std::vector<long>(kCycles, 0);
}

// Each module renders 31 times over, unloaded each time without global set-down. Before, each cycle
// left the page allocator's kept blocks behind: 8 MB a cycle with the highlights, 2 MB with the
// emitter. The first cycle may grow the process (the C library's own caches); after it, at most
// 0.5 MB a cycle. Not under the sanitizers, whose heaps hold freed memory back on purpose.
TEST(UnloadWithoutSetdown, TheProcessGetsBackWhatTheModuleHeld) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' heaps keep freed memory";
#endif
    for (const CModuleLook& look : kLooks) {
        const std::vector<long> resident = ResidentOverCycles(look, {});
        EXPECT_LE(resident.back() - resident[1], (kCycles - 2) * 512L)
            << look.module << ": " << resident[1] << " KiB after the second cycle, " << resident.back()
            << " after the last";
    }
}

// A host may also drop a module with its instances still set up (a purge, a project that crashed):
// no set-down at all, also right after a render it cancelled. The module's unload then frees what
// the instances owned, the strips with their thumbnails and the emitter's particle array; before,
// 0.12 to 0.87 MB a cycle stayed behind. Such a leak grows the process at every cycle, so in both
// halves of the run, where the C library grows it by a step now and then (a worker's arena: up to
// 4 MB seen) in one of them: the half that grew less may grow 48 KiB a cycle at most.
TEST(UnloadWithoutSetdown, WhatInstancesNeverSetDownOwnedGoesAtTheUnload) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' heaps keep freed memory";
#endif
    const struct {
        const char* name;
        std::vector<std::string> options;
    } hosts[] = {
        {"no set-down", {"--setdown", "none"}},
        {"no set-down after a cancelled render", {"--setdown", "none", "--abort-after", "5"}},
    };
    constexpr int kMiddle = kCycles / 2;
    for (const CModuleLook& look : kLooks)
        for (const auto& host : hosts) {
            const std::vector<long> resident = ResidentOverCycles(look, host.options);
            const double first = static_cast<double>(resident[kMiddle] - resident[1]) / (kMiddle - 1);
            const double second = static_cast<double>(resident.back() - resident[kMiddle]) / (kCycles - 1 - kMiddle);
            EXPECT_LE(std::min(first, second), 48.0)
                << look.module << ", " << host.name << ": " << first << " and " << second << " KiB a cycle";
        }
}

}  // namespace
