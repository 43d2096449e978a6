// fxhost: the reference host. Loads a module as the host does and drives its commands.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#if defined(_WIN32)
#include <windows.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "effects/blink/identity.h"
#include "effects/emitter/identity.h"
#include "effects/flare/identity.h"
#include "effects/highlights/identity.h"
#include "effects/rays/identity.h"
#include "framework/module.h"
#include "framework/texture.h"
#include "framework/thread_pool.h"
#include "platform/resources.h"
#include "tools/fxhost/abi_walk.h"
#include "tools/fxhost/downsample.h"
#include "tools/fxhost/drawbot_soft.h"
#include "tools/fxhost/frame_names.h"
#include "tools/fxhost/host_sim.h"
#include "tools/fxhost/image_io.h"
#include "tools/fxhost/instance_setup.h"
#include "tools/fxhost/mask_paths.h"
#include "tools/fxhost/module_loader.h"
#include "tools/fxhost/progress_bar.h"
#include "tools/fxhost/thread_window.h"
#include "tools/fxhost/text_lines.h"

namespace {

// Printed to stderr, with status 2, when fewer than two words follow the program name or when the
// command word matches none that Run dispatches.
const char kUsage[] =
    "usage:\n"
    "  fxhost info MODULE\n"
    "  fxhost params MODULE [--preset FILE] [--set NAME=VALUE]... [--mask FILE] [--width W --height H]\n"
    "  fxhost render MODULE --input IN --output OUT [--preset FILE] [--set NAME=VALUE]... [--time T]\n"
    "                [--time-step S]"
    " [--frames N] [--depth 8|16] [--quality hi|lo] [--raw RAWFILE] [--mask FILE]\n"
    "                [--withhold SUITE]... [--downsample N]   (N = 1 to 8: at 1/N resolution)\n"
    "                [--abort-after MS] [--timing]   (cancel each render after MS ms; print render times)\n"
    "                [--fail-lock N]   (the N-th lock of a handle answers null)\n"
    "  fxhost panel MODULE --output PANEL.png [--preset FILE] [--set NAME=VALUE]... [--hover X,Y]\n"
    "                [--click X,Y]...   (the effect panel's custom controls, after the clicks)\n"
    "  fxhost about MODULE --output DIALOG.pam   (Windows: shows the About dialog, pictures it, closes it)\n"
    "  fxhost textures MODULE\n"
    "  fxhost walk MODULE         (every command in turn with guarded records; definitions read back)\n"
    "  fxhost convert IN OUT      (a picture from one file type to another)\n"
    "IN and OUT are .png or .pam pictures; IN, OUT and RAWFILE may hold a printf-style frame number (%04d).\n"
    "A cancelled render writes no picture and ends fxhost with status 3.\n";

// Defaults hold for any option not given; the scalar options keep the last value given, while
// --set, --click, --hover and --withhold add an entry on each use.
struct COptions {
    std::string command, module, input, output, raw, preset, mask;
    std::vector<std::pair<std::string, std::string>> sets;
    // Clicks and hovers share one list so that Panel replays them in the order they appeared on
    // the command line.
    std::vector<std::pair<std::string, std::string>> pointer;  // ("click" or "hover", "X,Y") in order
    std::vector<std::string> withheld;
    // The fields are long, but ParseLong keeps every value within 32 bits; abortAfter stays -1
    // unless --abort-after gives 0 or more.
    long time = 0, timeStep = 1, abortAfter = -1, failLock = 0;
    int frames = 1, depth = 8, width = 1920, height = 1080, downsample = 1;
    bool quality = true, timing = false;
};

// Exit status of a render that the host's cancel stopped.
constexpr int kCancelledStatus = 3;

// Status 1 for any failure, apart from the usage status 2 and kCancelledStatus 3; it exits at
// once, so no set-down runs after it.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "fxhost: %s\n", message.c_str());
    std::exit(1);
}

