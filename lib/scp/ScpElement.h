#pragma once

#include "scp/ScpOutputRing.h"
#include "scp/ScpTokenText.h"

#include <cstdint>

namespace SCP {

// One named, typed value of a command: takes its value from the selected token of a decoded
// line and writes it as text into an output ring, in the RAW (json 0) or JSON (json 1) form,
// as ASCII (utf8 0) or UTF-8 (utf8 1).
class ScpElement
{
public:
    ScpElement() = default;
    explicit ScpElement(const char* name, bool set = false) : m_name(name), m_set(set) {}
    ScpElement(const ScpElement&) = default;
    ScpElement& operator=(const ScpElement&) = default;
    virtual ~ScpElement() = default;

    // Drops the value and the set flag; 0.
    virtual int32_t clear() = 0;
    // How many values the element holds at most.
    virtual uint32_t getCapacity() const { return 1; }
    virtual int32_t decode(const ScpTokenStore& tokens) = 0;
    // 0, or 0x80000006 when a character did not fit.
    virtual int32_t encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const = 0;

    // The name is a literal of the command (the JSON member name); clears the element.
    void setName(const char* name)
    {
        m_name = name;
        clear();
    }
    // Renames without touching the value (members copied into an array take its name).
    void setNameOnly(const char* name) { m_name = name; }
    const char* getName() const { return m_name; }
    bool isSet() const { return m_set; }

protected:
    void markSet(bool set) { m_set = set; }

private:
    const char* m_name = nullptr;
    bool m_set = false;
};

} // namespace SCP
