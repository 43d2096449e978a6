// unload_probe MODULE CYCLES [INPUT [PRESET]] [--setdown none|sequence|both] [--abort-after MS]:
// each cycle loads the module as the host does, sets an instance up, renders one frame and unloads
// the module; then the process ends. Its exit status is the test: 0 when the module ended cleanly.
// Before the unload the host sends what --setdown names: the sequence set-down alone (the default,
// as a host may on its way out or when it recycles its plug-ins), nothing at all (the instance is
// dropped with the module, as after a purge or a crashed project), or both set-downs. With
// --abort-after the host cancels the render once MS milliseconds of it have passed, as fxhost's
// option of that name does; a cancelled render is no failure. The frame is a blank 96 x 64 one, or
// the INPUT picture with the PRESET file applied. After each cycle it prints the process's resident
// memory, "cycle N: K KiB", so a module that keeps memory past its unload shows.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// What the host sends before it unloads the module.
enum class ESetdown { kNone, kSequence, kBoth };

struct CProbeOptions {
    std::string module;
    int cycles = 0;
    std::string input, preset;
    ESetdown setdown = ESetdown::kSequence;
    long abortAfter = -1;  // milliseconds; -1 never
};

// Null when the arguments are well formed, else what is wrong.
const char* ParseOptions(int argc, char** argv, CProbeOptions& o) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        if (i + 1 >= argc) return "an option without its value";
        const std::string value = argv[++i];
        if (arg == "--setdown") {
            if (value == "none") o.setdown = ESetdown::kNone;
            else if (value == "sequence") o.setdown = ESetdown::kSequence;
            else if (value == "both") o.setdown = ESetdown::kBoth;
            else return "--setdown takes none, sequence or both";
        } else if (arg == "--abort-after") {
            char* end = nullptr;
            o.abortAfter = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || o.abortAfter < 0) return "--abort-after takes milliseconds";
        } else {
            return "an unknown option";
        }
    }
    if (positional.size() < 2 || positional.size() > 4) return "a module and a cycle count, then an input and a preset";
    o.module = positional[0];
    o.cycles = std::atoi(positional[1].c_str());
    if (positional.size() >= 3) o.input = positional[2];
    if (positional.size() == 4) o.preset = positional[3];
    return nullptr;
}

// The host's frames live across the cycles, as a host's own buffers do, so that the process's size
// shows the module's memory and not the C library's choice of where to put frames made anew.
int Cycle(const CProbeOptions& o, CFrame& input, CFrame& output) {
    CLoadedModule module;  // declared first: unloaded last, after the host's records are gone
    const std::string error = module.Load(o.module);
    if (!error.empty()) {
        std::fprintf(stderr, "unload_probe: %s\n", error.c_str());
        return 1;
    }
    CHostSim host;
    const int width = input.layer.width, height = input.layer.height;
    CInstanceSettings settings;
    settings.preset = o.preset;
    if (const std::string failed = SetUpInstance(host, module.Entry(), settings, width, height); !failed.empty()) {
        std::fprintf(stderr, "unload_probe: %s\n", failed.c_str());
        return 1;
    }
    host.cancel.afterMs = o.abortAfter;
    const PF_Err err = host.Render(module.Entry(), &input.layer, &output.layer);
    if (err != PF_Err_NONE && !(err == PF_Interrupt_CANCEL && o.abortAfter >= 0)) {
        std::fprintf(stderr, "unload_probe: render failed with %d\n", err);
        return 1;
    }
    if (o.setdown != ESetdown::kNone) host.Call(module.Entry(), PF_Cmd_SEQUENCE_SETDOWN);
    if (o.setdown == ESetdown::kBoth) host.Call(module.Entry(), PF_Cmd_GLOBAL_SETDOWN);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CProbeOptions o;
    if (const char* wrong = ParseOptions(argc, argv, o); wrong != nullptr) {
        std::fprintf(stderr,
                     "unload_probe: %s\nusage: unload_probe MODULE CYCLES [INPUT [PRESET]] "
                     "[--setdown none|sequence|both] [--abort-after MS]\n",
                     wrong);
        return 2;
    }
    CFrame input, output;
    if (!o.input.empty()) {
        CPicture picture;
        if (const std::string error = ReadPicture(o.input, picture); !error.empty()) {
            std::fprintf(stderr, "unload_probe: %s\n", error.c_str());
            return 2;
        }
        PictureToFrame(picture, input, false);
    } else {
        MakeFrame(input, 96, 64, false);
    }
    MakeFrame(output, input.layer.width, input.layer.height, false);
    for (int cycle = 0; cycle < o.cycles; ++cycle) {
        if (Cycle(o, input, output) != 0) return 1;
        std::printf("cycle %d: %ld KiB\n", cycle + 1, ResidentKiB());
        std::fflush(stdout);
    }
    return 0;
}
