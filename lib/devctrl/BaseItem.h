#pragma once

#include <cstdint>

namespace DeviceControl {

class BaseMmsItem;

// A node of the broker's name tree. Paths are texts of components joined by '/'; a length of 0
// means the whole text.
class BaseItem {
public:
    virtual ~BaseItem() = default;
    // kind 0 makes a leaf, kind 1 a composite. 0x8000000A here: only a composite has children.
    virtual int32_t addItem(const char* path, uint32_t length, uint32_t kind);
    virtual int32_t removeItem(const char* path, uint32_t length);
    virtual BaseMmsItem* findChildPath(const char* path, uint32_t length);
    // Forwards to findChildPath.
    virtual BaseMmsItem* findItem(const char* path, uint32_t length);
    virtual uint32_t countChildren();
    virtual bool isComposite();
};

} // namespace DeviceControl
