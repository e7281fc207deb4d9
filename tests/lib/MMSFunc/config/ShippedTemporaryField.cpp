/*
 * Owns one field made by its own factory and reaches its values by path and indexes. Each access
 * builds a new address and then reads or writes through it. Problems are reported with EXPECT, so
 * they mark the test as failed but do not stop it.
 */
#include "ShippedTemporaryField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MMSFunc/mmsf_MMSAddress.h"

namespace MMSFuncImportTest {

namespace {

    // Handed to the factory as a callback; it answers with the same folder, set at build time,
    // whatever it is asked for.
    std::string shippedDefinitions(const char*)
    {
        return TZ8_DESCRIPTOR_DIR;
    }

    MMSFUNC::MMSAddress addressOf(MMS::IField* field, const char* path, std::initializer_list<int32_t> indexes)
    {
        MMSFUNC::MMSAddress address(field, nullptr, path);
        // A depth of 0 is taken to mean that the path was not found in the field.
        EXPECT_NE(0u, address.depth()) << path;
        const std::vector<int32_t> levels(indexes);
        EXPECT_EQ(0, address.setIndexArray(levels.data(), static_cast<uint32_t>(levels.size()))) << path;
        return address;
    }

} // namespace

// The field is created by m_factory, which is ready by then because it is declared before m_field.
ShippedTemporaryField::ShippedTemporaryField(const char* fieldName, const char* definitionFile)
    : m_factory(fieldName, definitionFile, &shippedDefinitions)
    , m_field(m_factory.createField(fieldName))
{
    EXPECT_NE(nullptr, m_field) << definitionFile;
}

ShippedTemporaryField::~ShippedTemporaryField()
{
    // Skipped when the constructor got no field. The factory is still alive here, as members are
    // destroyed after this body.
    if (m_field != nullptr) {
        EXPECT_EQ(0, m_factory.releaseField(&m_field));
    }
}

KVariant ShippedTemporaryField::value(const char* path, std::initializer_list<int32_t> indexes) const
{
    KVariant result;
    EXPECT_EQ(0, addressOf(m_field, path, indexes).getValue(result)) << path;
    return result;
}

int32_t ShippedTemporaryField::integer(const char* path, std::initializer_list<int32_t> indexes) const
{
    return value(path, indexes).getInteger();
}

std::string ShippedTemporaryField::text(const char* path, std::initializer_list<int32_t> indexes) const
{
    const KVariant read = value(path, indexes);
    // A null string becomes a visible marker, so a comparison can tell it from an empty text.
    return read.getString() != nullptr ? read.getString() : "<no text>";
}

void ShippedTemporaryField::set(const char* path, std::initializer_list<int32_t> indexes, const KVariant& value)
{
    // Any result from 0 upwards counts as written, while value() accepts only 0.
    EXPECT_GE(addressOf(m_field, path, indexes).setValue(value, 0), 0) << path;
}

void ShippedTemporaryField::setText(const char* path, std::initializer_list<int32_t> indexes, const char* text)
{
    EXPECT_GE(addressOf(m_field, path, indexes).setStringValue(text, 0), 0) << path;
}

} // namespace MMSFuncImportTest
