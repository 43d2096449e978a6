// The reference host run as a user runs it: a command line, its exit status and messages, and the
// raw frames it wrote, in a folder of its own that goes away with the test.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/fxhost/image_io.h"

class CFxhostRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "fxhost-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    static std::string Module(const std::string& name) { return std::string(FX_PLUGIN_DIR) + "/" + name + ".AEX"; }

    // An opaque picture of one colour, with white squares of 8 x 8 at the given corners.
    std::string WriteLayer(const std::string& name, int width, int height,
                           const std::vector<std::pair<int, int>>& squares = {}) const {
        CPicture picture;
        picture.width = width;
        picture.height = height;
        picture.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
        for (const auto& [sx, sy] : squares)
            for (int y = sy; y < sy + 8; ++y)
                for (int x = sx; x < sx + 8; ++x)
                    for (size_t c = 0; c < 3; ++c)
                        picture.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + c] = 255;
        EXPECT_EQ(WritePicture(Path(name), picture), "");
        return Path(name);
    }

    std::string WriteText(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

    // Runs fxhost with these arguments; its exit status, and what it wrote to stderr in errors.
    // `before` goes in front of fxhost in the shell's command line, such as "cat FILE |" for a
    // pipe on its standard input.
    int Run(const std::vector<std::string>& arguments, const std::string& before = "") {
        std::string command = before.empty() ? "" : before + " ";
        command += Quoted(FXHOST_PATH);
        for (const std::string& argument : arguments) {
            command += ' ';
            command += Quoted(argument);
        }
        command += " >";
        command += Quoted(Path("stdout"));
        command += " 2>";
        command += Quoted(Path("stderr"));
        const int status = std::system(command.c_str());
        errors = ReadAll(Path("stderr"));
        output = ReadAll(Path("stdout"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // An 8-bit raw frame as fxhost --raw writes it (alpha, red, green, blue, no padding).
    std::vector<uint8_t> ReadRaw(const std::string& name, int width, int height) const {
        const std::string bytes = ReadAll(Path(name));
        EXPECT_EQ(bytes.size(), static_cast<size_t>(width) * static_cast<size_t>(height) * 4) << name;
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    std::string errors, output;

    // The text quoted for the shell.
    static std::string Quoted(const std::string& text) {
        std::string quoted = "'";
        for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }

private:
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder_;
};