// A whole number as the host's records hold them: 32 bits, or the part of them the option takes.
long ParseLong(const std::string& text, const char* option, long lowest = INT32_MIN, long highest = INT32_MAX) {
    // errno is cleared because strtoll sets ERANGE only on overflow and leaves errno unchanged on
    // success.
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Empty text and trailing characters are refused, so "12abc" fails. Leading spaces are skipped
    // by strtoll, so " 12" is taken as 12.
    if (text.empty() || *end != '\0') Fail(std::string(option) + " takes a whole number, not \"" + text + "\"");
    // Example: --abort-after -5 fails here because its lowest is 0. --frames 0 passes here and is
    // refused later by the frame-count check.
    if (errno == ERANGE || v < lowest || v > highest)
        Fail(std::string(option) + " takes a whole number from " + std::to_string(lowest) + " to " +
             std::to_string(highest) + ", not " + text);
    // The cast loses nothing, since the value lies within the 32-bit bounds even where long is 32
    // bits.
    return static_cast<long>(v);
}

COptions ParseOptions(int argc, char** argv) {
    // Run handles convert before this point; every other command needs at least a command and a
    // module.
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        std::exit(2);
    }
    COptions o;
    o.command = argv[1];
    o.module = argv[2];
    // Options are read from argv[3] on. --timing is the only one without a value; every other
    // option consumes the next word, even one that begins with "--".
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--timing") {
            o.timing = true;
            continue;
        }
        // Only an option in the last position can lack its value.
        if (i + 1 >= argc) Fail(option + " needs a value");
        const std::string value = argv[++i];
        if (option == "--input") o.input = value;
        else if (option == "--output") o.output = value;
        else if (option == "--raw") o.raw = value;
        else if (option == "--preset") o.preset = value;
        else if (option == "--mask") o.mask = value;
        else if (option == "--time") o.time = ParseLong(value, "--time");
        else if (option == "--time-step") o.timeStep = ParseLong(value, "--time-step");
        else if (option == "--frames") o.frames = static_cast<int>(ParseLong(value, "--frames"));
        else if (option == "--depth") o.depth = static_cast<int>(ParseLong(value, "--depth"));
        else if (option == "--downsample") o.downsample = static_cast<int>(ParseLong(value, "--downsample"));
        else if (option == "--abort-after") o.abortAfter = ParseLong(value, "--abort-after", 0);
        else if (option == "--fail-lock") o.failLock = ParseLong(value, "--fail-lock");
        else if (option == "--width") o.width = static_cast<int>(ParseLong(value, "--width"));
        else if (option == "--height") o.height = static_cast<int>(ParseLong(value, "--height"));
        else if (option == "--withhold") o.withheld.push_back(value);
        else if (option == "--click") o.pointer.emplace_back("click", value);
        else if (option == "--hover") o.pointer.emplace_back("hover", value);
        else if (option == "--quality") {
            if (value != "hi" && value != "lo") Fail("--quality takes hi or lo");
            o.quality = value == "hi";
        } else if (option == "--set") {
            // Splitting at the first '=' lets the value hold '=' too: "a=b=c" gives name "a" and
            // value "b=c". An empty name passes here and is then refused by ApplySets.
            const size_t eq = value.find('=');
            if (eq == std::string::npos) Fail("--set takes NAME=VALUE, not \"" + value + "\"");
            o.sets.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else {
            Fail("unknown option " + option);
        }
    }
    // These checks run after every option is read, so options may come in any order; a bad value
    // of one of these stops fxhost before the module is loaded.
    if (o.depth != 8 && o.depth != 16) Fail("--depth takes 8 or 16");
    if (o.frames < 1 || o.frames > 100000) Fail("--frames takes 1 to 100000");
    if (o.downsample < 1 || o.downsample > 8) Fail("--downsample takes 1 to 8");
    if (o.failLock < 0) Fail("--fail-lock takes a count of locks, 1 or more (0: none fails)");
    // The same bound as kMaxPictureSide. It limits only the size given by --width and --height;
    // render takes its layer size from the input picture.
    if (o.width < 1 || o.height < 1 || o.width > 32768 || o.height > 32768) Fail("the layer size is 1 to 32768");
    return o;
}

