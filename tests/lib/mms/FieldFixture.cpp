/*
 * Sets up the small definition that the field tests share and shortens the long field calls on its
 * parameter A. The builder and the writer hand the field's status back for the caller to check,
 * while the two readers check it themselves and return the plain value.
 */
#include "FieldFixture.h"

#include <cstring>

#include "klib/KVariant.h"
#include "mms/MmsDefinitionReader.h"

namespace mmstest {

namespace {

// Root collection "Main": A (id 0), B (id 1), Ch[4] (id 2) holding Level[2] (id 0).
constexpr const char* kDefinition =
    "<function name=\"Main\" stringsize=\"32\"><collections>"
    "<parameter name=\"A\" type=\"uint8_t\"><maximum>100</maximum><default>5</default></parameter>"
    "<parameter name=\"B\" type=\"int16_t\"><unit>dB</unit></parameter>"
    "<collection name=\"Ch\" arraysize=\"4\">"
    "<parameter name=\"Level\" type=\"uint16_t\" arraysize=\"2\"><default>7</default></parameter>"
    "</collection></collections></function>";

} // namespace

int32_t addRoot(MMS::IField& field, const char* root)
{
    return mmsBuildFieldFromXmlText(&field, root, 24, root, 24, kDefinition,
                                    static_cast<uint32_t>(std::strlen(kDefinition)), kMmsDefinitionModeActivate);
}

int32_t setA(MMS::IField& field, uint32_t value, const char* root, uint8_t flags, uint32_t originKey)
{
    return field.setValue(KVariant(value), root, kIdsA, kZero, 1, 0, 1, 0, flags, originKey, nullptr);
}

uint32_t getA(MMS::IField& field, const char* root)
{
    KVariant value;
    EXPECT_EQ(field.getValue(&value, nullptr, root, kIdsA, kZero, 1, 0, 0), 0);
    return static_cast<uint32_t>(value.getInteger());
}

uint8_t changedA(MMS::IField& field, uint32_t key)
{
    // Starting from 0xFF keeps a call that answers 0 without writing a result from passing for
    // flagged or unflagged.
    uint8_t changed = 0xFF;
    EXPECT_EQ(field.isChanged(&changed, "Main", kIdsA, kZero, 1, 0, key), 0);
    return changed;
}

} // namespace mmstest
