/*
 * Writes and reads the six-part UTC time stamp under an information root, and builds a stored
 * item's archive in steps. Both time functions walk one table of value paths, so an array position
 * means the same part in either direction. For an archive, createItemArchive comes first,
 * addInformationBlock then appends a field image, and saveItemArchive takes the archive together
 * with the result of the building so far.
 */
#include "MMSFunc/mmsf_InformationRecord.h"

#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_Result.h"

#include "FileCache/fcache_FileTimeStamp.h"
#include "FileCache/fcache_MBDF.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "fsw/fsw_api.h"
#include "klib/KVariant.h"
#include "ossupport/CalendarTime.h"

namespace MMSFUNC {

namespace {

    constexpr int32_t kProductVersionComponent = 0;
    constexpr uint32_t kFileIdSize = 16;
    // The order matters: entries 0 to 5 are year to second for the clock call, the conversion and
    // the stamp. Swapping two paths would store the month as the day without any error.
    constexpr const char* kTimeStampPaths[] = { "Info/TimeStamp/Year", "Info/TimeStamp/Month", "Info/TimeStamp/Day",
        "Info/TimeStamp/Hour", "Info/TimeStamp/Minute", "Info/TimeStamp/Second" };
    constexpr size_t kTimeStampFields = sizeof(kTimeStampPaths) / sizeof(kTimeStampPaths[0]);

} // namespace

int32_t writeCurrentTimeStamp(MMS::IField* field, const char* rootName, uint32_t origin, uint32_t writeArg)
{
    int32_t now[kTimeStampFields] = {};
    // The null skips the one output that has no path in the table. The clock is read before any
    // write, so a clock failure leaves the record untouched.
    if (isFailure(OSSUPPORT::getUtcTime(&now[0], &now[1], &now[2], nullptr, &now[3], &now[4], &now[5])))
        return kResultFailed;
    int32_t result = 0;
    for (size_t index = 0; index < kTimeStampFields; ++index) {
        MMSAddress address;
        // A failed part does not end the loop: the others are still written and the failure is
        // answered at the end, so a failed call can leave new and old parts mixed.
        if (isFailure(address.setPath(field, rootName, kTimeStampPaths[index]))
            || isFailure(address.setValue(KVariant(static_cast<uint32_t>(now[index])), origin, 1, 0, 0, writeArg)))
            result = kResultFailed;
    }
    return result;
}

int32_t readTimeStamp(MMS::IField* field, const char* rootName, FILECACHE::FileTimeStamp& stamp, bool local)
{
    uint32_t values[kTimeStampFields] = {};
    for (size_t index = 0; index < kTimeStampFields; ++index) {
        MMSAddress address;
        KVariant value;
        // Reading, unlike writing, stops at the first failure, and stamp is then unchanged.
        if (isFailure(address.setPath(field, rootName, kTimeStampPaths[index])) || isFailure(address.getValue(value)))
            return kResultFailed;
        values[index] = static_cast<uint32_t>(value.toInt());
    }
    if (local) {
        const FswDateTime universal { static_cast<uint16_t>(values[0]), static_cast<uint8_t>(values[1]),
            static_cast<uint8_t>(values[2]), static_cast<uint8_t>(values[3]), static_cast<uint8_t>(values[4]),
            static_cast<uint8_t>(values[5]) };
        FswDateTime converted {};
        // When the conversion fails, the UTC values stay and the function still answers 0.
        if (!isFailure(fsw_toLocalTime(&converted, &universal))) {
            values[0] = converted.year;
            values[1] = converted.month;
            values[2] = converted.day;
            values[3] = converted.hour;
            values[4] = converted.minute;
            values[5] = converted.second;
        }
    }
    stamp.store(values[0], values[1], values[2], values[3], values[4], values[5]);
    return 0;
}

int32_t createItemArchive(FILECACHE::MBDF& archive, const char* documentType)
{
    uint8_t fileId[kFileIdSize] = {};
    // The id is made first; without it the archive is not created at all.
    if (isFailure(createUuidBytes(fileId, kFileIdSize))
        || isFailure(archive.create(documentType, ZEPHRA::ZephraProductInfo::getProductName(),
            ZEPHRA::ZephraProductInfo::getInstance().getVersion(kProductVersionComponent), fileId, kFileIdSize)))
        return kResultFailed;
    return 0;
}

int32_t addInformationBlock(FILECACHE::MBDF& archive, const char* blockName, MMS::IField* field, const char* rootName)
{
    MBDFMMSFieldBlock block;
    // The image is taken before the block is added, so a failed image adds nothing to the archive.
    if (isFailure(block.setFieldImage(blockName, field, rootName)) || isFailure(archive.addBlock(block)))
        return kResultFailed;
    return 0;
}

int32_t saveItemArchive(FILECACHE::MBDF& archive, const std::string& path, int32_t built)
{
    const int32_t saved = archive.save(path.c_str(), nullptr, nullptr);
    // A save error outranks a building error: with both failing, a full disk is still reported as
    // such. A good save after a failed build answers 0x80000000, although the file was written.
    if (isFailure(saved))
        return failureKeepingDiskFull(saved);
    return isFailure(built) ? kResultFailed : 0;
}

} // namespace MMSFUNC
