// Frames as the host hands them to a module, read from and written to PNG (Linux) or PAM files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/pf_api.h"

// A picture file in memory: RGBA, 8 or 16 bits per channel, top row first.
struct CPicture {
    int width = 0;
    int height = 0;
    int bits = 8;
    std::vector<uint16_t> rgba;
};

// The longest side of a picture fxhost reads; a longer one is refused with this limit named.
constexpr int kMaxPictureSide = 32768;

// Reads a .png (where libpng is built in) or a .pam file. Returns an empty string or the error.
std::string ReadPicture(const std::string& path, CPicture& picture);
std::string WritePicture(const std::string& path, const CPicture& picture);

// A frame with padded rows, so a module that ignores the stride shows it.
struct CFrame {
    PF_LayerDef layer{};
    std::vector<uint8_t> storage;
};

void MakeFrame(CFrame& frame, int width, int height, bool deep);
// 8-bit channels v -> v * 32768 / 255 rounded down; 16-bit v -> v * 32768 / 65535 rounded.
void PictureToFrame(const CPicture& picture, CFrame& frame, bool deep);
// A 16-bit frame becomes a 16-bit picture: v * 65535 / 32768 rounded, at most 65535.
void FrameToPicture(const CFrame& frame, CPicture& picture);
// The frame as the module left it: alpha, red, green, blue; 8-bit bytes or 16-bit little-endian.
std::string WriteRawFrame(const std::string& path, const CFrame& frame);
