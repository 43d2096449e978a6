// Loads a module the way the host does and reads its resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/pf_api.h"

class CLoadedModule {
public:
    ~CLoadedModule();
    // Returns an empty string or the reason the module cannot be used.
    std::string Load(const std::string& path);
    PF_EntryPointFunc Entry() const { return entry_; }
    // The module's full path as the system reports it.
    const std::string& Path() const { return path_; }
    void* Handle() const { return handle_; }
    // A resource of the module (type "PiPL", "BITMAP"); empty when it has none.
    std::vector<uint8_t> Resource(const char* type, int id) const;

private:
    void* handle_ = nullptr;
    PF_EntryPointFunc entry_ = nullptr;
    std::string path_;
};

// The twelve properties of a property list, decoded; false when the bytes are malformed.
struct CPropertyList {
    std::string kind, name, category, entryPoint, matchName;
    int listVersionMajor = 0, listVersionMinor = 0, specMajor = 0, specMinor = 0;
    uint32_t version = 0, info = 0, outFlags = 0, outFlags2 = 0, reserved = 0;
    int count = 0;
};
bool DecodePropertyList(const std::vector<uint8_t>& bytes, CPropertyList& list);
