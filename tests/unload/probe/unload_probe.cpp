// unload_probe MODULE CYCLES [INPUT [PRESET]]: each cycle loads the module as the host does, sets an
// instance up, renders one frame, ends the instance and unloads the module without global
// set-down, as a host may on its way out or when it recycles its plug-ins; then the process ends.
// Its exit status is the test: 0 when the module ended cleanly. The frame is a blank 96 x 64 one,
// or the INPUT picture with the PRESET file applied. After each cycle it prints the process's
// resident memory, "cycle N: K KiB", so a module that keeps memory past its unload shows.
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#include <psapi.h>
#else
#include <unistd.h>
#endif

#include "tools/fxhost/host_sim.h"
#include "tools/fxhost/image_io.h"
#include "tools/fxhost/instance_setup.h"
#include "tools/fxhost/module_loader.h"

namespace {

long ResidentKiB() {
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return static_cast<long>(counters.WorkingSetSize >> 10);
#else
    long pages = -1, resident = -1;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? resident * (sysconf(_SC_PAGESIZE) >> 10) : -1;
#endif
}

// The host's frames live across the cycles, as a host's own buffers do, so that the process's size
// shows the module's memory and not the C library's choice of where to put frames made anew.
int Cycle(const std::string& path, CFrame& input, CFrame& output, const std::string& preset) {
    CLoadedModule module;  // declared first: unloaded last, after the host's records are gone
    const std::string error = module.Load(path);
    if (!error.empty()) {
        std::fprintf(stderr, "unload_probe: %s\n", error.c_str());
        return 1;
    }
    CHostSim host;
    const int width = input.layer.width, height = input.layer.height;
    CInstanceSettings settings;
    settings.preset = preset;
    if (const std::string failed = SetUpInstance(host, module.Entry(), settings, width, height); !failed.empty()) {
        std::fprintf(stderr, "unload_probe: %s\n", failed.c_str());
        return 1;
    }
    if (const PF_Err err = host.Render(module.Entry(), &input.layer, &output.layer); err != PF_Err_NONE) {
        std::fprintf(stderr, "unload_probe: render failed with %d\n", err);
        return 1;
    }
    host.Call(module.Entry(), PF_Cmd_SEQUENCE_SETDOWN);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fputs("usage: unload_probe MODULE CYCLES [INPUT [PRESET]]\n", stderr);
        return 2;
    }
    CFrame input, output;
    if (argc >= 4) {
        CPicture picture;
        if (const std::string error = ReadPicture(argv[3], picture); !error.empty()) {
            std::fprintf(stderr, "unload_probe: %s\n", error.c_str());
            return 2;
        }
        PictureToFrame(picture, input, false);
    } else {
        MakeFrame(input, 96, 64, false);
    }
    MakeFrame(output, input.layer.width, input.layer.height, false);
    const std::string preset = argc == 5 ? argv[4] : "";
    const int cycles = std::atoi(argv[2]);
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (Cycle(argv[1], input, output, preset) != 0) return 1;
        std::printf("cycle %d: %ld KiB\n", cycle + 1, ResidentKiB());
        std::fflush(stdout);
    }
    return 0;
}
