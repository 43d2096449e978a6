/*
 * Reads and writes pictures as PAM files, and as PNG files when built with libpng, into a CPicture
 * of RGBA values of 8 or 16 bits, and converts between such pictures and host frames whose pixels
 * lie in ARGB order. ReadPicture and WritePicture choose the format by the path's ending. Each
 * reader checks the declared sides against kMaxPictureSide, and the file's size against the pixels
 * it declares, before it takes memory for them. PictureToFrame and FrameToPicture rescale channels
 * between the picture's range and a deep frame's 0 to 32768. WriteRawFrame dumps the frame's pixel
 * rows without their padding.
 */
#include "tools/fxhost/image_io.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "tools/fxhost/text_lines.h"

#if defined(FX_HAVE_PNG)
#include <png.h>
#endif

namespace {

// The size test keeps the unsigned start position s.size() - end.size() from wrapping below zero
// when end is the longer string.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Longer header lines than this are no PAM header.
constexpr size_t kMaxHeaderLine = 1024;

// The bytes of a file from the read position to its end; the position stays.
uint64_t BytesLeft(std::istream& file) {
    // A failed stream gives -1 from tellg, which makes the answer 0; the final seekg returns the
    // read position to where it was.
    const std::streampos here = file.tellg();
    file.seekg(0, std::ios::end);
    const std::streampos end = file.tellg();
    file.seekg(here);
    return here >= 0 && end > here ? static_cast<uint64_t>(end - here) : 0;
}

std::string SizeText(uint64_t width, uint64_t height) { return std::to_string(width) + " x " + std::to_string(height); }

std::string SideAboveLimit(const std::string& path, uint64_t width, uint64_t height) {
    return path + ": " + SizeText(width, height) + " pixels; fxhost reads pictures of at most " +
           std::to_string(kMaxPictureSide) + " pixels a side";
}

// After the P7 line, header lines are read as "KEY value" until ENDHDR; unknown keys such as
// TUPLTYPE are skipped, and a repeated key takes its last value. Samples of 16 bits are stored
// high byte first.
std::string ReadPam(const std::string& path, CPicture& picture) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return path + ": a folder, not a picture";
    std::ifstream file(path, std::ios::binary);
    if (!file) return "cannot open " + path;
    std::string line;
    // Wider than an int, so that a side too long for one is named as written.
    int64_t width = 0, height = 0;
    int depth = 0, maxval = 0;
    // The first line must be exactly "P7"; a missing, overlong or different line counts as not
    // PAM.
    if (ReadLimitedLine(file, &line, kMaxHeaderLine) != ELineRead::kLine || line != "P7") return path + ": not a PAM file";
    for (;;) {
        const ELineRead read = ReadLimitedLine(file, &line, kMaxHeaderLine);
        if (read == ELineRead::kTooLong) return path + ": a header line longer than " + std::to_string(kMaxHeaderLine);
        // An end of file without ENDHDR also ends the header; the checks below then refuse the
        // missing sizes or pixels.
        if (read == ELineRead::kEnd || line == "ENDHDR") break;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "WIDTH") words >> width;
        else if (key == "HEIGHT") words >> height;
        else if (key == "DEPTH") words >> depth;
        else if (key == "MAXVAL") words >> maxval;
    }
    if (width <= 0 || height <= 0 || depth != 4 || (maxval != 255 && maxval != 65535))
        return path + ": only RGBA PAM files of 8 or 16 bits";
    // Runs only after both sides are known to be positive, so SideAboveLimit never sees a side of
    // zero or less.
    if (width > kMaxPictureSide || height > kMaxPictureSide) return SideAboveLimit(path, width, height);
    const int bits = maxval == 255 ? 8 : 16;
    // A count of channel samples, not pixels: for example, 3 x 2 pixels give 24 samples, or 48
    // bytes at 16 bits.
    const size_t count = static_cast<size_t>(width) * height * 4;
    // The pixels the header declares must be in the file before memory is taken for them.
    const uint64_t left = BytesLeft(file);
    // For example, a header of 1000 x 1000 at 8 bits needs 4000000 bytes after ENDHDR; a shorter
    // file is refused before picture.rgba grows.
    if (left < count * (bits / 8))
        return path + ": declares " + SizeText(width, height) + " pixels of " + std::to_string(bits) + " bits (" +
               std::to_string(count * (bits / 8)) + " bytes) but holds " + std::to_string(left);
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.bits = bits;
    picture.rgba.resize(count);
    std::vector<uint8_t> bytes(count * (picture.bits / 8));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return path + ": file too short";
    // At 16 bits, bytes 0x01 and 0x02 become 258.
    for (size_t i = 0; i < count; ++i)
        picture.rgba[i] = picture.bits == 8 ? bytes[i] : static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
    return "";
}

