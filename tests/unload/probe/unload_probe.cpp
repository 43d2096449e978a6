// unload_probe MODULE CYCLES: each cycle loads the module as the host does, sets an instance up,
// renders one frame, ends the instance and unloads the module without global set-down, as a host
// may on its way out; then the process ends. Its exit status is the test: 0 when the module ended
// cleanly.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/fxhost/host_sim.h"
#include "tools/fxhost/image_io.h"
#include "tools/fxhost/instance_setup.h"
#include "tools/fxhost/module_loader.h"

namespace {

int Cycle(const std::string& path) {
    CLoadedModule module;  // declared first: unloaded last, after the host's records are gone
    const std::string error = module.Load(path);
    if (!error.empty()) {
        std::fprintf(stderr, "unload_probe: %s\n", error.c_str());
        return 1;
    }
    CHostSim host;
    constexpr int kWidth = 96, kHeight = 64;
    if (const std::string failed = SetUpInstance(host, module.Entry(), CInstanceSettings{}, kWidth, kHeight);
        !failed.empty()) {
        std::fprintf(stderr, "unload_probe: %s\n", failed.c_str());
        return 1;
    }
    CFrame input, output;
    MakeFrame(input, kWidth, kHeight, false);
    MakeFrame(output, kWidth, kHeight, false);
    if (const PF_Err err = host.Render(module.Entry(), &input.layer, &output.layer); err != PF_Err_NONE) {
        std::fprintf(stderr, "unload_probe: render failed with %d\n", err);
        return 1;
    }
    host.Call(module.Entry(), PF_Cmd_SEQUENCE_SETDOWN);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: unload_probe MODULE CYCLES\n", stderr);
        return 2;
    }
    const int cycles = std::atoi(argv[2]);
    for (int cycle = 0; cycle < cycles; ++cycle)
        if (Cycle(argv[1]) != 0) return 1;
    return 0;
}
