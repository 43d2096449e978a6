#include "tools/fxhost/instance_setup.h"

#include <filesystem>
#include <fstream>

#include "framework/preset_library.h"
#include "tools/fxhost/mask_paths.h"
#include "tools/fxhost/text_lines.h"

namespace {

// The names of preset lines that no parameter has, a few of them quoted.
std::string UnknownNames(const std::vector<std::string>& names) {
    constexpr size_t kShown = 5;
    std::string text = names.size() == 1 ? "a line names no parameter of the module: "
                                         : std::to_string(names.size()) + " lines name no parameter of the module: ";
    for (size_t i = 0; i < names.size() && i < kShown; ++i) text += (i > 0 ? ", " : "") + QuotedPrefix(names[i], 40);
    if (names.size() > kShown) text += ", ...";
    return text + (names.size() == 1 ? "; it was skipped" : "; they were skipped");
}

// True for a file that opens and reads no byte: an empty file, or a device such as /dev/null.
bool ReadsEmpty(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    return file.is_open() && file.peek() == std::ifstream::traits_type::eof();
}

// The same reader the modules apply a clicked preset with; its points are fractions of the layer.
std::string ApplyPreset(CHostSim& host, const std::string& path, std::vector<std::string>* warnings) {
    std::vector<PF_ParamDef*> params;
    for (PF_ParamDef& def : host.Params()) params.push_back(&def);
    CPresetFileBytes file(path.c_str());
    CPresetSkips skips;
    if (file.Data() != nullptr) {
        CPresetReader reader(file.Data(), file.Size());
        ApplyPresetValues(reader, static_cast<int>(params.size()), &host.in, &host.out, params.data(), &skips);
    } else if (ReadsEmpty(path)) {
        // No header either: the module applies nothing of it, as of any other text without one.
        skips.notAPreset = true;
    } else {
        return "cannot read the preset file " + path;
    }
    if (warnings == nullptr) return "";
    if (skips.notAPreset)
        warnings->push_back(path + " is not a preset file (it does not begin with \"" + kPresetHeader +
                            "\"): nothing of it was applied");
    if (!skips.unknownNames.empty()) warnings->push_back(path + ": " + UnknownNames(skips.unknownNames));
    return "";
}

std::string ApplySets(CHostSim& host, const std::vector<std::pair<std::string, std::string>>& sets) {
    for (const auto& [name, value] : sets) {
        const int index = host.FindParam(name);
        if (index < 0) return "the module has no parameter \"" + name + "\"";
        const std::string expected = SetParamFromText(host.Params()[index], value);
        if (!expected.empty()) return "\"" + name + "\" takes " + expected + ", not \"" + value + "\"";
    }
    return "";
}

}  // namespace

std::string SetUpInstance(CHostSim& host, PF_EntryPointFunc entry, const CInstanceSettings& settings, int width,
                          int height, std::vector<std::string>* warnings) {
    // The layer's mask paths, from a file, served by the two path suites.
    host.AddSuite(kPFPathQuerySuite, kPFPathQuerySuiteVersion1, MaskPathQuerySuite());
    host.AddSuite(kPFPathDataSuite, kPFPathDataSuiteVersion1, MaskPathDataSuite());
    if (!settings.mask.empty()) {
        std::vector<CMaskPath> paths;
        std::string error;
        if (!ReadMaskPathFile(settings.mask, &paths, &error)) return settings.mask + ": " + error;
        SetMaskPaths(std::move(paths));
    }
    for (const std::string& suite : settings.withheld) host.Withhold(suite);
    PF_Err err = host.Call(entry, PF_Cmd_GLOBAL_SETUP);
    if (err != PF_Err_NONE) return "global set-up failed with " + std::to_string(err);
    err = host.Call(entry, PF_Cmd_PARAMS_SETUP);
    if (err != PF_Err_NONE) return "parameter set-up failed with " + std::to_string(err);
    for (PF_ParamDef& def : host.Params()) SetDefaultValue(def, width, height);
    host.in.width = width;
    host.in.height = height;
    std::string error = settings.preset.empty() ? "" : ApplyPreset(host, settings.preset, warnings);
    if (error.empty()) error = ApplySets(host, settings.sets);
    if (!error.empty()) return error;
    err = host.Call(entry, PF_Cmd_SEQUENCE_SETUP);
    if (err != PF_Err_NONE) return "sequence set-up failed with " + std::to_string(err);
    host.Call(entry, PF_Cmd_UPDATE_PARAMS_UI);
    return "";
}

std::string TearDownInstance(CHostSim& host, PF_EntryPointFunc entry) {
    host.Call(entry, PF_Cmd_SEQUENCE_SETDOWN);
    host.Call(entry, PF_Cmd_GLOBAL_SETDOWN);
    std::string leaks;
    if (host.HandlesOutstanding() != 0)
        leaks += std::to_string(host.HandlesOutstanding()) + " handle(s) left undisposed\n";
    if (host.SuitesHeld() != 0) leaks += std::to_string(host.SuitesHeld()) + " suite(s) left unreleased\n";
    if (MaskPathsCheckedOut() != 0) leaks += std::to_string(MaskPathsCheckedOut()) + " mask path(s) left checked out\n";
    return leaks;
}
