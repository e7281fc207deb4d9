#pragma once

#include <cstdint>

#include "klib/KVariant.h"
#include "mms/ImageLayout.h"

namespace MMS {

class IField;

// The "parameter" element being read: its name, type and array size, and the values of its
// child elements ("minimum" ... "kind"), each taken from the first child of its name.
class DefinitionParameter
{
public:
    enum Child : uint32_t { Minimum, Maximum, Default, Step, Nominal, Unit, Scaling, Kind, ChildCount };
    enum class ChildResult { Stored, Ignored, Repeated, Refused };

    static constexpr uint32_t kTextCapacity = 256;
    static constexpr uint32_t kNoChild = ChildCount;

    DefinitionParameter() { reset(); }

    // Empty values, scaling 1, kind 0, buffers zeroed.
    void reset();
    // name: 24 bytes as read by the definition text reader.
    void begin(const char* name, uint32_t type, uint32_t arraySize);

    // The child index of an element name; kNoChild for any other name.
    static uint32_t childIndexOf(const char* element);
    static const char* childName(uint32_t index);

    void openChild(uint32_t index);
    // Text beyond 255 bytes is cut off.
    void appendText(const char* data, uint32_t length);
    // Checks and keeps the text of the open child unless a child of that name came before.
    ChildResult closeChild();

    // addParameter on the field with every value that was accepted; its result unchanged.
    int32_t addTo(IField* field, const char* root, const uint32_t* parentIds, uint32_t depth, uint32_t* newId) const;

    const char* name() const { return m_name; }
    const char* text() const { return m_text; }
    uint32_t openChildIndex() const { return m_child; }

private:
    bool isText() const;
    bool storeChild(uint32_t index);
    bool readNumber(KVariant* value, bool nonNegative) const;
    bool readUnsignedWord(uint32_t* word) const;
    bool readTextValue(KVariant* value) const;
    void readUnit();
    static const KVariant* given(const KVariant& value);

    char m_name[Image::kNameSize];
    uint32_t m_type = 0;
    uint32_t m_arraySize = 1;
    uint32_t m_child = kNoChild;
    uint8_t m_given = 0;
    char m_text[kTextCapacity];
    uint32_t m_textLength = 0;
    KVariant m_minimum;
    KVariant m_maximum;
    KVariant m_default;
    KVariant m_step;
    KVariant m_nominal;
    char m_unit[Image::kNameSize];
    uint32_t m_scaling = 1;
    uint32_t m_kind = 0;
};

} // namespace MMS