// A match name that none of the five listed identities carries gives null, and Info then prints no
// folders.
const CModuleIdentity* IdentityByMatchName(const std::string& matchName) {
    static const CModuleIdentity* const kAll[] = {&kEmitterIdentity, &kRaysIdentity, &kFlareIdentity,
                                                  &kHighlightsIdentity, &kBlinkIdentity};
    for (const CModuleIdentity* identity : kAll)
        if (matchName == identity->matchName) return identity;
    return nullptr;
}

// Global set-up, parameter set-up and the defaults and values the user gave.
void SetUp(CHostSim& host, const CLoadedModule& module, const COptions& o, int width, int height) {
    // Aggregate initialisation: the arguments follow the order of CInstanceSettings' fields
    // (preset, mask, sets, withheld).
    const CInstanceSettings settings{o.preset, o.mask, o.sets, o.withheld};
    std::vector<std::string> warnings;
    // A failed set-up ends fxhost through Fail without any set-down, because the instance is not
    // usable.
    const std::string error = SetUpInstance(host, module.Entry(), settings, width, height, &warnings);
    if (!error.empty()) Fail(error);
    // Warnings print only after the whole set-up succeeded, one line each.
    for (const std::string& warning : warnings) std::fprintf(stderr, "fxhost: warning: %s\n", warning.c_str());
    // The host hands out no path for a mask the layer lacks; the effect then falls back on its own.
    for (const PF_ParamDef& def : host.Params())
        if (def.param_type == PF_Param_PATH && def.u.path_d.path_id != 0 && !HasMaskPath(def.u.path_d.path_id))
            std::fprintf(stderr, "fxhost: note: the layer has no mask with ID %u%s; \"%s\" gets no mask path\n",
                         def.u.path_d.path_id, o.mask.empty() ? " (no --mask file)" : "", def.name);
}

// Leaks are reported as warnings only; they do not change the exit status.
void TearDown(CHostSim& host, const CLoadedModule& module) {
    const std::string leaks = TearDownInstance(host, module.Entry());
    // TearDownInstance ends each leak line with a newline, so each find lands on one and at steps
    // past it. An empty report prints nothing.
    for (size_t at = 0; at < leaks.size();) {
        const size_t end = leaks.find('\n', at);
        std::fprintf(stderr, "fxhost: warning: %s\n", leaks.substr(at, end - at).c_str());
        at = end + 1;
    }
}

// The count includes entry 0, but the listing starts at entry 1 and leaves entry 0 out.
void PrintParams(CHostSim& host, bool withState) {
    const std::vector<PF_ParamDef>& params = host.Params();
    std::printf("parameters: %zu\n", params.size());
    for (size_t i = 1; i < params.size(); ++i) {
        const PF_ParamDef& def = params[i];
        char quoted[40];
        // "%.31s" cuts a name to 31 characters; with the quotes and the terminator that is at most
        // 34 bytes, within the 40-byte buffer, and %-34s keeps the columns aligned.
        std::snprintf(quoted, sizeof quoted, "\"%.31s\"", def.name);
        std::printf("  %3zu  %-9s %-34s %s", i, ParamTypeName(def.param_type), quoted, ParamValueText(def).c_str());
        // Only params asks for this, because Info prints the defaults without running sequence
        // set-up or UI update.
        if (withState)
            std::printf("%s%s", (def.ui_flags & PF_PUI_DISABLED) ? "  [greyed]" : "",
                        (def.flags & PF_ParamFlag_COLLAPSE_TWIRLY) ? "  [folded]" : "");
        std::printf("\n");
    }
}

