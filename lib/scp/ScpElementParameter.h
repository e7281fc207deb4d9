#pragma once

#include "klib/KVariant.h"
#include "scp/ScpElement.h"

#include <cstdint>

namespace SCP {

// A parameter value: a quoted token is a text (stored as UTF-8), anything else a signed number.
class ScpElementParameter : public ScpElement
{
public:
    // Starts with the signed integer 0, unset.
    ScpElementParameter() : m_value(static_cast<int32_t>(0)) {}
    // A deep copy, set.
    ScpElementParameter(const char* name, const KVariant& value) : ScpElement(name, true), m_value(value) {}

    int32_t clear() override;
    int32_t decode(const ScpTokenStore& tokens) override;
    // Integers as "%d" (whole or nothing), texts quoted with escapes; 0x80000000 for any other type.
    int32_t encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const override;

    // Integers and texts are stored (set); any other type empties the value and leaves the
    // element unset. Always 0.
    int32_t setValue(const KVariant& value);
    const KVariant& getValue() const { return m_value; }

private:
    int32_t decodeText(const ScpSelectedToken& token);

    KVariant m_value;
};

} // namespace SCP
