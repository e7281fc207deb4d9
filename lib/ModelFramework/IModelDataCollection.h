#pragma once

#include <cstdint>

class KVariant;

namespace ModelFramework {

class IModelData;
class IModelNodeObserver;

// Turns parameter addresses (arrays of 32-bit words, layout per collection) and path texts into
// bound model data, reads and writes values by address, answers questions about the tree and
// tells node observers about changes. GUI thread only. "err" arguments are optional out-codes.
class IModelDataCollection {
public:
    virtual const char* getName() = 0;
    // True when the path is given and holds no ":".
    virtual bool isIndexFreePath(const char* path, uint32_t length) = 0;
    // The object comes without a hold: observe or hold it, and give it back with release.
    virtual int32_t getModelData(IModelData** modelData, const uint32_t* address, uint32_t length) = 0;
    virtual int32_t getModelDataByPath(IModelData** modelData, const char* path, uint32_t length) = 0;
    virtual int32_t setValue(const uint32_t* address, uint32_t length, const KVariant& value, uint32_t origin) = 0;
    virtual KVariant getValue(
        const uint32_t* address, uint32_t length, uint8_t clearChange, uint8_t* statusOut, int32_t* err)
        = 0;
    virtual uint32_t getDepth(const uint32_t* address, uint32_t length) = 0;
    virtual uint32_t getArraySize(const uint32_t* address, uint32_t length, uint32_t level, int32_t* err) = 0;
    virtual int32_t setIndex(uint32_t* address, uint32_t length, uint32_t level, uint32_t index) = 0;
    virtual uint32_t getIndex(const uint32_t* address, uint32_t length, uint32_t level, int32_t* err) = 0;
    virtual uint32_t getAddressLength(int32_t* err) = 0;
    virtual int32_t pathToAddress(uint32_t* address, uint32_t capacity, const char* path, uint32_t length) = 0;
    virtual uint32_t getChildCount(const char* path, uint32_t length, int32_t* err) = 0;
    // The text stays valid until the next call; *nameLength receives its length + 1.
    virtual const char* getChildName(
        const char* path, uint32_t length, uint32_t childNumber, uint32_t* nameLength, int32_t* err)
        = 0;
    virtual uint32_t getChildArraySize(const char* path, uint32_t length, uint32_t childNumber, int32_t* err) = 0;
    virtual bool isSameNode(const uint32_t* first, const uint32_t* second) = 0;
    virtual int32_t addNodeObserver(IModelNodeObserver* observer, const uint32_t* address, uint32_t length) = 0;
    virtual int32_t removeNodeObserver(IModelNodeObserver* observer, const uint32_t* address, uint32_t length) = 0;
    virtual ~IModelDataCollection() = default;
};

} // namespace ModelFramework
