#pragma once

#include <cstdint>

#include "mms/DefinitionParameter.h"
#include "mms/ImageLayout.h"
#include "mms/NodeAddress.h"

namespace MMS {

class IField;

// The state of one definition build: turns the elements of a definition document, as the XML
// parser reports them, into the building operations of a field. Only failures at "function"
// stop the build; refused collections, parameters and values are skipped and logged.
class DefinitionReader
{
public:
    // Collections open below "collections" at most; a deeper one is skipped with its content.
    static constexpr uint32_t kMaxOpenCollections = 4;

    // Names are taken up to their NUL or size, at most 23 characters.
    DefinitionReader(IField* field, const char* fieldName, uint32_t fieldNameSize, const char* rootName,
                     uint32_t rootNameSize, uint8_t mode);
    DefinitionReader(const DefinitionReader&) = delete;
    DefinitionReader& operator=(const DefinitionReader&) = delete;

    // attributes: name and value pairs, ended by a null name.
    void startElement(const char* element, const char** attributes);
    void endElement(const char* element);
    void characters(const char* data, uint32_t length);

    // The first error recorded by startElement (0 = none).
    int32_t error() const { return m_error; }
    void clearError() { m_error = 0; }

    // Modes 2 and 3: prepares (2) or activates (3) the configuring field; mode 0 answers 0.
    int32_t finish();

    // A field result as the reader reports it.
    static int32_t mapFieldResult(int32_t result);

private:
    enum class State : uint8_t {
        ExpectFunction,
        ExpectCollections,
        InCollections,
        InParameter,
        InChild,
        Skipping,
    };

    void startFunction(const char** attributes);
    int32_t declareRoot(const char* name, const char** attributes);
    void startCollection(const char** attributes);
    void startParameter(const char** attributes);
    void startChild(const char* element);
    void endParameter();
    void endChild();
    void skip();
    void skipUnknown(const char* element);
    void record(int32_t error);

    IField* m_field;
    char m_fieldName[Image::kNameSize];
    char m_rootName[Image::kNameSize];
    uint32_t m_openIds[kMaxAddressDepth] = {};
    uint32_t m_depth = 0;
    State m_state = State::ExpectFunction;
    State m_savedState = State::ExpectFunction;
    uint32_t m_skipDepth = 0;
    int32_t m_error = 0;
    uint8_t m_mode;
    DefinitionParameter m_parameter;
};

} // namespace MMS
