// --preset reads a file of any kind to its end, as a user hands it over: a pipe on standard input,
// a named pipe, a /proc file, none of which tells its size before it is read. Up to the size the
// modules read of a preset file, 64 MiB; a larger file of any kind is refused with that limit.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/preset_library.h"
#include "tests/commands/fxhost_run.h"

namespace {

const char kPreset[] = "Vantorel parameters\r\nDensity\t7\r\n";
const char kDensity7[] = "\"Density\"                          7 ";

class PresetSources : public CFxhostRun {
protected:
    int Params(const std::string& preset, const std::string& before = "") {
        return Run({"params", Module("TervoRays64"), "--preset", preset}, before);
    }
    // A shell command that writes the preset and then zero bytes, `total` bytes in all.
    static std::string PresetPaddedTo(const std::string& preset, size_t total) {
        return "{ cat " + Quoted(preset) + "; head -c " + std::to_string(total - (sizeof kPreset - 1)) +
               " /dev/zero; }";
    }
};

TEST_F(PresetSources, AFileOfUnknownSizeIsReadToItsEnd) {
    const std::string preset = WriteText("preset.txt", kPreset);
    const std::string fifo = Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The index's file names separate folders with a backslash, and so may a user's.
    std::string backslashed = preset;
    backslashed[backslashed.rfind('/')] = '\\';
    const struct {
        const char* name;
        std::string path;
        std::string before;
    } sources[] = {
        {"a regular file", preset, ""},
        {"a regular file named with a backslash", backslashed, ""},
        {"a pipe on standard input", "/dev/stdin", "cat " + Quoted(preset) + " |"},
        {"a named pipe", fifo, "cat " + Quoted(preset) + " > " + Quoted(fifo) + " &"},
    };
    for (const auto& source : sources) {
        EXPECT_EQ(Params(source.path, source.before), 0) << source.name << ": " << errors;
        EXPECT_NE(output.find(kDensity7), std::string::npos) << source.name;
        EXPECT_EQ(errors, "") << source.name;
    }
    // A /proc file says it holds nothing and yet reads as text: read, it is no preset.
    EXPECT_EQ(Params("/proc/self/status"), 0) << errors;
    EXPECT_EQ(errors, "fxhost: warning: /proc/self/status is not a preset file (it does not begin with \"Vantorel "
                      "parameters\"): nothing of it was applied\n");
}

TEST_F(PresetSources, MoreThanTheModulesReadIsRefusedWithTheLimit) {
    const std::string preset = WriteText("preset.txt", kPreset);
    // Exactly as much as a module reads: applied (the zero bytes after the lines name nothing).
    EXPECT_EQ(Params("/dev/stdin", PresetPaddedTo(preset, kMaxPresetFileBytes) + " |"), 0) << errors;
    EXPECT_NE(output.find(kDensity7), std::string::npos);
    EXPECT_EQ(errors, "");
    // A byte more, through a pipe or in a file.
    EXPECT_EQ(Params("/dev/stdin", PresetPaddedTo(preset, kMaxPresetFileBytes + 1) + " |"), 1);
    EXPECT_EQ(errors, "fxhost: /dev/stdin holds more than 64 MiB (67108864 bytes), the most a module reads of a "
                      "preset file\n");
    const std::string large = WriteText("large.txt", kPreset);
    std::filesystem::resize_file(large, kMaxPresetFileBytes + 1);
    EXPECT_EQ(Params(large), 1);
    EXPECT_EQ(errors, "fxhost: " + large + " holds more than 64 MiB (67108864 bytes), the most a module reads of a "
                                           "preset file\n");
    // What cannot be read at all is named so.
    EXPECT_EQ(Params(Path("")), 1);
    EXPECT_NE(errors.find("cannot read the preset file " + Path("") + ": a folder"), std::string::npos) << errors;
}

}  // namespace
