#include "framework/pipl.h"

#include <cstring>

namespace {

class CPiPLWriter {
public:
    void Int16(int16_t v) {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    void Int32(int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    }
    // A four-character code stored as a little-endian integer: its characters appear reversed.
    void Code(const char* code) {
        for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(code[i]));
    }
    // Vendor, key, id 0, data length, the data the callback writes, then zeros up to a
    // multiple of 4 counted from the start of the data.
    template <typename F>
    void Property(const char* key, int32_t length, F writeData) {
        Code("8BIM");
        Code(key);
        Int32(0);
        Int32(length);
        const size_t start = bytes.size();
        writeData();
        while ((bytes.size() - start) % 4 != 0) bytes.push_back(0);
    }
    // A length byte and the characters, the padding inside the data length.
    void PascalString(const char* key, const char* text) {
        const size_t n = std::strlen(text);
        Property(key, static_cast<int32_t>((n + 1 + 3) / 4 * 4), [&] {
            bytes.push_back(static_cast<uint8_t>(n));
            bytes.insert(bytes.end(), text, text + n);
        });
    }

    std::vector<uint8_t> bytes;
};

}  // namespace

std::vector<uint8_t> BuildPiPL(const CModuleIdentity& identity) {
    CPiPLWriter w;
    w.Int16(1);
    w.Int32(0);
    w.Int32(12);
    w.Property("kind", 4, [&] { w.Code("eFKT"); });
    w.PascalString("name", identity.displayName);
    w.PascalString("catg", "Vantorel");
    w.Property("8664", 16, [&] {
        const char* entry = "EntryPointFunc";
        const size_t n = std::strlen(entry);
        w.bytes.insert(w.bytes.end(), entry, entry + n);
        for (size_t i = n; i < 16; ++i) w.bytes.push_back(0);
    });
    w.Property("ePVR", 4, [&] {
        w.Int16(2);
        w.Int16(0);
    });
    w.Property("eSVR", 4, [&] {
        w.Int16(kModuleSpecVersionMajor);
        w.Int16(kModuleSpecVersionMinor);
    });
    w.Property("eVER", 4, [&] { w.Int32(static_cast<int32_t>(kModuleVersion)); });
    w.Property("eINF", 2, [&] { w.Int16(0); });
    w.Property("eGLO", 4, [&] { w.Int32(kModuleOutFlags); });
    w.Property("eGL2", 4, [&] { w.Int32(kModuleOutFlags2); });
    w.PascalString("eMNA", identity.matchName);
    w.Property("aeFL", 4, [&] { w.Int32(0); });
    return w.bytes;
}