// Info runs only global and parameter set-up, with the defaults for --width and --height; it
// applies no preset or --set values, runs no sequence set-up or set-down, and checks for no leaks.
int Info(const CLoadedModule& module, const COptions& o) {
    CPropertyList list;
    // Property list resource 16000; Fail is the only way out of this check.
    if (!DecodePropertyList(module.Resource("PiPL", 16000), list)) Fail("the module's property list is missing or malformed");
    std::printf("module: %s\n", module.Path().c_str());
    std::printf("property list: %d properties\n", list.count);
    std::printf("  kind %s, name \"%s\", category \"%s\", entry \"%s\"\n", list.kind.c_str(), list.name.c_str(),
                list.category.c_str(), list.entryPoint.c_str());
    std::printf("  list version %d.%d, interface %d.%d, version 0x%08X, info %u\n", list.listVersionMajor,
                list.listVersionMinor, list.specMajor, list.specMinor, list.version, list.info);
    std::printf("  flags 0x%08X, flags2 %u, match name \"%s\", reserved %u\n", list.outFlags, list.outFlags2,
                list.matchName.c_str(), list.reserved);
    CHostSim host;
    // The set-up result is printed and Info carries on even when it is an error.
    const PF_Err err = host.Call(module.Entry(), PF_Cmd_GLOBAL_SETUP);
    std::printf("global set-up: result %d, version 0x%X, flags 0x%08X, flags2 %d\n", err, host.moduleVersion,
                host.moduleFlags, host.moduleFlags2);
    if (const CModuleIdentity* identity = IdentityByMatchName(list.matchName)) {
        CPluginPaths paths;
        BuildPluginPaths(paths, module.Path().c_str(), *identity);
        std::printf("folders:\n  plug-in  %s\n  family   %s\n  effect   %s\n  presets  %s\n", paths.pluginFolder,
                    paths.familyFolder, paths.effectFolder, paths.presetIndexPath);
    }
    host.Call(module.Entry(), PF_Cmd_PARAMS_SETUP);
    for (PF_ParamDef& def : host.Params()) SetDefaultValue(def, o.width, o.height);
    std::printf("num_params: %d\n", host.out.num_params);
    PrintParams(host, false);
    host.Call(module.Entry(), PF_Cmd_GLOBAL_SETDOWN);
    return 0;
}

// The full instance set-up, with preset, mask, values and withheld suites, at the --width and
// --height layer size.
int Params(const CLoadedModule& module, const COptions& o) {
    CHostSim host;
    SetUp(host, module, o, o.width, o.height);
    PrintParams(host, true);
    TearDown(host, module);
    return 0;
}

