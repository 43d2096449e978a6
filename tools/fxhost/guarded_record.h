// A record the host hands to a module, followed by guard bytes the module must leave alone: a
// module that lays a record out larger than the host does writes into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

constexpr size_t kGuardBytes = 64;
constexpr uint8_t kGuardByte = 0xA5;

template <typename T>
class TCGuardedRecord {
public:
    TCGuardedRecord() : bytes_(new uint8_t[sizeof(T) + kGuardBytes]) {
        new (bytes_.get()) T{};
        std::memset(bytes_.get() + sizeof(T), kGuardByte, kGuardBytes);
    }
    TCGuardedRecord(const TCGuardedRecord&) = delete;
    TCGuardedRecord& operator=(const TCGuardedRecord&) = delete;

    T* Get() const { return std::launder(reinterpret_cast<T*>(bytes_.get())); }
    T& operator*() const { return *Get(); }
    T* operator->() const { return Get(); }

    bool GuardIntact() const {
        const uint8_t* guard = bytes_.get() + sizeof(T);
        for (size_t i = 0; i < kGuardBytes; ++i)
            if (guard[i] != kGuardByte) return false;
        return true;
    }

private:
    std::unique_ptr<uint8_t[]> bytes_;
};
