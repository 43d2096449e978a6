// fxhost refuses a --preset file above kMaxPresetFileBytes and applies any smaller one: the modules'
// own loader must read a file of exactly that size and pass over one a byte longer, as fxhost
// does, or fxhost would apply a file that a module leaves alone, or refuse one it applies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/preset_library.h"

namespace {

TEST(PresetFileLimit, IsTheSizeTheModulesRead) {
    const std::string path = ::testing::TempDir() + "preset_at_limit.txt";
    for (const size_t size : {kMaxPresetFileBytes, kMaxPresetFileBytes + 1}) {
        std::ofstream(path, std::ios::binary) << "Vantorel parameters\r\n";
        std::filesystem::resize_file(path, size);  // zero bytes after the header, a sparse file
        const CPresetFileBytes bytes(path.c_str());
        EXPECT_EQ(bytes.Data() != nullptr, size == kMaxPresetFileBytes) << size;
        EXPECT_EQ(bytes.Size(), size == kMaxPresetFileBytes ? size : 0) << size;
    }
    std::filesystem::remove(path);
}

}  // namespace
