#pragma once

#include <cstdint>

class KVariant;

namespace UIComponents {

class IModelDataObserver;

// A model item of the UI components family, as the diagnostic value expressions use it: its
// kind, value, four attribute values, observers and reference. The items are made elsewhere
// (the device diagnostics); the expressions only use them.
class IModelData {
public:
    static constexpr int32_t kTypeParameter = 3;
    static constexpr int32_t kTypeReadOnly = 1;
    static constexpr int32_t kTypeCollection = 19;
    static constexpr int32_t kTypeNone = -1;

    // The attribute values, numbered 1 to 4.
    enum Attribute : uint32_t {
        AttributeDefault = 1,
        AttributeNominal = 2,
        AttributeMinimum = 3,
        AttributeMaximum = 4,
    };

    virtual int32_t getType() = 0;
    virtual bool isWritable(uint32_t origin) = 0;
    virtual uint32_t getParameterInfo() = 0;
    virtual const char* getPath() = 0;
    virtual int32_t setValue(const KVariant& value) = 0;
    virtual KVariant getValue() = 0;
    virtual KVariant getAttribute(Attribute attribute) = 0;
    virtual int32_t setAttribute(Attribute attribute, const KVariant& value) = 0;
    virtual int32_t addObserver(IModelDataObserver* observer) = 0;
    virtual int32_t removeObserver(IModelDataObserver* observer) = 0;
    // Gives back one reference.
    virtual int32_t release() = 0;

protected:
    virtual ~IModelData() = default;
};

} // namespace UIComponents
