/*
 * Builds small fields from XML text in memory and runs the effect and setup converters on them.
 * Each test fills in values that a conversion must change, expects the failure code, and then
 * checks that the parts which do exist were converted anyway.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "MMSFunc/config/mmsf_FxDataConverterForTROV.h"
#include "MMSFunc/config/mmsf_SetupDataConverterForTROV.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/KVariant.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"

// Imported data laid into definitions that lack part of what the converters address: what can
// be converted still is, and the call reports the failure.

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

// Returns null when the reader refuses the definition, so callers check for it before use. The
// size of the name includes the terminating zero, that of the definition does not: "FX" is passed
// with size 3.
std::unique_ptr<MMS::Field> buildField(const char* name, const char* definition)
{
    auto field = std::make_unique<MMS::Field>(nullptr, nullptr);
    const uint32_t nameSize = static_cast<uint32_t>(std::strlen(name)) + 1;
    if (mmsBuildFieldFromXmlText(field.get(), name, nameSize, name, nameSize, definition,
            static_cast<uint32_t>(std::strlen(definition)), kMmsDefinitionModeActivate)
        != 0)
        return nullptr;
    return field;
}

// Addresses up to two levels by index; the remaining three are fixed at 0.
MMSFUNC::MMSAddress at(MMS::IField* field, const char* path, int32_t index0, int32_t index1 = 0)
{
    MMSFUNC::MMSAddress address(field, nullptr, path);
    EXPECT_EQ(0, address.setIndices(index0, index1, 0, 0, 0)) << path;
    return address;
}

// One effect rack where the console has two.
constexpr char kOneRackFx[]
    = "<function name=\"FX\" collections=\"4\" parameters=\"5\" stringsize=\"64\"><collections>"
      "<collection name=\"FX\" arraysize=\"1\">"
      "<parameter name=\"Bypass\" type=\"uint8_t\" arraysize=\"1\"><default>0</default></parameter>"
      "<collection name=\"Param\" arraysize=\"1\">"
      "<parameter name=\"PluginName\" type=\"string\" arraysize=\"1\"><maximum>32</maximum>"
      "<default></default></parameter>"
      "<parameter name=\"LibraryName\" type=\"string\" arraysize=\"1\"><maximum>32</maximum>"
      "<default></default></parameter>"
      "<collection name=\"Bank\" arraysize=\"1\">"
      "<parameter name=\"Value\" type=\"int32_t\" arraysize=\"64\"><default>0</default></parameter>"
      "</collection></collection></collection></collections></function>";

// Recall-safe targets of input channels only, and two mute masters.
constexpr char kShortSetup[]
    = "<function name=\"Setup\" collections=\"5\" parameters=\"3\" stringsize=\"64\"><collections>"
      "<collection name=\"MuteMaster\" arraysize=\"2\">"
      "<parameter name=\"On\" type=\"uint8_t\" arraysize=\"1\"><default>0</default></parameter>"
      "<parameter name=\"Name\" type=\"string\" "
      "arraysize=\"1\"><maximum>64</maximum><default>Mute</default></parameter>"
      "</collection>"
      "<collection name=\"RecallSafe\" arraysize=\"1\"><collection name=\"PZ\" arraysize=\"1\">"
      "<collection name=\"InputChannel\" arraysize=\"4\">"
      "<parameter name=\"Target\" type=\"uint32_t\" arraysize=\"1\"><default>0</default></parameter>"
      "</collection></collection></collection></collections></function>";

// Rack 0 must be fully converted, with its plugin renamed and the bypass switched on, before the
// call fails on the rack that the definition lacks. Giving up at the start, or undoing rack 0
// after the failure, would break these checks.
TEST(ShortenedDefinitionTest, AMissingRackEndsTheEffectConversionAfterTheRacksBefore)
{
    auto fx = buildField("FX", kOneRackFx);
    ASSERT_NE(nullptr, fx);
    ASSERT_EQ(0, at(fx.get(), "FX/Param/PluginName", 0).setStringValue("MultiBandComp", 0));
    EXPECT_EQ(kFailed, fxDataConverterForTROV(fx.get()));
    // The address and its value are temporaries that last until the end of the statement, so the
    // string is still valid while it is compared.
    EXPECT_STREQ("RevHDHall", at(fx.get(), "FX/Param/PluginName", 0).value().getString());
    // The definition's default is 0 and the test never writes the bypass, so the 1 comes from the
    // converter.
    EXPECT_EQ(1, at(fx.get(), "FX/Bypass", 0).value().getInteger());
}

// The definition has targets for input channels but none for the other channel kinds, and two mute
// masters. The missing arrays make the call fail, yet the existing target must still go from 0x41
// to 0x301 and both masters must still be reset.
TEST(ShortenedDefinitionTest, MissingTargetArraysFailTheSetupConversionButNotTheRest)
{
    auto setup = buildField("Setup", kShortSetup);
    ASSERT_NE(nullptr, setup);
    ASSERT_EQ(0, at(setup.get(), "RecallSafe/PZ/InputChannel/Target", 0, 0).setValue(KVariant(uint32_t { 0x41 }), 0));
    // Both values start away from the expected result: On is 1 rather than 0, and the name is not
    // the default.
    for (int32_t master = 0; master < 2; ++master) {
        ASSERT_EQ(0, at(setup.get(), "MuteMaster/On", master).setValue(KVariant(uint8_t { 1 }), 0));
        ASSERT_EQ(0, at(setup.get(), "MuteMaster/Name", master).setStringValue("Band", 0));
    }
    EXPECT_EQ(kFailed, setupDataConverterForTROV(setup.get()));
    EXPECT_EQ(0x301, at(setup.get(), "RecallSafe/PZ/InputChannel/Target", 0, 0).value().getInteger());
    for (int32_t master = 0; master < 2; ++master) {
        EXPECT_EQ(0, at(setup.get(), "MuteMaster/On", master).value().getInteger());
        // "Mute" is the default written in kShortSetup, so the name has to come from the field's
        // own definition and not from a fixed text.
        EXPECT_STREQ("Mute", at(setup.get(), "MuteMaster/Name", master).value().getString());
    }
}

} // namespace
