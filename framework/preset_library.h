// Preset index files, preset files and their thumbnail bitmaps. Every reader works on bytes in
// memory; the file functions are a thin layer that loads a whole file and hands it over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/pf_api.h"

struct CPresetStrip;
class CThumbnailCache;

constexpr size_t kPresetPathCapacity = 256;   // a path and its terminator
constexpr size_t kPresetNameCapacity = 1024;  // a parameter name read from a preset file
constexpr size_t kPresetTokenCapacity = 256;  // a section name or one token of an index line
constexpr size_t kPresetNumberLength = 64;    // characters of one number
constexpr const char* kPresetHeader = "Vantorel parameters";

// One preset of a strip. The thumbnail is red, green, blue per pixel, top row first, unpadded.
struct CPresetEntry {
    char path[kPresetPathCapacity] = {};  // empty: the entry applies nothing
    int32_t index = 0;
    uint8_t* pixels = nullptr;  // page-allocated; null without thumbnail
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    // Entries that name one bitmap share its pixels through this owner; an entry without one
    // owns `pixels` alone and releases them.
    std::shared_ptr<uint8_t> sharedPixels;

    CPresetEntry() = default;
    CPresetEntry(const CPresetEntry&) = delete;
    CPresetEntry& operator=(const CPresetEntry&) = delete;
    ~CPresetEntry();
};

// The text reader over one file's bytes. Bytes compare as signed 8-bit values, so bytes from 128
// up end fields and count as blanks.
class CPresetReader {
public:
    CPresetReader(const uint8_t* content, size_t size) : content_(content), size_(size) {}

    size_t Position() const { return pos_; }
    void SetPosition(size_t pos) { pos_ = pos; }

    // Up to n bytes from the position, copied as strncpy copies them; false at the end.
    bool ReadPresetChars(char* destination, size_t n, size_t* count);
    // Finishes the line at the position and stands at the first byte of the next line that is
    // neither blank nor a comment (';'), which it stores in *first.
    bool NextPresetLine(char* first);
    // The text up to a TAB, line break or other byte of value 13 or less, trailing spaces removed;
    // a longer text is cut to the buffer. False when the text ends first.
    bool ReadPresetField(char* buffer, size_t capacity);
    // Bytes skipped before a digit, '-', 'e' or 'E'; -1 at the end, -2 at ']'.
    int SkipToNumber();
    // Bytes skipped before a byte above space; -1 at the end, -2 at ']'.
    int SkipToToken();
    // One blank-separated token; -1 when the text ended it, -2 when ']' did, else 0. *cut is set
    // when the token was longer than the buffer (the buffer then holds its start).
    int ReadPresetToken(char* buffer, size_t capacity, bool* cut);
    // One number, read independent of the C locale; -1 or -2 as SkipToNumber, nothing stored.
    int ReadPresetNumber(float* value);
    // Stands at the next line that begins with '['.
    bool FindPresetSection();

private:
    bool ReadByte(int8_t* byte);
    // Bytes skipped before one that `stop` accepts (left unread); -1 at the end, -2 at ']'.
    int SkipTo(bool (*stop)(int8_t));
    void LeaveLineBreak(int8_t byte);

    const uint8_t* content_;
    size_t size_;
    size_t pos_ = 0;
};

// Fills the strip's entries from the section of the index text whose name begins with the set
// name; entry paths are the effect folder followed by the names in the index.
void ParsePresetSection(CPresetReader& reader, CPresetStrip& strip, const char* setName,
                        const char* effectFolder);
// The same from the module's preset index file (g_pluginPaths).
void LoadPresetSection(CPresetStrip& strip, const char* setName);
void InitPresetEntry(CPresetEntry& entry, const char* effectFolder, const char* presetName,
                     const char* thumbnailName, int32_t index, CThumbnailCache& thumbnails);

// The first of parameters 0 to N-1 named `name` (ASCII case ignored) and its type; -1 for none.
int FindParamByName(int n, PF_ParamDef* params[], const char* name, int* type);

// What applying a preset text passed over without a word, for a host that reports it: the
// modules themselves stay silent.
struct CPresetSkips {
    bool notAPreset = false;                // no "Vantorel parameters" header: nothing applied
    std::vector<std::string> unknownNames;  // names no parameter has, in the text's order
};

// Applies a preset text to parameters 0 to N-1, and the file of that name.
void ApplyPresetValues(CPresetReader& reader, int n, PF_InData* in_data, PF_OutData* out_data,
                       PF_ParamDef* params[], CPresetSkips* skips = nullptr);
void ApplyPresetFile(const char* path, int n, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);

// The size of the layer the module last saw, which preset points are scaled by: the frame set-up
// of every render keeps it, and applying a preset refreshes it from the host's input record when
// that gives one.
struct CLayerSize {
    int32_t width = 0;
    int32_t height = 0;
};
CLayerSize& ModuleLayerSize();

// A regular file opened for reading (Windows paths too); not open when it is missing or a folder.
// Paths in the index are Windows paths; elsewhere a backslash is a directory separator too.
std::string NativePath(const char* path);

class CPresetFile {
public:
    explicit CPresetFile(const char* path);
    bool IsOpen() const { return open_; }
    uint64_t Size() const { return size_; }
    // n bytes from the offset; false when the file has fewer.
    bool ReadAt(uint64_t offset, void* destination, size_t n);

private:
    std::ifstream file_;
    uint64_t size_ = 0;
    bool open_ = false;
};

// Files beyond this size are not presets or thumbnails; they are refused, not read.
constexpr size_t kMaxPresetFileBytes = size_t{64} << 20;

// A whole file in a page-allocated block; empty when it is missing, not a regular file, empty,
// larger than kMaxPresetFileBytes or unreadable.
class CPresetFileBytes {
public:
    explicit CPresetFileBytes(const char* path);
    ~CPresetFileBytes();
    CPresetFileBytes(const CPresetFileBytes&) = delete;
    CPresetFileBytes& operator=(const CPresetFileBytes&) = delete;

    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};
