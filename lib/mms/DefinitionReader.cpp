/*
 * Turns the element events of a definition into calls that build a root in a field. A state
 * machine follows the nesting from function to collections, parameters and their child elements;
 * m_openIds and m_depth hold the path of the open collections, under which new nodes are added.
 * Whatever is unexpected or refused is skipped with its whole subtree, and the reader then resumes
 * in the state it left. Errors at the root are recorded, while those below it are only reported.
 * After the last event finish() closes the configuration, unless the caller's mode leaves that to
 * the caller.
 */
#include "mms/DefinitionReader.h"

#include <cstring>

#include "klib/Report.h"
#include "mms/DefinitionText.h"
#include "mms/DefinitionTypeTable.h"
#include "mms/IField.h"
#include "mms/MmsDefinitionReader.h"
#include "mms/MmsResult.h"

// A macro rather than a function, so that file and line are those of the reporting place. The
// do-while makes it one statement, usable under an if without braces.
#define DEFINITION_REPORT(...)                                          \
    do {                                                                \
        setReportLocation(KLIB::sourceBaseName(__FILE__), __LINE__);    \
        reportError(__VA_ARGS__);                                       \
    } while (false)

namespace MMS {

namespace {

constexpr uint8_t kFieldConfiguring = 1;
constexpr uint8_t kFieldRunning = 2;
constexpr uint8_t kFieldNotBuilt = 0;
constexpr uint8_t kLayoutWithDefaults = 1;

// Clears the full name size whatever `size` says, so the target must be that large. Copying stops
// at `size`, at the terminator or one byte before the end of the target, so the source needs no
// terminator and the result has one.
void copyName(char* target, const char* source, uint32_t size)
{
    std::memset(target, 0, Image::kNameSize);
    if (source == nullptr)
        return;
    for (uint32_t i = 0; i < size && i < Image::kNameSize - 1 && source[i] != '\0'; ++i)
        target[i] = source[i];
}

// Expat passes names and values alternately and ends the list with a null pointer, hence the step
// of two. The returned text belongs to the parser and is valid only during the callback.
const char* attributeValue(const char** attributes, const char* name)
{
    for (uint32_t i = 0; attributes != nullptr && attributes[i] != nullptr; i += 2) {
        if (std::strcmp(attributes[i], name) == 0)
            return attributes[i + 1];
    }
    return nullptr;
}

// Lets a missing attribute be printed through %s, which must not get a null pointer.
const char* printable(const char* text)
{
    return text != nullptr ? text : "";
}

// A root's sizes are allocated as written: a short file from outside could ask for gigabytes.
// The limits lie far above the largest shipped definition (209 collections, 525 parameters,
// 768 bytes of strings).
struct CountLimit {
    const char* attribute;
    uint32_t limit;
};
constexpr CountLimit kCountLimits[] = {
    { "collections", kMmsDefinitionMaxCollections },
    { "parameters", kMmsDefinitionMaxParameters },
    { "stringsize", kMmsDefinitionMaxStringSize },
};

} // namespace

DefinitionReader::DefinitionReader(IField* field, const char* fieldName, uint32_t fieldNameSize,
                                   const char* rootName, uint32_t rootNameSize, uint8_t mode)
    : m_field(field), m_mode(mode)
{
    copyName(m_fieldName, fieldName, fieldNameSize);
    copyName(m_rootName, rootName, rootNameSize);
}

// Only the low byte of a failure chooses the error: 0x80000003 becomes kMmsDefinitionNoMemory.
// Results with other bits set, such as a change bit, are successes and collapse to 0.
int32_t DefinitionReader::mapFieldResult(int32_t result)
{
    if (result >= 0)
        return 0;
    switch (static_cast<uint32_t>(result) & 0xFFu) {
    case 0x02:
        return kMmsDefinitionMissingArgument;
    case 0x03:
        return kMmsDefinitionNoMemory;
    default:
        return kMmsDefinitionFieldFailed;
    }
}

void DefinitionReader::startElement(const char* element, const char** attributes)
{
    switch (m_state) {
    case State::ExpectFunction:
        if (std::strcmp(element, "function") == 0)
            startFunction(attributes);
        else
            skip();
        break;
    case State::ExpectCollections:
        if (std::strcmp(element, "collections") == 0)
            m_state = State::InCollections;
        else
            skipUnknown(element);
        break;
    case State::InCollections:
        if (std::strcmp(element, "collection") == 0)
            startCollection(attributes);
        else if (std::strcmp(element, "parameter") == 0)
            startParameter(attributes);
        else
            skipUnknown(element);
        break;
    case State::InParameter:
        startChild(element);
        break;
    case State::InChild:
        // An element inside a value is dropped together with its text, but the text around it
        // still counts: "1<x>2</x>3" leaves "13".
        skipUnknown(element);
        break;
    case State::Skipping:
        // Names no longer matter here; only the depth is counted, so that the matching end tag can
        // be found.
        ++m_skipDepth;
        break;
    }
}

void DefinitionReader::endElement(const char* element)
{
    switch (m_state) {
    case State::InCollections:
        // A collection that was skipped never reaches this line, because its end tag is consumed
        // in the Skipping state. So each decrement pairs with one id pushed by startCollection().
        if (m_depth > 0 && std::strcmp(element, "collection") == 0)
            --m_depth;
        else if (m_depth == 0 && std::strcmp(element, "collections") == 0)
            m_state = State::ExpectFunction;
        break;
    case State::InParameter:
        endParameter();
        break;
    case State::InChild:
        endChild();
        break;
    case State::Skipping:
        // For a skipped element with one child the depth goes 1, 2, 1, 0, and at 0 the saved state
        // returns.
        if (--m_skipDepth == 0)
            m_state = m_savedState;
        break;
    case State::ExpectFunction:
    case State::ExpectCollections:
        break;
    }
}

// Text outside a value element, such as the line breaks between tags, is ignored.
void DefinitionReader::characters(const char* data, uint32_t length)
{
    if (m_state == State::InChild)
        m_parameter.appendText(data, length);
}

void DefinitionReader::startFunction(const char** attributes)
{
    char name[Image::kNameSize];
    if (!Definition::readName(name, attributeValue(attributes, "name"))) {
        DEFINITION_REPORT("[E] DefinitionReader::startFunction - '%s': bad root name '%s'!\n", m_rootName,
                          printable(attributeValue(attributes, "name")));
        record(kMmsDefinitionBadDefinition);
        skip();
        return;
    }
    // Checked before declareRoot(), so that an oversized definition is turned down before the
    // field is touched. A count equal to its limit is still accepted.
    for (const CountLimit& count : kCountLimits) {
        const uint32_t value = Definition::readCount(attributeValue(attributes, count.attribute));
        if (value > count.limit) {
            DEFINITION_REPORT("[E] DefinitionReader::startFunction - '%s': %s %u is above the limit %u!\n",
                              m_rootName, count.attribute, value, count.limit);
            record(kMmsDefinitionBadDefinition);
            skip();
            return;
        }
    }
    const int32_t result = declareRoot(name, attributes);
    if (result < 0) {
        DEFINITION_REPORT("[E] DefinitionReader::startFunction - '%s': cannot create the root (0x%08X)!\n",
                          m_rootName, static_cast<uint32_t>(result));
        record(mapFieldResult(result));
        skip();
        return;
    }
    m_state = State::ExpectCollections;
}

// beginConfigure (modes 2 and 3), createRoot, the image root name and the version.
int32_t DefinitionReader::declareRoot(const char* name, const char** attributes)
{
    const uint32_t collections = Definition::readCount(attributeValue(attributes, "collections"));
    const uint32_t parameters = Definition::readCount(attributeValue(attributes, "parameters"));
    const uint32_t stringSize = Definition::readCount(attributeValue(attributes, "stringsize"));
    char version[Image::kVersionSize];
    const bool hasVersion = Definition::readVersion(version, attributeValue(attributes, "version"));

    int32_t result = kResultOk;
    // In the caller's mode the field is not switched to configuring here, and finish() does not
    // end the configuration either.
    if (m_mode != kMmsDefinitionModeCaller)
        result = m_field->beginConfigure();
    // Each step runs only if the one before succeeded, so the first failure is what the caller
    // gets. The root must exist before its image name and version can be set.
    if (result >= 0)
        result = m_field->createRoot(m_rootName, name, collections, parameters, stringSize);
    if (result >= 0)
        result = m_field->setImageRootName(m_rootName, m_fieldName);
    if (result >= 0 && hasVersion)
        result = m_field->setImageVersion(m_rootName, version);
    return result;
}

void DefinitionReader::startCollection(const char** attributes)
{
    char name[Image::kNameSize];
    const char* nameText = attributeValue(attributes, "name");
    if (!Definition::readName(name, nameText)) {
        DEFINITION_REPORT("[W] DefinitionReader::startCollection - '%s': collection with bad name '%s' skipped\n",
                          m_rootName, printable(nameText));
        skip();
        return;
    }
    // Guards the write to m_openIds below, and comes before addCollection() so that a collection
    // nested too deep leaves no node in the field.
    if (m_depth >= kMaxOpenCollections) {
        DEFINITION_REPORT("[W] DefinitionReader::startCollection - '%s': collection '%s' nested too deep, skipped\n",
                          m_rootName, name);
        skip();
        return;
    }
    const uint32_t arraySize = Definition::readArraySize(attributeValue(attributes, "arraysize"));
    uint32_t id = 0;
    const int32_t result = m_field->addCollection(&id, m_rootName, m_openIds, m_depth, name, arraySize);
    if (result < 0) {
        DEFINITION_REPORT("[W] DefinitionReader::startCollection - '%s': collection '%s' refused (0x%08X), skipped\n",
                          m_rootName, name, static_cast<uint32_t>(result));
        skip();
        return;
    }
    // The new id extends the path: with two collections open it goes to index 2 and m_depth
    // becomes 3. Nodes added from now on use these three ids as their parent, until the end tag
    // takes the last one off.
    m_openIds[m_depth++] = id;
}

void DefinitionReader::startParameter(const char** attributes)
{
    char name[Image::kNameSize];
    const char* nameText = attributeValue(attributes, "name");
    if (!Definition::readName(name, nameText)) {
        DEFINITION_REPORT("[W] DefinitionReader::startParameter - '%s': parameter with bad name '%s' skipped\n",
                          m_rootName, printable(nameText));
        skip();
        return;
    }
    const char* typeText = attributeValue(attributes, "type");
    const uint32_t type = Definition::typeCode(typeText);
    if (type == 0) {
        DEFINITION_REPORT("[W] DefinitionReader::startParameter - '%s': parameter '%s' of unknown type '%s' skipped\n",
                          m_rootName, name, printable(typeText));
        skip();
        return;
    }
    // Nothing is added to the field yet: addParameter takes all values at once, so the call waits
    // for the end tag.
    m_parameter.begin(name, type, Definition::readArraySize(attributeValue(attributes, "arraysize")));
    m_state = State::InParameter;
}

// The parameter keeps its state while an unknown child is skipped, so the children after it are
// still read.
void DefinitionReader::startChild(const char* element)
{
    const uint32_t index = DefinitionParameter::childIndexOf(element);
    if (index == DefinitionParameter::kNoChild) {
        skipUnknown(element);
        return;
    }
    m_parameter.openChild(index);
    m_state = State::InChild;
}

// A refused parameter costs only itself: the warning is given and reading goes on in the same
// collection. The reset keeps its values from leaking into the next parameter.
void DefinitionReader::endParameter()
{
    uint32_t id = 0;
    const int32_t result = m_parameter.addTo(m_field, m_rootName, m_openIds, m_depth, &id);
    if (result < 0)
        DEFINITION_REPORT("[W] DefinitionReader::endParameter - '%s': parameter '%s' refused (0x%08X)\n", m_rootName,
                          m_parameter.name(), static_cast<uint32_t>(result));
    m_parameter.reset();
    m_state = State::InCollections;
}

void DefinitionReader::endChild()
{
    // Must be read before closeChild(), which sets the open index back to kNoChild; the messages
    // below need it for the child's name.
    const uint32_t index = m_parameter.openChildIndex();
    switch (m_parameter.closeChild()) {
    case DefinitionParameter::ChildResult::Refused:
        DEFINITION_REPORT("[W] DefinitionReader::endChild - '%s': %s '%s' of parameter '%s' refused\n", m_rootName,
                          DefinitionParameter::childName(index), m_parameter.text(), m_parameter.name());
        break;
    case DefinitionParameter::ChildResult::Repeated:
        DEFINITION_REPORT("[W] DefinitionReader::endChild - '%s': repeated %s of parameter '%s' ignored\n",
                          m_rootName, DefinitionParameter::childName(index), m_parameter.name());
        break;
    case DefinitionParameter::ChildResult::Stored:
    case DefinitionParameter::ChildResult::Ignored:
        break;
    }
    m_state = State::InParameter;
}

// Called on a start tag, which is why the depth begins at 1: the element's own end tag brings it
// to 0. It must not be called while already skipping, since the saved state would then be Skipping
// itself; startElement() only counts in that state.
void DefinitionReader::skip()
{
    m_savedState = m_state;
    m_skipDepth = 1;
    m_state = State::Skipping;
}

void DefinitionReader::skipUnknown(const char* element)
{
    DEFINITION_REPORT("[W] DefinitionReader::startElement - '%s': unexpected element '%s' skipped\n", m_rootName,
                      element);
    skip();
}

// The first error is kept, as later ones may merely follow from it.
void DefinitionReader::record(int32_t error)
{
    if (m_error == 0)
        m_error = error;
}

int32_t DefinitionReader::finish()
{
    if (m_mode == kMmsDefinitionModeCaller)
        return kResultOk;
    uint8_t state = 0;
    if (m_field->getState(&state) < 0)
        return kMmsDefinitionFieldFailed;
    // Only a field that is still configuring has something to finish. One that is not built or
    // already running is left as it is and counts as success; any other state is a failure.
    switch (state) {
    case kFieldConfiguring: {
        // The prepare mode calls prepareRoots() in place of endConfigure(); both get the same
        // layout option, and their results are mapped alike.
        int32_t result = m_mode == kMmsDefinitionModePrepare ? m_field->prepareRoots(kLayoutWithDefaults)
                                                             : m_field->endConfigure(kLayoutWithDefaults);
        if (result == kResultAbsent)
            result = kResultOk;  // a root failed softly: still built
        return mapFieldResult(result);
    }
    case kFieldNotBuilt:
    case kFieldRunning:
        return kResultOk;
    default:
        return kMmsDefinitionFieldFailed;
    }
}

} // namespace MMS
