/*
 * Builds the smallest complete chain the model tests need: a field from an XML text, a facade on
 * it and a core over that facade. Tests read through the core with lookUp, and write past it with
 * writeElsewhere, which uses a second key so that the core sees a foreign change. Nothing is
 * delivered to observers until the test calls processChanges.
 */
#include "CoreFixture.h"

#include "klib/KVariant.h"

#include <cstring>

namespace ModelTest {

// The deepest path, FaderBank/Bank/SelectedCH, has three levels, which gives addresses of 1 depth
// word + 3 ids + 3 indexes = 7 words.
const char* const kConsoleSetupDefinition
    = "<function name=\"ConsoleSetup\" collections=\"4\" parameters=\"4\" stringsize=\"64\"><collections>"
      "<collection name=\"FaderBank\" arraysize=\"1\">"
      "<parameter name=\"SelectedBank\" type=\"uint8_t\"><minimum>0</minimum><maximum>8</maximum>"
      "<default>0</default></parameter>"
      "<collection name=\"Bank\" arraysize=\"7\">"
      "<parameter name=\"SelectedCH\" type=\"uint32_t\"><default>0</default></parameter>"
      "</collection></collection>"
      "<collection name=\"Meter\" arraysize=\"2\">"
      "<parameter name=\"Peak\" type=\"int16_t\" arraysize=\"3\"><minimum>-100</minimum><maximum>10</maximum>"
      "<default>-20</default><unit>dB</unit><scaling>10</scaling><kind>4</kind></parameter>"
      "<parameter name=\"Name\" type=\"string\"><maximum>16</maximum><default>abc</default></parameter>"
      "</collection></collections></function>";

void RecordingNodeObserver::onModelNodeChanged(
    ModelFramework::IModelDataCollection*, const uint32_t* address, uint32_t addressLength, int32_t reason)
{
    changes.push_back(std::to_string(reason) + " " + describeAddress(address, addressLength));
}

std::string describeAddress(const uint32_t* address, uint32_t length)
{
    std::string text;
    // The separator goes between words only, so { 0, 2 } gives "0 2" and a length of 0 gives an
    // empty string.
    for (uint32_t i = 0; i < length; ++i)
        text += std::to_string(address[i]) + (i + 1 < length ? " " : "");
    return text;
}

void CoreFixture::SetUp()
{
    m_lock = std::make_unique<DeviceControl::MMSMutex>();
    m_field = DevctrlTest::buildField(kConsoleSetupDefinition, "ConsoleSetup", m_lock.get(), &m_wakes);
    ASSERT_NE(m_field, nullptr);
    m_facade = std::make_unique<DeviceControl::ReadwriteFacade>(m_field.get(), kGuiKey, nullptr, nullptr, 0);
    ASSERT_EQ(m_facade->subscribe(0, 1, 0), 0);
    // The second writer has no facade; its key is subscribed on the field directly.
    ASSERT_EQ(m_field->subscribe(0, kSyncKey, 1, 0), 0);
    m_core = std::make_unique<ModelFramework::ModelCore>(m_facade.get(), 1, nullptr, kGuiKey);
}

// The core holds a pointer to the facade and must go first. The field and then the lock follow
// when the fixture is destroyed, in reverse order of declaration.
void CoreFixture::TearDown()
{
    m_core.reset();
    m_facade.reset();
}

ModelFramework::IModelData* CoreFixture::lookUp(const char* path)
{
    // Starts as null because a failed lookup is reported without ending the test, and the pointer
    // is returned either way.
    ModelFramework::IModelData* modelData = nullptr;
    EXPECT_EQ(m_core->getModelDataByPath(&modelData, path, static_cast<uint32_t>(std::strlen(path))), 0) << path;
    return modelData;
}

int32_t CoreFixture::writeElsewhere(
    const char* path, const uint32_t* indexes, uint32_t indexCount, const KVariant& value)
{
    // Indexes travel separately from the path, one for each path part: "FaderBank/SelectedBank"
    // needs two.
    return m_field->setValueByPath(value, "ConsoleSetup", path, static_cast<uint32_t>(std::strlen(path)), indexes,
        indexCount, 0, 0, 0, 0, kSyncKey, nullptr);
}

KVariant CoreFixture::readField(const char* path, const uint32_t* indexes, uint32_t indexCount)
{
    KVariant value;
    // Error codes are negative, so any result from 0 up counts as a successful read.
    EXPECT_GE(m_field->getValueByPath(&value, nullptr, "ConsoleSetup", path, static_cast<uint32_t>(std::strlen(path)),
                  indexes, indexCount, 0, 0),
        0);
    return value;
}

} // namespace ModelTest
