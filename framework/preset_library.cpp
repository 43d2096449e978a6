#include "framework/preset_library.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <system_error>

#include "framework/module.h"
#include "framework/numeric.h"
#include "framework/preset_strip.h"
#include "framework/preset_thumbnail.h"
#include "platform/platform.h"

namespace {

constexpr int8_t kCR = 13;
constexpr int8_t kLF = 10;
// More entries than any strip can scroll through sensibly; further lines are ignored.
constexpr int kMaxStripEntries = 10000;

CLayerSize g_layerSize;

bool IsNumberChar(int8_t byte) {
    return (byte >= '0' && byte <= '9') || byte == '-' || byte == 'e' || byte == 'E';
}

// What atof gives for the characters of one number (digits, '.', ',', '-', 'e', 'E'), read in
// the "C" locale whatever the process's locale is, and held within the float range.
float ParsePresetNumber(const char* text, size_t length) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text, text + length, value, std::chars_format::general);
    if (error == std::errc::invalid_argument) return 0.0f;
    const bool negative = text[0] == '-';
    if (error == std::errc::result_out_of_range) {
        // Sixty-four characters can only leave the range through the exponent: a negative one
        // makes the number vanish, a positive one makes it huge.
        const char* e = std::find_if(text, end, [](char c) { return c == 'e' || c == 'E'; });
        const bool tiny = e != end && e + 1 != end && e[1] == '-';
        value = tiny ? 0.0 : (negative ? -DBL_MAX : DBL_MAX);
    }
    return static_cast<float>(std::clamp(value, static_cast<double>(-FLT_MAX), static_cast<double>(FLT_MAX)));
}

// Preset values beyond the int32 range saturate rather than wrap.
int32_t SaturateToInt32(double value) { return TruncToInt(std::clamp(value, -2147483648.0, 2147483647.0)); }

// A parameter whose valid range is declared (min below max) keeps its values inside it.
template <typename T>
T ClampToDeclared(T value, T validMin, T validMax) {
    return validMin < validMax ? std::clamp(value, validMin, validMax) : value;
}

uint8_t LowByte(float value) { return static_cast<uint8_t>(SaturateToInt32(value) & 0xFF); }

int32_t FixedFromFloat(float value) { return SaturateToInt32(static_cast<double>(value) * 65536.0); }

