// Which warning a failed project load or save shows, by the code reported.
#include "ZephraDeviceControl/ZephraFileFailureWarnings.h"
#include "ZephraDeviceControl/ZephraLoadEnd.h"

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

// A load is told once, by the first step that failed: the file layer's own report, its abort,
// a failure it did not report, then the memories that could not follow the files. Only a load
// whose memories followed is loaded.
TEST(FileFailureWarningsTest, ALoadEndsWithItsFirstFailingStep)
{
    using Kind = ZEPHRA::ZephraLoadEnd::Kind;
    constexpr int32_t kFormat = static_cast<int32_t>(0x80000003u);
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    const struct {
        const char* name;
        int32_t reported; // by the file layer, 0 for none
        uint32_t position; // of its last progress, with a total of 10
        int32_t loaded;
        int32_t restored;
        Kind kind;
        int32_t code;
        bool unreported;
    } rows[] = {
        { "loaded", 0, 10, 0, 0, Kind::Loaded, 0, false },
        { "reported", kFormat, 10, kFormat, 0, Kind::Failed, kFormat, false },
        { "aborted", 0, 4, 0, 0, Kind::Aborted, 0, false },
        { "never reached the file", 0, 0, kFailed, 0, Kind::Failed, kFailed, true },
        { "memories did not follow", 0, 10, 0, kFailed, Kind::Failed, kFailed, false },
        { "reported, then no restore either", kFormat, 10, kFormat, kFailed, Kind::Failed, kFormat, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ZEPHRA::ZephraLoadEnd end;
        end.begin();
        if (row.position != 0)
            end.finished(row.position, 10);
        if (row.reported != 0)
            end.failed(row.reported);
        const ZEPHRA::ZephraLoadEnd::Verdict verdict = end.end(row.loaded, row.restored);
        EXPECT_EQ(verdict.kind, row.kind);
        EXPECT_EQ(verdict.code, row.code);
        EXPECT_EQ(verdict.unreported, row.unreported);
    }
}

} // namespace
