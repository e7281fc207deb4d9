/*
 * Checks that setting a panel LED by key name and index changes the intended element of the
 * "ConsoleStatus" field and no other. The suite builds a small field from an XML text, registers
 * it with the broker and opens the facades once; closing, unregistering and deleting follow in
 * reverse order at the end. Each test starts with the LEDs at 0. Results are judged by reading the
 * whole LED set into a map and comparing it with the expected map.
 */
#include "lib/MMSFunc/config/ConsoleTestSupport.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "devctrl/MMSBroker.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "surface/surface_PanelLEDState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

using MMSFUNC::FieldCollectionForPZ;
using MMSFUNC::MMSAddress;

// The LED part of "ConsoleStatus" with a second bank, so that the bank index shows. The
// collection count includes the root.
const char kDefinition[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<function name="ConsoleStatus" collections="3" parameters="2" stringsize="0" datasize="64" version="01.00.00">
  <collections>
    <collection name="PanelLEDState" arraysize="1">
      <parameter name="Shift" type="int32_t" arraysize="1"><default>0</default></parameter>
      <collection name="Bank" arraysize="2">
        <parameter name="UserDefinedKey" type="int32_t" arraysize="6"><default>0</default></parameter>
      </collection>
    </collection>
  </collections>
</function>
)";

// Counts the terminating zero, as the builder's length arguments are given here.
uint32_t sizeOf(const char* text)
{
    return static_cast<uint32_t>(std::strlen(text) + 1);
}

// Element name -> value of every LED of the fixture.
using LEDs = std::map<std::string, int32_t>;

class PanelLEDStateTest : public testing::Test {
protected:
    // The order matters: the field needs its content before it is registered, and it has to be
    // registered before openFacades, which makes it reachable through an MMSAddress.
    static void SetUpTestSuite()
    {
        s_field = new MMS::Field(nullptr, ConsoleTest::modelLock());
        ASSERT_EQ(mmsBuildFieldFromXmlText(s_field, "ConsoleStatus", sizeOf("ConsoleStatus"), "ConsoleStatus",
                      sizeOf("ConsoleStatus"), kDefinition, sizeOf(kDefinition), kMmsDefinitionModeActivate),
            0);
        ASSERT_EQ(DeviceControl::MMSBroker::getInstance()->registerField(
                      s_field, "ConsoleStatus", DeviceControl::MMSBroker::kAccessReadWrite, 0),
            0);
        ASSERT_EQ(MMSFUNC::openFacades(), 0);
    }

    static void TearDownTestSuite()
    {
        // Comes first, because the facades must let go of the field before it is unregistered and
        // deleted.
        EXPECT_EQ(MMSFUNC::closeFacades(), 0);
        // unregisterField takes the address of an IField pointer. The address of s_field has
        // another type and would not convert.
        MMS::IField* field = s_field;
        EXPECT_EQ(DeviceControl::MMSBroker::getInstance()->unregisterField(&field, "ConsoleStatus"), 0);
        delete s_field;
        s_field = nullptr;
    }

    void SetUp() override
    {
        // leds() is used for its names here; the values it read are ignored and each LED is
        // written back to 0.
        for (const auto& led : leds())
            write(led.first, 0);
    }

    static MMSAddress address(const std::string& name)
    {
        const FieldCollectionForPZ fields;
        if (name == "Shift")
            return MMSAddress(&fields, FieldCollectionForPZ::kConsoleStatusRow, nullptr, "PanelLEDState/Shift");
        MMSAddress key(&fields, FieldCollectionForPZ::kConsoleStatusRow, nullptr, "PanelLEDState/Bank/UserDefinedKey");
        // Names look like "Bank1/5": character 4 is the bank and character 6 the key, both single
        // digits. The first index stays 0, as PanelLEDState has one element.
        key.setIndices(0, name[4] - '0', name[6] - '0', 0, 0);
        return key;
    }
    static void write(const std::string& name, int32_t value)
    {
        // A failed assertion leaves write() but not the calling test, so the name is printed to
        // show which LED could not be written.
        ASSERT_EQ(address(name).setValue(KVariant(value), 0), 0) << name;
    }
    static LEDs leds()
    {
        LEDs result { { "Shift", 0 } };
        for (char bank : { '0', '1' }) {
            for (char key = '0'; key < '6'; ++key)
                result[std::string("Bank") + bank + "/" + key] = 0;
        }
        // The map first gets its keys and then its values from the model: one for Shift and twelve
        // for two banks of six keys.
        for (auto& led : result)
            led.second = address(led.first).value().getInteger();
        return result;
    }

    // Shared by the suite: the field table holds its pointer until closeFacades.
    static MMS::Field* s_field;
};

MMS::Field* PanelLEDStateTest::s_field = nullptr;

TEST_F(PanelLEDStateTest, EachKeyNameAndIndexWritesItsOwnLEDOnly)
{
    const struct {
        const char* key;
        int32_t state;
        int32_t index;
        const char* written; // null: nothing
    } cases[] = {
        { "Shift", 1, 0, "Shift" },
        { "UserDefinedKeyC", 2, 0, "Bank0/2" },
        { "UserDefinedKeyA", 9, 1, "Bank1/0" },
        { "UserDefinedKeyF", 3, 257, "Bank1/5" }, // the index counts modulo 256
        { "UserDefinedKeyG", 1, 0, nullptr }, // no key G: not key A instead
        { "UserDefinedKey", 1, 0, nullptr },
        { "UserDefinedKeyB", 1, 2, nullptr }, // no bank 2: not bank 0 instead
        { "Shift", 1, 1, nullptr },
        { "NoSuchKey", 1, 0, nullptr },
        { nullptr, 1, 0, nullptr },
    };
    for (const auto& c : cases) {
        // GoogleTest runs SetUp once per test and not per table row, so it is called again to
        // remove what the previous row wrote.
        SetUp();
        LEDs expected = leds();
        // The expected map differs from the fresh one in a single entry, or in none if the row
        // writes nothing. A stray write to another LED then fails the comparison. For index 257,
        // 257 modulo 256 is 1, and key F is the sixth, hence "Bank1/5".
        if (c.written != nullptr)
            expected[c.written] = c.state;
        // The result is 0 for unknown and null names too, so the map is what tells a write from a
        // skipped one.
        EXPECT_EQ(Surface::setPanelLEDState(c.key, c.state, c.index), 0);
        EXPECT_EQ(leds(), expected) << (c.key != nullptr ? c.key : "null") << " index " << c.index;
    }
}

TEST_F(PanelLEDStateTest, AddressesNameTheLevelsOfTheKey)
{
    MMSAddress led;
    Surface::makePanelLEDAddress(led, "UserDefinedKeyE", 0, 1);
    // Three levels: PanelLEDState, Bank and UserDefinedKey. The bank index sits on level 1 and the
    // key on level 2, where E counts as 4 from A as 0.
    ASSERT_EQ(led.depth(), 3u);
    EXPECT_EQ(led.getIndex(1), 1);
    EXPECT_EQ(led.getIndex(2), 4);

    // The address still holds the three levels of key E, so a depth of 0 shows that it was emptied
    // and not just left alone.
    Surface::makePanelLEDAddress(led, "UserDefinedKeyZ", 0, 0);
    EXPECT_EQ(led.depth(), 0u) << "a refused name leaves the address empty";
}

} // namespace
