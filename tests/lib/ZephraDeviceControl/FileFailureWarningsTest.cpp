// Which warning a failed project load or save shows, by the code reported.
#include "ZephraDeviceControl/ZephraFileFailureWarnings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileFailureWarningsTest, LoadsAndSavesAreToldByTheirCause)
{
    const struct {
        int32_t direction;
        uint32_t code;
        const char* warning;
    } rows[] = {
        { 0, 0x80000003u, "WMID_FILE_FORMAT_ERROR" },
        { 0, 0x80000004u, "WMID_FILE_ACCESS_ERROR" },
        { 0, 0x8000000Bu, "WMID_FILE_OTHER_ERROR" },
        // A load never says "protected" or "full": those codes mean other things there.
        { 0, 0x80000005u, "WMID_FILE_OTHER_ERROR" },
        { 0, 0x80000014u, "WMID_FILE_OTHER_ERROR" },
        { 1, 0x80000014u, "WMID_STORAGE_FULL_ERROR" },
        { 1, 0x80000005u, "WMID_FILE_PROTECTED_ERROR" },
        { 1, 0x80000004u, "WMID_FILE_WRITE_ERROR" },
        { 1, 0x80000003u, "WMID_FILE_WRITE_ERROR" },
        { 1, 0x80000000u, "WMID_FILE_WRITE_ERROR" },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(std::string(ZEPHRA::fileFailureWarning(row.direction, static_cast<int32_t>(row.code))), row.warning)
            << row.direction << " " << std::hex << row.code;
    }
}

} // namespace
