#pragma once

#include <cstdint>

class KVariant;

namespace ModelFramework {

class IModelData;

// The way back from a model-data object to the collection that made it. Every operation takes
// the object's address and its length.
class IPrivate_ModelDataInterface {
public:
    virtual uint32_t getParameterInfo(const uint32_t* address, uint32_t length, int32_t* err) = 0;
    virtual int32_t setValue(const uint32_t* address, uint32_t length, const KVariant& value, uint32_t origin) = 0;
    virtual KVariant getValue(
        const uint32_t* address, uint32_t length, uint8_t clearChange, uint8_t* statusOut, int32_t* err)
        = 0;
    virtual KVariant getDefault(const uint32_t* address, uint32_t length, int32_t* err) = 0;
    virtual KVariant getNominal(const uint32_t* address, uint32_t length, int32_t* err) = 0;
    virtual KVariant getMinimum(const uint32_t* address, uint32_t length, int32_t* err) = 0;
    virtual KVariant getMaximum(const uint32_t* address, uint32_t length, int32_t* err) = 0;
    virtual int32_t getScaling(const uint32_t* address, uint32_t length, int32_t* err) = 0;
    virtual KVariant getStep(const uint32_t* address, uint32_t length, int32_t* err) = 0;
    virtual int32_t getKind(const uint32_t* address, uint32_t length, int32_t* err) = 0;
    // Drops the cache entry of the address when it holds exactly this object.
    virtual int32_t forgetModelData(const uint32_t* address, uint32_t length, IModelData* modelData) = 0;
    virtual ~IPrivate_ModelDataInterface() = default;
};

} // namespace ModelFramework
