#pragma once

#include <cstdint>

class KVariant;

namespace FXAPI {

// What an effect parameter's stored integer reads as: the text shown (its unit included)
// and the number behind it.
struct FxValueInfo {
    static constexpr uint32_t kTextSize = 32;

    char text[kTextSize] = {};
    double number = 0.0;
};

// Turns a stored effect value into its text and number. Implementations are constant.
class IGetFxValueInfo {
public:
    virtual ~IGetFxValueInfo() = default;
    // 0, or 0x80000000 with an empty text and number 0 when the value has no text.
    virtual int32_t getValueInfo(FxValueInfo& info, const KVariant& value) const = 0;
};

} // namespace FXAPI
