/*
 * A small field collection for tests, built from XML definitions embedded as text rather than from
 * files. The constructor parses one definition per field index, and the lookups then serve the
 * resulting fields and their table entries. The same texts can be written out as definition files
 * for code that loads from a directory. Parsing failures leave an empty slot, so isBuilt should be
 * checked before a field is used.
 */
#include "TestFieldCollection.h"

#include "MMSFunc/mmsf_FieldInfo.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"

#include <cstring>
#include <fstream>

namespace MMSFuncTest {

namespace {

    // Level occurs twice, as a channel's int16_t and as a uint8_t array inside Send, so only the
    // full path tells them apart. The inner one has 4 x 3 x 2 = 24 elements, addressed by channel,
    // send and array index.
    const char* const kMixingDefinition
        = "<function name=\"Mixing\" collections=\"4\" parameters=\"8\" stringsize=\"64\"><collections>"
          "<collection name=\"Channel\" arraysize=\"4\">"
          "<parameter name=\"Level\" type=\"int16_t\"><minimum>-1000</minimum><maximum>100</maximum>"
          "<default>-200</default><step>5</step><nominal>0</nominal><scaling>10</scaling><kind>3</kind></parameter>"
          "<parameter name=\"On\" type=\"uint8_t\"><minimum>0</minimum><maximum>1</maximum><default>1</default>"
          "</parameter>"
          "<parameter name=\"Name\" type=\"string\"><maximum>16</maximum><default>ch</default></parameter>"
          "<collection name=\"Send\" arraysize=\"3\">"
          "<parameter name=\"Level\" type=\"uint8_t\" arraysize=\"2\"><minimum>0</minimum><maximum>127</maximum>"
          "<default>10</default></parameter>"
          "</collection></collection>"
          "<parameter name=\"Master\" type=\"int32_t\"><default>0</default></parameter>"
          "<parameter name=\"Gain\" type=\"float\"><minimum>0</minimum><maximum>10</maximum><default>1.5</default>"
          "</parameter>"
          "<parameter name=\"Flags\" type=\"bit\" arraysize=\"8\"></parameter>"
          "</collections></function>";

    const char* const kSetupDefinition
        = "<function name=\"Setup\" collections=\"3\" parameters=\"2\" stringsize=\"32\"><collections>"
          "<collection name=\"Common\"><parameter name=\"SelectedCH\" type=\"uint32_t\"><default>0</default>"
          "</parameter></collection>"
          "<collection name=\"Scene\"><parameter name=\"LastScene\" type=\"uint16_t\"><default>0</default>"
          "</parameter></collection>"
          "</collections></function>";

    const char* const kSceneInfoDefinition
        = "<function name=\"SceneInfo\" collections=\"2\" parameters=\"2\" stringsize=\"32\"><collections>"
          "<collection name=\"Info\">"
          "<parameter name=\"Title\" type=\"string\"><maximum>64</maximum><default></default></parameter>"
          "<parameter name=\"Protect\" type=\"uint8_t\"><minimum>0</minimum><maximum>1</maximum>"
          "<default>0</default></parameter>"
          "</collection></collections></function>";

    // This array and kFieldTable are both subscripted by field index, so their rows must stay in
    // the same order; otherwise a field would be built from another field's text.
    const char* const kDefinitions[kTestFieldCount] = { kMixingDefinition, kSetupDefinition, kSceneInfoDefinition };

    const MMSFUNC::FieldInfo kFieldTable[kTestFieldCount] = {
        { kMixingField, "Mixing", "Mixing", 1, 1 },
        { kSetupField, "Setup", "Setup", 0, 2 },
        { kSceneInfoField, "SceneInfo", "SceneInfo", 0, 0 },
    };

    bool isKnown(int32_t fieldIndex)
    {
        return fieldIndex >= 0 && fieldIndex < kTestFieldCount;
    }

    // The index is used unchecked, so callers must pass a known one. A non-zero reader result
    // discards the partly built field and yields null.
    std::unique_ptr<MMS::Field> buildField(int32_t fieldIndex, MMS::IMutex* mutex, MMS::IEventFlagTrigger* trigger)
    {
        auto field = std::make_unique<MMS::Field>(trigger, mutex);
        const char* name = kFieldTable[fieldIndex].fieldName;
        // The name size counts the terminating null, giving 7 for "Mixing", whereas the text size
        // passed below leaves it out.
        const uint32_t nameSize = static_cast<uint32_t>(std::strlen(name)) + 1;
        const char* text = kDefinitions[fieldIndex];
        if (mmsBuildFieldFromXmlText(field.get(), name, nameSize, name, nameSize, text,
                static_cast<uint32_t>(std::strlen(text)), kMmsDefinitionModeActivate)
            != 0)
            return nullptr;
        return field;
    }

} // namespace

TestFieldCollection::TestFieldCollection(MMS::IMutex* mutex, MMS::IEventFlagTrigger* trigger)
{
    // All fields share the one mutex and trigger. A failed build does not stop the loop; it leaves
    // null in that slot for isBuilt to find.
    for (int32_t i = 0; i < kTestFieldCount; ++i)
        m_fields[i] = buildField(i, mutex, trigger);
}

TestFieldCollection::~TestFieldCollection() = default;

bool TestFieldCollection::isBuilt() const
{
    for (const auto& field : m_fields) {
        if (field == nullptr)
            return false;
    }
    return true;
}

MMS::Field& TestFieldCollection::field(int32_t fieldIndex) const
{
    // Neither the index nor the slot is checked, so this needs a known index and a successful
    // build.
    return *m_fields[fieldIndex];
}

MMS::IField* TestFieldCollection::facade(int32_t fieldIndex) const
{
    // Null can mean an unknown index or a field that failed to build.
    return isKnown(fieldIndex) ? m_fields[fieldIndex].get() : nullptr;
}

const MMSFUNC::FieldInfo* TestFieldCollection::fieldInfo(int32_t fieldIndex) const
{
    // An unknown index gives the shared empty entry, so the result can be dereferenced without a
    // null check.
    return isKnown(fieldIndex) ? &kFieldTable[fieldIndex] : &MMSFUNC::kEmptyFieldInfo;
}

int32_t TestFieldCollection::fieldCount() const
{
    return kTestFieldCount;
}

int32_t TestFieldCollection::reserved4() const
{
    return 0;
}

const char* TestFieldCollection::definitionText(int32_t fieldIndex)
{
    return isKnown(fieldIndex) ? kDefinitions[fieldIndex] : "";
}

std::string TestFieldCollection::definitionFileName(int32_t fieldIndex)
{
    return isKnown(fieldIndex) ? std::string("mms_") + kFieldTable[fieldIndex].fieldName + ".xml" : std::string();
}

bool TestFieldCollection::writeDefinitionFile(const std::string& directory, int32_t fieldIndex)
{
    if (!isKnown(fieldIndex))
        return false;
    // Truncation replaces an earlier file of that name. The directory must already exist, since
    // opening a stream does not create it; the failed open then makes the result false.
    std::ofstream file(directory + "/" + definitionFileName(fieldIndex), std::ios::binary | std::ios::trunc);
    file << kDefinitions[fieldIndex];
    return static_cast<bool>(file);
}

} // namespace MMSFuncTest
