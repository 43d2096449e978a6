// The built modules at 1920 x 1080, 8 and 16 bits: each effect's default frame and every preset
// its index file lists, on one thread and on all hardware threads, beside a memcpy of the frame.
// Each case loads its module afresh and drives it as fxhost drives it, so that nothing a module
// keeps between instances (its renderer, the layer and contour it kept, its page pool) carries from
// one case to the next; only the render commands are timed. The emitter and the rays give the mean
// over a run of frames and, beside it, their steady state: the mean of frames 30 to 59, once the
// emitter's particles have built up (the last 30 of a run too short for them).
//
//   FX_BENCH_FRAMES=N     frames of the emitter's and the rays' run (times 0 to N-1; default 101)
//   FX_BENCH_PLUGINS=DIR  the plug-in folder to load the modules from (default: this build's)
//   FX_BENCH_NO_CALLBACKS=1  a host without abort and progress callbacks (the modules then never
//                         ask it); by default the host has them and never cancels, as fxhost
//
// Google Benchmark's own options apply too: --benchmark_filter='memcpy|/default/' for the defaults,
// --benchmark_repetitions=3 for the median of three runs of each case in the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_frame.h"
#include "effects/blink/identity.h"
#include "effects/emitter/identity.h"
#include "effects/flare/identity.h"
#include "effects/highlights/identity.h"
#include "effects/rays/identity.h"
#include "framework/module.h"
#include "framework/preset_library.h"
#include "framework/preset_strip.h"
#include "tools/fxhost/host_sim.h"
#include "tools/fxhost/image_io.h"
#include "tools/fxhost/instance_setup.h"
#include "tools/fxhost/module_loader.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultSweepFrames = 101;
// The steady state: frames [kSteadyFirst, kSteadyEnd) of a run.
constexpr int kSteadyFirst = 30;
constexpr int kSteadyEnd = 60;
constexpr const char* kSteadyCounter = "steady_ms";

struct CBenchEffect {
    const CModuleIdentity* identity;
    const char* label;
    bool sweep;  // animated: the mean over a run of frames, not the frame at time 0
};

constexpr CBenchEffect kEffects[] = {
    {&kEmitterIdentity, "emitter", true},
    {&kRaysIdentity, "rays", true},
    {&kFlareIdentity, "flare", false},
    {&kHighlightsIdentity, "highlights", false},
    {&kBlinkIdentity, "blink", false},
};

// One row of the table: an effect's defaults or one preset, at one depth, at 1 and at all threads.
struct CRow {
    std::string effect, preset;
    int depth;
    double ms[2] = {-1.0, -1.0};      // the mean; -1: not measured
    double steady[2] = {-1.0, -1.0};  // the steady state of a run; -1: none
};

struct CCase {
    const CBenchEffect* effect;
    std::string modulePath;
    std::string presetPath;  // empty: the defaults
    CFrame* input;  // non-const: the host's render call takes the layer so
    int threads;
    int frames;  // of an animated effect's run; 0: the frame at time 0, as often as Google Benchmark asks
};

int EnvNumber(const char* name, int fallback, int low, int high) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*end != '\0' || v < low || v > high) {
        std::fprintf(stderr, "%s takes %d to %d; using %d\n", name, low, high, fallback);
        return fallback;
    }
    return static_cast<int>(v);
}

int AllThreads() {
    const unsigned hardware = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp<unsigned>(hardware, 1u, 64u));
}

// Every preset the index file lists, in every section, each once, as the module would open it.
std::vector<std::string> ShippedPresets(const std::string& modulePath, const CModuleIdentity& identity) {
    CPluginPaths paths;
    BuildPluginPaths(paths, modulePath.c_str(), identity);
    CPresetFileBytes index(paths.presetIndexPath);
    if (index.Data() == nullptr) {
        std::fprintf(stderr, "no preset index at %s\n", paths.presetIndexPath);
        return {};
    }
    // Where each section's search starts: the start of the file, then each header before it.
    CPresetReader reader(index.Data(), index.Size());
    std::vector<size_t> starts;
    for (size_t from = reader.Position(); reader.FindPresetSection(); from = reader.Position()) starts.push_back(from);
    std::vector<std::string> presets;
    std::set<std::string> seen;
    for (size_t from : starts) {
        reader.SetPosition(from);
        CPresetStrip strip;
        ParsePresetSection(reader, strip, "", paths.effectFolder);  // "" matches the next section
        for (int i = 0; i < strip.entryCount; ++i) {
            const std::string path = strip.entries[i].path;
            if (!path.empty() && seen.insert(path).second) presets.push_back(path);
        }
    }
    return presets;
}

