// The preset index reader on arbitrary bytes: every set name the modules use, in a folder that
// does not exist, so that no thumbnail is opened.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "framework/preset_strip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* set : {"Emmiter", "Geometry", "Galo", "Rays", "Spread", "Hoop", "Misc", "HighLight", "Virur"}) {
        CPresetStrip strip;
        CPresetReader reader(data, size);
        ParsePresetSection(reader, strip, set, "/nonexistent-fuzz-folder/");
        for (int i = 0; i < strip.entryCount; ++i)
            if (strip.entries[i].index != i || strip.entries[i].pixels != nullptr) __builtin_trap();
    }
    return 0;
}
