/*
 * Collects one parameter of a definition and hands it to a field in a single call. begin() starts
 * it, then each child element runs through openChild(), any number of appendText() calls and
 * closeChild(), which parses the gathered text according to the parameter's type. addTo() finally
 * passes on what was accepted, with null standing for values that were never given or were
 * refused. One text buffer serves all children in turn, so only one child can be open at a time.
 */
#include "mms/DefinitionParameter.h"

#include <cstring>

#include "klib/NumberText.h"
#include "mms/DefinitionText.h"
#include "mms/IField.h"
#include "mms/ParameterType.h"

namespace MMS {

namespace {

// The order must match the enum Child, because the index found here selects the bit in m_given and
// the case in storeChild().
constexpr const char* kChildNames[DefinitionParameter::ChildCount] = {
    "minimum", "maximum", "default", "step", "nominal", "unit", "scaling", "kind",
};

constexpr uint32_t kMaxUnitLength = Image::kNameSize - 1;

// Whether a number of the parsed kind is one of the parameter's kind. Float parameters take
// integers and decimals alike (see readNumber).
bool kindFits(ValueForm form, uint32_t kind)
{
    switch (form) {
    case ValueForm::Signed:
        return kind == NumberKindUnsigned || kind == NumberKindSigned;
    case ValueForm::Unsigned:
        return kind == NumberKindUnsigned;
    case ValueForm::Float:
        return true;
    default:
        return false;
    }
}

// The unsigned kind needs no test and falls through to false.
bool isNegative(const KVariant& value, uint32_t kind)
{
    if (kind == NumberKindSigned)
        return value.getInteger() < 0;
    if (kind == NumberKindFloat)
        return value.toFloat() < 0.0f;
    return false;
}

} // namespace

void DefinitionParameter::reset()
{
    std::memset(m_name, 0, sizeof(m_name));
    m_type = 0;
    m_arraySize = 1;
    m_child = kNoChild;
    m_given = 0;
    std::memset(m_text, 0, sizeof(m_text));
    m_textLength = 0;
    m_minimum.clear();
    m_maximum.clear();
    m_default.clear();
    m_step.clear();
    m_nominal.clear();
    std::memset(m_unit, 0, sizeof(m_unit));
    m_scaling = 1;
    m_kind = 0;
}

void DefinitionParameter::begin(const char* name, uint32_t type, uint32_t arraySize)
{
    reset();
    // Copies the full buffer size whatever the length of the name, so the caller must pass a
    // buffer of at least that size.
    std::memcpy(m_name, name, sizeof(m_name));
    m_name[sizeof(m_name) - 1] = '\0';
    m_type = type;
    m_arraySize = arraySize;
}

uint32_t DefinitionParameter::childIndexOf(const char* element)
{
    for (uint32_t i = 0; i < ChildCount; ++i) {
        if (std::strcmp(kChildNames[i], element) == 0)
            return i;
    }
    return kNoChild;
}

const char* DefinitionParameter::childName(uint32_t index)
{
    return index < ChildCount ? kChildNames[index] : "";
}

void DefinitionParameter::openChild(uint32_t index)
{
    m_child = index;
    std::memset(m_text, 0, sizeof(m_text));
    m_textLength = 0;
}

// May be called several times for one child; the pieces are joined. With 200 bytes held, room is
// 256 - 1 - 200 = 55, so a piece of 100 bytes adds 55 and later ones add nothing. The last byte
// stays the zero written by openChild(), which keeps m_text terminated.
void DefinitionParameter::appendText(const char* data, uint32_t length)
{
    const uint32_t room = kTextCapacity - 1 - m_textLength;
    const uint32_t taken = length < room ? length : room;
    std::memcpy(m_text + m_textLength, data, taken);
    m_textLength += taken;
}

DefinitionParameter::ChildResult DefinitionParameter::closeChild()
{
    const uint32_t index = m_child;
    ChildResult result = ChildResult::Refused;
    if (index >= ChildCount) {
        result = ChildResult::Ignored;
    } else if ((m_given & (1u << index)) != 0) {
        result = ChildResult::Repeated;
    } else {
        // The bit is set before the value is checked, so a refused first child still counts and a
        // later one of the same name is Repeated. Eight children fill the eight bits of m_given; a
        // ninth would need a wider type.
        m_given |= static_cast<uint8_t>(1u << index);
        if (isText() && (index == Minimum || index == Step))
            result = ChildResult::Ignored;
        else if (storeChild(index))
            result = ChildResult::Stored;
    }
    // Only the index is cleared. The text stays until the next openChild() or reset(), so that the
    // caller can still quote it in a message.
    m_child = kNoChild;
    return result;
}

bool DefinitionParameter::isText() const
{
    return m_type == kTypeString;
}

bool DefinitionParameter::storeChild(uint32_t index)
{
    switch (index) {
    case Minimum:
        return readNumber(&m_minimum, false);
    case Maximum:
        // For a text parameter the maximum is an unsigned number, not a text: it is read as a
        // whole word and stored as such.
        if (isText()) {
            uint32_t length = 0;
            return readUnsignedWord(&length) && m_maximum.setUInt32(length) >= 0;
        }
        return readNumber(&m_maximum, false);
    case Default:
        return isText() ? readTextValue(&m_default) : readNumber(&m_default, false);
    case Step:
        return readNumber(&m_step, true);
    case Nominal:
        return isText() ? readTextValue(&m_nominal) : readNumber(&m_nominal, false);
    case Unit:
        readUnit();
        return true;
    case Scaling:
        return readUnsignedWord(&m_scaling);
    case Kind:
        return readUnsignedWord(&m_kind);
    default:
        return false;
    }
}

// Float parameters accept integers and decimals and keep them as floats, so that a definition
// can give them a range, a default, a step and a nominal; a negative step is refused for every
// number type.
bool DefinitionParameter::readNumber(KVariant* value, bool nonNegative) const
{
    const char* text = m_text;
    uint32_t length = m_textLength;
    Definition::trimNumberText(&text, &length);
    if (length == 0)
        return false;
    KVariant number;
    uint32_t kind = 0;
    const ValueForm form = valueFormOf(m_type);
    // The number must parse and also fit the type: a decimal is refused for an integer parameter,
    // and a signed number for an unsigned one.
    if (parseNumberText(&number, &kind, text, length) < 0 || !kindFits(form, kind))
        return false;
    if (nonNegative && isNegative(number, kind))
        return false;
    // An integer text is converted too, so "5" is kept as 5.0f and the stored value has the
    // parameter's own form.
    if (form == ValueForm::Float)
        return value->setFloat(number.toFloat()) >= 0;
    *value = number;
    return true;
}

bool DefinitionParameter::readUnsignedWord(uint32_t* word) const
{
    const char* text = m_text;
    uint32_t length = m_textLength;
    Definition::trimNumberText(&text, &length);
    if (length == 0)
        return false;
    KVariant number;
    uint32_t kind = 0;
    if (parseNumberText(&number, &kind, text, length) < 0 || kind != NumberKindUnsigned)
        return false;
    *word = static_cast<uint32_t>(number.getInteger());
    return true;
}

// Unlike numbers, text is taken untrimmed: blanks and line breaks around it become part of the
// value.
bool DefinitionParameter::readTextValue(KVariant* value) const
{
    return value->setString(m_text, m_textLength) >= 0;
}

void DefinitionParameter::readUnit()
{
    // A longer unit is cut to 23 bytes, which leaves the last of the 24 bytes as terminator.
    const uint32_t length = m_textLength < kMaxUnitLength ? m_textLength : kMaxUnitLength;
    std::memset(m_unit, 0, sizeof(m_unit));
    std::memcpy(m_unit, m_text, length);
}

const KVariant* DefinitionParameter::given(const KVariant& value)
{
    return value.isValid() ? &value : nullptr;
}

int32_t DefinitionParameter::addTo(IField* field, const char* root, const uint32_t* parentIds, uint32_t depth,
                                   uint32_t* newId) const
{
    const uint32_t unitLength = static_cast<uint32_t>(std::strlen(m_unit));
    const char* unit = unitLength > 0 ? m_unit : nullptr;
    // The size passed on counts the terminator: "bar" gives 4, while an empty unit gives a null
    // pointer and 0.
    const uint32_t unitSize = unitLength > 0 ? unitLength + 1 : 0;
    return field->addParameter(newId, root, parentIds, depth, m_name, m_arraySize, m_type, given(m_minimum),
                               given(m_maximum), given(m_default), given(m_step), given(m_nominal), unit, unitSize,
                               static_cast<int32_t>(m_scaling), static_cast<int32_t>(m_kind));
}

} // namespace MMS
