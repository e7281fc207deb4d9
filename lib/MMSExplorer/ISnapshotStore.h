#pragma once

#include <cstdint>

namespace UI {

// Numbered entries (from 0), each with a key, a title and a stored model state. Result
// pointers may be null.
class ISnapshotStore {
public:
    virtual ~ISnapshotStore() = default;
    virtual uint32_t getCount(int32_t* result) = 0;
    virtual int32_t indexOf(const char* key, int32_t* result) = 0;
    virtual bool isUsed(uint32_t index, int32_t* result) = 0;
    // Bytes of a buffer that holds any key with its terminator.
    virtual uint32_t getKeySize(int32_t* result) = 0;
    virtual int32_t getKey(uint32_t index, char* buffer, uint32_t bufferSize) = 0;
    virtual int32_t setTitle(const char* key, const char* title) = 0;
    // Without the terminator.
    virtual uint32_t getTitleLength(const char* key, int32_t* result) = 0;
    virtual int32_t getTitle(const char* key, char* buffer, uint32_t bufferSize) = 0;
    // Prepares an unused entry so that it gets a key.
    virtual int32_t create(uint32_t index) = 0;
    virtual int32_t recall(const char* key) = 0;
    virtual int32_t store(const char* key) = 0;
    virtual int32_t remove(const char* key) = 0;
};

} // namespace UI
