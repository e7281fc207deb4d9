/*
 * Test helpers that build model addresses, read and write values through them, query a filter's
 * image and keep files in a temporary folder. An address from addressOf is the input to the value
 * and filter helpers. Checks use EXPECT, so a failure is recorded and the helper still returns to
 * the test.
 */
#include "ModelTestAccess.h"

#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "klib/KVariant.h"
#include "mms/ImageFunctions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace MMSFuncTest {

MMSFUNC::MMSAddress addressOf(const MMSFUNC::FieldCollection& collection, int32_t fieldIndex, const char* path,
    std::initializer_list<int32_t> indexes)
{
    MMSFUNC::MMSAddress address(&collection, fieldIndex, nullptr, path);
    // A depth of 0 is taken as a path that did not resolve.
    EXPECT_NE(address.depth(), 0u) << path;
    const std::vector<int32_t> list(indexes);
    EXPECT_EQ(address.setIndexArray(list.data(), static_cast<uint32_t>(list.size())), 0) << path;
    return address;
}

int32_t integerAt(const MMSFUNC::MMSAddress& address)
{
    int32_t result = -1;
    const KVariant value = address.value(&result);
    EXPECT_EQ(result, 0);
    return value.getInteger();
}

void setIntegerAt(MMSFUNC::MMSAddress address, int32_t value)
{
    // Any non-negative result passes here, while integerAt accepts only 0.
    EXPECT_GE(address.setValue(KVariant(value), 0), 0);
}

bool isSelected(const MMSFUNC::AbstractFilter& filter, const MMSFUNC::MMSAddress& address)
{
    KVariant mark;
    EXPECT_GE(mmsImageGetValue(filter.data(), filter.size(), nullptr, address.idArray(), address.indexArray(),
                  address.depth(), &mark),
        0);
    // A marked element holds non-zero bytes whatever the parameter's type.
    switch (mark.getType()) {
    case KVariant::TypeString:
        return mark.getString()[0] != '\0';
    case KVariant::TypeFloat:
        return mark.toFloat() != 0.0f;
    default:
        return mark.getInteger() != 0;
    }
}

ScratchFolder::ScratchFolder()
{
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string.
    // On failure m_path stays empty and the destructor removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "mmsfunc-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        m_path = pattern;
    EXPECT_FALSE(m_path.empty());
}

ScratchFolder::~ScratchFolder()
{
    // With an error code, remove_all reports filesystem errors there instead of throwing out of
    // the destructor.
    std::error_code error;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, error);
}

std::string ScratchFolder::readFile(const std::string& name) const
{
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace MMSFuncTest
