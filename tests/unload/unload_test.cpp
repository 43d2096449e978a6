// A host may unload a module without global set-down and then end its process. Each built module
// is loaded, set up, rendered from and unloaded so, once and thirty times over, with one thread
// and with a pool of four; the process (the probe) must end with status 0 every time.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

// "exit N" or "signal N", as the probe's process ended.
std::string RunProbe(const std::string& module, int cycles, int threads) {
    std::vector<std::string> env = {"FX_THREADS=" + std::to_string(threads)};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("FX_THREADS=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = std::string(FX_PLUGIN_DIR) + "/" + module;
    std::string count = std::to_string(cycles);
    std::string probe = UNLOAD_PROBE_PATH;
    char* argv[] = {probe.data(), path.data(), count.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0) return "not started";
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return "lost";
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

}  // namespace