// Render reads frame 0 and sets the instance up at that picture's full size. Each frame then reads
// its own layer and renders; after each render the picture, and the raw frame if asked, is written
// before the next frame starts.
int Render(const CLoadedModule& module, const COptions& o) {
    if (o.input.empty() || o.output.empty()) Fail("render needs --input and --output");
    // Each pattern is checked before any file is read, so a bad --raw pattern fails before any
    // rendering.
    for (const auto& [option, pattern] :
         {std::pair{"--input", o.input}, std::pair{"--output", o.output}, std::pair{"--raw", o.raw}})
        if (const std::string what = CheckFrameNamePattern(pattern); !what.empty()) Fail(std::string(option) + " " + what);
    CPicture picture;
    // inputName remembers the last file read, so readLayer can skip a frame whose file name is
    // unchanged.
    std::string inputName = FrameFileName(o.input, 0);
    std::string error = ReadPicture(inputName, picture);
    if (!error.empty()) Fail(error);
    const bool deep = o.depth == 16;
    // The layer's full size stays in the input record; the frames are the reduced ones.
    const int layerWidth = picture.width, layerHeight = picture.height;
    // Downsampling happens before conversion, so input, output and the module all work at the
    // reduced size.
    if (o.downsample > 1) picture = DownsamplePicture(picture, o.downsample);
    CFrame input;
    PictureToFrame(picture, input, deep);
    // A layer that changes from frame to frame: each frame reads its own picture, of the first's size.
    auto readLayer = [&](int frame) {
        const std::string name = FrameFileName(o.input, frame);
        // A pattern with no frame number names the same file for every frame, so it is read only
        // once.
        if (name == inputName) return;
        inputName = name;
        CPicture next;
        if (const std::string failed = ReadPicture(name, next); !failed.empty()) Fail(failed);
        // The comparison uses the full size before downsampling, since each new picture is
        // compared before it is reduced.
        if (next.width != layerWidth || next.height != layerHeight)
            Fail(name + " is " + std::to_string(next.width) + " x " + std::to_string(next.height) +
                 ", not the first frame's " + std::to_string(layerWidth) + " x " + std::to_string(layerHeight));
        PictureToFrame(o.downsample > 1 ? DownsamplePicture(next, o.downsample) : next, input, deep);
    };
    CHostSim host;
    host.in.quality = o.quality ? PF_Quality_HI : PF_Quality_LO;
    // The host's times are 32-bit: the last frame's time must be one too.
    const int64_t lastTime = int64_t{o.time} + int64_t{o.frames - 1} * o.timeStep;
    if (lastTime < INT32_MIN || lastTime > INT32_MAX)
        Fail("frame " + std::to_string(o.frames - 1) + " would be at time " + std::to_string(lastTime) +
             ", outside the host's 32-bit times");
    // Both steps are set before SetUp, so the module already sees them during set-up.
    host.in.time_step = static_cast<A_long>(o.timeStep);
    host.in.local_time_step = static_cast<A_long>(o.timeStep);
    host.FailLock(o.failLock);
    SetUp(host, module, o, layerWidth, layerHeight);
    // Given after SetUp with the full layer size, while the frames themselves hold the reduced
    // picture.
    host.SetDownsample(o.downsample, layerWidth, layerHeight);
    host.cancel.afterMs = o.abortAfter;
    CProgressBar bar;
    for (int frame = 0; frame < o.frames; ++frame) {
        readLayer(frame);
        host.in.current_time = static_cast<A_long>(int64_t{o.time} + int64_t{frame} * o.timeStep);
        CFrame output;
        // A fresh output frame is made for each frame, at the reduced size and the chosen depth.
        MakeFrame(output, picture.width, picture.height, deep);
        // frame is captured by value so the bar names the frame being rendered.
        host.showProgress = [&bar, frame](A_long current, A_long total) { bar.Show(frame, current, total); };
        const auto start = std::chrono::steady_clock::now();
        const PF_Err err = host.Render(module.Entry(), &input.layer, &output.layer);
        // Only the render call is timed; reading and writing pictures are not included.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The bar is cleared before any timing line or message prints, so they do not share a line
        // with it.
        bar.Clear();
        const bool cancelled = err == PF_Interrupt_CANCEL;
        if (o.timing) std::printf("frame %d: render %.2f ms%s\n", frame, ms, cancelled ? " (cancelled)" : "");
        // Frames already written stay on disk; set-down still runs and reports leaks before status
        // 3 is returned.
        if (cancelled) {
            // Flushing first puts the timing lines on stdout ahead of the message on stderr.
            std::fflush(stdout);
            std::fprintf(stderr, "fxhost: frame %d: the render was cancelled after %.2f ms; no picture written\n",
                         frame, ms);
            TearDown(host, module);
            return kCancelledStatus;
        }
        // Any other error fails with status 1 and skips set-down.
        if (err != PF_Err_NONE) Fail("render failed with " + std::to_string(err));
        CPicture result;
        FrameToPicture(output, result);
        error = WritePicture(FrameFileName(o.output, frame), result);
        if (!error.empty()) Fail(error);
        if (!o.raw.empty()) {
            error = WriteRawFrame(FrameFileName(o.raw, frame), output);
            if (!error.empty()) Fail(error);
        }
    }
    TearDown(host, module);
    return 0;
}

