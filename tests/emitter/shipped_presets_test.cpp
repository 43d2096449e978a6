// The preset library shipped with the emitter: both strips filled, every preset naming the
// emitter's parameters with values they accept.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "effects/emitter/emitter_params.h"
#include "effects/emitter/emitter_render.h"
#include "framework/preset_library.h"
#include "framework/preset_strip.h"
#include "tests/emitter/emitter_test_host.h"

namespace {

// The preset folder under the source tree named by FX_SOURCE_DIR. It keeps a trailing slash
// because file names are appended to it and it is also passed as the folder that entry paths are
// built from.
const std::string kFolder = std::string(FX_SOURCE_DIR) + "/presets/Kelvane/Waterfall/";

// Reads the whole file as raw bytes. A missing or unreadable file yields an empty vector, which
// the tests treat as the failure signal.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

// Checks every set in kEmitterStripSets. Each must list at least six entries, and each entry needs
// an 88 x 66 thumbnail size and a non-empty file at its path.
TEST(ShippedPresets, EachStripHasItsPresetsWithThumbnails) {
    const std::vector<uint8_t> index = FileBytes(kFolder + "Waterfall.prs");
    ASSERT_FALSE(index.empty());
    for (const char* set : kEmitterStripSets) {
        // Each set gets its own reader over the whole index, so no set's result depends on where
        // the previous set's parse left the reader.
        CPresetReader reader(index.data(), index.size());
        CPresetStrip strip;
        ParsePresetSection(reader, strip, set, kFolder.c_str());
        EXPECT_GE(strip.entryCount, 6) << set;
        for (int i = 0; i < strip.entryCount; ++i) {
            EXPECT_EQ(strip.entries[i].width, 88) << strip.entries[i].path;
            EXPECT_EQ(strip.entries[i].height, 66) << strip.entries[i].path;
            EXPECT_FALSE(FileBytes(strip.entries[i].path).empty()) << strip.entries[i].path;
        }
    }
}

TEST(ShippedPresets, EveryLineNamesAParameterWithAValueItAccepts) {
    const std::vector<uint8_t> index = FileBytes(kFolder + "Waterfall.prs");
    CEmitterHost h(1920, 1080);
    std::vector<PF_ParamDef*> params;
    for (PF_ParamDef& def : h.host.Params()) params.push_back(&def);
    for (const char* set : kEmitterStripSets) {
        CPresetReader reader(index.data(), index.size());
        CPresetStrip strip;
        ParsePresetSection(reader, strip, set, kFolder.c_str());
        for (int i = 0; i < strip.entryCount; ++i) {
            std::ifstream file(strip.entries[i].path);
            std::string line;
            std::getline(file, line);
            // Preset files use CRLF line ends. getline stops only at the newline, so the header
            // line still carries its carriage return.
            EXPECT_EQ(line, std::string(kPresetHeader) + "\r");
            while (std::getline(file, line)) {
                // A line with no tab gives npos, so the whole line becomes the name. The value
                // then reads from the line's start, because npos + 1 wraps to 0.
                const std::string name = line.substr(0, line.find('\t'));
                int type = 0;
                // A negative result means no emitter parameter has this name. The type written
                // back is not used here.
                const int k = FindParamByName(kEmitterParamCount, params.data(), name.c_str(), &type);
                ASSERT_GE(k, 0) << strip.entries[i].path << ": " << name;
                std::istringstream values(line.substr(line.find('\t') + 1));
                double v = 0;
                values >> v;
                // The found index also selects the row in kEmitterParams, so the two tables share
                // indices. Parameter kinds other than sliders and popups only need their name to
                // resolve.
                const CParamRow& row = kEmitterParams[k];
                if (row.kind == EParamKind::kFixedSlider || row.kind == EParamKind::kSlider) {
                    EXPECT_GE(v, row.validMin) << name;
                    EXPECT_LE(v, row.validMax) << name;
                } else if (row.kind == EParamKind::kPopup) {
                    EXPECT_GE(v, 1) << name;
                    EXPECT_LE(v, row.choiceCount) << name;
                }
            }
        }
    }
}