int32_t ScaledPointCoordinate(float fraction, int32_t frameSize) {
    const int64_t product = static_cast<int64_t>(FixedFromFloat(fraction)) * frameSize;
    return static_cast<int32_t>(std::clamp<int64_t>(product, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool AsciiEqualNoCase(const char* a, size_t aLength, const char* b) {
    if (std::strlen(b) != aLength) return false;
    for (size_t i = 0; i < aLength; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Names in an index name files in the effect folder or in folders below it. A name that is
// absolute, names a drive or a stream (':'), or steps up a folder (a part of two or more dots,
// which Windows may read as '..') would reach files outside: it names nothing.
bool StaysInPresetFolder(const char* name) {
    if (name[0] == '/' || name[0] == '\\' || std::strchr(name, ':') != nullptr) return false;
    for (const char* part = name; *part != '\0';) {
        const size_t length = std::strcspn(part, "/\\");
        if (length >= 2 && std::strspn(part, ".") >= length) return false;
        part += length;
        if (*part != '\0') ++part;
    }
    return true;
}

// folder + name into a path buffer; empty when the name is empty, leaves the folder or the whole
// does not fit, so that a cut path never opens another file.
void JoinPresetPath(char* path, const char* folder, const char* name) {
    path[0] = '\0';
    if (name == nullptr || name[0] == '\0' || !StaysInPresetFolder(name)) return;
    const size_t folderLength = std::strlen(folder);
    const size_t nameLength = std::strlen(name);
    if (folderLength + nameLength + 1 > kPresetPathCapacity) return;
    std::memcpy(path, folder, folderLength);
    std::memcpy(path + folderLength, name, nameLength + 1);
}

void ClearStripEntries(CPresetStrip& strip) {
    delete[] strip.entries;
    strip.entries = nullptr;
    strip.entryCount = 0;
}

}  // namespace

CPresetEntry::~CPresetEntry() {
    if (sharedPixels == nullptr) platform::PageFree(pixels);
}

// ---- text reader -------------------------------------------------------------------------

bool CPresetReader::ReadPresetChars(char* destination, size_t n, size_t* count) {
    if (pos_ >= size_) return false;
    const size_t available = std::min(n, size_ - pos_);
    bool ended = false;
    for (size_t i = 0; i < available; ++i) {
        const char c = static_cast<char>(content_[pos_ + i]);
        ended = ended || c == '\0';
        destination[i] = ended ? '\0' : c;
    }
    pos_ += available;
    *count = available;
    return true;
}

bool CPresetReader::ReadByte(int8_t* byte) {
    char c = 0;
    size_t count = 0;
    if (!ReadPresetChars(&c, 1, &count) || count == 0) return false;
    *byte = static_cast<int8_t>(c);
    return true;
}

// A field that a line break ended leaves that break for NextPresetLine, except the CR of a
// CR LF pair, whose LF finishes the line there. So LF-only and CR-only lines read like CR LF.
void CPresetReader::LeaveLineBreak(int8_t byte) {
    const bool crOfPair = byte == kCR && pos_ < size_ && content_[pos_] == kLF;
    if ((byte == kLF || byte == kCR) && !crOfPair) --pos_;
}

bool CPresetReader::NextPresetLine(char* first) {
    int8_t byte = 0;
    for (;;) {
        if (!ReadByte(&byte)) return false;
        while (byte != kCR && byte != kLF)
            if (!ReadByte(&byte)) return false;
        do {
            if (!ReadByte(&byte)) return false;
        } while (byte == kCR || byte == kLF);
        --pos_;
        *first = static_cast<char>(byte);
        if (byte != ';') return true;
    }
}

bool CPresetReader::ReadPresetField(char* buffer, size_t capacity) {
    size_t length = 0;
    int8_t byte = 0;
    bool ok = true;
    for (;;) {
        if (!ReadByte(&byte)) {
            ok = false;
            break;
        }
        if (byte <= 13) break;
        if (length + 1 < capacity) buffer[length++] = static_cast<char>(byte);
    }
    if (ok) LeaveLineBreak(byte);
    while (length > 0 && buffer[length - 1] == ' ') --length;
    buffer[length] = '\0';
    return ok;
}

int CPresetReader::SkipTo(bool (*stop)(int8_t)) {
    int8_t byte = 0;
    for (int skipped = 0;; ++skipped) {
        if (!ReadByte(&byte)) return -1;
        if (byte == ']') return -2;
        if (stop(byte)) {
            --pos_;
            return skipped;
        }
    }
}

int CPresetReader::SkipToNumber() { return SkipTo(IsNumberChar); }

int CPresetReader::SkipToToken() {
    return SkipTo([](int8_t byte) { return byte > 32; });
}

int CPresetReader::ReadPresetToken(char* buffer, size_t capacity, bool* cut) {
    const int skipped = SkipToToken();
    if (skipped < 0) return skipped;
    size_t length = 0;
    int result = 0;
    int8_t byte = 0;
    for (;;) {
        if (!ReadByte(&byte)) {
            result = -1;
            break;
        }
        if (byte == ']') {
            result = -2;
            break;
        }
        if (byte <= 32) {
            LeaveLineBreak(byte);
            break;
        }
        if (length + 1 < capacity)
            buffer[length++] = static_cast<char>(byte);
        else
            *cut = true;
    }
    buffer[length] = '\0';
    return result;
}

int CPresetReader::ReadPresetNumber(float* value) {
    const int skipped = SkipToNumber();
    if (skipped < 0) return skipped;
    char text[kPresetNumberLength + 1] = {};
    size_t length = 0;
    int8_t byte = 0;
    while (length < kPresetNumberLength) {
        // A number that the end of the text ends is still a number: the last value of a file
        // without a final line break counts.
        if (!ReadByte(&byte)) break;
        if (byte == ']') return -2;
        if (!IsNumberChar(byte) && byte != '.' && byte != ',') {
            LeaveLineBreak(byte);
            break;
        }
        text[length++] = static_cast<char>(byte);
    }
    *value = ParsePresetNumber(text, length);
    return 0;
}

bool CPresetReader::FindPresetSection() {
    char first = 0;
    while (NextPresetLine(&first))
        if (first == '[') return true;
    return false;
}

// ---- index file --------------------------------------------------------------------------

void InitPresetEntry(CPresetEntry& entry, const char* effectFolder, const char* presetName,
                     const char* thumbnailName, int32_t index, CThumbnailCache& thumbnails) {
    entry.index = index;
    JoinPresetPath(entry.path, effectFolder, presetName);
    char thumbnailPath[kPresetPathCapacity];
    JoinPresetPath(thumbnailPath, effectFolder, thumbnailName);
    if (thumbnailPath[0] != '\0') thumbnails.Assign(entry, thumbnailPath);
}

void ParsePresetSection(CPresetReader& reader, CPresetStrip& strip, const char* setName,
                        const char* effectFolder) {
    ClearStripEntries(strip);
    const size_t setLength = std::strlen(setName);
    char name[kPresetTokenCapacity];
    for (;;) {
        if (!reader.FindPresetSection()) return;
        reader.SetPosition(reader.Position() + 1);  // over the '['
        if (!reader.ReadPresetField(name, sizeof name)) return;
        if (std::strncmp(name, setName, setLength) == 0) break;
    }
    const size_t afterHeader = reader.Position();
    int count = 0;
    char first = 0;
    while (count < kMaxStripEntries && reader.NextPresetLine(&first) && first != '[') ++count;
    if (count == 0) return;
    CPresetEntry* entries = new (std::nothrow) CPresetEntry[count];
    if (entries == nullptr) return;
    reader.SetPosition(afterHeader);
    for (int i = 0; i < count; ++i) entries[i].index = i;
    CThumbnailCache thumbnails;
    for (int i = 0; i < count; ++i) {
        if (!reader.NextPresetLine(&first) || first == '[') break;
        // Fresh buffers for every line, so a line without tokens never inherits the last names.
        char presetName[kPresetTokenCapacity] = {};
        char thumbnailName[kPresetTokenCapacity] = {};
        bool presetCut = false, thumbnailCut = false;
        reader.ReadPresetToken(presetName, sizeof presetName, &presetCut);
        reader.ReadPresetToken(thumbnailName, sizeof thumbnailName, &thumbnailCut);
        InitPresetEntry(entries[i], effectFolder, presetCut ? nullptr : presetName,
                        thumbnailCut ? nullptr : thumbnailName, i, thumbnails);
    }
    strip.entries = entries;
    strip.entryCount = count;
}

void LoadPresetSection(CPresetStrip& strip, const char* setName) {
    ClearStripEntries(strip);
    CPresetFileBytes bytes(g_pluginPaths.presetIndexPath);
    if (bytes.Data() == nullptr) return;
    CPresetReader reader(bytes.Data(), bytes.Size());
    ParsePresetSection(reader, strip, setName, g_pluginPaths.effectFolder);
}

// ---- preset file -------------------------------------------------------------------------

int FindParamByName(int n, PF_ParamDef* params[], const char* name, int* type) {
    for (int i = 0; i < n; ++i) {
        if (params[i] == nullptr) continue;
        const size_t length = strnlen(params[i]->name, sizeof params[i]->name);
        if (AsciiEqualNoCase(params[i]->name, length, name)) {
            *type = params[i]->param_type & 0xFF;
            return i;
        }
    }
    return -1;
}

CLayerSize& ModuleLayerSize() { return g_layerSize; }

namespace {

// The next number of a line with several; a number that cannot be read keeps the last one.
float NextNumber(CPresetReader& reader, float last) {
    reader.SkipToNumber();
    reader.ReadPresetNumber(&last);
    return last;
}

void MarkChanged(PF_ParamDef& param) { param.uu.change_flags = PF_ChangeFlag_CHANGED_VALUE; }

template <typename T>
void StoreIfDifferent(PF_ParamDef& param, T& field, T value) {
    if (field == value) return;
    field = value;
    MarkChanged(param);
}

// Writes the value v (and the further numbers of its line) by the parameter's type.
void ApplyPresetValue(CPresetReader& reader, PF_ParamDef& param, int type, float& v) {
    PF_ParamDefUnion& u = param.u;
    switch (type) {
    case PF_Param_SLIDER:
        StoreIfDifferent(param, u.sd.value, ClampToDeclared(SaturateToInt32(v), u.sd.valid_min, u.sd.valid_max));
        break;
    case PF_Param_FIX_SLIDER:
        StoreIfDifferent(param, u.fd.value, ClampToDeclared(FixedFromFloat(v), u.fd.valid_min, u.fd.valid_max));
        break;
    case PF_Param_ANGLE:
        u.ad.value = ClampToDeclared(FixedFromFloat(v), u.ad.valid_min, u.ad.valid_max);
        MarkChanged(param);
        break;
    case PF_Param_CHECKBOX:
        StoreIfDifferent(param, u.bd.value, static_cast<A_long>(LowByte(v)));
        break;
    case PF_Param_COLOR: {
        const uint8_t red = LowByte(v);
        v = NextNumber(reader, v);
        const uint8_t green = LowByte(v);
        v = NextNumber(reader, v);
        const uint8_t blue = LowByte(v);
        v = NextNumber(reader, v);
        u.cd.value = PF_Pixel{LowByte(v), red, green, blue};
        MarkChanged(param);
        break;
    }
    case PF_Param_POINT: {
        const float x = v;
        v = NextNumber(reader, v);
        u.td.x_value = ScaledPointCoordinate(x, g_layerSize.width);
        u.td.y_value = ScaledPointCoordinate(v, g_layerSize.height);
        MarkChanged(param);
        break;
    }
    case PF_Param_POPUP:
        // Choices out of range are the effect's to treat, as its render says.
        u.pd.value = LowByte(v);
        MarkChanged(param);
        break;
    case PF_Param_FLOAT_SLIDER:
        u.fs_d.value = ClampToDeclared(static_cast<double>(v), static_cast<double>(u.fs_d.valid_min),
                                       static_cast<double>(u.fs_d.valid_max));
        MarkChanged(param);
        break;
    default:
        break;
    }
}

}  // namespace

void ApplyPresetValues(CPresetReader& reader, int n, PF_InData* in_data, PF_OutData* out_data,
                       PF_ParamDef* params[], CPresetSkips* skips) {
    if (in_data->width != 0) g_layerSize = {in_data->width, in_data->height};
    const size_t headerLength = std::strlen(kPresetHeader);
    char header[32] = {};
    size_t count = 0;
    char first = 0;
    const bool isPreset =
        reader.ReadPresetChars(header, headerLength, &count) && std::strcmp(header, kPresetHeader) == 0;
    if (skips != nullptr) skips->notAPreset = !isPreset;
    if (isPreset && reader.NextPresetLine(&first)) {
        // Held while the values are written, as the host expects of a writer of parameters.
        const auto* paramUtils = AcquireSuite<PF_ParamUtilsSuite2>(in_data, kPFParamUtilsSuite,
                                                                  kPFParamUtilsSuiteVersion2);
        if (paramUtils == nullptr) return;
        float v = 0.0f;
        char name[kPresetNameCapacity];
        do {
            if (!reader.ReadPresetField(name, sizeof name)) break;
            int type = 0;
            const int index = FindParamByName(n, params, name, &type);
            if (index < 0) {
                if (skips != nullptr) skips->unknownNames.emplace_back(name);
                continue;
            }
            reader.SkipToNumber();
            reader.ReadPresetNumber(&v);
            ApplyPresetValue(reader, *params[index], type, v);
        } while (reader.NextPresetLine(&first));
        ReleaseHostSuite(in_data, kPFParamUtilsSuite, kPFParamUtilsSuiteVersion2, paramUtils);
    }
    out_data->out_flags |= PF_OutFlag_REFRESH_UI;
}

void ApplyPresetFile(const char* path, int n, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    CPresetFileBytes bytes(path);
    if (bytes.Data() == nullptr) return;
    CPresetReader reader(bytes.Data(), bytes.Size());
    ApplyPresetValues(reader, n, in_data, out_data, params);
}

// ---- files -------------------------------------------------------------------------------

std::string NativePath(const char* path) {
    std::string native(path);
#if !defined(_WIN32)
    std::replace(native.begin(), native.end(), '\\', '/');
#endif
    return native;
}

CPresetFile::CPresetFile(const char* path) {
    if (path == nullptr || path[0] == '\0') return;
    const std::string native = NativePath(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(native, error)) return;
    file_.open(native, std::ios::binary);
    if (!file_) return;
    file_.seekg(0, std::ios::end);
    const std::streamoff length = file_.tellg();
    if (length < 0) return;
    size_ = static_cast<uint64_t>(length);
    open_ = true;
}

bool CPresetFile::ReadAt(uint64_t offset, void* destination, size_t n) {
    if (!open_ || offset > size_ || n > size_ - offset) return false;
    if (n == 0) return true;
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(static_cast<char*>(destination), static_cast<std::streamsize>(n));
    return file_.gcount() == static_cast<std::streamsize>(n);
}

CPresetFileBytes::CPresetFileBytes(const char* path) {
    CPresetFile file(path);
    if (!file.IsOpen() || file.Size() == 0 || file.Size() > kMaxPresetFileBytes) return;
    const auto length = static_cast<size_t>(file.Size());
    auto* data = static_cast<uint8_t*>(platform::PageAlloc(length));
    if (data == nullptr) return;
    if (!file.ReadAt(0, data, length)) {
        platform::PageFree(data);
        return;
    }
    data_ = data;
    size_ = length;
}

CPresetFileBytes::~CPresetFileBytes() { platform::PageFree(data_); }