// The effect panel: the module's custom controls stacked as the host shows them, the Information
// panel on top and each preset strip below, drawn through the soft drawing suites.
int Panel(const CLoadedModule& module, const COptions& o) {
    // The drawing suites are added before SetUp, so the module finds them from global set-up on.
    if (o.output.empty()) Fail("panel needs --output");
    CHostSim host;
    // One soft drawing implementation serves all four drawing suite names, the custom UI suite and
    // the App suite at version 6.
    for (const char* name : {kDRAWBOT_DrawSuite, kDRAWBOT_SupplierSuite, kDRAWBOT_SurfaceSuite, kDRAWBOT_PathSuite})
        host.AddSuite(name, kDRAWBOT_SuiteVersion1, SoftDrawbotSuite(name, kDRAWBOT_SuiteVersion1));
    host.AddSuite(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1,
                  SoftDrawbotSuite(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1));
    host.AddSuite(kPFAppSuite, kPFAppSuiteVersion6, SoftDrawbotSuite(kPFAppSuite, kPFAppSuiteVersion6));
    SetUp(host, module, o, o.width, o.height);
    struct CPanel {
        int index;
        PF_Rect frame;
    };
    std::vector<CPanel> panels;
    int y = 0;
    // Panels stack from entry 1 in parameter order, and only no-data parameters with a positive UI
    // size count. Example: heights 100 and 60 give frames from 0 to 100 and from 108 to 168, and y
    // ends at 176, so the image keeps an 8-pixel gap at the bottom.
    for (size_t i = 1; i < host.Params().size(); ++i) {
        const PF_ParamDef& def = host.Params()[i];
        if (def.param_type != PF_Param_NO_DATA || def.ui_width <= 0 || def.ui_height <= 0) continue;
        panels.push_back({static_cast<int>(i), PF_Rect{0, y, def.ui_width, y + def.ui_height}});
        y += def.ui_height + 8;
    }
    if (panels.empty()) Fail("the module shows no custom controls");
    int width = 0;
    // The image is as wide as the widest panel.
    for (const CPanel& p : panels) width = std::max(width, static_cast<int>(p.frame.right));
    auto event = [&](const CPanel& panel, A_long type, PF_Point point) {
        PF_EventExtra e{};
        e.contextH = host.EffectWindow();
        e.e_type = type;
        e.effect_win.index = panel.index;
        e.effect_win.area = PF_EA_CONTROL;
        e.effect_win.current_frame = panel.frame;
        // A title strip 20 pixels high and 100 wide just above the panel; for the first panel it
        // lies at negative y.
        e.effect_win.param_title_frame = PF_Rect{0, panel.frame.top - 20, 100, panel.frame.top};
        // The host fills the member of the event's type.
        if (type == PF_Event_DRAW) e.u.draw.update_rect = panel.frame;
        if (type == PF_Event_DO_CLICK) e.u.do_click.screen_point = point;
        if (type == PF_Event_ADJUST_CURSOR) e.u.adjust_cursor.screen_point = point;
        host.Call(module.Entry(), PF_Cmd_EVENT, &e);
    };
    auto drawAll = [&](CSoftImage& image) {
        SetSoftDrawbotTarget(&image);
        for (const CPanel& p : panels) event(p, PF_Event_DRAW, PF_Point{0, 0});
        SetSoftDrawbotTarget(nullptr);
    };
    // Draws into scratch are thrown away; only their effect on the module's state matters.
    CSoftImage scratch(width, y);
    drawAll(scratch);  // lays the strips out, as the host's first draw does
    // Each pointer event goes to the panel that contains it. The 8-pixel gaps mean at most one
    // panel does, and a point outside every panel sends nothing but still redraws.
    for (const auto& [kind, text] : o.pointer) {
        int px = 0, py = 0;
        // sscanf accepts trailing text after the two numbers, so "3,4x" reads as 3,4. The point's
        // coordinates are those of the output image.
        if (std::sscanf(text.c_str(), "%d,%d", &px, &py) != 2) Fail("--" + kind + " takes X,Y, not \"" + text + "\"");
        for (const CPanel& p : panels)
            if (px >= p.frame.left && px < p.frame.right && py >= p.frame.top && py < p.frame.bottom)
                event(p, kind == "click" ? PF_Event_DO_CLICK : PF_Event_ADJUST_CURSOR, PF_Point{px, py});
        drawAll(scratch);
    }
    // The final draw goes into a fresh image so nothing drawn into scratch remains.
    CSoftImage image(width, y);
    drawAll(image);
    CPicture picture;
    picture.width = image.width;
    picture.height = image.height;
    // Each channel is converted element by element into the picture, whose bits field stays at its
    // default of 8.
    picture.rgba.assign(image.rgba.begin(), image.rgba.end());
    const std::string error = WritePicture(o.output, picture);
    if (!error.empty()) Fail(error);
    // A message the module left is shown after the panel has been written.
    if (!host.message.empty()) std::fprintf(stderr, "fxhost: the module says: %s\n", host.message.c_str());
    TearDown(host, module);
    return 0;
}

