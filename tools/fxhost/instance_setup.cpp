#include "tools/fxhost/instance_setup.h"

#include <cstdint>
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

// The bytes of a --preset file, read to its end: a pipe, /dev/stdin or a /proc file tells no size
// before it is read. More than the modules read of a preset file is refused with that limit.
std::string ReadPresetBytes(const std::string& path, std::vector<uint8_t>* bytes) {
    const std::string unreadable = "cannot read the preset file " + path;
    const std::string tooLarge = path + " holds more than " + std::to_string(kMaxPresetFileBytes >> 20) + " MiB (" +
                                 std::to_string(kMaxPresetFileBytes) + " bytes), the most a module reads of a preset file";
    // Named as the modules name their files, with a backslash for a separator too.
    const std::string native = NativePath(path.c_str());
    std::error_code error;
    if (std::filesystem::is_directory(native, error)) return unreadable + ": a folder";
    // A regular file tells its size (a /proc file says 0, a pipe nothing): a larger one is refused unread.
    const uintmax_t declared = std::filesystem::file_size(native, error);
    if (!error && declared > kMaxPresetFileBytes) return tooLarge;
    std::ifstream file(native, std::ios::binary);
    if (!file) return unreadable;
    constexpr size_t kChunk = size_t{1} << 16;
    size_t size = 0;
    // A byte past the limit is enough to refuse the file; the rest is not read.
    while (file && size <= kMaxPresetFileBytes) {
        bytes->resize(size + kChunk);
        file.read(reinterpret_cast<char*>(bytes->data() + size), static_cast<std::streamsize>(kChunk));
        size += static_cast<size_t>(file.gcount());
    }
    bytes->resize(size);
    if (file.bad()) return unreadable;
    return size > kMaxPresetFileBytes ? tooLarge : "";
}

// The same reader the modules apply a clicked preset with; its points are fractions of the layer.
std::string ApplyPreset(CHostSim& host, const std::string& path, std::vector<std::string>* warnings) {
    std::vector<uint8_t> bytes;
    const std::string error = ReadPresetBytes(path, &bytes);
    if (!error.empty()) return error;
    std::vector<PF_ParamDef*> params;
    for (PF_ParamDef& def : host.Params()) params.push_back(&def);
    CPresetSkips skips;
    if (bytes.empty()) {
        // No header either: the module applies nothing of it, as of any other text without one.
        skips.notAPreset = true;
    } else {
        CPresetReader reader(bytes.data(), bytes.size());
        ApplyPresetValues(reader, static_cast<int>(params.size()), &host.in, &host.out, params.data(), &skips);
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
