#include "editor/LibraryFileCopy.h"

#include <QFile>
#include <QFileInfo>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    constexpr QFileDevice::Permissions kOrdinaryFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

} // namespace

int32_t LibraryFileCopy::copy(const QString& sourcePath, const QString& destinationPath)
{
    // A pipe or device would block the GUI thread or never end; a directory is no preset.
    const QFileInfo source(sourcePath);
    if (!source.isFile() || source.size() > kMaxLibraryFileBytes)
        return kFailed;
    if (!QFile::copy(sourcePath, destinationPath))
        return kFailed;
    if (!QFile::setPermissions(destinationPath, kOrdinaryFile)) {
        QFile::remove(destinationPath);
        return kFailed;
    }
    return 0;
}

} // namespace ZEPHRA
