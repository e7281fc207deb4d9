#pragma once

#include <cstdint>
#include <vector>

class KVariant;

namespace ModelFramework {

class IModelDataObserver;

// One bound parameter as the GUI sees it: value, attributes, write permission and observers.
// Shared by every widget bound to the same address; kept alive by observers and holds.
// "err" arguments are optional out-codes (0 or a failure code).
class IModelData {
public:
    static constexpr int32_t kTypeParameter = 3;
    static constexpr int32_t kTypeReadOnly = 1;
    static constexpr int32_t kTypeCollection = 19;
    static constexpr int32_t kTypeUnbound = -1;

    virtual int32_t getType() = 0;
    // The origin is the writer's tag, also handed to the user-level test.
    virtual bool isWritable(uint32_t origin) = 0;
    virtual uint32_t getParameterInfo(int32_t* err) = 0;
    virtual const char* getPath(int32_t* err) = 0;
    // Length of the path text + 1.
    virtual uint32_t getPathLength(int32_t* err) = 0;
    // Appends the element indexes of the path (the list is not cleared).
    virtual int32_t getIndexes(std::vector<uint32_t>& indexes) = 0;
    virtual int32_t setValue(const KVariant& value, uint32_t origin) = 0;
    virtual KVariant getValue(uint8_t clearChange, uint8_t* statusOut, int32_t* err) = 0;
    virtual KVariant getDefault(int32_t* err) = 0;
    virtual KVariant getNominal(int32_t* err) = 0;
    virtual KVariant getMinimum(int32_t* err) = 0;
    virtual KVariant getMaximum(int32_t* err) = 0;
    virtual int32_t getScaling(int32_t* err) = 0;
    virtual KVariant getStep(int32_t* err) = 0;
    virtual int32_t getKind(int32_t* err) = 0;
    // 0 added, 1 already there (its count raised): remove as often as added.
    virtual int32_t addObserver(IModelDataObserver* observer) = 0;
    virtual int32_t removeObserver(IModelDataObserver* observer) = 0;
    // Gives the object up: it is deleted once nobody holds or observes it.
    virtual int32_t release() = 0;
    virtual int32_t hold() = 0;
    virtual int32_t unhold() = 0;
    virtual ~IModelData() = default;
};

} // namespace ModelFramework
