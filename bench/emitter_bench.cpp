// The particle emitter rendering frames 0 to 100 at 1920 x 1080, split into its parts, beside a
// plain copy of one frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "effects/emitter/emitter_params.h"
#include "effects/emitter/emitter_render.h"
#include "tools/fxhost/host_sim.h"
#include "tools/fxhost/image_io.h"

namespace {

// The run covers times 0 to 100, one frame per time, with kFrames frames in all.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 101;

using Clock = std::chrono::steady_clock;

// The time stamp at which the last render part ended, plus the seconds summed for each part. The
// five slots match the five counter names reported at the end, so part values must stay below 5.
struct CPartClock {
    Clock::time_point last;
    double seconds[5] = {};
};
CPartClock g_clock;

// RenderEmitterFrame calls this as each part ends. It adds the time since the last stamp to that
// part and then stamps again, so the next part is measured from here. The first part is measured
// from the stamp that BenchEntry sets just before rendering.
void PartDone(EEmitterRenderPart part, void*) {
    const Clock::time_point now = Clock::now();
    g_clock.seconds[static_cast<int>(part)] += std::chrono::duration<double>(now - g_clock.last).count();
    g_clock.last = now;
}

// The host calls this in place of a module entry point. It sends set-up and set-down to the
// emitter's own functions and times rendering by its parts. Any other command succeeds and does
// nothing.
PF_Err BenchEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                  void*) {
    switch (cmd) {
    case PF_Cmd_PARAMS_SETUP: return ModuleParamsSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_SETUP: return EmitterSequenceSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_SETDOWN: return EmitterSequenceSetdown(in_data, out_data, params, output);
    case PF_Cmd_RENDER:
        // The stamp is taken here so that the first part's time starts at the render call and not
        // at some earlier point.
        g_clock.last = Clock::now();
        return RenderEmitterFrame(in_data, params, output, PartDone, nullptr);
    default: return PF_Err_NONE;
    }
}

// Values over the defaults, as "name=value" in the effect panel's units.
typedef std::vector<std::pair<const char*, const char*>> CSettings;

const CSettings kDefaults = {{"Mix with original", "Normal"}};
// Every particle alive at once over the whole frame, random looks, both elements, mixed endings.
const CSettings kBusiest = {
    {"Maximum number of stars", "30000"}, {"Intensity", "10000"},       {"Standard path", "Whole field"},
    {"Type", "Random"},                   {"Type of halo", "Random"},   {"Type of blink", "Random"},
    {"Terminate type", "Mixt"},           {"Size", "1"},                {"Mix with original", "Add"},
};

// Each iteration builds a fresh host and applies the defaults, then the settings. It sets up the
// sequence, renders every frame with a timed copy of the output after each one, and sets the
// sequence down. The counters end up as milliseconds per frame.
void RenderSequence(benchmark::State& state, const CSettings& settings, bool deep) {
    CFrame input, output;
    MakeFrame(input, kWidth, kHeight, deep);
    MakeFrame(output, kWidth, kHeight, deep);
    // A mid-grey opaque layer, so the mix has work on every pixel.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 4; ++c) {
                // The row's byte offset comes from rowbytes rather than the width, so any padding
                // at the end of a row is kept.
                const size_t at = static_cast<size_t>(y) * input.layer.rowbytes;
                // Channel 0 takes the full value, 255 in 8 bits or 32768 in 16, and the other
                // channels take 128 or 16384.
                const int v = c == 0 ? (deep ? 32768 : 255) : (deep ? 16384 : 128);
                if (deep)
                    reinterpret_cast<uint16_t*>(input.storage.data() + at)[x * 4 + c] = static_cast<uint16_t>(v);
                else
                    input.storage[at + static_cast<size_t>(x) * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>(v);
            }
    std::vector<uint8_t> copy(output.storage.size());
    double copySeconds = 0;
    long frames = 0;
    // g_clock is global and shared by all four benchmarks, so its sums are reset before each one.
    g_clock = CPartClock{};
    for (auto _ : state) {
        CHostSim host;
        host.Call(BenchEntry, PF_Cmd_PARAMS_SETUP);
        for (PF_ParamDef& def : host.Params()) SetDefaultValue(def, kWidth, kHeight);
        // The settings are applied after every parameter has its default, so each setting
        // overrides that default.
        for (const auto& [name, value] : settings)
            SetParamFromText(host.Params()[static_cast<size_t>(host.FindParam(name))], value);
        host.in.width = kWidth;
        host.in.height = kHeight;
        host.Call(BenchEntry, PF_Cmd_SEQUENCE_SETUP);
        for (int frame = 0; frame < kFrames; ++frame) {
            host.in.current_time = frame;
            host.Render(BenchEntry, &input.layer, &output.layer);
            // The copy is timed with its own clock and not through PartDone, so it adds nothing to
            // the part sums.
            const Clock::time_point start = Clock::now();
            std::memcpy(copy.data(), output.storage.data(), copy.size());
            benchmark::DoNotOptimize(copy.data());
            copySeconds += std::chrono::duration<double>(Clock::now() - start).count();
            ++frames;
        }
        host.Call(BenchEntry, PF_Cmd_SEQUENCE_SETDOWN);
    }
    // This turns summed seconds into milliseconds per frame. For 101 frames it is 1000 / 101 ≈
    // 9.9, so a part that took 0.5 s in all reports about 4.95 ms.
    const double perFrameMs = 1000.0 / static_cast<double>(frames);
    const char* names[5] = {"clear_ms", "settings_ms", "simulation_ms", "drawing_ms", "mix_ms"};
    for (int i = 0; i < 5; ++i) state.counters[names[i]] = g_clock.seconds[i] * perFrameMs;
    state.counters["memcpy_ms"] = copySeconds * perFrameMs;
}

void BM_EmitterDefaults8(benchmark::State& state) { RenderSequence(state, kDefaults, false); }
void BM_EmitterDefaults16(benchmark::State& state) { RenderSequence(state, kDefaults, true); }
void BM_EmitterBusiest8(benchmark::State& state) { RenderSequence(state, kBusiest, false); }
void BM_EmitterBusiest16(benchmark::State& state) { RenderSequence(state, kBusiest, true); }

}  // namespace

// Each benchmark runs one sequence of 101 frames. Its own time includes host set-up and the
// copies, so the per-part counters are the figures to compare.
BENCHMARK(BM_EmitterDefaults8)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmitterDefaults16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmitterBusiest8)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmitterBusiest16)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
