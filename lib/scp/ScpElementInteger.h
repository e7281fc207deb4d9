#pragma once

#include "scp/ScpElement.h"

#include <cstdint>

namespace SCP {

// A signed 32-bit number, decimal in both forms; numbers travel without quotes.
class ScpElementInteger : public ScpElement
{
public:
    ScpElementInteger() = default;
    ScpElementInteger(const char* name, int32_t value) : ScpElement(name, true), m_value(value) {}

    int32_t clear() override;
    int32_t decode(const ScpTokenStore& tokens) override;
    int32_t encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const override;

    // Stores the value, set; 0 (the "all" flag of a sub-address is left alone).
    int32_t setValue(int32_t value);
    int32_t getValue() const { return m_value; }

protected:
    // The integer rule in the base; the element stays unset when it fails.
    int32_t decodeNumber(const ScpSelectedToken& token, uint32_t base);

private:
    int32_t m_value = 0;
};

// A meter value: hexadecimal digits without "0x", written as exactly two lower-case digits.
class ScpElementMeter : public ScpElementInteger
{
public:
    int32_t decode(const ScpTokenStore& tokens) override;
    int32_t encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const override;
};

// An index that may also be the word "all" (any letter case, unquoted).
class ScpElementSubAddress : public ScpElementInteger
{
public:
    int32_t clear() override;
    int32_t decode(const ScpTokenStore& tokens) override;
    int32_t encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const override;

    bool isAll() const { return m_all; }

private:
    bool m_all = false;
};

} // namespace SCP