// The preset's file name without its folder and extension.
std::string PresetLabel(const std::string& path) {
    if (path.empty()) return "default";
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The module's pool reads FX_THREADS when it starts, at its first use after global set-up; the
// previous case's global set-down stopped the pool it had.
void SetModuleThreads(int threads) { setenv("FX_THREADS", std::to_string(threads).c_str(), 1); }

// The frames of a run of `frames` whose mean is its steady state: 30 to 59, or the last 30 (all of a
// run of 30 or fewer) when the run ends before 60.
std::pair<int, int> SteadyFrames(int frames) {
    if (frames >= kSteadyEnd) return {kSteadyFirst, kSteadyEnd};
    return {std::max(0, frames - (kSteadyEnd - kSteadyFirst)), frames};
}

// One instance of a freshly loaded module, set up as fxhost sets it up; each iteration renders one
// frame into a cleared output.
void RenderCase(benchmark::State& state, const CCase& c) {
    SetModuleThreads(c.threads);
    const int width = c.input->layer.width, height = c.input->layer.height;
    const bool deep = (c.input->layer.world_flags & PF_WorldFlag_DEEP) != 0;
    CLoadedModule module;
    std::string error = module.Load(c.modulePath);
    if (!error.empty()) {
        state.SkipWithError((c.modulePath + ": " + error).c_str());
        return;
    }
    const PF_EntryPointFunc entry = module.Entry();
    CHostSim host;
    CInstanceSettings settings;
    settings.preset = c.presetPath;
    error = SetUpInstance(host, entry, settings, width, height);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        host.Call(entry, PF_Cmd_GLOBAL_SETDOWN);  // its threads end before the module is unloaded
        return;
    }
    if (EnvNumber("FX_BENCH_NO_CALLBACKS", 0, 0, 1) == 1) {
        host.in.inter.abort = nullptr;
        host.in.inter.progress = nullptr;
    }
    CFrame output;
    int frame = 0;
    std::vector<double> frameSeconds;
    frameSeconds.reserve(static_cast<size_t>(c.frames));
    for (auto _ : state) {
        host.in.current_time = c.effect->sweep ? frame : 0;
        MakeFrame(output, width, height, deep);
        const Clock::time_point start = Clock::now();
        const PF_Err err = host.Render(entry, &c.input->layer, &output.layer);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (err != PF_Err_NONE) {
            state.SkipWithError(("render failed with " + std::to_string(err)).c_str());
            break;
        }
        if (c.effect->sweep) frameSeconds.push_back(seconds);
        ++frame;
    }
    if (c.effect->sweep && static_cast<int>(frameSeconds.size()) == c.frames) {
        const auto [first, end] = SteadyFrames(c.frames);
        double sum = 0.0;
        for (int f = first; f < end; ++f) sum += frameSeconds[static_cast<size_t>(f)];
        state.counters[kSteadyCounter] = 1000.0 * sum / (end - first);
    }
    const std::string leaks = TearDownInstance(host, entry);
    if (!leaks.empty()) std::fprintf(stderr, "%s", leaks.c_str());
}

std::string MemcpyName(int depth) { return "memcpy/" + std::to_string(depth) + "bit"; }