#if defined(_WIN32)
// The About dialog as a user sees it: a watcher finds the dialog once it is painted, copies its
// window into a picture and presses its Close button.
struct CAboutWatch {
    // The main thread's ID, the thread that runs PF_Cmd_ABOUT and owns the dialog.
    DWORD thread;
    std::string output;
    // Stays as set here if no dialog is found; otherwise it holds WritePicture's result, empty on
    // success.
    std::string error = "the dialog did not appear";
};

DWORD WINAPI WatchAbout(LPVOID argument) {
    auto* watch = static_cast<CAboutWatch*>(argument);
    // On null the watcher returns without closing anything, and the default error is reported.
    HWND dialog = WaitForThreadWindow(watch->thread, "About");
    if (dialog == nullptr) return 0;
    // A pause after the dialog is found, so that it is painted before its window is copied.
    Sleep(300);
    RECT frame;
    GetWindowRect(dialog, &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // The negative height gives a top-down bitmap, so rows come top first as CPicture expects; 32
    // bits per pixel are stored as BGRA.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // The copy comes from the screen at the window's rectangle, so anything covering the dialog is
    // copied too.
    BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    CPicture picture;
    picture.width = width;
    picture.height = height;
    for (int p = 0; p < width * height; ++p) {
        const uint8_t* bgra = static_cast<const uint8_t*>(bits) + 4 * p;
        // BGRA becomes RGBA with full alpha.
        picture.rgba.insert(picture.rgba.end(), {bgra[2], bgra[1], bgra[0], 255});
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // The picture is written before the close is posted, so the error is set before the dialog
    // goes away.
    watch->error = WritePicture(watch->output, picture);
    // Command ID 2 is IDCANCEL. PostMessageA returns without waiting for the dialog's thread.
    PostMessageA(dialog, WM_COMMAND, 2, 0);
    return 0;
}

// Global set-up is the only set-up the About command gets here; global set-down follows once the
// watcher is done.
int AboutDialog(const CLoadedModule& module, const COptions& o) {
    if (o.output.empty()) Fail("about needs --output");
    CHostSim host;
    host.Call(module.Entry(), PF_Cmd_GLOBAL_SETUP);
    CAboutWatch watch{GetCurrentThreadId(), o.output};
    // The watcher must already be running when the module opens its dialog inside the ABOUT call
    // on this thread.
    HANDLE watcher = CreateThread(nullptr, 0, WatchAbout, &watch, 0, nullptr);
    const PF_Err err = host.Call(module.Entry(), PF_Cmd_ABOUT);
    // watch lives on this stack and is read after this wait, so the watcher has finished with it.
    WaitForSingleObject(watcher, INFINITE);
    CloseHandle(watcher);
    host.Call(module.Entry(), PF_Cmd_GLOBAL_SETDOWN);
    if (!watch.error.empty()) Fail(watch.error);
    std::printf("about: result %d\n", err);
    return 0;
}
#endif

// The red of every texel of each texture bitmap the module carries, as the module's own loader
// reads it: through GDI on Windows, from the module's compiled-in bitmap files on Linux.
int Textures(const CLoadedModule& module) {
    // Four bitmap IDs with the sizes the loader reads them at; an ID the module does not carry is
    // skipped.
    const struct {
        int id, width, height;
    } kTextures[] = {{999, 30, 30}, {9991, 100, 100}, {9992, 100, 100}, {9993, 200, 200}};
    for (const auto& t : kTextures) {
        std::vector<uint8_t> file = module.Resource("BITMAP", t.id);
        if (file.empty()) continue;
        std::vector<float> texels;
#if defined(_WIN32)
        CGlintTexture texture;
        LoadTextureFromBitmap(texture, module.Handle(), t.id, t.width, t.height, 1.0f);
        // A failed load leaves texels empty, so only the header line prints for that texture.
        if (texture.pixels != nullptr) texels.assign(texture.pixels, texture.pixels + t.width * t.height);
#else
        int w = 0, h = 0;
        uint8_t* rgb = nullptr;
        // Only the red byte of each RGB triple is taken. Texels outside the decoded bitmap read as
        // 255, so exactly width times height values print whenever decoding succeeds.
        if (platform::DecodeBitmapFile(file.data(), file.size(), &w, &h, &rgb)) {
            for (int y = 0; y < t.height; ++y)
                for (int x = 0; x < t.width; ++x)
                    texels.push_back(x < w && y < h ? rgb[(static_cast<size_t>(y) * w + x) * 3] : 255.0f);
            // The decoder's buffer is released with free after the red bytes are copied.
            std::free(rgb);
        }
#endif
        std::printf("texture %d %dx%d:", t.id, t.width, t.height);
        for (float v : texels) std::printf(" %g", v);
        std::printf("\n");
    }
    return 0;
}

// The modules read FX_THREADS themselves and, silent as a module must be, use every hardware
// thread when it names no count: the host says so.
void WarnOfThreadSetting() {
    // Silent when FX_THREADS is unset or ParseThreadCount accepts it; otherwise the warning quotes
    // a prefix of the value.
    const char* text = std::getenv("FX_THREADS");
    int32_t count = 0;
    if (text == nullptr || ParseThreadCount(text, &count)) return;
    std::fprintf(stderr,
                 "fxhost: warning: FX_THREADS=%s is not a thread count from 1 to %d; the modules use all %d threads\n",
                 QuotedPrefix(text).c_str(), kMaxPoolThreads, ConfiguredThreadCount());
}

}  // namespace

// Run dispatches on the command word; every path but a failure returns the exit status.
static int Run(int argc, char** argv) {
    // convert takes two file names and no module, so it is handled before option parsing. With any
    // other word count it falls through, and ParseOptions refuses the extra words as unknown
    // options.
    if (argc == 4 && std::string(argv[1]) == "convert") {
        CPicture picture;
        std::string error = ReadPicture(argv[2], picture);
        if (error.empty()) error = WritePicture(argv[3], picture);
        if (!error.empty()) Fail(error);
        return 0;
    }
    const COptions o = ParseOptions(argc, argv);
    // The warning prints before the module loads, so it shows even if loading then fails.
    WarnOfThreadSetting();
    CLoadedModule module;
    const std::string error = module.Load(o.module);
    if (!error.empty()) Fail(error);
    // The module is loaded before the command is checked, so an unknown command with an unloadable
    // module reports the load error.
    if (o.command == "info") return Info(module, o);
    if (o.command == "params") return Params(module, o);
    if (o.command == "render") return Render(module, o);
    if (o.command == "textures") return Textures(module);
    if (o.command == "panel") return Panel(module, o);
    // Any nonzero result of the walk becomes status 1.
    if (o.command == "walk") return WalkModule(module) == 0 ? 0 : 1;
#if defined(_WIN32)
    if (o.command == "about") return AboutDialog(module, o);
#endif
    std::fputs(kUsage, stderr);
    return 2;
}

// Only bad_alloc is caught and turned into a failure with status 1; any other exception is left to
// propagate.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Pictures and frames of the size a file declares that this machine cannot hold.
        Fail("out of memory: the pictures or frames of this command do not fit");
    }
}
