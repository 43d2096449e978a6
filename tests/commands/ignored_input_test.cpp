// What the modules pass over in silence, fxhost says on a warning line and carries on as the module
// does: a --preset file that is no preset (nothing applied, status 0), lines of a preset that name
// no parameter (skipped, the others applied), an FX_THREADS that names no thread count (the
// modules use every thread). An option outside the range it takes is refused with that range.
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/commands/fxhost_run.h"

namespace {

class IgnoredInput : public CFxhostRun {
protected:
    // The "Density" row of `fxhost params` for the rays module, after the preset.
    std::string DensityAfter(const std::string& preset) {
        EXPECT_EQ(Run({"params", Module("TervoRays64"), "--preset", preset}), 0) << errors;
        const size_t row = output.find("\"Density\"");
        return row == std::string::npos ? "" : output.substr(row, output.find('\n', row) - row);
    }
};

const char kDensity7[] = "\"Density\"                          7 ";

TEST_F(IgnoredInput, AFileThatIsNoPresetIsNamedAndAppliesNothing) {
    const std::string utf16 = std::string("\xFF\xFE", 2) + [] {
        std::string wide;
        for (char c : std::string("Vantorel parameters\r\nDensity\t7\r\n")) wide += std::string{c, '\0'};
        return wide;
    }();
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"another header", "Vantorel presets\r\nDensity\t7\r\n"},
        {"UTF-16", utf16},
        {"any text", "Density 7 is what I want\n"},
    };
    for (const auto& file : files) {
        const std::string path = WriteText("not_a_preset.txt", file.text);
        EXPECT_EQ(DensityAfter(path).find(kDensity7), std::string::npos) << file.name;
        EXPECT_NE(errors.find("fxhost: warning: " + path +
                              " is not a preset file (it does not begin with \"Vantorel parameters\"): nothing of it "
                              "was applied\n"),
                  std::string::npos)
            << file.name << ": " << errors;
    }
    // An empty file, or a device that reads nothing, has no header either: the same warning, status 0.
    for (const std::string& path : {WriteText("empty.txt", ""), std::string("/dev/null")}) {
        EXPECT_EQ(DensityAfter(path).find(kDensity7), std::string::npos) << path;
        EXPECT_NE(errors.find("fxhost: warning: " + path + " is not a preset file"), std::string::npos)
            << path << ": " << errors;
    }
    // A file that is not there is refused.
    EXPECT_EQ(Run({"params", Module("TervoRays64"), "--preset", Path("missing.txt")}), 1);
    EXPECT_NE(errors.find("cannot read the preset file"), std::string::npos) << errors;
    // A preset whose header stands alone names nothing and applies nothing: no warning.
    DensityAfter(WriteText("header_only.txt", "Vantorel parameters\r\n"));
    EXPECT_EQ(errors, "");
}

TEST_F(IgnoredInput, LinesThatNameNoParameterAreNamedAndSkipped) {
    const std::string path = WriteText(
        "preset.txt", "Vantorel parameters\r\nDensity\t7\r\nBogus\t3\r\nColor of rays\t1 2 3 255\r\nDensty\t9\r\n");
    EXPECT_NE(DensityAfter(path).find(kDensity7), std::string::npos) << output;
    EXPECT_EQ(errors, "fxhost: warning: " + path +
                          ": 2 lines name no parameter of the module: \"Bogus\", \"Densty\"; they were skipped\n");
    DensityAfter(WriteText("one.txt", "Vantorel parameters\r\nDensity\t7\r\nBogus\t3\r\n"));
    EXPECT_NE(errors.find(": a line names no parameter of the module: \"Bogus\"; it was skipped\n"), std::string::npos)
        << errors;
    // Every name known: nothing to say.
    DensityAfter(WriteText("good.txt", "Vantorel parameters\r\nDensity\t7\r\nSize\t4\r\n"));
    EXPECT_EQ(errors, "");
}

TEST_F(IgnoredInput, AThreadCountTheModulesCannotReadIsNamed) {
    struct Row {
        const char* value;
        bool warned;
    };
    const Row rows[] = {{"0", true},  {"-1", true}, {"65", true}, {"abc", true}, {"4.0", true},
                        {"", true},   {"1", false}, {"4", false}, {"64", false}};
    for (const Row& row : rows) {
        setenv("FX_THREADS", row.value, 1);
        EXPECT_EQ(Run({"info", Module("TervoVirur64")}), 0) << row.value;
        const std::string warning = std::string("fxhost: warning: FX_THREADS=\"") + row.value +
                                    "\" is not a thread count from 1 to 64; the modules use all ";
        EXPECT_EQ(errors.find(warning) != std::string::npos, row.warned) << row.value << ": " << errors;
        if (!row.warned) {
            EXPECT_EQ(errors, "") << row.value;
        }
    }
    unsetenv("FX_THREADS");
}

TEST_F(IgnoredInput, TheCancelTimeNamesTheRangeItTakes) {
    const std::string layer = WriteLayer("layer.pam", 8, 8);
    for (const char* value : {"99999999999", "-5"}) {
        EXPECT_EQ(Run({"render", Module("TervoVirur64"), "--input", layer, "--output", Path("o.pam"), "--abort-after",
                       value}),
                  1);
        EXPECT_EQ(errors, std::string("fxhost: --abort-after takes a whole number from 0 to 2147483647, not ") + value +
                              "\n");
    }
}

}  // namespace