std::string Cell(const char* format, double value) {
    if (!(value >= 0.0)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Every run's time, gathered into the rows of the table printed after Google Benchmark's output.
// All benchmarks report in milliseconds.
class CTableReporter : public benchmark::ConsoleReporter {
public:
    CTableReporter() : ConsoleReporter(OO_None) {}

    // The benchmark of that name measures column 0 (1 thread) or 1 (all threads) of the row.
    void Expect(const std::string& name, const CRow& row, int column) {
        if (rows_.empty() || rows_.back().effect != row.effect || rows_.back().preset != row.preset ||
            rows_.back().depth != row.depth)
            rows_.push_back(row);
        cells_[name] = {rows_.size() - 1, column};
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median, which comes after the repetitions, is kept.
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            const auto cell = cells_.find(name);
            if (cell == cells_.end()) {
                memcpyMs_[name] = run.GetAdjustedRealTime();
                continue;
            }
            CRow& row = rows_[cell->second.first];
            row.ms[cell->second.second] = run.GetAdjustedRealTime();
            const auto steady = run.counters.find(kSteadyCounter);
            if (steady != run.counters.end()) row.steady[cell->second.second] = steady->second.value;
        }
    }
    void PrintTable(int allThreads, int sweepFrames) const;

private:
    std::vector<CRow> rows_;
    std::map<std::string, std::pair<size_t, int>> cells_;
    std::map<std::string, double> memcpyMs_;
};

void CTableReporter::PrintTable(int allThreads, int sweepFrames) const {
    const auto [steadyFirst, steadyEnd] = SteadyFrames(sweepFrames);
    std::printf("\nms a frame at 1920 x 1080: the frame at time 0, or for the emitter and the rays the mean over "
                "times 0 to %d and, as \"steady\", over frames %d to %d; x memcpy: the mean over a memcpy of the "
                "frame at its depth\n",
                sweepFrames - 1, steadyFirst, steadyEnd - 1);
    for (int depth : {8, 16}) {
        const auto m = memcpyMs_.find(MemcpyName(depth));
        if (m != memcpyMs_.end()) std::printf("memcpy %d-bit frame: %.3f ms\n", depth, m->second);
    }
    const std::string all = std::to_string(allThreads) + " threads";
    const std::string steadyAll = "steady " + std::to_string(allThreads);
    std::printf("%-11s %-16s %5s %9s %10s %9s %9s %8s %10s %10s\n", "effect", "preset", "depth", "1 thread", all.c_str(),
                "steady 1", steadyAll.c_str(), "speed-up", "x memcpy 1", "x memcpy N");
    for (const CRow& row : rows_) {
        if (row.ms[0] < 0.0 && row.ms[1] < 0.0) continue;  // filtered out or failed
        const auto m = memcpyMs_.find(MemcpyName(row.depth));
        const double memcpyMs = m != memcpyMs_.end() ? m->second : -1.0;
        const bool both = row.ms[0] >= 0.0 && row.ms[1] > 0.0;
        const bool copy = memcpyMs > 0.0;
        std::printf("%-11s %-16s %5d %9s %10s %9s %9s %8s %10s %10s\n", row.effect.c_str(), row.preset.c_str(),
                    row.depth, Cell("%.2f", row.ms[0]).c_str(), Cell("%.2f", row.ms[1]).c_str(),
                    Cell("%.2f", row.steady[0]).c_str(), Cell("%.2f", row.steady[1]).c_str(),
                    Cell("%.2f", both ? row.ms[0] / row.ms[1] : -1.0).c_str(),
                    Cell("%.1f", copy && row.ms[0] >= 0.0 ? row.ms[0] / memcpyMs : -1.0).c_str(),
                    Cell("%.1f", copy && row.ms[1] >= 0.0 ? row.ms[1] / memcpyMs : -1.0).c_str());
    }
}

// The input pictures and the cases live for the whole run; the benchmarks point into them.
struct CBenchWorld {
    CFrame inputs[2];  // 8 and 16 bits
    std::vector<std::unique_ptr<CCase>> cases;
};

bool ReadInput(CBenchWorld& world) {
    CPicture picture;
    const std::string error = ReadPicture(std::string(FX_SOURCE_DIR) + "/samples/sample_1920x1080.png", picture);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    PictureToFrame(picture, world.inputs[0], false);
    PictureToFrame(picture, world.inputs[1], true);
    return true;
}

void RegisterEffect(CBenchWorld& world, CTableReporter& table, const CBenchEffect& effect, const std::string& pluginDir,
                    int allThreads, int sweepFrames) {
    const std::string path = pluginDir + "/" + effect.identity->moduleFileName;
    {
        CLoadedModule module;  // each case loads it again
        const std::string error = module.Load(path);
        if (!error.empty()) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return;
        }
    }
    std::vector<std::string> presets = ShippedPresets(path, *effect.identity);
    presets.insert(presets.begin(), "");
    for (const std::string& preset : presets)
        for (int d = 0; d < 2; ++d) {
            const CRow row{effect.label, PresetLabel(preset), d == 0 ? 8 : 16};
            const int columns = allThreads > 1 ? 2 : 1;
            for (int column = 0; column < columns; ++column) {
                const int threads = column == 0 ? 1 : allThreads;
                const std::string name = row.effect + "/" + row.preset + "/" + std::to_string(row.depth) + "bit/" +
                                         std::to_string(threads) + (threads == 1 ? "thread" : "threads");
                world.cases.push_back(
                    std::make_unique<CCase>(CCase{&effect, path, preset, &world.inputs[d], threads,
                                                  effect.sweep ? sweepFrames : 0}));
                const CCase* c = world.cases.back().get();
                auto* b = benchmark::RegisterBenchmark(name.c_str(), [c](benchmark::State& s) { RenderCase(s, *c); });
                b->UseManualTime()->Unit(benchmark::kMillisecond);
                if (effect.sweep) b->Iterations(sweepFrames);
                table.Expect(name, row, column);
            }
        }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CBenchWorld world;
    if (!ReadInput(world)) return 1;
    const int sweepFrames = EnvNumber("FX_BENCH_FRAMES", kDefaultSweepFrames, 1, 100000);
    const char* plugins = std::getenv("FX_BENCH_PLUGINS");
    const std::string pluginDir = plugins != nullptr && *plugins != '\0' ? plugins : FX_PLUGIN_DIR;
    const int allThreads = AllThreads();
    CTableReporter table;
    benchmark::RegisterBenchmark(MemcpyName(8).c_str(), BM_FrameMemcpy<uint8_t>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(MemcpyName(16).c_str(), BM_FrameMemcpy<uint16_t>)->Unit(benchmark::kMillisecond);
    for (const CBenchEffect& effect : kEffects) RegisterEffect(world, table, effect, pluginDir, allThreads, sweepFrames);
    benchmark::RunSpecifiedBenchmarks(&table);
    table.PrintTable(allThreads, sweepFrames);
    benchmark::Shutdown();
    return 0;
}