// Any bits value other than 8 is written as 16 bits with MAXVAL 65535, high byte first, which
// matches what ReadPam expects.
std::string WritePam(const std::string& path, const CPicture& picture) {
    std::ofstream file(path, std::ios::binary);
    if (!file) return "cannot write " + path;
    file << "P7\nWIDTH " << picture.width << "\nHEIGHT " << picture.height << "\nDEPTH 4\nMAXVAL "
         << (picture.bits == 8 ? 255 : 65535) << "\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    std::vector<uint8_t> bytes;
    for (uint16_t v : picture.rgba) {
        if (picture.bits == 16) bytes.push_back(static_cast<uint8_t>(v >> 8));
        // At 8 bits only the low byte of each value is kept.
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream's state covers both the header and the pixel writes.
    return file ? "" : "cannot write " + path;
}

#if defined(FX_HAVE_PNG)
// The most a deflate stream can expand: 1032 bytes out of one byte in.
constexpr uint64_t kDeflateMaxRatio = 1032;

// The stored 16-bit RGBA values of every row, of an interlaced file too: libpng puts the pixels of
// each of its seven passes in their places. False for a file that is not the width x height
// picture it said it was, or that ends in an error. Nothing here owns memory, since an error
// leaves through longjmp.
bool ReadStoredRows16(FILE* fp, png_uint_32 width, png_uint_32 height, png_bytep* rows) {
    // Called only for PNG files with 16-bit channels, into rows the caller sized at 8 bytes a
    // pixel.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // info is null both when png could not be made and when its info struct could not.
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // libpng jumps back here on an error in any call below; the structs are destroyed and the read
    // reports false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, fp);
    png_set_user_limits(png, 32768, 32768);
    png_read_info(png, info);
    // Expanding palettes and low bit depths, turning gray into RGB and adding an opaque alpha
    // after the colour together make every pixel four channels.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    // Makes png_read_image run all seven passes of an interlaced file.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The rows hold exactly width x 8 bytes, so a file that would decode to other sides or another
    // row size is refused instead of being read into them.
    const bool fits = png_get_image_width(png, info) == width && png_get_image_height(png, info) == height &&
                      png_get_rowbytes(png, info) == static_cast<size_t>(width) * 8;
    if (fits) {
        png_read_image(png, rows);
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return fits;
}

// The sides the header chunk declares, which must come first after the signature; false for a
// file that does not begin so. Read before libpng, which refuses sides above a million as
// "Invalid IHDR data" without a word of its limit.
bool DeclaredPngSides(const std::string& path, uint64_t* width, uint64_t* height) {
    // The header chunk's width and height are the big-endian words at bytes 16 and 20, after the
    // 8-byte signature and the chunk's 4-byte length and 4-byte type.
    std::ifstream file(path, std::ios::binary);
    unsigned char head[24];
    if (!file.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    const auto bigEndian = [&head](int at) {
        return uint64_t{head[at]} << 24 | uint64_t{head[at + 1]} << 16 | uint64_t{head[at + 2]} << 8 | head[at + 3];
    };
    *width = bigEndian(16);
    *height = bigEndian(20);
    return true;
}

std::string ReadPng(const std::string& path, CPicture& picture) {
    uint64_t declaredWidth = 0, declaredHeight = 0;
    // When the header cannot be read here, png_image_begin_read_from_file reports the error below.
    if (DeclaredPngSides(path, &declaredWidth, &declaredHeight) &&
        (declaredWidth > kMaxPictureSide || declaredHeight > kMaxPictureSide))
        return SideAboveLimit(path, declaredWidth, declaredHeight);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return path + ": " + image.message;
    // A file counts as deep when the simplified reader reports a linear format or components of
    // two bytes.
    const bool deep = (image.format & PNG_FORMAT_FLAG_LINEAR) != 0 || PNG_IMAGE_PIXEL_COMPONENT_SIZE(image.format) == 2;
    // Every row holds a filter byte and at least one bit per pixel, deflated at most 1032 to 1:
    // a file too small for the rows it declares is refused before memory is taken for them.
    std::error_code error;
    const uint64_t fileBytes = std::filesystem::file_size(path, error);
    // The least compressed size of the rows: for example, width 100 needs 1 + 13 = 14 bytes a row,
    // so height 1000 needs 14000, and a file of 13 bytes (13416 when expanded at most) is refused.
    const uint64_t leastRows = uint64_t{image.height} * (1 + (uint64_t{image.width} + 7) / 8);
    // When the file size cannot be read, the file is refused as well, and the message says 0
    // bytes.
    if (error || leastRows > fileBytes * kDeflateMaxRatio) {
        png_image_free(&image);
        return path + ": declares " + SizeText(image.width, image.height) + " pixels, more than its " +
               std::to_string(error ? 0 : fileBytes) + " bytes can hold";
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.bits = deep ? 16 : 8;
    const size_t count = static_cast<size_t>(image.width) * image.height * 4;
    picture.rgba.resize(count);
    // image is freed before the file is opened again, since the deep path reads through libpng's
    // own reader instead.
    if (deep) {
        // The simplified reader gives linear light for 16-bit files; read the stored values instead.
        png_image_free(&image);
        FILE* fp = std::fopen(path.c_str(), "rb");
        if (fp == nullptr) return "cannot open " + path;
        const size_t rowBytes = static_cast<size_t>(picture.width) * 8;
        std::vector<uint8_t> bytes(rowBytes * static_cast<size_t>(picture.height));
        std::vector<png_bytep> rows(static_cast<size_t>(picture.height));
        for (size_t y = 0; y < rows.size(); ++y) rows[y] = bytes.data() + y * rowBytes;
        const bool read = ReadStoredRows16(fp, image.width, image.height, rows.data());
        std::fclose(fp);
        if (!read) return path + ": unreadable PNG";
        // Each channel is two bytes, high byte first.
        for (size_t i = 0; i < count; ++i) picture.rgba[i] = static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
        return "";
    }
    // Asks the simplified reader for 8-bit RGBA; a row stride of 0 gives packed rows of width x 4
    // bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> bytes(count);
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return path + ": " + message;
    }
    // 8-bit values are kept unchanged in the 16-bit slots of picture.rgba.
    for (size_t i = 0; i < count; ++i) picture.rgba[i] = bytes[i];
    return "";
}

// picture.bits is handed to libpng as the bit depth; 16-bit values are written high byte first.
std::string WritePng(const std::string& path, const CPicture& picture) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (fp == nullptr) return "cannot write " + path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on an error in any call below; the file is closed, and what it holds
    // by then is left on disk.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        return "cannot write " + path;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 picture.bits, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    // One row of packed RGBA, reused for every row of the picture.
    std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 4 * (picture.bits / 8));
    for (int y = 0; y < picture.height; ++y) {
        const uint16_t* src = picture.rgba.data() + static_cast<size_t>(y) * picture.width * 4;
        for (int i = 0; i < picture.width * 4; ++i) {
            if (picture.bits == 8) {
                row[i] = static_cast<uint8_t>(src[i]);
            } else {
                row[2 * i] = static_cast<uint8_t>(src[i] >> 8);
                row[2 * i + 1] = static_cast<uint8_t>(src[i] & 0xFF);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    return "";
}
#endif

}  // namespace

// The ending is matched case by case, so ".PNG" is refused; the message names the types this build
// reads.
std::string ReadPicture(const std::string& path, CPicture& picture) {
    if (EndsWith(path, ".pam")) return ReadPam(path, picture);
#if defined(FX_HAVE_PNG)
    if (EndsWith(path, ".png")) return ReadPng(path, picture);
#endif
    return path + ": this build reads .pam" +
#if defined(FX_HAVE_PNG)
           std::string(" and .png") +
#endif
           " files";
}

std::string WritePicture(const std::string& path, const CPicture& picture) {
    if (EndsWith(path, ".pam")) return WritePam(path, picture);
#if defined(FX_HAVE_PNG)
    if (EndsWith(path, ".png")) return WritePng(path, picture);
#endif
    return path + ": unknown picture type";
}

// Each row is 32 bytes longer than its pixels, so readers must step by rowbytes: for example,
// width 10 at 8 bits gives 72 rowbytes. Storage starts zeroed, and a height of zero or less still
// gets one row, so data points into storage.
void MakeFrame(CFrame& frame, int width, int height, bool deep) {
    const int pixelBytes = deep ? 8 : 4;
    const int rowBytes = width * pixelBytes + 32;
    frame.storage.assign(static_cast<size_t>(rowBytes) * (height > 0 ? height : 1), 0);
    frame.layer.data = frame.storage.data();
    frame.layer.rowbytes = rowBytes;
    frame.layer.width = width;
    frame.layer.height = height;
    frame.layer.world_flags = deep ? PF_WorldFlag_DEEP : 0;
}

void PictureToFrame(const CPicture& picture, CFrame& frame, bool deep) {
    MakeFrame(frame, picture.width, picture.height, deep);
    // Frames hold each pixel as alpha, red, green, blue.
    static const int kOrder[4] = {3, 0, 1, 2};  // alpha, red, green, blue from RGBA
    for (int y = 0; y < picture.height; ++y) {
        uint8_t* row = frame.storage.data() + static_cast<size_t>(y) * frame.layer.rowbytes;
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < 4; ++c) {
                const uint32_t v = picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + kOrder[c]];
                if (!deep) {
                    // 16-bit values are rounded to 8 bits: 65535 gives 255, and 32768 gives
                    // 8388607 / 65535, which is 128.
                    row[x * 4 + c] = picture.bits == 8 ? static_cast<uint8_t>(v) : static_cast<uint8_t>((v * 255 + 32767) / 65535);
                } else {
                    // Deep frames span 0 to 32768: 8-bit 255 gives 32768 and 128 gives 16448,
                    // truncated; 16-bit 65535 gives 32768. Every product fits in 32 bits.
                    const uint32_t d = picture.bits == 8 ? v * 32768 / 255 : (v * 32768 + 32767) / 65535;
                    reinterpret_cast<uint16_t*>(row)[x * 4 + c] = static_cast<uint16_t>(d);
                }
            }
    }
}

// Deep frames become 16-bit pictures and the others 8-bit pictures; the channels are reordered
// from ARGB to RGBA.
void FrameToPicture(const CFrame& frame, CPicture& picture) {
    const bool deep = (frame.layer.world_flags & PF_WorldFlag_DEEP) != 0;
    picture.width = frame.layer.width;
    picture.height = frame.layer.height;
    picture.bits = deep ? 16 : 8;
    picture.rgba.assign(static_cast<size_t>(picture.width) * picture.height * 4, 0);
    static const int kOrder[4] = {1, 2, 3, 0};  // red, green, blue, alpha from ARGB
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = frame.storage.data() + static_cast<size_t>(y) * frame.layer.rowbytes;
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < 4; ++c) {
                uint32_t v = deep ? reinterpret_cast<const uint16_t*>(row)[x * 4 + kOrder[c]] : row[x * 4 + kOrder[c]];
                if (deep) {
                    // Rounded from 0 to 32768 onto 0 to 65535: 32768 gives 65535 and 16384 gives
                    // 32768. Larger values are clamped, so 40000 gives 65535.
                    v = (v * 65535 + 16384) / 32768;
                    if (v > 65535) v = 65535;
                }
                picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + c] = static_cast<uint16_t>(v);
            }
    }
}

// No header is written: each row's width x 4 or width x 8 bytes in ARGB order, without the padding
// up to rowbytes.
std::string WriteRawFrame(const std::string& path, const CFrame& frame) {
    std::ofstream file(path, std::ios::binary);
    if (!file) return "cannot write " + path;
    const bool deep = (frame.layer.world_flags & PF_WorldFlag_DEEP) != 0;
    const size_t rowBytes = static_cast<size_t>(frame.layer.width) * (deep ? 8 : 4);
    for (int y = 0; y < frame.layer.height; ++y) {
        const uint8_t* row = frame.storage.data() + static_cast<size_t>(y) * frame.layer.rowbytes;
        // 16-bit words are written little-endian, as they lie in memory on x86.
        file.write(reinterpret_cast<const char*>(row), static_cast<std::streamsize>(rowBytes));
    }
    return file ? "" : "cannot write " + path;
}
