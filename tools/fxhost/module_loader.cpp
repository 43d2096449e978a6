/*
 * Loads a module as a shared library with the platform loader, resolves its exported
 * "EntryPointFunc" and its full path, and keeps the library open until the CLoadedModule is
 * destroyed. Resource copies an embedded resource out of the loaded module. On Windows it comes
 * from the resource section; elsewhere the module exports a function that supplies it.
 * DecodePropertyList turns the bytes of a property list into a CPropertyList.
 */
#include "tools/fxhost/module_loader.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#endif

CLoadedModule::~CLoadedModule() {
#if defined(_WIN32)
    if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
#else
    if (handle_ != nullptr) dlclose(handle_);
#endif
}

std::string CLoadedModule::Load(const std::string& path) {
#if defined(_WIN32)
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) return "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    handle_ = module;
    entry_ = reinterpret_cast<PF_EntryPointFunc>(reinterpret_cast<void*>(GetProcAddress(module, "EntryPointFunc")));
    char full[1024] = "";
    GetModuleFileNameA(module, full, sizeof full);
    path_ = full;
#else
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at
    // the first call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) return "cannot load " + path + ": " + dlerror();
    entry_ = reinterpret_cast<PF_EntryPointFunc>(dlsym(handle_, "EntryPointFunc"));
    char full[PATH_MAX] = "";
    path_ = realpath(path.c_str(), full) != nullptr ? full : path;
#endif
    if (entry_ == nullptr) return path + " exports no EntryPointFunc";
    return "";
}

std::vector<uint8_t> CLoadedModule::Resource(const char* type, int id) const {
    const uint8_t* data = nullptr;
    size_t size = 0;
#if defined(_WIN32)
    HMODULE module = static_cast<HMODULE>(handle_);
    // Bitmaps are of the system's own resource type, the property list of a named one.
    LPCSTR resourceType = std::strcmp(type, "BITMAP") == 0 ? MAKEINTRESOURCEA(2) : type;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), resourceType);
    if (found != nullptr) {
        HGLOBAL loaded = LoadResource(module, found);
        if (loaded != nullptr) {
            data = static_cast<const uint8_t*>(LockResource(loaded));
            size = SizeofResource(module, found);
        }
    }
#else
    typedef const uint8_t* (*ResourceFunc)(const char*, int, size_t*);
    // The module itself supplies the bytes and their size; a module without this export has no
    // resources.
    auto lookup = reinterpret_cast<ResourceFunc>(dlsym(handle_, "FxModuleResource"));
    if (lookup != nullptr) data = lookup(type, id, &size);
#endif
    // The bytes are copied, so the result stays usable after the module is unloaded.
    return data != nullptr ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

namespace {

// The top byte is widened before shifting so the shift by 24 cannot overflow a signed int.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
int Le16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
// The bytes are read in reverse, so a little-endian code comes out in written order.
std::string Code(const uint8_t* p) { return std::string{static_cast<char>(p[3]), static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0])}; }

}  // namespace

bool DecodePropertyList(const std::vector<uint8_t>& bytes, CPropertyList& list) {
    // A 16-bit version at offset 0 must be 1, and the count sits at offset 6. Each property has a
    // 16-byte header: vendor, key, four unread bytes, value length.
    if (bytes.size() < 10 || Le16(bytes.data()) != 1) return false;
    list.count = static_cast<int>(Le32(bytes.data() + 6));
    size_t at = 10;
    for (int i = 0; i < list.count; ++i) {
        // at never exceeds the size, so this cannot wrap.
        if (bytes.size() - at < 16) return false;
        const std::string vendor = Code(bytes.data() + at);
        const std::string key = Code(bytes.data() + at + 4);
        const uint32_t length = Le32(bytes.data() + at + 12);
        at += 16;
        if (vendor != "8BIM" || length > bytes.size() - at) return false;
        const uint8_t* d = bytes.data() + at;
        // The first byte is the text length and must be below the value length; a length of 8 with
        // first byte 5 gives the five bytes after it.
        auto PascalText = [&] { return length > 0 && d[0] < length ? std::string(reinterpret_cast<const char*>(d + 1), d[0]) : std::string(); };
        if (key == "kind" && length >= 4) list.kind = Code(d);
        else if (key == "name") list.name = PascalText();
        else if (key == "catg") list.category = PascalText();
        else if (key == "8664") list.entryPoint = std::string(reinterpret_cast<const char*>(d), strnlen(reinterpret_cast<const char*>(d), length));
        else if (key == "ePVR" && length >= 4) list.listVersionMajor = Le16(d), list.listVersionMinor = Le16(d + 2);
        else if (key == "eSVR" && length >= 4) list.specMajor = Le16(d), list.specMinor = Le16(d + 2);
        else if (key == "eVER" && length >= 4) list.version = Le32(d);
        else if (key == "eINF" && length >= 2) list.info = static_cast<uint32_t>(Le16(d));
        else if (key == "eGLO" && length >= 4) list.outFlags = Le32(d);
        else if (key == "eGL2" && length >= 4) list.outFlags2 = Le32(d);
        else if (key == "eMNA") list.matchName = PascalText();
        else if (key == "aeFL" && length >= 4) list.reserved = Le32(d);
        // Values are padded to four bytes: a length of 5 advances by 8.
        at += (length + 3) / 4 * 4;
        if (at > bytes.size()) return false;
    }
    // Bytes after the last property make the list malformed.
    return at == bytes.size();
}
