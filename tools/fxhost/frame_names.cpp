#include "tools/fxhost/frame_names.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kMaxFieldDigits = 2;  // a width or precision of at most 99 characters

// One conversion at text[at] ('%' there): its length, and whether it is the frame number
// (false for "%%"); 0 when it is no conversion this host accepts.
size_t ConversionLength(const std::string& text, size_t at, bool* isNumber) {
    size_t i = at + 1;
    if (i < text.size() && text[i] == '%') {
        *isNumber = false;
        return 2;
    }
    while (i < text.size() && std::strchr("-+ 0#", text[i]) != nullptr && text[i] != '\0') ++i;
    auto digits = [&]() {
        const size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start <= kMaxFieldDigits;
    };
    if (!digits()) return 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) return 0;
    }
    if (i >= text.size() || std::strchr("diuoxX", text[i]) == nullptr || text[i] == '\0') return 0;
    *isNumber = true;
    return i + 1 - at;
}

}  // namespace

std::string CheckFrameNamePattern(const std::string& pattern) {
    int numbers = 0;
    for (size_t at = pattern.find('%'); at != std::string::npos;) {
        bool isNumber = false;
        const size_t length = ConversionLength(pattern, at, &isNumber);
        if (length == 0)
            return "takes one frame number such as %04d (and %% for a percent sign); \"" +
                   pattern.substr(at, 8) + "\" is not one";
        numbers += isNumber ? 1 : 0;
        at = pattern.find('%', at + length);
    }
    if (numbers > 1) return "takes at most one frame number, not " + std::to_string(numbers);
    return "";
}

std::string FrameFileName(const std::string& pattern, int frame) {
    std::string name;
    size_t from = 0;
    for (size_t at = pattern.find('%'); at != std::string::npos; at = pattern.find('%', from)) {
        name.append(pattern, from, at - from);
        bool isNumber = false;
        const size_t length = ConversionLength(pattern, at, &isNumber);
        if (length == 0) return pattern;  // not checked: used as it stands
        if (isNumber) {
            // The conversion alone, checked above, is the format; nothing else of the user's text.
            char number[128];
            std::snprintf(number, sizeof number, pattern.substr(at, length).c_str(), frame);
            name += number;
        } else {
            name += '%';
        }
        from = at + length;
    }
    name.append(pattern, from, std::string::npos);
    return name;
}
